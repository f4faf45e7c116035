/*
 * Builds two grouped queries over vwCaixaSinteticoEmpresa, one per settling branch and cashier and
 * one per company. Monta holds the conditions and bound values they share, and the two public
 * functions hand it their name columns, an extra condition and the grouping tail. Nothing is read
 * here: the caller gets the SQL text together with its values.
 */
#include "reports/cash/SinteticoEmpresa.h"

namespace caixa {

namespace {

db::ConsultaMontada Monta(const FiltroSinteticoEmpresa &f, const QString &colunas, const QString &extra, const QString &resto)
{
    // The end is exclusive, so a period of 1 to 31 March needs :fim as 1 April. Both branch lists
    // must match, so an empty one yields no rows.
    QString s = QStringLiteral("select ") + colunas + QStringLiteral(
        ", count(distinct F.ID) as QtdContratos, count(F.idFatura) as QtdFaturas, coalesce(sum(F.vlPago), 0)::numeric as vlSoma"
        " from vwCaixaSinteticoEmpresa F where not F.flExcluida"
        " and F.dtPago >= cast(:ini as date) and F.dtPago < cast(:fim as date)"
        " and F.idFilialBaixa = any (cast(:fil as integer[])) and F.idFilialBaixa = any (cast(:vis as integer[]))");
    if (f.idEmpresa > 0)
        s += QStringLiteral(" and F.idEmpresaBaixa = :emp");
    // A NULL amount fails this comparison too and is dropped with the zeros.
    if (!f.dispensadas)
        s += QStringLiteral(" and F.vlPago <> 0");
    if (f.idTipoFatura == 1)
        s += QStringLiteral(" and F.idTipoFatura in (2, 3, 14)");
    else if (f.idTipoFatura > 1)
        s += QStringLiteral(" and F.idTipoFatura = :tipo");
    if (!f.filiaisAdministrativas.isEmpty())
        s += QStringLiteral(" and F.idFilialAdministrativa = any (cast(:fa as integer[]))");
    db::ConsultaMontada c(s + extra + resto);
    // Values are set even when their optional condition was left out of the text.
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais))
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .valor(QStringLiteral("emp"), f.idEmpresa)
        .valor(QStringLiteral("tipo"), f.idTipoFatura)
        .valor(QStringLiteral("fa"), db::ArrayDeChaves(f.filiaisAdministrativas));
    return c;
}

} // namespace

db::ConsultaMontada ConsultaSinteticoUsuarios(const FiltroSinteticoEmpresa &f)
{
    return Monta(f, QStringLiteral("F.nmFilial::text as nmFilial, F.nmLogin::text as nmLogin, F.nmPessoa::text as nmPessoa"), QString(),
                 QStringLiteral(" group by F.nmFilial, F.nmLogin, F.nmPessoa order by F.nmFilial, F.nmLogin, F.nmPessoa"));
}

db::ConsultaMontada ConsultaSinteticoEmpresas(const FiltroSinteticoEmpresa &f)
{
    // coalesce keeps companies whose flag is NULL. Grouping is by name, so companies sharing one
    // fall into a single row.
    return Monta(f, QStringLiteral("F.nmRazaoSocial::text as nmEmpresa"), QStringLiteral(" and not coalesce(F.flDesativado, false)"),
                 QStringLiteral(" group by F.nmRazaoSocial order by F.nmRazaoSocial"));
}

} // namespace caixa
