#pragma once
#include "core/frmSimples.h"
#include "contracts/contrato/BuscaContrato.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/form/CamposContrato.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class TCabecalhoContrato;
class TPaginaContrato;
class TPaginaListaContratos;
class TPaginaServicos;
class TPaginaDependentes;
class TPaginaFaturas;
class TPaginaOutros;
class TPaginaHistoricoCobranca;
class TPaginaDocumentosEntregues;
class TPaginaCoberturaBeneficiarios;
class TPaginaAnexos;
class TPaginaPlanoIndividual;
namespace db { class Query; }

// "Cadastro De Contrato": finds a contract, shows it across its pages, includes, alters and deletes it.
// Other screens drive it through ChaveID, MontaQry(true) and SetFields; the areas around it through
// contrato::JanelaContrato.
class TfrmCadastroDeContrato : public TfrmSimples, public contrato::JanelaContrato {
    Q_OBJECT
public:
    // The window's state: typing a new contract, altering, deletion awaiting confirmation, just saved,
    // browsing after a cancel (the opening state), a search running, browsing a search's result.
    enum class TOperacao { i, a, e, s, c, l, b };

    explicit TfrmCadastroDeContrato(QWidget *parent = nullptr);
    ~TfrmCadastroDeContrato() override;

    // ---- state
    TOperacao OP = TOperacao::c;
    int ChaveID = 0;
    contrato::BuscaNome Nomes;   // the name search shown, read by pages
    bool Consulta = false;
    bool Secundaria = false;
    bool NaoInclui = false, NaoAltera = false, NaoExclui = false;
    bool PermiteAlterarDiaVenCimento = false;
    bool PermitiIncluirServicoForaIdade = false;
    bool isAlteraVencimento = false;
    bool isRenovacao = false;
    int idVenda = 0;
    QString JustificaAlteracaoAdesao;
    bool TitularFalecido = false;
    int idMotivoCancelamento = 0;
    QString cdContratoCemiterio;
    QString dtInicioCiclo, dtFimCiclo;
    // The contract's keys held by the window (the others are its fields' own).
    int idPessoa = 0, idLogradouroReside = 0, idLogradouroCobra = 0, idFuncionario = 0, idFuncionarioCobrador = 0;
    int idBanco = 0, idCarencia = 0;
    QString cdCPF;
    // Asks the justification of a changed adhesion date (an input box; tests answer it).
    std::function<QString(const QString &)> PedeJustificativa;
    // Set by the screen that turns a registered sale (idVenda) into a contract.
    bool TitularFalecidoPreContrato = false;
    bool flZerarCarenciaPromocaoAtendimentoPreContrato = false;
    QString cdCPFVenda;
    // The sale's branch, purchase reason and last publicity, chosen in their lists by the Retorna calls.
    int idFilial = 0, idMotivoCompra = 0, idUltimaPublicidade = 0;

    // ---- hooks: what other parts of the program plug into the window; each does nothing until installed.
    // The keys of the pages press the pages' own buttons, found by name: F3 "btnIncluirServico" and F4
    // "btnExcluirServico" of the services page, F6 "btnLancarFaturas" of the invoices page; F7 drops
    // down the menu given to TbtCartao.
    // Shows the contract's active messages (the messages window), when there is any.
    std::function<void(int idContrato)> ExibeMensagensContrato;
    // The remission decision of a deceased holder's contract; true shows "REMIÇÃO ATÉ O DIA".
    std::function<bool()> VerificaRemicao;
    // The waiting-period rule of a contract type and service for a person born on a date (the contract
    // types' rules): true with the rule's id and days when one holds the person's age.
    std::function<bool(int idTipoContrato, int idServico, const QDate &dtNascimento, int &idCarencia,
                       int &qtDiasCarencia)>
        RetornaCarenciaPorIdade;
    // The steps that copy the registered sale `idVenda` into the saved contract ('I' insert, 'A'
    // alteration); they run inside the save's transaction, after the contract and its event.
    std::function<void(QChar operacao)> ImportaVenda;
    // The partner calls the sale's steps left for after the commit.
    std::function<void()> ParceirosDaVenda;

    std::unique_ptr<db::Query> QRY;

    // ---- controls
    QToolButton *tbtInclui, *tbtAltera, *tbtCancela, *tbtGrava, *tbtExclui, *TbtCartao, *TbtMensagens, *ToolButton1,
        *btnHistoricoFatura, *btnRecibo;
    QTabWidget *PGC, *PgcDetalhes;
    // The detail pages scroll inside it, below the header.
    QScrollArea *rolagemDetalhes = nullptr;
    QWidget *tbsLista, *tbsDados;
    // The contract's fields: pages "Dados do Contrato", "Titular" and "Endereços" and their table.
    TCamposContrato *Campos = nullptr;
    TPaginaServicos *TbsServicos;
    TPaginaDependentes *TbsDependentes;
    TPaginaFaturas *TbsFaturas;
    TPaginaOutros *TbsOutros;
    TPaginaHistoricoCobranca *TbsHistoricoCobranca;
    TPaginaDocumentosEntregues *TbsDocumentosEntregues;
    TPaginaCoberturaBeneficiarios *TbsDependentesSeguro;
    TPaginaPlanoIndividual *tsDependentesIndividual;   // its tab is never shown
    TPaginaAnexos *tsAnexos;
    // The list page: search bar, grid and recent searches; its search bar also here.
    TPaginaListaContratos *Lista = nullptr;
    QComboBox *cmbLocalizaPor;
    QLineEdit *EdtTextoLocaliza;
    QPushButton *BtnLocaliza;
    // The header and its labels.
    TCabecalhoContrato *Cabecalho = nullptr;
    QLabel *lblCabContrato, *lblCabTitular, *lblCabAdesao, *lblCabCiclo, *lblFixoNovoContrato, *lblCabNovoContrato,
        *LblFixoStatus, *lblCabAdimplencia, *lblCabFilial, *lblRemicao, *lblDtRemicao;
    // The fields the pages and the billing glue read (the same widgets as Campos').
    QLineEdit *EdtCdContrato, *EdtDtAdesao, *EdtPessoaFisica, *EdtEmail, *EdtPessoaJuridica, *EdtEmailPJ, *EdtNnCobra;
    QComboBox *CmbStatus;
    QCheckBox *chbFlNaoExibeNoRelatorioG36;
    QWidget *TbsDadosPessoais, *tbsPessoaFisica, *tbsPessoaJuridica;
    QTabWidget *PgcPessoa;

