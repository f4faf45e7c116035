#pragma once
// The three add-on pages of the request entry form ("Aditivos", "Aditivo Alterar", "Aditivo Excluir"): their
// controls and handlers. The lists are drawn from the form's values (`Dados`), which every handler keeps.
#include "backoffice/solicitacao/DadosSolicitacao.h"

#include <QObject>
#include <QPair>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TfrmCadSolicitacaoCPD;
class TfrmIncluirDependenteCPD;
namespace net { class TArmazenamento; }

namespace backoffice {

class TArquivosSolicitacao;

class PaginasAditivo : public QObject {
    Q_OBJECT
public:
    explicit PaginasAditivo(TfrmCadSolicitacaoCPD *form);
    ~PaginasAditivo() override;

    // Pickers (the desktop's by default; tests answer them through the dialogs).
    std::function<QVariantMap()> EscolheFuncionario;   // idFuncionario, nmFuncionario, idCargo; empty when cancelled
    std::function<QList<int>(const QString &titulo, const QList<QPair<int, QString>> &itens)> EscolhePessoas;
    std::function<QString()> EscolheArquivo;           // a local file; empty when cancelled
    std::function<bool(TfrmIncluirDependenteCPD &)> MostraDependente;
    // The files of the pages in storage (the program's storage unless a test gives one).
    std::function<net::TArmazenamento()> Armazenamento;

    // "Aditivos"
    QComboBox *cbbServico, *cbbFormaPagamento;
    QLabel *lblFormaPagamento, *lblFatura;
    QLineEdit *edtFuncionarioTaxa, *edtAdesaoServico, *edtCarenciaServico;
    QToolButton *btnFuncionarioTaxa, *btnOpcoesAditivo;
    QPushButton *btnAddServico, *btnExcluiServico;
    QTreeWidget *lvServicos, *lvDependentesAditivoCobrancaIndividual, *lvAnexos, *LSVBeneficiarioAditivo;
    QToolButton *btnOpcoesAnexo;
    QAction *IncluirAnexo1, *RemoverAnexo1;
    QPushButton *btnAddCoberturaServico, *btnDelCoberturaServico;
    QAction *Incluir1, *Remover1, *AlterarDados1;
    int idServicoAditivoSeguro = 0;
    int idServicoAditivoCobrancaIndividual = 0;
    // "Aditivo Alterar"
    QCheckBox *chkAlterarTaxa;
    QComboBox *cbbTaxaAtual, *cbbNovaTaxa;
    QLineEdit *edtTaxaAdesaoAtual, *edtCarenciaTaxaAtual, *edtFuncionarioTaxaAtual, *edtAdesaoTaxaAlteracao, *edtCarenciaTaxaAltera,
        *edtFuncionarioTAxaNova;
    QToolButton *btnFuncionarioTAxaNova;
    // "Aditivo Excluir"
    QCheckBox *chkRemoverTaxa;
    QComboBox *cbbTaxaremover;
    QPushButton *Button1, *Button2, *btnAnexar, *btnRemover;
    // The contract's electronic signature (shown when the program has it).
    QPushButton *btnAssinatura = nullptr;
    QTreeWidget *lvServicosTaxa, *lvAnexoTaxaRemover, *lvRemoverPessoasPlano;

    void MontaInformacoesAditivo();
    void MontaServicoAditivos();
    void MontaFormapagamento();
    void MontaInformacoesAditivoExtra();
    // After a reload: the lists and fields from the stored values.
    void MostraRecarga(int getOP);
    // The pages' values into `d`.
    void Coleta(DadosSolicitacao &d) const;

    void btnAddServicoClick();
    void btnExcluiServicoClick();
    void edtAdesaoServicoExit();
    void edtFuncionarioTaxaRightButtonClick();
    void Incluir1Click();
    void Remover1Click();
    void AlterarDados1Click();
    void chkAlterarTaxaClick();
    void cbbTaxaAtualChange();
    void edtFuncionarioTAxaNovaRightButtonClick();
    void edtAdesaoTaxaAlteracaoExit();
    void chkRemoverTaxaClick();
    void Button1Click();
    void Button2Click();
    void RemovePessoaExclusao();
    void IncluirAnexo1Click();
    void RemoverAnexo1Click();
    void btnAnexarClick();
    void btnAssinaturaClick();
    void btnRemoverClick();
    void btnAddCoberturaServicoClick();
    void btnDelCoberturaServicoClick();
    // After the request's commit: the uploads stay, deferred deletions run.
    void ConcluiArquivos();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct ServicoCatalogo {
        int id = 0;
        QString ds;
        util::Dinheiro adesao;
        bool seguro = false, individual = false, tele = false;
    };
    DadosAditivo &a() const;
    DadosAditivoExclusao &ex() const;
    void mostraInclusao();
    void mostraExclusao();
    bool apaga(const QString &proc, const QString &param, int id, const QString &erro);
    // Deletes a person's recorded row of the add-on when the request is being altered; false (after the
    // message) when the server refused it.
    bool apagaPessoaGravada(const PessoaAditivo &p);
    // The same for a beneficiary of the coverage.
    bool apagaBeneficiarioGravado(const BeneficiarioAditivo &b);
    void candidatasNovaTaxa(int idAtual, const QString &texto);

    TArquivosSolicitacao &arquivos();
    bool removeArquivo(QList<ArquivoAditivo> &lista, QTreeWidget *lv);
    // True, after the message, while a file is still being sent.
    bool arquivosOcupados() const;
    // The file to attach; empty while one is still being sent or when none was chosen.
    QString arquivoParaAnexar();

    TfrmCadSolicitacaoCPD *f;
    QList<ServicoCatalogo> m_catalogo;
    std::unique_ptr<net::TArmazenamento> m_armazenamento;
    std::unique_ptr<TArquivosSolicitacao> m_arquivos;
    bool m_gravado = false;
};

} // namespace backoffice
