#pragma once
#include "core/frmCad_SPMestreDetalhe.h"
#include "sales/venda/Promocoes.h"
#include "sales/venda/ListaVendas.h"
#include "sales/venda/Venda.h"

#include <QVariantMap>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TframeAnexosVenda;
class TframeFaturasVenda;
class TPaginaServicosVenda;
class TPaginaDependentesVenda;
class TPaginaCoberturaVenda;

// "Cadastro de Pré-Contratos": the branch's sales before they become contracts. The three first pages
// hold the sale; the others (services, dependants, coverage, attachments) work on a saved sale. Every
// write goes through venda::TVenda.
class TfrmCadPreContrato : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadPreContrato(QWidget *parent = nullptr);
    ~TfrmCadPreContrato() override;

    // Form state.
    bool flRetorno = false;
    bool PreencheSolicitacao = false;
    bool PermiteAlteracaoCPD = false;
    bool PermiteVisibilidadeFilial = false;
    int idFuncionario = 0, idCargo = 0;
    int idTipoVenda = 0, idFilial = 0, idConvenio = 0, idPromocao = 0, idGenero = -1, idEstadoCivil = 0, idReligiao = 0,
        idProfissao = 0, idUltimaPublicidade = 0, idUltimaPublicidade2 = 0;
    int idPessoa = 0;
    int idContratoIndicacao = 0;
    int idPromocaoIndicouganhou = 0;
    bool isAlteraVencimento = false;
    bool ArquivoEmProcesso = false;
    int idSolicitacao = 0;

    // Page "Dados Cadastrais".
    QLineEdit *edtCdContrato, *medtDtVenda, *EdtHora, *edtFuncionario, *edtContratoIndicado, *edtVendaApp, *medtDtRegistro;
    QComboBox *cbTipoVenda, *cbFilial, *cbConvenio, *cbDiaPgto, *cbFormaPagamento, *cbPromocao, *cbUltimaPublicidade,
        *cbUltimaPublicidade2;
    QToolButton *btnFuncionario, *btnContratoIndicado;
    QLabel *lblContratoIndicado, *lblAtencao, *lblJustificativa;
    QPlainTextEdit *mmoOBS, *mmoJustificativaAtraso;
    // Page "Titular".
    QRadioButton *rbPessoaFisica, *rbPessoaJuridica;
    QLabel *lblCPF, *lblNome, *lblApelido, *lblTelefoneAntigo;
    QLineEdit *medtCPF, *edtNome, *medtDtNascimento, *edtApelido, *edtRG, *edtEmail, *medtCelular, *medtTelefone;
    QComboBox *cbEstadoCivil, *cbProfissao, *cbReligiao, *cbGenero, *cbRecebeEmailSMS, *cbAssinaturaEletronica;
    // Page "Endereços": residence and billing.
    QLineEdit *edtEndereco, *edtNumero, *edtPontoRef, *edtComplemento, *edtBairro, *edtCidade, *edtDistrito,
        *edtCidadeDistrito, *edtCEP;
    QLineEdit *edtEnderecoCobra, *edtNumeroCobra, *edtPontoRefCobra, *edtComplementoCobra, *edtBairroCobra,
        *edtCidadeCobra, *edtDistritoCobra, *edtCidadeDistritoCobra, *edtCEPCobra;
    // The pages filled by the services, dependants, coverage and attachment parts of the sale.
    QWidget *tsServicos, *tsDependentes, *tsCobertura, *tsAnexos;
    TPaginaServicosVenda *PaginaServicos = nullptr;
    TPaginaDependentesVenda *PaginaDependentes = nullptr;
    TPaginaCoberturaVenda *PaginaCobertura = nullptr;
    QPushButton *btnConcluiCadastro, *btnAtivar;
    TframeFaturasVenda *frameFaturas;     // bottom of "Serviços"
    TframeAnexosVenda *frameAnexos;       // "Anexos"
    // List and toolbar.
    QCheckBox *chkSomenteExcluidas;
    QToolButton *ToolButton1;
    QAction *actBaixarModeloExcel;

    // What the screen asks the desktop and other registries for; tests answer them.
    std::function<QVariantMap(bool restritoPreContrato)> EscolheFuncionario;   // idFuncionario, nmFuncionario, idCargo
    std::function<int(const QString &documento, bool pessoaFisica)> EscolhePessoa;   // idPessoa, 0 when none
    std::function<int()> EscolheContrato;                                     // idContrato, 0 when cancelled
    std::function<QString()> EscolhePasta;                                    // a folder, empty when cancelled
    // The postal-code service: street, neighbourhood and city of a CEP; false when it does not know it.
    std::function<bool(const QString &cep, QString &rua, QString &bairro, QString &cidade)> ConsultaCEP;

    QList<venda::TcomPromocaoVendaCarenciaValorAdesao> Promocoes;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetDelete() override {}
    void SetKey() override {}
    void SetFields() override;
    void Foco() override;

    void MontaPromocao();
    void SelecionaPromocaoObrigatoria();
    void ValidaPromocaoIndicouGanhou();
    void MontaConvenios(int idCargoConvenio, int idFilialConvenio);
    void cbTipoVendaChange();
    void cbFilialChange();
    void edtFuncionarioRightButtonClick();
    void edtContratoIndicadoRightButtonClick();
    void medtCPFExit();
    void RetornaPessoa(int idPessoaEscolhida);
    void medtDtVendaExit();
    bool EdtHoraExit();
    void edtCdContratoExit();
    void edtCEPExit();
    void PessoaFisicaJuridicaClick();
    void tsAnexosShow();
    void btnConcluiCadastroClick();
    void btnAtivarClick();
    void ToolButton1Click();
    void BaixarModeloExcelClick();
    // The sale as typed.
    venda::DadosVenda DadosDaTela() const;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    // The list scrolled to its end: the next page of a paged search, the current row kept.
    void MaisLinhas();

protected:
    void FormShow() override;
    void ExecutaGravacao(TOperacao op) override;
    void AposExecutarGravacao() override;

private:
    void MostraJustificativa(bool limpa);
    void CopiaParaCobranca(QLineEdit *origem, QLineEdit *destino);
    // When `gatilho` changes, `origem` is copied into `destino`.
    void CopiaCruzada(QLineEdit *gatilho, QLineEdit *origem, QLineEdit *destino);
    void VoltaParaLista();
    void VendaDaLinha();   // ChaveID from the list's current row
    venda::FiltroLista BuscaAtual;   // the last search of "Localiza"
    int LimiteBusca = 0;             // its pages' rows (0: not a paged search)
    bool Paginando = false;          // MontaQry reads BuscaAtual's next page
    venda::VendaGravada Gravada;     // the sale shown
    int idTipoVendaOriginal = 0;
    bool gravacaoAlteracao = false;
};
