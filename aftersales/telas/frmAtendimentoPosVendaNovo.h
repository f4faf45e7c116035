#pragma once
// "Atendimento Pós Venda": the scripted audit call of one plan sale. The operator walks the topics of the
// after-sales script of the sale's branch (welcome, checks of name, address, services, values paid,
// dependants and beneficiaries, waiting period, payment, kit date, seller's rating, motive, indications,
// closing, status) and finishes the call, minimises it to the chat platform or closes it without a result.
//
// An opener creates the window, sets the public fields below and then calls MontaTituloTopicos() and
// InicializaPosVenda(), in that order:
//   auto *f = new TfrmAtendimentoPosVendaNovo();   // an MDI child (mdi::MostraFilha / Telas::areaMdi)
//   f->idVenda = ...; f->cdContrato = ...; f->nnAssinatura = ...; f->idPosVenda = ...; f->idScript = ...;
//   f->flSolicitacaoDoUsuario = false; f->flkinBox = false;     // telephone audit
//   f->MontaTituloTopicos(); f->InicializaPosVenda();
#include "aftersales/posvenda/AtendimentoPosVenda.h"
#include "core/frmSimples.h"

#include <QDateTime>
#include <functional>

class QStackedWidget;
class QStyledItemDelegate;
class TFloatEdt;
class TRadioGrupo;
class TfrmExibirMensagem;

class TfrmAtendimentoPosVendaNovo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtendimentoPosVendaNovo(QWidget *parent = nullptr);
    ~TfrmAtendimentoPosVendaNovo() override;

    // Set by the opener before the loaders.
    int idVenda = 0;
    QString cdContrato;
    QString nnAssinatura = QStringLiteral("0");   // electronic-signature number, "0" when none
    int idPosVenda = 0;
    int idStatus = 0;                             // the sale's after-sales status, given by the user's list of requests
    int idFilial = 0;                             // given by the chat list
    int idScript = 0;
    bool flSolicitacaoDoUsuario = false;          // presential audit at the branch
    bool flkinBox = false;                        // audit over the chat platform

    // Filled by the loaders.
    int idStatusAnterior = 0;
    int idContrato = 0;
    int maxDependentes = 0;
    int QtdComissao = 0;
    QDateTime dtIniciado;
    QString dsMotivoRejeicao;
    bool finalizado = false;
    bool flSetFields = false;
    aftersales::DadosClientePosVenda Dados;

    // The topics of the script as the tree lists them, coloured by the stored answers.
    void MontaTituloTopicos();
    // Prepares the call: client data, lists, script texts, statuses, stored answers, the "call open" mark
    // and the unread notifications.
    void InicializaPosVenda();

    // Writers the finish and the minimise share (raise on failure; the caller's transaction rolls back).
    void GravaRespostas();
    void GravaIndicacoes();

    // The notification window, replaceable (a test answers it); returns true when the operator confirmed it.
    std::function<bool(TfrmExibirMensagem &)> MostraNotificacao;
    // The contract form opened by "Alterar Dados" (replaceable); gets the contract id.
    std::function<void(int idContrato)> AbreContrato;
    // The boleto-link e-mail of the whole contract (replaceable); gets the contract code and the client.
    std::function<void(const QString &cdContrato, const QString &cliente)> AbreLinkBoletos;
    // After a concluded audit of a contract with a signature number: the signature send dialog (when the
    // program has it), then the boleto link for the operator to send.
    void EnviaAssinaturaEletronica();
    void EnviaLinkBoletos();

    // Widgets (the tests drive them).
    QTreeWidget *trvTopicoQuestoes = nullptr;
    QStackedWidget *pgcPerguntas = nullptr;
    QWidget *pnlPergunta = nullptr;
    QLabel *lblPergunta = nullptr;
    QLineEdit *edtContrato = nullptr;
    QToolButton *btnCopiarContrato = nullptr;
    QLabel *lblCliente = nullptr, *lblAdesao = nullptr;
    QPushButton *btnMinimizar = nullptr, *btnAlterarDados = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr;
    // pages
    QPlainTextEdit *memBoasVindas = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtEndereco = nullptr, *edtFones = nullptr, *edtReferencia = nullptr, *edtWhatsApp = nullptr,
              *edtEmail = nullptr, *edtObsApp = nullptr;
    QTreeWidget *lsvServicos = nullptr, *lsvServicosTitular = nullptr;
    QPushButton *btnCopiarServicos = nullptr, *btnCopiarServicosTitular = nullptr;
    QLabel *lblServicosTitular = nullptr;
    QLineEdit *edtValorAdesao = nullptr, *edtValorEfetivacao = nullptr, *edtValorPagoVenda = nullptr;
    QTreeWidget *lsvDependentes = nullptr;
    QLabel *lblAvisoDependentes = nullptr;
    QPushButton *btnCopiarDependentes = nullptr;
    QTreeWidget *lsvBeneficiarios = nullptr;
    QPushButton *btnCopiarBeneficiarios = nullptr;
    QPlainTextEdit *memCarencia = nullptr, *memPagamento = nullptr, *memAplicativo = nullptr, *memAgencia = nullptr;
    QLineEdit *edtDataKit = nullptr, *edtHoraKit = nullptr;
    QPlainTextEdit *memAvaliacao = nullptr;
    TFloatEdt *edtNota = nullptr;
    QCheckBox *chkSemNota = nullptr;
    QPlainTextEdit *memObsVendedor = nullptr;
    QPlainTextEdit *memMotivo = nullptr;
    QLineEdit *edtNomeIndicacao = nullptr, *edtContatoIndicacao = nullptr;
    QPushButton *btnIncluirIndicacao = nullptr;
    QTreeWidget *lsvIndicacoes = nullptr;
    QPlainTextEdit *memObsOperador = nullptr;
    QComboBox *cbbStatus = nullptr;
    QGroupBox *grpObsRejeicao = nullptr;
    QPlainTextEdit *memObsRejeicao = nullptr;
    QPushButton *btnFinalizar = nullptr;
    // the six checks, each with its observation
    TRadioGrupo *rgNome = nullptr, *rgEndereco = nullptr, *rgServicos = nullptr, *rgValor = nullptr,
                *rgDependentes = nullptr, *rgBeneficiarios = nullptr;
    QPlainTextEdit *memObsNome = nullptr, *memObsEndereco = nullptr, *memObsServicos = nullptr, *memObsValor = nullptr,
                   *memObsDependentes = nullptr, *memObsBeneficiarios = nullptr;

    void btnProximoClick();
    void btnAnteriorClick();
    void btnMinimizarClick();
    void btnAlterarDadosClick();
    void btnIncluirIndicacaoClick();
    void btnFinalizarClick();
    void chkSemNotaClick();
    void cbbStatusChange();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void montaTela();
    QWidget *montaPagina(int pagina);
    void mostraPagina(int pagina);
    void MontaDadosCliente();
    void MontaServicos();
    void MontaDependentes();
    void MontaBeneficiarios();
    void MontaPerguntasBanco();
    void SubstituiVariaveis();
    void MontaStatus();
    void CarregaRespostas();
    void MontaIndicacoes();
    void IniciaAtendimento();
    void BloqueiaEdicao();
    void ExibeNotificacao();
    void respostaEscolhida(TRadioGrupo *rg, QPlainTextEdit *obs);
    void copia(const QString &texto);
    void confirmaIndicacoes();

    bool m_fechando = false;
    QList<aftersales::IndicacaoPosVenda> m_indicacoesGravadas;
};
