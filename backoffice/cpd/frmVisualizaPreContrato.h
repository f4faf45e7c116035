#pragma once
// "Pré-Contrato": the back office's review of a pre-contract sale request. Shows the sale read-only on
// eight tabs, times the attendance, opens the fee-waiver form for the sale's contract, looks at and
// downloads the sale's files, and ties the sale to an existing contract of its holder with a new sale
// type. The conversion of the sale into a contract reads the sale from its main query (QRY).
#include "backoffice/cpd/VisualizadorCPD.h"

#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace db { class Query; }

class TfrmVisualizaPreContrato : public cpd::TfrmVisualizadorCPD {
    Q_OBJECT
public:
    explicit TfrmVisualizaPreContrato(QWidget *parent = nullptr);
    ~TfrmVisualizaPreContrato() override;

    int ChaveID = 0;             // the sale
    int idContrato = 0;          // the sale's contract as the queue's row gives it
    int idContratoResgate = 0;   // the contract chosen in the sale-type change

    std::unique_ptr<db::Query> QRY;

    QTabWidget *pgc1;
    QWidget *ts1, *ts4, *TabSheet1, *ts2, *tsDependeCober, *tsDependentesIndividual, *tsAdesoes, *ts3;
    QTreeWidget *lsvServicos, *LsvDependentes, *lvCobertura, *LvAssegurado, *lvDependentesPlanoIndividual, *lvAdesoes,
        *lsvAnexosFicha, *lsvDocumentosProbatorios;
    QLabel *lblAbriuMaoSeguro, *lblNovaDispensa, *lblOSDireitosSuspensos, *lblCPF, *lblApelido, *lblEmpresaConvenio;
    QPushButton *btnAbrirVisualizador;

    // The value label of a column of the main query (its caption label before it), nullptr when none.
    QLabel *Valor(const QString &coluna) const { return m_valores.value(coluna.toLower()); }
    QLabel *Rotulo(const QString &coluna) const { return m_rotulos.value(coluna.toLower()); }

    // Loads the request's sale; nothing while idSolicitacao is 0 or less.
    void MontaQry();
    // The captions of the holder's document and second name for a natural or a legal person, each value
    // placed 8 pixels right of its caption.
    void RotulosDaPessoa(bool pessoaFisica);
    bool TemVenda() const;
    QVariant Campo(const QString &coluna) const;

    void MontaServicoVenda();
    void MontaDependentes();
    void MontaDependentesCobertura();
    void MontaVendaAssegurado();
    void MontaDependentesPlanoIndividual();
    void MontaAdesoes();
    void MontaArquivosAnexos();
    void MontaArquivosProbatorio();

    // "Possui Contrato": ties the sale to a contract of its holder with a new sale type.
    void dbtxtdsServicoClick();
    // "SOLICITAÇÃO DISPENSA": the fee-waiver form preset for the sale's contract.
    void lblNovaDispensaClick();
    void btnAbrirVisualizadorClick();

    // The contract picker and the sale-type dialog of the tie (tests answer them). The picker gets the
    // search kind (3 CPF, 4 CNPJ, -1 none) and text and answers the chosen row (empty: cancelled); the
    // dialog gets the contract's caption and answers the type's key and text (key 0: cancelled).
    std::function<QVariantMap(int tipo, const QString &texto)> EscolheContrato;
    std::function<QPair<int, QString>(const QString &lblContrato)> EscolheTipoVenda;

protected:
    void FechamentoExtra() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLabel *valor(QWidget *pai, class QGridLayout *g, int linha, int coluna, const QString &legenda, const QString &campo);
    void preencheLista(QTreeWidget *lista, const QString &sql, const std::function<void(QTreeWidgetItem *)> &depois = {});
    void mostraValores();
    void ligaAbas();
    QHash<QString, QLabel *> m_valores, m_rotulos;
};
