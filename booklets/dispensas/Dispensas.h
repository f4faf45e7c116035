#pragma once
// Fee waivers: a request for some of a contract's open plan invoices, decided by its motive's rule
// variables (evaluated on the server), effected in one transaction or denied.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/SessaoUsuario.h"
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"

namespace dispensas {

// Statuses the program relies on.
constexpr int StatusAberta = 1;
constexpr int StatusRealizada = 2;
constexpr int StatusNegada = 3;

// Codes the waiver screens check.
namespace op {
constexpr int CadastroDispensa = 102031000;       // the form (it lives in the contract's area)
constexpr int AlterarDispensa = 103084000;        // "Altera" of the form (not the contract's alter code)
constexpr int EfetuarDispensa = 102031014;        // "Efetuar Dispensa" / "Negar Dispensa"
constexpr int AutorizacaoEspecial = 102031015;    // the special-authorization dialog
constexpr int AuditoriaDispensa = 103083000;      // the audit group of the data page
constexpr int AlterarStatusDispensa = 103027000;  // "Alterar o Status da Dispensa"
constexpr int GravarFaturasDispensa = 106400056;  // "Gravar Faturas" on a saved request
} // namespace op

// One motive's switches.
struct MotivoDispensa {
    int idMotivo = 0;
    QString nmMotivo;
    bool flDesativado = false;
    bool ForaVigencia = false;
    bool flComissiona = false;
    bool flAdiantamento = false;
    bool flApenasCPD = false;
    int qtdParcelasAbertas = 0;
    bool flAlteraCarencia = false;
    bool flAtualizarFaturas = false;
    bool flDtBaixaDtAdesao = false;
};
MotivoDispensa LeMotivo(int idMotivo);
// Whether the user belongs to the back office groups that may ask for motives reserved to it.
bool PodePedirPEA(const TSessaoUsuario &sessao);

// ---------------------------------------------------------------- rule variables

enum class EstadoVariavel { Aprovada, Reprovada, AprovacaoManual, AutorizacaoEspecial };

struct VariavelDispensa {
    int idVariavelMotivo = 0;
    int idVariavel = 0;
    QString nmVariavel;
    QString dsValorEncontrado;
    QString cdOperador;
    QString dsValorEsperado;
    QString dsErro;                 // why the command gave no value (failed, wrote, ran out of time)
    bool flAutorizacaoManual = false;
    bool flAutorizacaoEspecial = false;
    EstadoVariavel estado = EstadoVariavel::Reprovada;
};

struct VariaveisDaDispensa {
    QList<VariavelDispensa> linhas;
    bool armazenadas = false;       // the stored results of an effected request
    // Special-authorization role flags, by the variable that names them.
    bool TemVariavelDIRAD = false, TemVariavelSUPER = false, TemVariavelGECOM = false, TemVariavelGEARE = false,
         TemVariavalCOORDENADORCOBRANCA = false;
    bool VariavelManualPendente() const;
    bool ExistemVariaveisNegadas() const;
    QString dsIDsNegados() const;   // the rejected rows' ids joined with ", "
    QList<int> AprovadasManualmente() const;
};

// The request's stored results, or else the motive's variables evaluated now on the server, one command
// at a time under the server's time limit (fnLimiteVariaveisDispensa). For a saved request (idDispensa >
// 0) the server takes contract and motive from it. `autorizado`: the request's special authorization
// (null while none was given).
VariaveisDaDispensa MontaVariaveis(int idDispensa, int idMotivo, int idContrato, const QVariant &autorizado);
// One variable of the motive evaluated on the server (for a saved request or a contract).
VariavelDispensa AvaliaVariavel(int idVariavelMotivo, int idContrato, int idDispensa);

// ---------------------------------------------------------------- invoices

struct FaturaDispensa {
    int idFatura = 0;
    QString cdReferencia;
    util::Dinheiro vlFatura;
    QDate dtVencimento;
    QDate dtPago;
    QVariant vlPago;                // null while unpaid
    bool marcada = false;
};

// The request's own invoices (all ticked), or with todasAbertas also the contract's open plan invoices
// (ticked when linked), by due date.
QList<FaturaDispensa> FaturasDaDispensa(int idDispensa, int idContrato, bool todasAbertas);

struct SelecaoAutomatica {
    QList<FaturaDispensa> faturas;  // all ticked
    int QtdParcelasVencidas = 0;
    int QtdParcelasAbertas = 0;     // what stays to be received
};
// Whether the motive has a table of invoices to receive and to waive.
bool TemTabelaReceberDispensar(int idMotivo);
// The automatic selection for a motive with that table: an advance motive takes the first
// receive + waive open invoices; the others every open invoice due up to the end of this month.
// Invoices of an effected request are never offered.
SelecaoAutomatica MontaFaturasVencidas(int idContrato, int idMotivo);

// Writes the links (ticked and new: inserted; unticked and linked before: removed), in the caller's
// transaction or one of its own.
void GravaFaturasDaDispensa(int idDispensa, const QList<int> &marcadas, const QList<int> &antes);

// Whether the request has invoices (linked, or ticked in the list) and whether one of them is paid.
bool ExistemFaturas(int idDispensa, int marcadasNaLista);
bool ExistemFaturasPagas(int idDispensa);

// ---------------------------------------------------------------- the request

struct NovaDispensa {
    int idContrato = 0;
    int idMotivo = 0;
    QDateTime dtAdesao;
    QString dsObservacao;
    QString dsObservacaoAuditoria;
    int idFuncionarioComissao = 0;
    QList<int> faturas;             // ticked invoices
};
// The request (status 1) and its invoices in one transaction; returns its key. A refusal throws.
int InsereDispensa(const NovaDispensa &d);

// Number of the contract's open requests.
int DispensasAbertas(int idContrato);

// What an effect did.
struct ResultadoEfeito {
    int faturasDispensadas = 0;
    bool atualizouFaturas = false;  // the motive rewrites the open invoices and that ran
    QString erroAtualizacao;        // the rewrite failed (the effect stays)
    bool contratoGeraBoleto = false;
};

// Effects the request in one transaction: the server evaluates and stores its variables and sets
// status 2 (refusing a request already effected, one without invoices or with a paid one, a rejected
// variable, or a pending one the user may not approve), the invoices but the last QtdParcelasAbertas
// are settled at 0 with their lines, their boletos and debits cancelled (the banks are called after
// the commit); then the motive's rewrite of the open invoices runs as a savepoint at its end, whose
// failure undoes only the rewrite. Any other failure leaves nothing written and throws.
ResultadoEfeito RealizaDispensa(const TSessaoUsuario &sessao, int idDispensa, const QString &dsObservacaoAuditoria,
                                const QList<int> &aprovadasManualmente, bool flZeraCarenciaPreContrato);
// Denies a request that is not effected.
void NegaDispensa(int idDispensa, const QString &dsObservacaoAuditoria);

enum class Decisao { Efetuada, Negada, Pendente };
struct DecisaoAutomatica {
    Decisao decisao = Decisao::Pendente;
    QString dsObservacaoAuditoria;
    ResultadoEfeito efeito;
};
// The decision right after a new request is saved, from the server's evaluation: all approved and none
// pending: effected with "Aprovação automática - "; a rejected one: denied with "Reprovação automática -
// ... (IDs: ...)"; otherwise left open for the audit.
DecisaoAutomatica DecideNovaDispensa(const TSessaoUsuario &sessao, int idDispensa, const QString &dsObservacaoAuditoria,
                                     bool flZeraCarenciaPreContrato);

void AlteraStatus(int idDispensa, int idStatusDispensa);
void GravaAutorizacaoEspecial(int idDispensa, bool autorizado, const QString &dsObservacao);
// Operation code of the role that authorizes the motive's special variables; 0 when none.
int CodigoAutorizacaoEspecial(int idMotivo);

} // namespace dispensas