    // ---- operations
    void Operacao(TOperacao op);
    void MontaQry(bool PreencherCampos);
    // The next page of a name search, when there is one (the list scrolled to its end); keeps the row.
    void MaisLinhas();
    void SetFields();
    void LimpaCampos();
    void VerificaPermissoesCamposContrato();
    void HabilitaDesabilitaOpcoes();
    void GuardaValoresAnteriores();
    // The change description of the alteration being saved (against the values kept by Altera).
    QString MontaDescricaoAlteracao() const;
    TDadosContrato DadosDaTela() const;
    void RetornaLogradouroReside();
    void RetornaLogradouroCobra();
    void RetornaPessoaFisica();
    void RetornaPessoaJuridica();
    void RetornaFilial();
    void RetornaMotivoCompra();
    void RetornaUltimaPublicidade();
    bool VerificaCEP() override;
    // Writes the payment kind and home collection of the shown contract and shows them.
    void AtualizaTipoPagamento(bool boleto, bool debito, bool recorrencia, bool CobrancaEmDomicio);
    bool VerificaCPF_CNPJ() override;
    // The contract's messages when a contract is opened (not while a new one is typed).
    void MostraMensagensContrato();
    // The holder's death date filled or emptied: TitularFalecido and the remission notice of the header.
    void EdtDtFalecimentoChange();
    // The holder's waiting period of a contract that comes from a sale (idVenda): the rule of the chosen
    // contract type and the sale's first single-plan service for the holder's age; the carência field
    // becomes the adhesion plus the rule's days, unless a promotion of the sale zeroed or reduced it.
    void ConfiguraDtCarenciaTitular(const QDate &dtNascimento);

    // ---- what the areas around the window reach (JanelaCadastroContrato.cpp)
    QWidget *Widget() override { return this; }
    contrato::ContratoNaJanela Mostrado() const override;
    QVariant ValorListado(const QString &campo) const override;
    int StatusEscolhido() const override;
    void MostraStatus(int idStatus) override;
    void DefineMotivoCancelamento(int id) override { idMotivoCancelamento = id; }
    void PintaCabecalho(const QColor &cor) override;
    void InstalaRemicao(std::function<bool()> decide) override { VerificaRemicao = std::move(decide); }
    QWidget *Pagina(contrato::PaginaJanela p) override;
    contrato::PaginaJanela PaginaAtual() const override;
    void AtualizaPagina(contrato::PaginaJanela p) override;
    void MostraPagina(contrato::PaginaJanela p) override;
    void RecarregaContrato() override;
    void AoMudarPagina(QObject *contexto, std::function<void(contrato::PaginaJanela)> f) override;
    QAbstractButton *Botao(contrato::BotaoJanela b) override;
    QTreeWidget *ListaDeFaturas() override;
    QLabel *RotuloPlanoFuncionario() override;

public slots:
    void BtnLocalizaClick();
    void tbtIncluiClick();
    void tbtAlteraClick();
    void tbtCancelaClick();
    void tbtGravaClick();
    void tbtExcluiClick();
    void dbgDblClick();
    void btnConcorrenteClick();
    void EdtPessoaFisicaRightButtonClick();
    void EdtPessoaJuridicaRightButtonClick();
    void CmbTipoClick();
    void rgTipoPagamentoClick();
    void EdtDtAdesaoExit();
    void EdtHoraExit();
    void EdtCdContratoExit();
    void EdtCepResideExit();
    void TbtMensagensClick();
    void ToolButton1Click();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaControles();
    // Runs the window's query: the rows of the name search's keys read, else the kind's own search.
    void abreBusca(bool PreencherCampos = false, bool paginaNova = false);
    void ligaCampos();
    void escolheTitular(bool juridica);
    void tbsDadosShow(bool daLista);
    bool podeIrParaDados() const;
    void vaiParaDados();
    void somenteLeitura(QWidget *w, bool ro);
    void fechaChaves();
    bool deveAssinarNovoContrato() const;
    void paginasDeDetalhe(bool dadosEditaveis);
    void medePaginaDaFrente();
    void focaCampo(int pagina, QWidget *campo);
    void escolheLogradouro(bool reside);
    void escolheFuncionario(bool cobrador);
    QVariant valor(const char *campo) const;
    QDate nascimentoTitular() const;

    ui::TCamposLigados<TDadosContrato>::Foto m_antes;
    bool m_mudandoPagina = false;
    QString m_dtAdesaoCarregada;
    // Version of the contract row the alteration started from (read with the row shown).
    std::optional<qint64> m_versaoCarregada;
};

