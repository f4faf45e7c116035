/*
 * Reads the drawn number and the quantity, then opens one of three coupon searches on the caller's
 * query. Each opener writes a base select over its own tables, maisProximos wraps that select into
 * the nearest-coupon search, and abre sets the text, binds the values and opens it. The openers do
 * not check the quantity again; they rely on the rule that LeSorteioCupons enforces.
 */
#include "salesforce/promocoes/CuponsPremiados.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"

namespace promocoes {

// The number is judged before the quantity, so when both are bad the message is about the number.
// mensagem is written only on a refusal.
std::optional<SorteioCupons> LeSorteioCupons(const QString &numero, const QString &quantidade, QString &mensagem)
{
    bool okN = false, okK = false;
    // Blank text, "12,5" or a value beyond 64 bits clears okN, while zero and negative numbers
    // pass.
    const qint64 n = numero.trimmed().toLongLong(&okN);
    const int k = quantidade.trimmed().toInt(&okK);
    if (!okN) {
        mensagem = QStringLiteral("Informe o Número Sorteado (um número inteiro).");
        return std::nullopt;
    }
    if (!okK || k < 1) {
        mensagem = QStringLiteral("Informe a Qtd de Cupons (um número inteiro maior que zero).");
        return std::nullopt;
    }
    return SorteioCupons{n, k};
}

namespace {

// The two halves of a nearest-coupon query over `base` (a select giving the coupon's number as Cupom and
// the other columns), then the K nearest of both.
QString maisProximos(const QString &base, const QString &colunas)
{
    // Each side is sorted and cut to K before the union, since one side can never supply more than
    // K of the K nearest; at most 2K rows reach the outer sort. With n = 100, k = 2 and coupons
    // 95, 99, 101 and 110, the halves give 99, 95 and 101, 110, and the result is 101, 99. The
    // base must expose Cupom and Dif, and the column list must use the alias X.
    return QStringLiteral(
               "select %2 from ("
               " (select * from (%1) B where B.Cupom <= :n order by B.Cupom desc limit :k)"
               " union all"
               " (select * from (%1) B where B.Cupom > :n order by B.Cupom limit :k)) X"
               " order by abs(X.Dif), X.Cupom desc limit :k")
        .arg(base, colunas);
}

void abre(db::Query &q, const QString &sql, const SorteioCupons &s, const QVariantMap &extra)
{
    // The text is set before the binds and the binds come before the open. One bind of n serves
    // both the halves and the base's own Dif, and the keys of extra must match the placeholders in
    // the base.
    q.close();
    q.setSQL(sql);
    q.bind(QStringLiteral("n"), s.nnSorteado);
    q.bind(QStringLiteral("k"), s.qtCupons);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
}

} // namespace

void AbreCuponsPremiados(db::Query &q, const SorteioCupons &s, const QDate &dtInicial, const QDate &dtFinal,
                         const QList<int> &filiais)
{
    // The end date counts whole: a dtFinal of 31/01 means before 01/02 00:00, so a coupon
    // generated at 23:59 that day is in. Dif is signed, negative below the drawn number.
    const QString base = QStringLiteral(
        "select C.nnCupom::bigint as Cupom, C.nnCupom - cast(:n as bigint) as Dif, CC.idFilial, trim(FL.nmFilial) as nmFilial,"
        "       CC.cdContrato, trim(P.nmPessoa) as Titular, C.dtGeracao"
        "  from cntCupomPromocao C join cntFatura F on F.idFatura = C.idFatura"
        "  join cntContrato CC on CC.idContrato = F.idContrato join vwPessoa P on P.idPessoa = CC.idPessoa"
        "  join tbgFilial FL on FL.idFilial = CC.idFilial"
        " where C.dtGeracao >= :inicio and C.dtGeracao < cast(:fim as date) + 1"
        "   and (cardinality(cast(:filiais as integer[])) = 0 or FL.idFilial = any(cast(:filiais as integer[])))");
    abre(q, maisProximos(base, QStringLiteral("X.*")), s,
         {{QStringLiteral("inicio"), dtInicial}, {QStringLiteral("fim"), dtFinal},
          {QStringLiteral("filiais"), db::ArrayDeChaves(filiais)}});
}

void AbreCuponsPremiadosOndrela(db::Query &q, const SorteioCupons &s, const QList<int> &filiais)
{
    // The cardinality test is what makes an empty list mean every branch, because "= any" of an
    // empty array matches no row.
    const QString base = QStringLiteral(
        "select C.nnCupom::bigint as Cupom, C.nnCupom - cast(:n as bigint) as Dif, trim(FL.nmFilial) as nmFilial"
        "  from odlCupom C join tbgFilial FL on FL.idFilial = C.idFilial"
        " where (cardinality(cast(:filiais as integer[])) = 0 or FL.idFilial = any(cast(:filiais as integer[])))");
    abre(q, maisProximos(base, QStringLiteral("X.*")), s, {{QStringLiteral("filiais"), db::ArrayDeChaves(filiais)}});
}

// The pattern admits 1 to 18 digits, which always fit a bigint, so the cast cannot fail; other
// texts become null and are dropped. The sale is looked up laterally with limit 1, so several
// sales under one contract number do not multiply the coupon. A coupon with no regional on either
// path shows only when the list is empty.
void AbreCuponsPremiados2018(db::Query &q, const SorteioCupons &s, const QList<int> &regionais)
{
    // One row per coupon: the place of the contract, or of the sale when the number is a sale's.
    const QString base = QStringLiteral(
        "select distinct C.idCupom, N.Cupom, C.cdContrato, N.Cupom - cast(:n as bigint) as Dif,"
        "       coalesce(RC.idRegional, RV.idRegional) as idRegional, trim(coalesce(RC.nmRegional, RV.nmRegional)) as nmRegional,"
        "       coalesce(FC.idFilial, FV.idFilial) as idFilial, trim(coalesce(FC.nmFilial, FV.nmFilial)) as nmFilial"
        "  from promoCPCupom C"
        "  cross join lateral (select case when trim(C.nnCupom) ~ '^[0-9]{1,18}$' then trim(C.nnCupom)::bigint end as Cupom) N"
        "  left join cntContrato CT on C.flContrato and CT.cdContrato = C.cdContrato"
        "  left join tbgFilial FC on FC.idFilial = CT.idFilial left join tbgRegional RC on RC.idRegional = FC.idRegional"
        "  left join lateral (select V.idFilial from comVenda V where not C.flContrato and V.cdContrato = C.cdContrato"
        "                      order by V.idVenda limit 1) VV on true"
        "  left join tbgFilial FV on FV.idFilial = VV.idFilial left join tbgRegional RV on RV.idRegional = FV.idRegional"
        " where N.Cupom is not null"
        "   and (cardinality(cast(:regionais as integer[])) = 0"
        "        or coalesce(RC.idRegional, RV.idRegional) = any(cast(:regionais as integer[])))");
    // The rename to nnCupom happens only in this outer list, since the halves and the final sort
    // need the name Cupom. idCupom stays in the base so that "distinct" does not merge two coupons
    // bearing the same number.
    abre(q, maisProximos(base, QStringLiteral("X.Cupom as nnCupom, X.cdContrato, X.Dif, X.idRegional, X.nmRegional,"
                                              " X.idFilial, X.nmFilial")),
         s, {{QStringLiteral("regionais"), db::ArrayDeChaves(regionais)}});
}

} // namespace promocoes
