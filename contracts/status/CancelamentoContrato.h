#pragma once
#include <QDate>
#include <QList>
#include <QString>

class TSessaoUsuario;

// The cancellation of a contract: its checks of open and paid invoices, the invoices it deletes, and the
// whole database work in one transaction (agreements, event, cemetery plan, status, event files, boletos,
// debits, invoices, cemetery contract, fine). The card gateway is called only after the commit.
namespace contrato {

// One invoice the cancellation deletes, with its last boleto, its automatic debit and its card mark.
struct FaturaCancelamento {
    int idFatura = 0;
    QString cdReferencia;
    QDate dtVencimento;
    int idBoleto = 0;
    QString nnNossoNumero, nmBancoBoleto;
    int idDebito = 0;
    QString nmBancoDebito, ContaDebito;
    QString cdCartao;
};

// At least two open monthly invoices of the contract due before the server's clock.
bool PossuiFaturasAbertasVencidas(int idContrato);
// At least one monthly invoice of the contract paid with a value above zero (the contract is effectuated).
bool PossuiMensalidadePaga(int idContrato);
// The contract's active agreements that may be cancelled.
QList<int> AcordosAtivos(int idContrato);
// Cancels every active agreement of the contract inside the caller's transaction; returns how many. An
// answer of the procedure other than 1 throws db::DbError with its message (`suspensao`: its wording).
int CancelaAcordosAtivos(const TSessaoUsuario &sessao, int idContrato, const QString &dsSuma, bool suspensao);
// A member (holder or dependant) with a funeral service order died between the cycle's first and last day.
bool FalecimentoNoCiclo(int idContrato, const QDate &dtInicioCiclo, const QDate &dtFimCiclo);
// The contractual fine a cancellation pending for a death in the cycle wrote (an invoice of type 24 not
// deleted): none, still open, or paid. While it is open the contract stays pending and is not cancelled
// again (that would write a second fine); once it is paid a new cancellation completes.
enum class MultaContratual { Nenhuma, Aberta, Paga };
MultaContratual MultaDoCancelamento(int idContrato);
inline const QString kMsgCancelamentoPendente =
    QStringLiteral("Operação bloqueada! O contrato já está Pendente de Cancelamento e aguarda o pagamento da Multa "
                   "Contratual.");
// The open plan invoices of the contract due after `hoje`, in due-date order.
QList<FaturaCancelamento> SelecionaFaturasCancelamento(int idContrato, const QDate &hoje);

// Where the cancellation reaches the automatic debits and the card gateway.
class CobrancaDoCancelamento {
public:
    virtual ~CobrancaDoCancelamento() = default;
    // Cancels the automatic debit of an invoice at its bank (1 Caixa, 2 Bradesco, 3 Itaú, 4 Banco do
    // Brasil), inside the caller's transaction; false when it did not.
    virtual bool CancelaDebito(int idBancoDebito, int idDebito) = 0;
    // The first card recurrence not yet cancelled that covers one of the invoices; 0 when none.
    virtual int RecorrenciaDasFaturas(const QList<int> &idFaturas) = 0;
    // Cancels a recurrence at the card gateway; false with the reason in `erro`.
    virtual bool CancelaRecorrenciaCartao(int idRecorrencia, QString &erro) = 0;
};
// The first card recurrence not yet cancelled that covers one of the invoices; 0 when none.
int RecorrenciaAtivaDasFaturas(const QList<int> &idFaturas);
void InstalaCobrancaDoCancelamento(CobrancaDoCancelamento *cobranca);   // not owned; nullptr: the program's own
CobrancaDoCancelamento *cobrancaDoCancelamento();

// A file uploaded in the status dialog and not stored yet: its name in storage and its size text.
struct ArquivoEvento {
    QString nmArquivo;
    QString dsTamanho;
};

struct PedidoCancelamento {
    int idContrato = 0;
    QString dsDescricao;
    int idMotivoCancelamento = 0;
    QDate dtInicioCiclo, dtFimCiclo;
    QList<ArquivoEvento> arquivos;
};

struct MensagemStatus {
    QString texto;
    bool erro = false;      // error icon; information otherwise
};

struct ResultadoCancelamento {
    bool ok = false;                        // committed
    QList<MensagemStatus> mensagens;        // what to show, in order
    bool falecimentoNoCiclo = false;
    int novoStatus = 0;                     // set only without a death in the cycle
    bool migrouJazigo = false;
    int idEventoContrato = 0;
    int faturasExcluidas = 0;
    int idRecorrencia = 0;
    bool recorrenciaCancelada = false;
};

// The cancellation of contract `p.idContrato` after its checks passed and the status dialog was
// confirmed. Every database step runs in one transaction: any failure rolls it all back and its message
// is the only one returned. After the commit the card recurrence, when there is one, is cancelled at the
// gateway and the outcome is written to the contract's events.
ResultadoCancelamento CancelaContrato(const TSessaoUsuario &sessao, const PedidoCancelamento &p);

} // namespace contrato
