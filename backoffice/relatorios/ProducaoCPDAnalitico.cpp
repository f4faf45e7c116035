/*
 * Builds the SQL for attendance production, first as detail rows and then as a summary that wraps
 * the detail query as a subquery. Window functions in the detail give each row the totals of its
 * attendant and kind, so the summary only has to collapse equal rows and derive means. Both
 * therefore share one set of filters and bound values.
 */
#include "backoffice/relatorios/ProducaoCPDAnalitico.h"

namespace cpdrel {

namespace {

// Milliseconds as "hh:mm:ss", the fraction of a second cut (hours beyond 24 kept).
QString Hora(const QString &ms)
{
    // The floor comes before the cast because a cast to bigint rounds: 1999.6 ms would turn into
    // 2000 and show one second too many. Integer division then does the rest: 3725900 ms gives 1
    // hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, "01:02:05".
    const QString inteiro = QStringLiteral("floor((%1)::numeric)::bigint").arg(ms);
    return QStringLiteral("(lpad((%1 / 3600000)::text, 2, '0') || ':' || lpad(((%1 / 60000) % 60)::text, 2, '0')"
                          " || ':' || lpad(((%1 / 1000) % 60)::text, 2, '0'))")
        .arg(inteiro);
}

// An attendance time recorded as "h:mm:ss" (a fraction allowed); anything else counts as not recorded.
const char *const kTempoLegivel = "S.tempoAtendimento ~ '^\\s*[0-9]{1,2}:[0-5][0-9]:[0-5][0-9](\\.[0-9]+)?\\s*$'";

} // namespace

db::ConsultaMontada ConsultaProducaoCPD(const FiltroProducaoCPD &f)
{
    // The contract falls back to the request's first sale not deleted; limit 1 matters, since a
    // second sale would duplicate the request and inflate both window totals. Totals are
    // partitioned by the kind's name, so kinds sharing a name are counted together.
    db::ConsultaMontada q(QStringLiteral(
        "select S.idUsuarioAtende as idUsuario, trim(U.nmUsuario) as nmUsuario, coalesce(C.cdContrato, V.cdContrato) as cdContrato,"
        " S.dtAtendida, trim(O.nmOperacao) as nmOperacao, S.idOperacao,"
        " to_char(trim(S.tempoAtendimento)::time, 'HH24:MI:SS') as tempoAtendimento,"
        " (sum(M.ms) over (partition by S.idUsuarioAtende, O.nmOperacao))::bigint as TempoTotal,"
        " count(*) over (partition by S.idUsuarioAtende, O.nmOperacao) as QtdTotal"
        " from cpdSolicitacao S"
        " left join cntContrato C on C.idContrato = S.idContrato"
        " left join lateral (select VE.cdContrato from comVenda VE where VE.idSolicitacao = S.idSolicitacao and not VE.flExcluida"
        "  order by VE.idVenda limit 1) V on true"
        " join cpdOperacao O on O.idOperacao = S.idOperacao"
        " join vwUsuario U on U.idUsuario = S.idUsuarioAtende"
        " cross join lateral (select (extract(epoch from trim(S.tempoAtendimento)::time) * 1000)::bigint as ms) M"
        " where S.dtAtendida >= :ini and S.dtAtendida < :fim and S.tempoAtendimento is not null and "));
    // The text above ends in "and ", so this condition must come next, before the lists add
    // theirs.
    q.texto(QLatin1String(kTempoLegivel));
    q.periodo(f.inicio, f.fim);
    q.lista(QStringLiteral("S.idUsuarioAtende"), QStringLiteral("usuarios"), f.usuarios);
    q.lista(QStringLiteral("S.idOperacao"), QStringLiteral("tipos"), f.tipos);
    return q;
}

QString OrdemProducaoCPD()
{
    // Kept apart from the detail because that query is also embedded in the summary, which sorts
    // for itself.
    return QStringLiteral(" order by nmUsuario, idUsuario, dtAtendida");
}

db::ConsultaMontada ConsultaResumoProducaoCPD(const FiltroProducaoCPD &f)
{
    const db::ConsultaMontada detalhe = ConsultaProducaoCPD(f);
    // The windows here run after the group by, over one row per attendant and kind, so the overall
    // mean is weighted. With 3 requests totalling 360000 ms and 1 of 600000 ms it is 960000 / 4,
    // "00:04:00", not the mean of the two means.
    db::ConsultaMontada q(QStringLiteral(
        "select X.nmUsuario, X.nmOperacao, X.QtdTotal, %1 as TempoMedio,"
        " %2 as TempoMedioGeral, sum(X.QtdTotal) over (partition by X.idUsuario) as QtdTotalGeral"
        " from (")
                              .arg(Hora(QStringLiteral("X.TempoTotal / X.QtdTotal")),
                                   Hora(QStringLiteral("sum(X.TempoTotal) over (partition by X.idUsuario)"
                                                       " / sum(X.QtdTotal) over (partition by X.idUsuario)"))));
    q.texto(detalhe.sql());
    // The embedded text still carries its parameters, so their values must be copied too.
    for (auto it = detalhe.valores().cbegin(); it != detalhe.valores().cend(); ++it)
        q.valor(it.key(), it.value());
    q.texto(QStringLiteral(") X group by X.idUsuario, X.nmUsuario, X.nmOperacao, X.QtdTotal, X.TempoTotal"
                           " order by X.nmUsuario, X.idUsuario, X.nmOperacao"));
    return q;
}

QString SqlUsuariosAtendentes()
{
    // Using exists gives one row per user however many requests he attended.
    return QStringLiteral("select U.idUsuario as id, trim(U.nmLogin) || ' - ' || trim(U.nmUsuario) as texto from vwUsuario U"
                          " where exists (select 1 from cpdSolicitacao S where S.idUsuarioAtende = U.idUsuario)"
                          " order by U.nmLogin, U.idUsuario");
}

QString SqlTiposProducao()
{
    return QStringLiteral("select idOperacao as id, nmOperacao as texto from cpdOperacao order by nmOperacao");
}

} // namespace cpdrel
