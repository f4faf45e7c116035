#pragma once
// The contract window's billing actions without their widgets: the ticked invoices as the database
// holds them, the checks and calls of the boleto, debit and recurrence buttons, the invoice launch's
// rules and period checks, the adhesion invoice, the card-fee reversal, the receipt's data and the
// adhesion spread of a sale. The window's file (ConexoesCobranca.cpp) asks and shows; this decides.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "contracts/contrato/OperacoesContrato.h"
#include "core/util/Dinheiro.h"

class TSessaoUsuario;

namespace cobranca {

// Operation codes of the window's billing actions.
enum CodigoCobranca {
    OpLancarFaturas = op::LancarFaturas, OpLancarFaturasRestrito = op::LancarFaturasRestrito,
    OpLancarAntesDaUltimaPaga = op::LancarAntesDaUltimaPaga,
    OpGerarBoletos = op::GerarBoletos, OpCancelarBoletos = op::CancelarBoletos, OpCancelarDebito = op::CancelarDebitoAutomatico,
    OpCancelarRecorrencia = op::CancelarRecorrencia, OpIncluirHistoricoCobranca = op::IncluirDependente,
    OpFaturaAdesao = op::FaturaAdesao, OpForcarBancoBoleto = op::ForcarBancoBoleto
};

// A ticked invoice of the list, as stored: its current boleto, debit and card mark.
struct FaturaMarcada {
    int idFatura = 0;
    QString cdReferencia;
    QDate dtVencimento;
    QDateTime dtPago;
    util::Dinheiro vlFatura, vlPago;
    int idBancoBoleto = 0, idBoleto = 0;
    QString nnNossoNumero, nmBancoBoleto;
    int idBancoDebito = 0, idDebito = 0;
    QString ContaDebito, nmBancoDebito;
    QString cdCartao;                 // "REC. " + final digits of an active recurrence, empty when none
};
// The invoices in the order given (ids that are no invoice are left out).
QList<FaturaMarcada> LeFaturas(const QList<int> &idFaturas);

// What the actions read of the contract on screen.
struct ContratoCobranca {
    int idContrato = 0, idFilial = 0, idStatus = 0, idBancoContratoFilial = 0, idLogradouroCobra = 0;
    QString cdContrato, nmPessoa, cdCPFCNPJ, nnEnderecoCobra;
    bool flPessoaFisica = true, flGeraBoleto = false, flGeraDebito = false, flGeraRecorrencia = false;
    bool isConvenio = false;
};
ContratoCobranca LeContrato(int idContrato);

// ---- collection channels
// Why "Gerar Boletos" refuses the ticked invoices at the bank, empty when it may go on.
QString RecusaGerarBoletos(const QList<FaturaMarcada> &faturas, int idBanco, const QDateTime &agora);
// One boleto per invoice at the bank, top to bottom: how many were created and, per invoice that got
// none, its reference and the reason.
struct ResultadoBoletos {
    int gerados = 0;
    QStringList falhas;
    // What the user is told: the success, or each failure with its reason.
    QString Mensagem() const;
};
ResultadoBoletos GeraBoletos(const ContratoCobranca &c, const QList<FaturaMarcada> &faturas, int idBanco);
// Cancels the boleto of every invoice that has one, at the bank of its own table; the successes.
int CancelaBoletos(const QList<FaturaMarcada> &faturas);
// Cancels the debit of every invoice that has one; the successes.
int CancelaDebitos(const QList<FaturaMarcada> &faturas);
// The first active recurrence linked to any of the invoices, 0 when none.
int RecorrenciaDasFaturas(const QList<int> &idFaturas);
// "ATENÇÃO: Recorrência selecionada: ..." for the recurrence.
QString PerguntaCancelaRecorrencia(int idRecorrencia);

// ---- invoice launch
struct DireitoLancamento {
    bool pode = false;
    bool restrito = false;
};
DireitoLancamento DireitoDeLancar(const TSessaoUsuario &s);
// Why the contract may not be launched now, empty when it may.
QString RecusaLancamento(const ContratoCobranca &c, bool restrito);
// The months proposed to the month dialog: first and last (last invalid: the dialog's own default).
void MesesPropostos(const ContratoCobranca &c, bool restrito, const QString &dtAdesaoDigitada, const QDate &hoje,
                    QDate &inicio, QDate &fim);
// Months are launched only after the last paid one, unless the branch's period holds today or the
// user may launch before it.
bool AposUltimaPaga(int idFilial, const TSessaoUsuario &s);

// The period checks over the contract's monthly invoices due from the first day of RefInicial to the
// last day of RefFinal ("mm/yyyy"): each channel still matches what was launched.
bool ConfereBoletosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
bool ConfereDebitosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
bool ConfereRecorrenciasDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
void CancelaBoletosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
void CancelaDebitosDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
// Every active recurrence of the period's invoices.
void CancelaRecorrenciasDoPeriodo(const ContratoCobranca &c, const QString &RefInicial, const QString &RefFinal);
// The card recurrence after a launch, when the adhesion was paid by an approved card sale and there
// are open invoices for it; the gateway's message (empty when nothing was asked or all went well).
QString GeraRecorrenciaCartaoAdesao(const ContratoCobranca &c);

// ---- adhesion invoice
struct ResultadoAdesao {
    bool ok = false;
    QString erro;                     // the user's message when not ok
    int idFatura = 0;
    util::Dinheiro vlFatura;
};
ResultadoAdesao LancaFaturaAdesao(const ContratoCobranca &c, bool TaxaMigracao, const QDate &dtVencimento,
                                  const QDateTime &agora, int idFilialUsuario);

// ---- receipt
struct DadosRecibo {
    QString cdRefPagas, idFaturas;    // ", "-joined references ("03/2027 Pago Em 10/03/2027") and ids
    QString erro;                     // refusal message, empty when it may print
};
DadosRecibo MontaRecibo(const QList<FaturaMarcada> &faturas);

// ---- adhesion spread of a sale: each row's share of the new value, non-negative, adding up to it.
QList<util::Dinheiro> ReparteAdesao(const util::Dinheiro &novoValor, const QList<util::Dinheiro> &valores);

// ---- adhesion value change of a sale
// The least adhesion a sale accepts: the monthly prices of its services.
util::Dinheiro LimiteAdesaoVenda(int idVenda);
// Changes the session user may still make this month.
int AlteracoesAdesaoRestantes();
// Sets the adhesion value of an unpaid invoice of the sale and spreads it over the sale's services
// (ordered by service); empty on success, else the user's message. Nothing is written on a refusal.
QString AlteraAdesaoVenda(int idVenda, int idFatura, const util::Dinheiro &novoValor);

} // namespace cobranca
