/*
 * Builds the queries of the branch report, all over vwCaixaSinteticoEmpresa and all from one
 * filter state. Basicos and Filtros write the conditions for a given view alias, NovaSF attaches
 * the values those conditions name, and SecaoSintetica joins columns, joins, conditions and
 * grouping into one statement. The service and day summaries need another shape, a CTE and a day
 * series, so they call Filtros and NovaSF directly. A new filter therefore needs both its
 * condition and its value under the same name.
 */
#include "reports/cash/SinteticoFilial.h"

namespace caixa {

namespace {

// The kind, zero, cashier and contract-branch filters on the view V.
QString Basicos(const FiltroSinteticoFilial &f, const QString &v)
{
    // Type 0 still restricts the rows to the three plan types, so no choice here returns every
    // type.
    QString s = f.tipo > 0 ? QStringLiteral(" and %1.idTipoFatura = :tipo").arg(v)
                           : QStringLiteral(" and %1.idTipoFatura in (2, 3, 14)").arg(v);
    if (!f.dispensadas)
        s += QStringLiteral(" and %1.vlPago <> 0").arg(v);
    if (!f.usuarios.isEmpty())
        s += QStringLiteral(" and %1.idPessoaBaixa = any (cast(:usu as integer[]))").arg(v);
    // The NULL test keeps invoices without a contract branch: NOT applied to a NULL comparison
    // stays NULL, and the row would be lost. With 4 and 7 left out, branch 5 and NULL stay while 7
    // goes.
    if (!f.filiaisContratoFora.isEmpty())
        s += QStringLiteral(" and (%1.idFilialContrato is null or not %1.idFilialContrato = any (cast(:fora as integer[])))").arg(v);
    return s;
}

// Every filter of the sections on the view V, the period and the visible settling branches included.
QString Filtros(const FiltroSinteticoFilial &f, const QString &v)
{
    // The visible branches are required even when no branch was chosen; the chosen ones further
    // down only narrow them. An empty visible list gives no rows. Every %1 is replaced by the
    // alias, so columns stay unambiguous once other tables are joined.
    QString s = QStringLiteral(" where not %1.flExcluida and %1.dtPago >= cast(:ini as date) and %1.dtPago < cast(:fim as date)"
                               " and %1.idFilialBaixa = any (cast(:vis as integer[]))").arg(v)
                + Basicos(f, v);
    if (!f.filiaisAdministrativas.isEmpty())
        s += QStringLiteral(" and %1.idFilialAdministrativa = any (cast(:fa as integer[]))").arg(v);
    if (!f.filiais.isEmpty())
        s += QStringLiteral(" and %1.idFilialBaixa = any (cast(:fil as integer[]))").arg(v);
    if (f.idEmpresa > 0)
        s += QStringLiteral(" and %1.idEmpresaBaixa = :emp").arg(v);
    if (f.idCoordenador > 0)
        s += QStringLiteral(" and %1.idCoordenador = :coord").arg(v);
    if (f.idFuncionario > 0)
        s += QStringLiteral(" and %1.idFuncionario = :func").arg(v);
    return s;
}

db::ConsultaMontada NovaSF(const FiltroSinteticoFilial &f, const QString &sql)
{
    db::ConsultaMontada c(sql);
    // All values are set whatever conditions the text holds, so the names here must match the
    // placeholders in Basicos and Filtros.
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .valor(QStringLiteral("tipo"), f.tipo)
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.usuarios))
        .valor(QStringLiteral("fora"), db::ArrayDeChaves(f.filiaisContratoFora))
        .valor(QStringLiteral("fa"), db::ArrayDeChaves(f.filiaisAdministrativas))
        .valor(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais))
        .valor(QStringLiteral("emp"), f.idEmpresa)
        .valor(QStringLiteral("coord"), f.idCoordenador)
        .valor(QStringLiteral("func"), f.idFuncionario);
    return c;
}

// A section over the view V with every filter: "select `colunas` from the view V `juntas` where ... `resto`".
db::ConsultaMontada SecaoSintetica(const FiltroSinteticoFilial &f, const QString &colunas, const QString &juntas, const QString &resto)
{
    // The joins land before the WHERE that Filtros opens, and the tail after its last condition,
    // so the tail may begin with more conditions or with GROUP BY.
    return NovaSF(f, QStringLiteral("select ") + colunas + QStringLiteral(" from vwCaixaSinteticoEmpresa V") + juntas
                         + Filtros(f, QStringLiteral("V")) + resto);
}

} // namespace

db::ConsultaMontada ConsultaSinteticoFilial(const FiltroSinteticoFilial &f)
{
    // Counts the distinct contract and service combinations of the row's settling branch. Contract
    // 15 with "TV" and again with "Net" in branch 3 gives 15TV3 and 15Net3, so it counts twice.
    // Only the period and the Basicos conditions apply, so choosing a company, coordinator,
    // employee or administrative branch does not change this number.
    const QString total = QStringLiteral(
        "(select count(distinct coalesce(V2.idContrato::text, '') || coalesce(V2.dsServicos, '') || V2.idFilialBaixa::text)"
        " from vwCaixaSinteticoEmpresa V2 where not V2.flExcluida and V2.idFilialBaixa = V.idFilialBaixa"
        " and V2.dtPago >= cast(:ini as date) and V2.dtPago < cast(:fim as date)")
                          + Basicos(f, QStringLiteral("V2")) + QStringLiteral(")");
    // The branch total repeats on every service row of that branch, so it must not be summed over
    // the rows. idFilialBaixa has to be in the GROUP BY because the subselect refers to it.
    return SecaoSintetica(f,
                          QStringLiteral("V.nmFilial::text as nmFilial, V.dsServicos::text as dsServicos,"
                                         " count(distinct V.ID) as QtdContratos, count(V.idFatura) as QtdFaturas,"
                                         " coalesce(sum(V.vlPago), 0)::numeric as vlFaturas, %1 as qtContratosFilial").arg(total),
                          QString(), QStringLiteral(" group by V.nmFilial, V.dsServicos, V.idFilialBaixa order by V.nmFilial, V.dsServicos"));
}

