#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/util/Dinheiro.h"

// The rules of a contract's status changes that need no database: the codes, the bank of an invoice's
// boleto and debit by their names, the status a cancellation sets, the fine and the holder's remission.
namespace contrato {

// The four status buttons of the page "Outros".
inline constexpr int kOpStatusContrato = 102031014;
// Cancels a contract whose cemetery contract has events, or an effectuated one with open invoices.
inline constexpr int kOpCancelaComPendencias = 109000031;
// Deactivates contracts.
inline constexpr int kOpDesativaContrato = 193200001;
// The employee-plan switch: enable, disable.
inline constexpr int kOpAtivaBaixaPlanoFuncionario = 109000271;
inline constexpr int kOpDesativaBaixaPlanoFuncionario = 109000272;

// Event types written by number.
inline constexpr int kEventoAlteracao = 10;
inline constexpr int kEventoCancelamento = 13;
inline constexpr int kEventoDesativacao = 17;
inline constexpr int kEventoCancelamentoPendente = 20;

// Parameter row of the contractual fine (vlReal: percentage, vlInteger: days to its due date).
inline constexpr int kParametroMultaContratual = 9301;

// Bank id of a boleto by the bank name the invoice list shows, matched exactly; 0 for any other name.
int IdBancoDoBoleto(const QString &nmBancoBoleto);

// The status a cancellation sets: 7 for reason 14, 8 for reason 20, else 3.
int StatusDoCancelamento(int idMotivoCancelamento);
// Whether a status is one of the cancelled ones (3, 7, 8).
bool StatusCancelado(int idStatus);

// The message of a failed agreement cancellation by the procedure's answer (any answer other than 1);
// `suspensao` gives the suspension's wording of -3 and -4.
QString MensagemFalhaAcordo(int retorno, bool suspensao = false);

// Whole calendar months between the months of two dates, in either order (1 Feb to 1 Mar is 1).
int MesesDaMulta(const QDate &dtFimCiclo, const QDate &hoje);
// The fine: months x the monthly value x the percentage / 100, to the cent (half away from zero).
// Empty when the percentage is no number.
std::optional<util::Dinheiro> ValorDaMulta(int meses, const util::Dinheiro &vlMensal, const QString &percentual);

// What the holder's remission is decided on.
struct DadosRemicao {
    bool incluindo = false;               // the window is including a new contract
    bool temDataFalecimento = false;      // the death-date field holds a date
    int qtServicosRemicao = 0;            // the contract's services that give remission
    bool temServicoUnico = false;         // the contract has a single-charge service
    QDate dtAdesaoServicoUnico;           // that service's adhesion (the first one)
    QDate dtNascimento, dtFalecimento;    // the holder's, from the person registry
    QDate dtCarencia;                     // the contract's
    bool ciclo4Anos = false;              // the branch's rule "CicloContrato4Anos"
    bool morteNatural = false;            // a funeral order of the holder with a natural cause
    bool causaEspecial = false;           // a funeral order of the holder with cause 30 or 197
    QDateTime agora;                      // the server's clock
};
bool DecideRemicao(const DadosRemicao &d);
// The last day of the remission: the death plus 365 days.
QDate FimDaRemicao(const QDate &dtFalecimento);

} // namespace contrato
