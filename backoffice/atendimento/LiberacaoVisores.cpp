/*
 * Answers whether a request may be attended, as a message to show or an empty string when nothing
 * stands against it. The first check passes on the reason given by a database function; the other
 * two get a yes or no computed from the request's invoices and pair it with a fixed text. The
 * checks are separate single queries that share no state.
 */
#include "backoffice/atendimento/LiberacaoVisores.h"

#include "core/db/Consulta.h"

namespace atendimento {

QString RecusaAtendimento(int idSolicitacao, db::Connection *conn)
{
    // A null QVariant converts to an empty string, so a null reason reads as no refusal.
    return db::Volte(QStringLiteral("select fnMotivoAtendimentoSolicitacao(:s) as motivo"), QStringLiteral("motivo"),
                     {{QStringLiteral("s"), idSolicitacao}}, QVariant(), conn)
        .toString();
}

// The aggregate yields one row even for a request without contractual changes; its null then
// becomes false, so nothing is refused. A migration whose idFaturaMigracao is null matches no
// invoice and is refused.
QString RecusaAlteracaoContratual(int idSolicitacao, db::Connection *conn)
{
    // A migration is refused while no paid, non-deleted invoice is its migration invoice.
    const bool recusa = db::Volte(QStringLiteral(R"(
select coalesce(bool_or(A.flMigracao and not exists (
           select 1 from cntFatura F where F.idFatura = A.idFaturaMigracao and F.dtPago is not null and not F.flExcluida)),
       false) as recusa
  from cpdAlteracaoContratual A
 where A.idSolicitacao = :s)"),
                                  QStringLiteral("recusa"), {{QStringLiteral("s"), idSolicitacao}}, false, conn)
                            .toBool();
    return recusa ? QStringLiteral("Não é Possivel Atender uma Alteração Contratual - Migração caso a Fatura de Migração "
                                   "Não Tenha Sido Paga!")
                  : QString();
}

// One paid invoice frees the whole request: with two inclusion rows, one paid and one open, the
// inner select finds the paid one and the result is false. Without inclusion rows the first half
// is already false.
QString RecusaAditivo(int idSolicitacao, db::Connection *conn)
{
    // An inclusion is refused while none of its inclusion rows' invoices is paid and not deleted.
    const bool recusa = db::Volte(QStringLiteral(R"(
select coalesce(bool_or(A.flInclusao), false)
       and not exists (select 1 from cpdAditivo I join cntFatura F on F.idFatura = I.idFatura
                        where I.idSolicitacao = :s and I.flInclusao and F.dtPago is not null and not F.flExcluida) as recusa
  from cpdAditivo A
 where A.idSolicitacao = :s)"),
                                  QStringLiteral("recusa"), {{QStringLiteral("s"), idSolicitacao}}, false, conn)
                            .toBool();
    return recusa ? QStringLiteral("Não é Possivel Atender uma Venda de Aditivo caso a Fatura de Adesão Não Tenha Sido Paga!")
                  : QString();
}

} // namespace atendimento