db::ConsultaMontada ConsultaResumoFilialAdm(const FiltroSinteticoFilial &f)
{
    // The inner join drops invoices that have no administrative branch, so this total can be lower
    // than the one per branch.
    return SecaoSintetica(f,
                          QStringLiteral("trim(A.nmFilialAdministrativa)::text as nmFilialAdministrativa, count(V.idFatura) as QtdFaturas,"
                                         " coalesce(sum(V.vlPago), 0)::numeric as vlFaturas"),
                          QStringLiteral(" join tbgFilialAdministrativa A on A.idFilialAdministrativa = V.idFilialAdministrativa"),
                          QStringLiteral(" group by A.nmFilialAdministrativa, A.idFilialAdministrativa order by 1"));
}

db::ConsultaMontada ConsultaResumoFilial(const FiltroSinteticoFilial &f)
{
    // The administrative branch is read from the settling branch's own record, not from the
    // invoice as in ConsultaResumoFilialAdm. The left join keeps branches without one; their name
    // is NULL and sorts last.
    return SecaoSintetica(f,
                          QStringLiteral("A.idFilialAdministrativa, trim(A.nmFilialAdministrativa)::text as nmFilialAdministrativa,"
                                         " FB.idFilial, trim(FB.nmFilial)::text as nmFilial, count(V.idFatura) as QtdFaturas,"
                                         " coalesce(sum(V.vlPago), 0)::numeric as vlFaturas"),
                          QStringLiteral(" join tbgFilial FB on FB.idFilial = V.idFilialBaixa"
                                         " left join tbgFilialAdministrativa A on A.idFilialAdministrativa = FB.idFilialAdministrativa"),
                          QStringLiteral(" group by FB.idFilial, FB.nmFilial, A.idFilialAdministrativa, A.nmFilialAdministrativa order by 2, 4"));
}

db::ConsultaMontada ConsultaResumoServicos(const FiltroSinteticoFilial &f)
{
    // Each line adds its own paid part (an invoice without lines adds its paid value), so the rows add up
    // to the invoices' total.
    const QString base = QStringLiteral(
        "with L as (select V.idFatura, V.idContrato, SF.idServico, coalesce(trim(S.dsServico), '')::text as dsServico,"
        " S.vlServico, case when SF.idFatura is null then V.vlPago else coalesce(SF.vlPago, 0) end as vlParte"
        " from vwCaixaSinteticoEmpresa V left join cntServicoFatura SF on SF.idFatura = V.idFatura"
        " left join cntServico S on S.idServico = SF.idServico")
                         + Filtros(f, QStringLiteral("V")) + QStringLiteral(") ");
    // QtdFaturas counts lines, so an invoice with two lines of the same service and price counts
    // twice. An invoice paid 100 with lines of 60 and 40 adds those two parts, while one of 50
    // without lines adds 50 under an empty service name. qtContratos is taken over the whole of L
    // and repeats on every row.
    return NovaSF(f, base + QStringLiteral(
                              "select L.dsServico, L.vlServico::numeric as vlServicos, count(distinct L.idContrato) as QtdContratos,"
                              " count(L.idFatura) as QtdFaturas, sum(L.vlParte)::numeric as vlFaturas,"
                              " (select count(distinct coalesce(L2.idContrato::text, '') || coalesce(L2.idServico::text, '')) from L L2)"
                              " as qtContratos from L group by L.dsServico, L.vlServico order by 1, 2"));
}

db::ConsultaMontada ConsultaResumoPorDia(const FiltroSinteticoFilial &f)
{
    // The series supplies the days and the receipts are joined to it, so the filters must stay
    // inside the subselect; in an outer WHERE they would remove the empty days. For 1 to 3 March
    // :fim is 4 March, and the minus 1 ends the series on the 3rd.
    return NovaSF(f, QStringLiteral("select D.dia::date as dtPagoDia, coalesce(X.QtdFatura, 0) as QtdFatura,"
                                  " coalesce(X.TotalPago, 0)::numeric as TotalPago"
                                  " from generate_series(cast(:ini as date), cast(:fim as date) - 1, interval '1 day') D(dia)"
                                  " left join (select V.dtPago::date as dtPagoDia, count(V.idFatura) as QtdFatura, sum(V.vlPago) as TotalPago"
                                  "   from vwCaixaSinteticoEmpresa V")
                       + Filtros(f, QStringLiteral("V"))
                       + QStringLiteral(" group by 1) X on X.dtPagoDia = D.dia::date order by 1"));
}

db::ConsultaMontada ConsultaResumoPorDiaCoordenador(const FiltroSinteticoFilial &f)
{
    // The inner joins leave out invoices without a coordinator, and days without receipts have no
    // row here. Grouping is by name, so coordinators who share one are added together.
    return SecaoSintetica(f,
                          QStringLiteral("trim(P.nmPessoa)::text as nmPessoa, V.dtPago::date as dtPagoDia, count(V.idFatura) as QtdFatura,"
                                         " sum(V.vlPago)::numeric as TotalPago"),
                          QStringLiteral(" join TbgCoordenador K on K.idCoordenador = V.idCoordenador"
                                         " join tbgPessoa P on P.idPessoa = K.idPessoaFisica"),
                          QStringLiteral(" group by P.nmPessoa, 2 order by 1, 2"));
}

} // namespace caixa
