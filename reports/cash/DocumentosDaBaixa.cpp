/*
 * Builds the list of documents taken in settlements and their totals per deposit bank. Both
 * queries start from the same inner select, DocumentosDoPeriodo, which applies the filters and
 * reduces the joins to one row per document; only then is tbgPagamentoDoc joined again for the
 * values. Keeping that order is what lets the amounts be shown and summed without repeating them
 * for each invoice.
 */
#include "reports/cash/DocumentosDaBaixa.h"

namespace caixa {

namespace {

// One row per document of the period: the invoices of its payment that fall in the chosen and visible
// branches, their branch (the first) and their codes.
QString DocumentosDoPeriodo(const FiltroDocumentosDaBaixa &f)
{
    // The period is tested on the payment's date, not on the invoice's or the deposit's. Branch
    // conditions act on the invoices before the grouping: if a payment settled invoices 10 and 12
    // and only 10 is in a chosen branch, the document still appears, with the codes of 10 alone.
    // Both code lists are ordered by idFatura so that they run in the same sequence.
    QString s = QStringLiteral(
        "SELECT PD.idPagamentoDoc, min(FT.idFilialBaixa) as idFilial, max(FT.dtPago) as dtPago,"
        " string_agg(DF.dsCodigoDocumento::text, ', ' order by FT.idFatura) as dsCodigoDocumento,"
        " string_agg(DF.Documento::text, ', ' order by FT.idFatura) as Documento"
        " FROM tbgPagamentoDoc PD"
        " join tbgPagamento PG on PG.idPagamento = PD.idPagamento"
        " join vwPagamentos FP on FP.idPagamento = PG.idPagamento"
        " join cntFatura FT on FT.idFatura = FP.idFatura"
        " join tbgFilial FL on FL.idFilial = FT.idFilialBaixa"
        " join vwDocumentoFatura DF on DF.idFatura = FT.idFatura"
        " WHERE PG.dtPagamento >= :ini and PG.dtPagamento < :fim"
        " and FL.idFilial = any (cast(:vis as integer[]))");
    // Zero or less adds no condition, so the regional, administrative branch and branch filters
    // combine freely.
    if (f.idRegional > 0)
        s += QStringLiteral(" and FL.idRegional = :reg");
    if (f.idFilialAdm > 0)
        s += QStringLiteral(" and FL.idFilialAdministrativa = :fa");
    if (f.idFilial > 0)
        s += QStringLiteral(" and FL.idFilial = :fil");
    if (!f.formas.isEmpty())
        s += QStringLiteral(" and PD.idFormaPagamento = any (cast(:formas as integer[]))");
    return s + QStringLiteral(" GROUP BY PD.idPagamentoDoc");
}

// Binds every value whether or not its condition was written; both queries use it, so their
// placeholders have to keep these names.
db::ConsultaMontada NovaDocumentos(const FiltroDocumentosDaBaixa &f, const QString &sql)
{
    db::ConsultaMontada c(sql);
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.filiaisVisiveis))
        .valor(QStringLiteral("reg"), f.idRegional)
        .valor(QStringLiteral("fa"), f.idFilialAdm)
        .valor(QStringLiteral("fil"), f.idFilial)
        .valor(QStringLiteral("formas"), db::ArrayDeChaves(f.formas));
    return c;
}

} // namespace

// The three label and data pairs follow flExigeDadosDeposito: a deposit shows bank, depositor and
// deposit date, anything else shows authorization code, four card digits and an empty third pair.
// Labels and data test the same flag and must change together. The lateral join takes a single
// type, since several types sharing one old form would repeat the document; being an inner join,
// it leaves out a document whose form has no type.
db::ConsultaMontada ConsultaDocumentosDaBaixa(const FiltroDocumentosDaBaixa &f)
{
    // The payment type of a document is the one its old form names (the lowest id when several do).
    return NovaDocumentos(f, QStringLiteral(
        "SELECT BC.nmBanco::text as nmBanco, FL.nmFilial::text as nmFilial, PD.vlPagamento, PD.nmDepositante::text as nmDepositante,"
        " PD.dtDeposito, PD.idPagamentoDoc, PD.cdAUT::text as cdAUT, PD.cd4DigitosCartao::text as cd4DigitosCartao, PD.idPagamento,"
        " D.dsCodigoDocumento, D.Documento, PD.idFormaPagamento, TP.nmTipoPagamento::text as nmTipoPagamento,"
        " TP.flExigeDadosCartao, TP.flExigeDadosDeposito, D.dtPago,"
        " case when TP.flExigeDadosDeposito then 'Banco' else 'Cód. Aut.' end as nmRotulo1,"
        " case when TP.flExigeDadosDeposito then 'Depositante' else '4 Dig. Cartão' end as nmRotulo2,"
        " case when TP.flExigeDadosDeposito then 'Dt. Depósito' else '' end as nmRotulo3,"
        " case when TP.flExigeDadosDeposito then BC.nmBanco::text else PD.cdAUT::text end as dsDados1,"
        " case when TP.flExigeDadosDeposito then PD.nmDepositante::text else PD.cd4DigitosCartao::text end as dsDados2,"
        " case when TP.flExigeDadosDeposito then to_char(PD.dtDeposito, 'DD/MM/YYYY') else '' end as dsDados3"
        " FROM (") + DocumentosDoPeriodo(f) + QStringLiteral(") D"
        " join tbgPagamentoDoc PD on PD.idPagamentoDoc = D.idPagamentoDoc"
        " join tbgPagamento PG on PG.idPagamento = PD.idPagamento"
        " join tbgFilial FL on FL.idFilial = D.idFilial"
        " join lateral (select T.* from finTipoPagamento T where T.idFormaPagamentoAntiga = PD.idFormaPagamento"
        "  order by T.idTipoPagamento limit 1) TP on true"
        " left join tbgBanco BC on BC.idBanco = PD.idBancoDeposito"
        " ORDER BY FL.nmFilial, TP.flExigeDadosCartao desc, TP.flExigeDadosDeposito desc, BC.nmBanco, PG.dtPagamento, PD.idPagamentoDoc"));
}

// The sum runs over documents already reduced to one row: a document of 100.00 that paid three
// invoices adds 100.00, not 300.00. Documents without a bank fall into the group with the empty
// name, hence the same coalesce in the select and in the grouping.
db::ConsultaMontada ConsultaResumoDocumentosDaBaixa(const FiltroDocumentosDaBaixa &f)
{
    return NovaDocumentos(f, QStringLiteral(
        "SELECT coalesce(BC.nmBanco, '')::text as nmBanco, sum(PD.vlPagamento)::numeric as vlTotal, count(*) as qtd"
        " FROM (") + DocumentosDoPeriodo(f) + QStringLiteral(") D"
        " join tbgPagamentoDoc PD on PD.idPagamentoDoc = D.idPagamentoDoc"
        " left join tbgBanco BC on BC.idBanco = PD.idBancoDeposito"
        " GROUP BY coalesce(BC.nmBanco, '') ORDER BY 1"));
}

QString NomeDasFormas(const QStringList &marcadas)
{
    // The names keep the order in which the caller passes them.
    return marcadas.isEmpty() ? QStringLiteral("TODAS AS FORMAS") : marcadas.join(QStringLiteral(", "));
}

} // namespace caixa
