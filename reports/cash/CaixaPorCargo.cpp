/*
 * Builds the invoice list and the grouped summary of the cash report by role, and checks the typed
 * period. Both queries wrap their own columns and ordering around the text of Base, so they read
 * the same rows, and both bind their values through NovaPC. A condition added to Base changes
 * detail and totals together, and a new placeholder there needs its value in NovaPC.
 */
#include "reports/cash/CaixaPorCargo.h"

namespace caixa {

namespace {

// The user, branch, type and career joins are inner, so an invoice without a match in one of them
// drops out; the left join for the document code drops nothing.
QString Base(const FiltroPorCargo &f)
{
    QString s = QStringLiteral(
        " from cntFatura F join vwUsuario U on U.idPessoa = F.idPessoaBaixa"
        " join tbgFilial FB on FB.idFilial = F.idFilialBaixa"
        " join cntTipoFatura T on T.idTipoFatura = F.idTipoFatura"
        " join dbFolha.vwCarreiraCaixaCargo K on K.idFuncionario = U.idFuncionario and K.flExibeRelatorioCaixaCargo"
        " left join vwCodTipoFatura D on D.idFatura = F.idFatura"
        " where F.dtPago >= cast(:ini as date) and F.dtPago < cast(:fim as date)"
        " and F.idFilialBaixa = any (cast(:vis as integer[]))");
    const struct {
        const QList<int> &lista;
        const char *coluna, *param;
    } filtros[] = {{f.regionais, "FB.idRegional", "reg"},   {f.filiaisAdm, "FB.idFilialAdministrativa", "fa"},
                   {f.filiais, "F.idFilialBaixa", "fil"}, {f.cargos, "K.idCargo", "cargo"},
                   {f.funcionarios, "K.idFuncionario", "func"}};
    // An empty list adds no condition and so means all, while the visible branches are tested in
    // every case. With cargos = {3} the text gains " and K.idCargo = any (cast(:cargo as
    // integer[]))".
    for (const auto &x : filtros)
        if (!x.lista.isEmpty())
            s += QStringLiteral(" and %1 = any (cast(:%2 as integer[]))").arg(QLatin1String(x.coluna), QLatin1String(x.param));
    return s;
}

// Binds all six lists, even those Base wrote no condition for; the names must match its
// placeholders.
db::ConsultaMontada NovaPC(const FiltroPorCargo &f, const QString &sql)
{
    db::ConsultaMontada c(sql);
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .valor(QStringLiteral("reg"), db::ArrayDeChaves(f.regionais))
        .valor(QStringLiteral("fa"), db::ArrayDeChaves(f.filiaisAdm))
        .valor(QStringLiteral("fil"), db::ArrayDeChaves(f.filiais))
        .valor(QStringLiteral("cargo"), db::ArrayDeChaves(f.cargos))
        .valor(QStringLiteral("func"), db::ArrayDeChaves(f.funcionarios));
    return c;
}

} // namespace

QString ValidaPeriodoPorCargo(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid())
        return QStringLiteral("A data Inicial Informada é Invalida!");
    if (!fim.isValid())
        return QStringLiteral("A data Final Informada é Invalida!");
    // Reached only with two valid dates; equal dates pass as a one-day period.
    if (inicio > fim)
        return QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!");
    return {};
}

// Ordering by idFuncionario after the name keeps homonyms apart. Without a document or a
// telemedicine link the code is an empty text, and the cast cuts it at 50 characters.
db::ConsultaMontada ConsultaCargoAnalitico(const FiltroPorCargo &f)
{
    // The document code of types 19 (telemedicine) comes from its own link.
    return NovaPC(f, QStringLiteral("select F.cdReferencia::text as cdReferencia, F.vlPago::numeric as vlPago, F.dtVencimento::date as dtVencimento,"
                                  " F.dtPago::date as dtPago, K.Cargo::text as Cargo, K.idFuncionario, K.nmFuncionario::text as nmFuncionario,"
                                  " trim(FB.nmFilial)::text as nmFilial, trim(T.nmTipoFatura)::text as nmTipoFatura,"
                                  " coalesce(D.Documento, (select Z.idContratoZidazi::text from teleContratoZidazi Z"
                                  "   where F.idTipoFatura = 19 and Z.idFaturaZidazi = F.idFatura limit 1), '')::varchar(50) as cdContrato")
                       + Base(f) + QStringLiteral(" order by K.nmFuncionario, K.idFuncionario, F.dtPago::date, F.idFatura"));
}

db::ConsultaMontada ConsultaCargoResumo(const FiltroPorCargo &f)
{
    // Because of the grouping, a period without invoices gives no rows, not a row of zeros.
    return NovaPC(f, QStringLiteral("select K.nmFuncionario::text as nmFuncionario, K.Cargo::text as Cargo, count(*) as Qtd,"
                                  " coalesce(sum(F.vlPago), 0)::numeric as vlRecebido")
                       + Base(f) + QStringLiteral(" group by K.nmFuncionario, K.Cargo order by 1, 2"));
}

} // namespace caixa
