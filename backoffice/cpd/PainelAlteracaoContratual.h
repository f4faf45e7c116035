#pragma once
// What the contractual-change viewer shows of a request of operation 3: the request's top line, one panel
// per kind of change asked for (holder, dependants, plan, insured person, billing address, SVA cancellation,
// due day, branch, residence address, employee, automatic debit) with the contract's values ("De") beside
// the ones asked for ("Para"), and the dependant changes coloured by kind. Read only; the viewer window
// around it adds the stopwatch and the return to the queue.
#include <QHash>
#include <QString>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace cpd {

class TPainelAlteracaoContratual : public QWidget {
    Q_OBJECT
public:
    explicit TPainelAlteracaoContratual(QWidget *parent = nullptr);

    // Loads request `idSolicitacao`: the top line, the panels its flags ask for and, when it changes
    // dependants, their list. A request without a change record leaves every panel but the top one hidden.
    void MontaSolicitacaoContratual(int idSolicitacao);
    // The dependant changes of change record `idAlteracaoContratual`: exclusions, inclusions, corrections.
    void MontaSolicitacaoContratualDependente(int idAlteracaoContratual);

    // Colours `rotulo` navy when the trimmed texts differ; otherwise leaves its colour alone.
    static void DestacaDiferenca(const QString &de, const QString &para, QLabel *rotulo);
    // The holder change's kind text (when several flags apply, the last rule wins).
    static QString TipoAlteracaoTitular(bool corrige, bool substitui, bool viraDependente, bool externo, bool saiDoContrato);
    // The billing-address change's kind text.
    static QString TipoEnderecoCobranca(bool incluir, bool excluir);

    // The value label of a column (`lbl` + the column's name), null when the viewer shows no such column.
    QLabel *Valor(const QString &coluna) const { return m_valores.value(coluna.toLower()); }

    QScrollArea *Rolagem = nullptr;
    QFrame *pnlTopoSolicitacao = nullptr;
    QFrame *pnlAlteracaoTitular = nullptr;
    QFrame *pnlAlteraDependente = nullptr;
    QFrame *pnlAlteraPlano = nullptr;
    QFrame *pnlAlteracaoSegurado = nullptr;
    QFrame *pnlAlteracaoEnderecoCobranca = nullptr;
    QFrame *pnlCancelamentoSVA = nullptr;
    QFrame *pnlAlteraVencimento = nullptr;
    QFrame *pnlAlteraFilial = nullptr;
    QFrame *pnlAlteraEndereco = nullptr;
    QFrame *pnlAlteracaoRepresentante = nullptr;
    QFrame *pnlDebito = nullptr;

    QLabel *lblSolicitacao = nullptr;
    QLabel *lblSolicitante = nullptr;
    QLabel *lblContrato = nullptr;
    QLabel *lblTitular = nullptr;
    QLabel *lblTipoAlteracaoTitular = nullptr;
    QLabel *lblTipoFuncionario = nullptr;
    QLabel *lblTipoEnderecoCobranca = nullptr;
    QLabel *lblRenunciaSeguro = nullptr;
    QLineEdit *edtAnexoArquivoRenuncia = nullptr;
    QPushButton *btnBaixarRenuncia = nullptr;      // "Clique Aqui para Download"
    QPushButton *btnVisualizarRenuncia = nullptr;  // "Visualizar Arquivo"
    QTreeWidget *lvDependentes = nullptr;

signals:
    // The renunciation file's stored name, to download into a folder or to look at.
    void BaixarRenuncia(const QString &nmArquivo);
    void VisualizarRenuncia(const QString &nmArquivo);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QFrame *painel(const char *nome, const QString &titulo);
    QLabel *campo(QGridLayout *g, int linha, int coluna, const QString &legenda, const QString &nomeColuna);
    QHash<QString, QLabel *> m_valores;   // by lower-case column name
};

} // namespace cpd
