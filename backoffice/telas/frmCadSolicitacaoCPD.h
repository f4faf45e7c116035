#pragma once
// "Cadastro de Solicitação ao CPD": the requests of one contract, one tab per chosen kind; checked and saved
// in one transaction (new), a rejected request corrected and reopened (alter), or one shown read-only (view).
#include "backoffice/solicitacao/TiposCPD.h"
#include "backoffice/solicitacao/SolicitacoesContrato.h"
#include "core/frmSimples.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
namespace net { class TArmazenamento; }
namespace backoffice { class TArquivosSolicitacao; class GravadorSolicitacao; }
namespace backoffice { class PaginasAditivo; }
class TPaginaDependentesCPD;
class TPaginasAlteracao;

class TfrmCadSolicitacaoCPD : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadSolicitacaoCPD(QWidget *parent = nullptr);
    ~TfrmCadSolicitacaoCPD() override;

    // Set by the caller.
    int getOP = 0;                       // 0 new, 1 alter, 2 view
    int idContrato = 0;
    QString CPF_Titular;
    int idSolicitacaoAlteracao = 0;
    int idOperacao = 0;
    backoffice::FlagsSolicitacao flags;

    // Filled by the form.
    int idSolicitacao = 0;
    bool flPermissaoImpressaoSemHistorico = false;
    bool flAlteracaoDadosAdicionaisExtra = false;
    backoffice::CabecalhoContrato Cabecalho;

    QLabel *lblContrato, *lblRemicao, *lblCiclo, *lblDtSolicitacao, *lblSolicitante, *lblTitular;
    QToolButton *imgConfirmaSelecionado, *imCancelaSelecionado;
    QTabWidget *pgc1;
    QWidget *tsContrato, *tsContrato1, *tsContrato2, *tsDependenteCobertura, *tsContrato3, *tsContrato4, *tsCarne, *tsCartao,
        *tsAditivo, *tsAditivoAlter, *tsAssegurado, *tsAditivoExclusao, *tsAnexoArquivo;

    // holder
    QGroupBox *rgTipo, *rgComplemento;
    QButtonGroup *grpTipo;
    QLabel *lblTitularPermaneceDependente;
    QCheckBox *chkTitularSairaDoPlano;
    QLineEdit *edtNovoTitular, *edtNovoNascimento, *edtApelido, *edtNovoFone, *edtNovoRG, *edtNovoCPF, *edtNovoEstadoCivil,
        *edtNovaReligiao, *edtNovaProfissao, *edtNovoEmail, *edtNovoParentesco, *edtNovoCelular;
    QToolButton *btnNovoTitular;
    // additional data
    QCheckBox *chkAlterarEndereco, *chkAlterarFilial, *chkAlterarFuncionario;
    QLineEdit *edtEnderecoNovo, *edtNumeroNovo, *edtNovaFilial, *edtNovoFuncionario, *edtFuncionarioTaxa;
    // dependants and beneficiaries
    QTreeWidget *lvDependentes, *lvDependenteCobertura;
    QPushButton *btnIncluirDependente, *btnAlterarDependente, *btnExcluirDependente, *btnLimparModificacao;
    QPushButton *btnIncluirDependenteCobertura, *btnAlterarDependenteCobertura, *btnExcluirDependenteCobertura,
        *btnLimparDependenteCobertura;
    TPaginaDependentesCPD *paginaDependentes = nullptr;
    // plan and payment
    QCheckBox *chkAlterarPlano, *chkCancelamentoSVA, *chkDebitoAutomatico;
    QLineEdit *edtNovoPlano, *edtNovaAdesao, *edtNovaCarencia, *edtFuncionarioPlano, *edtFuncionarioTAxaNova,
        *edtJustificativaSVA_Cancelamento, *edtCdCPFBancoDebito, *edtCdAgenciaBancoDebito, *edtCdContaBancoDebito;
    QComboBox *cbbBancoDebito;
    // booklet, boleto and second copy
    QCheckBox *chkCarne, *chk2Via;
    QGroupBox *grpCarne, *grpContrato;
    QLineEdit *edtReferenciaInicial, *edtReferenciaFinal, *edtCPF_CNPJ_Boleto, *edtCEPBoleto;
    QRadioButton *rbCarne, *rbBoleto;
    QPushButton *BtnbuscaCep;
    // card
    QTreeWidget *lvPessoasCartao;
    QGroupBox *rgRetirada;
    QButtonGroup *grpRetirada;
    // add-ons
    QComboBox *cbbServico, *cbbFormaPagamento, *cbbTaxaAtual, *cbbNovaTaxa;
    QTreeWidget *lvServicos, *lvDependentesAditivoCobrancaIndividual, *lvServicosTaxa;
    QTreeWidget *lvAnexoTaxaRemover;
    backoffice::PaginasAditivo *Aditivos = nullptr;   // the add-on pages' controls and handlers
    QCheckBox *chkAlterarTaxa, *chkExcluirTaxa;
    QLineEdit *edtAdesaoTaxaAlteracao, *edtCarenciaTaxaAltera;
    // insured person
    QLineEdit *edtNome, *edtRG, *edtNascimento, *edtCPF, *edtFones, *edtFoneSms, *edtAnexoAbdicaSeguro;
    QCheckBox *chkAbreMaoSeguro, *chkUsarDadosNovoTitular;
    // attachments
    QTreeWidget *lvAnexoArquivo;
    QPushButton *btnExcluirAnexo;
    // booklet, card and attachment extras (their own source file)
    QLabel *lblDataImpressao = nullptr, *lblValidade = nullptr, *lblRefCrt = nullptr, *lblValor = nullptr;
    QCheckBox *chkMarcar = nullptr;
    QGroupBox *rgFormaPagamento = nullptr;
    QButtonGroup *grpFormaPagamento = nullptr;
    QComboBox *cbbTipoArquivo = nullptr;
    QPushButton *btnIncluirAnexo = nullptr;
    std::function<QString()> EscolheArquivo;            // the file dialog; empty when cancelled
    std::function<QString(int idLogradouro)> BuscaCep;  // "Cadastro de CEP" on the street; empty when cancelled
    // The form's uploads: kept when the save commits, deleted from storage when it closes unsaved.
    backoffice::TArquivosSolicitacao &Arquivos();

    // The contractual-change tabs' own controls and handlers.
    TPaginasAlteracao *Alteracao;

    // The form's values as the checks and the save read them.
    backoffice::DadosSolicitacao Dados;
    backoffice::ContextoSolicitacao Contexto() const;
    backoffice::DadosSolicitacao Coleta() const;

    void MontaInformacaoContrato();
    void MontaAbaInclusao();
    void MontaAbaAlteracao();
    void mostraAbasDosTipos(bool planoAntesDoPagamento, const QString &textoLimpar);
    void MontaSolicitacaoAlteracao();
    void rgTipoClick(int tipo);
    void imgConfirmaSelecionadoClick();

    // A pick field's prompt (grey) and chosen value (black).
    static void textHint(QLineEdit *e, const QString &prompt);
    static void textHintOut(QLineEdit *e, const QString &valor = QString());
    static bool Escolhido(const QLineEdit *e);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void montaExtrasCarne();
    void mostraExtrasCarne(const backoffice::DadosSolicitacao &d);
    void coletaExtrasCarne(backoffice::DadosSolicitacao &d) const;
    void incluiAnexo();
    void excluiAnexo();
    void aposGravar(backoffice::GravadorSolicitacao &g);
    std::unique_ptr<net::TArmazenamento> m_armazenamento;
    std::unique_ptr<backoffice::TArquivosSolicitacao> m_arquivos;
    bool m_gravado = false;
    void mostra(const backoffice::DadosSolicitacao &d);
    void mostraTab(QWidget *pagina, bool visivel);
    void ativa(QWidget *pagina);
    void aplicaFalha(const backoffice::Falha &f);
    void ligaAdicionais(bool liga);
    QList<QPushButton *> botoesDependentes() const;
};
