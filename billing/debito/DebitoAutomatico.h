#pragma once
// Automatic debit of an invoice at one of four banks (1 Caixa, 2 Bradesco, 3 Itaú, 4 Banco do Brasil):
// the debit row with its inclusion queued for the bank's remittance, and its cancellation (removed while
// the inclusion is unsent, a cancellation queued once it has gone).
#include <QList>
#include <QString>

#include "core/ui/Avisos.h"

namespace billing {

enum IdBancoDebito { DebitoCaixa = 1, DebitoBradesco = 2, DebitoItau = 3, DebitoBB = 4 };

// Creates the debit of one invoice and queues its inclusion, all or nothing. flPessoaFisica tells
// whether cdCPF is a CPF or a CNPJ; cdOperacao is read for Caixa only; Prefixo is the bank's parameter
// prefix ("DEBITO ADM BB"). False with the reason in Mensagem (empty on success).
bool GeraDebitoAutomatico(int idBancoDebito, int idFatura, bool flPessoaFisica, const QString &cdCPF,
                          const QString &cdAgencia, const QString &cdConta, const QString &cdOperacao, int idFilial,
                          const QString &Prefixo, QString &Mensagem);

// Cancels one debit: true when it was removed or a cancellation was queued, false when nothing was
// done (no queue row, or as many cancellations as sent inclusions). Removing the unsent inclusion and
// the debit is one step. Runs inside the caller's transaction when one is open. An error is shown as
// "ERRO: ..." and gives false; Erro, when given, receives it instead and nothing is shown.
bool CancelaDebitoAutomatico(int idBancoDebito, int idDebito, QString *Erro = nullptr,
                             TAvisos &avisos = TAvisos::Programa());

// The current debits of the invoices (latest standing debit of each), all cancelled in one
// transaction (a savepoint inside the caller's): true when every one stands cancelled, invoices
// without a debit included; otherwise nothing of it is kept and Erro tells which debit failed.
bool CancelaDebitosDasFaturas(const QList<int> &idFaturas, QString &Erro);

// Debit bank id of the bank name the invoice list shows ("CAIXA", "BRADESCO", "ITAU", "B.BRASIL");
// 0 for any other name.
int IdBancoDebitoDoNome(const QString &nmBanco);

} // namespace billing
