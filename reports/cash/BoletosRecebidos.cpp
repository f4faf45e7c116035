/*
 * Builds two PostgreSQL queries over received boletos from one shared base select. The detail
 * query appends an ordering to that base, while the summary wraps it as a subquery and totals it,
 * so both cover the same receipts. Either text then passes through one function that binds the
 * filter values.
 */
#include "reports/cash/BoletosRecebidos.h"
#include "reports/cash/PartesCaixa.h"

namespace caixa {

namespace {

// The text carries no ORDER BY of its own, so a caller can append one or enclose the whole in
// parentheses. The left join to segUsuario keeps receipts whose invoice has no settling user:
// their login comes out as '' and they share one partition of the row numbering, since a null key
// groups together.
QString BaseBoletosRecebidos(const FiltrosCaixa &f)
{
    return QStringLiteral("SELECT ") + partes::kDocumentoDoBoleto + QStringLiteral(
        " F.idFatura, F.cdReferencia::text as cdReferencia, B.vlDocumento, B.vlLiquido, B.dtVencimento,"
        " R.dtInclusao as dtRecebimento, R.idUsuario, U.nmUsuario::text as nmUsuario,")
        + partes::kFilialDoDocumentoDoBoleto + QStringLiteral(
        " R.idFilial as idFilialBaixa, FB.nmFilial::text as nmFilialBaixa,"
        " coalesce(to_char(F.dtPago, 'DD/MM/YYYY'), '') as dtPago, coalesce(trim(PB.nmLogin), '')::text as nmLoginBaixa,"
        " TF.nmTipoFatura::text as nmTipoFatura, B.cdCodBarras,"
        " row_number() over (partition by F.idPessoaBaixa order by R.idFilial, R.idUsuario, R.dtInclusao, R.idBoletoRecebido) as ID"
        " FROM cntBoletosRecebidos R"
        " join vwBoletoUnificado B on B.idBoleto = R.idBoleto and B.idBancoBoleto = R.idBancoBoleto and B.idFatura = R.idFatura"
        " join cntFatura F on F.idFatura = R.idFatura"
        " join vwUsuario U on R.idUsuario = U.idPessoa"
        " left join segUsuario PB on PB.idPessoa = F.idPessoaBaixa"
        " join tbgFilial FB on FB.idFilial = R.idFilial"
        " join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura")
        + partes::JuntaDocumentoDoBoleto(f)
        + QStringLiteral(" WHERE R.dtInclusao >= :ini and R.dtInclusao < :fim and R.idFilial = any (cast(:vis as integer[]))")
        + partes::FiltrosDosBoletos(f);
}

// Both queries need the same bindings: ini, fim and vis are named in the base text, the others
// serve the conditions joined from partes.
db::ConsultaMontada NovaBoletos(const FiltrosCaixa &f, const QString &sql)
{
    db::ConsultaMontada c(sql);
    c.valor(QStringLiteral("ini"), f.diaInicio)
        .valor(QStringLiteral("fim"), f.diaFim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.filiaisVisiveis))
        .valor(QStringLiteral("fb"), db::ArrayDeChaves(f.filiaisBaixadas))
        .valor(QStringLiteral("fc"), db::ArrayDeChaves(f.filiaisContratos))
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.idUsuarios))
        .valor(QStringLiteral("tipos"), db::ArrayDeChaves(f.idTipoFatura))
        .valor(QStringLiteral("fadm"), f.idFilialAdmBaixa)
        .valor(QStringLiteral("reg"), f.idRegional);
    return c;
}

} // namespace

db::ConsultaMontada ConsultaBoletosRecebidos(const FiltrosCaixa &f)
{
    // ID comes last to settle the order of receipts with the same branch, user and instant.
    return NovaBoletos(f, BaseBoletosRecebidos(f) + QStringLiteral(" ORDER BY idFilialBaixa, idUsuario, dtRecebimento, ID"));
}

db::ConsultaMontada ConsultaResumoBoletosRecebidos(const FiltrosCaixa &f)
{
    // With no receipts the grouping yields no rows at all, not a row of zeros.
    return NovaBoletos(f, QStringLiteral("SELECT X.nmFilialBaixa, sum(X.vlDocumento)::numeric as vlTotal,"
                                  " sum(X.vlLiquido)::numeric as vlTotalLiquido, count(*) as Qtd FROM (")
                       + BaseBoletosRecebidos(f) + QStringLiteral(") X GROUP BY X.nmFilialBaixa ORDER BY X.nmFilialBaixa"));
}

} // namespace caixa
