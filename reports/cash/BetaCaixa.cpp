/*
 * Builds the data sets of the unified cash report. Beta_MontaTabelaTemporaria gathers the desk's
 * receipts, those of the side businesses and the CORBAN boletos into the temporary table
 * CaixaAnalitico, already filtered; Beta_MontaTabelaTemporaria_Documentos then derives the payment
 * documents from it. The section methods read these tables, with lookups in permanent ones, and
 * each opens one query member. Executa runs everything in that order, on one connection and in one
 * transaction, because the tables belong to the session and vanish at commit. Datasets then hands
 * out the sections that are open.
 */
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/PartesCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include "core/db/Connection.h"

namespace caixa {

using namespace partes;

namespace {

// The 26 columns of the receipts' table, in order, for the side businesses' parts: the first sixteen
// given, the rest without contract, received boleto or payment type.
QString ColunasSemBoleto(const QString &filial)
{
    // These are columns 17 to 26. A union matches columns by position, so order and casts must
    // follow the first select of CaixaAnalitico; a column added there has to be added here and in
    // the CORBAN part as well. flCorban is 0 because these rows are not received boletos.
    return QStringLiteral(", null::integer as idContrato, (%1)::integer as idFilialBaixa, 0 as flCorban,"
                          " null::timestamp as dtVencimentoBoleto, null::numeric as vlDocumento, null::timestamp as dtRecebimento,"
                          " null::timestamp as dtPagoBoleto, null::numeric as vlLiquido, null::integer as idBancoBoleto,"
                          " null::integer as idTipoPagamento").arg(filial);
}

// The services of an invoice of the main database, joined by ", " in their order.
QString Servicos(const QString &fatura)
{
    // Sorted by the name itself, so two invoices with the same services give the same text
    // whatever order they were entered in; the summaries by amount paid group on that text. An
    // invoice without services gives null, since string_agg over no rows is null.
    return QStringLiteral("(select string_agg(trim(S.dsServico), ', ' order by trim(S.dsServico)) from cntServicoFatura SF"
                          " join cntServico S on S.idServico = SF.idServico where SF.idFatura = %1)::text").arg(fatura);
}

// The type's name, or the report's own caption for the side businesses' types.
QString NomeDoTipo(int tipo, const QString &padrao)
{
    // The lookup gives null both for a type without a row and for one without a name, and coalesce
    // then takes padrao.
    return QStringLiteral("coalesce((select trim(T.nmTipoFatura) from cntTipoFatura T where T.idTipoFatura = %1), '%2')::text")
        .arg(tipo)
        .arg(padrao);
}

// Rows of the main database's invoices (plan invoices and received boletos): the side businesses' ids
// belong to other databases.
const QString kLinhasDaBase = QStringLiteral("A.idTipoFatura not in (19, 21, 22, 23)");

} // namespace

// Every query shares the connection that creates the temporary tables: PostgreSQL shows a
// temporary table only to the session that made it.
TBetaCaixa::TBetaCaixa(db::Connection *conexao)
    : qryAnaliticoBETA(conexao), qryCORBAN(conexao), qryCORBANProcessados(conexao), qryResUsu_TipoFatura(conexao),
      qryResUsu_ValorPago(conexao), qryResUsu_Documentos(conexao), qryResGeral_ValorPago(conexao), qryResGeral_Servicos(conexao),
      qryResGeral_TipoFatura(conexao), qryResGeral_Documentos(conexao), qryResGeral_TipoDePagamento(conexao),
      qryResGeral_CORBAN(conexao), qryResGeral_Banco(conexao), m_conexao(conexao)
{
}

db::Connection &TBetaCaixa::Conexao() const { return m_conexao ? *m_conexao : *db::mainConnection(); }

// Common last step of each section: an earlier result is closed, the text goes to SalvaConsulta
// under the section's name, and only then is the query opened, so the text has been handed over
// even when opening fails.
void TBetaCaixa::Abre(db::Query &q, const db::ConsultaMontada &c, const QString &secao)
{
    q.close();
    SalvaConsulta(c, QStringLiteral("Caixa Analítico Unificado BETA - %1.SQL").arg(secao));
    c.abre(q);
}

// ---------------------------------------------------------------- the tables
void TBetaCaixa::Beta_MontaTabelaTemporaria()
{
    const FiltrosCaixa &f = Filtros;
    // 1. Invoices of the main database settled at a desk, without a received boleto; the payment type of
    // the latest paid boleto, so an invoice with two paid boletos stays one row.
    QString s = QStringLiteral(
        "create temp table CaixaAnalitico on commit drop as"
        " select P.idPessoa as idUsuario, trim(P.nmUsuario)::text as nmUsuario, trim(P.nmLogin)::text as nmLogin,"
        " F.idTipoFatura::integer as idTipoFatura, trim(TF.nmTipoFatura)::text as nmTipoFatura, F.idFatura::integer as idFatura,"
        " CT.TipoDocumento::text as TipoDocumento, CT.Documento::varchar(50) as Documento,"
        " (case F.idTipoFatura when 2 then 'Serviços da Fatura' when 14 then 'Serviço de Adesão' else ' ' end)::text as dsObs,"
        " (case F.idTipoFatura when 2 then F.dsServicos when 14 then 'ADESÃO' else ' ' end)::text as dsObs2,"
        " F.cdReferencia::text as cdReferencia, F.dtVencimento::timestamp as dtVencimento, F.vlFatura::numeric as vlFatura,"
        " F.dtPago::timestamp as dtPago, F.vlPago::numeric as vlPago, %1 as dsServicos, F.idContrato::integer as idContrato,"
        " F.idFilialBaixa::integer as idFilialBaixa, 0 as flCorban, null::timestamp as dtVencimentoBoleto,"
        " null::numeric as vlDocumento, null::timestamp as dtRecebimento, null::timestamp as dtPagoBoleto,"
        " null::numeric as vlLiquido, null::integer as idBancoBoleto,"
        " (select BU.idTipoPagamento from vwBoletoUnificado BU where BU.idFatura = F.idFatura and BU.dtPago is not null"
        "   order by BU.dtPago desc, BU.idBoleto desc limit 1)::integer as idTipoPagamento"
        " from vwFaturaComAcordo F join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " join vwUsuario P on P.idPessoa = F.idPessoaBaixa"
        " left join vwCodTipoFatura CT on CT.idFatura = F.idFatura")
                    .arg(Servicos(QStringLiteral("F.idFatura")));
    s += JuntaContrato(f, QStringLiteral("F"), QStringLiteral("C"));
    // An invoice with a row in cntBoletosRecebidos is left to part 6; taken here as well, the same
    // money could stand in the table twice.
    s += QStringLiteral(" where not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = F.idFatura)");
    s += Negociacao(QStringLiteral("F")) + Padrao(f, QStringLiteral("F"), QStringLiteral("C"));
    // 2 to 5: the side businesses, each as the normal report chooses it.
    for (const NegocioLateral *n : NegociosEscolhidos(f))
        s += QStringLiteral(" union all select ")
             + ColunasDoRecebimento(*n, QStringLiteral("%1, %2").arg(n->idTipo).arg(NomeDoTipo(n->idTipo, n->nome)),
                                    n->chave + QStringLiteral("::integer"))
             + QStringLiteral(", null::text") + ColunasSemBoleto(n->filial) + n->from(f);
    // 6. Boletos received at a desk (CORBAN), received or paid by the bank in the period: one row per receipt.
    s += QStringLiteral(
             " union all select U.idPessoa, trim(U.nmUsuario)::text, trim(U.nmLogin)::text, F.idTipoFatura::integer,"
             " trim(TF.nmTipoFatura)::text, F.idFatura::integer, null::text, null::varchar(50), null::text, null::text,"
             " F.cdReferencia::text, F.dtVencimento::timestamp, F.vlFatura::numeric, F.dtPago::timestamp, F.vlPago::numeric, %1,"
             " F.idContrato::integer, F.idFilialBaixa::integer, 1, B.dtVencimento::timestamp, B.vlDocumento::numeric,"
             " R.dtInclusao::timestamp, B.dtPago::timestamp, B.vlLiquido::numeric, B.idBancoBoleto::integer, B.idTipoPagamento::integer"
             " from cntBoletosRecebidos R"
             " join vwBoletoUnificado B on B.idBoleto = R.idBoleto and B.idBancoBoleto = R.idBancoBoleto and B.idFatura = R.idFatura"
             " join vwFaturaComAcordo F on F.idFatura = R.idFatura"
             " join vwUsuario U on U.idUsuario = R.idUsuario"
             " join cntContrato C on C.idContrato = F.idContrato"
             " left join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
             " where ((R.dtInclusao >= cast(:ini as timestamp) and R.dtInclusao < cast(:fim as timestamp))"
             "     or (B.dtPago >= cast(:ini as timestamp) and B.dtPago < cast(:fim as timestamp)))")
             .arg(Servicos(QStringLiteral("F.idFatura")));
    // Part 6 goes by the boleto's receipt or bank payment, not by the invoice's settlement. A
    // boleto received on the last day of one period and paid by the bank in the next is therefore
    // found by both periods.
    s += Tipos(f, QStringLiteral("F"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("R.idUsuario"), QStringLiteral("usu"));
    Linhas l;
    // Types, users and the period were written above in this part's own terms, so these lines of
    // Padrao are switched off; otherwise the invoice's conditions would apply on top of the
    // receipt's.
    l.periodo = l.dispensadas = l.tipos = l.usuarios = false;
    // The replacement below finds the branch condition by its exact text, so Padrao must write it
    // just as this Lista call does. A change of wording has to be made on both sides, or the
    // condition stays on the settling branch.
    QString padrao = Padrao(f, QStringLiteral("F"), QStringLiteral("C"), l);
    // The receiving branch, not the settling one, must be visible here.
    padrao.replace(Lista(QStringLiteral("F.idFilialBaixa"), QStringLiteral("vis")), Lista(QStringLiteral("R.idFilial"), QStringLiteral("vis")));
    s += padrao;
    const db::ConsultaMontada c = NovaConsulta(f, s);
    SalvaConsulta(c, QStringLiteral("Caixa Analítico Unificado BETA - Monta Tabela Temporaria.SQL"));
    // on commit drop clears the tables only when the transaction ends, so a second run inside the
    // same one would meet the old names. The documents go too, as they were derived from the old
    // rows.
    Conexao().exec(QStringLiteral("drop table if exists CaixaAnalitico_Documentos; drop table if exists CaixaAnalitico"));
    db::Query q(m_conexao);
    // Run through a query because this statement carries bound values; the second table's
    // statement has none and goes straight to exec.
    q.setSQL(c.sql());
    q.bind(c.valores());
    q.execSQL();
    // The sections plan over the table's real figures.
    Conexao().exec(QStringLiteral("analyze CaixaAnalitico"));
}

// Must follow Beta_MontaTabelaTemporaria, whose rows it joins to their payments. A document is
// repeated for each invoice it pays: one of 100 paying two invoices appears twice with 100, so
// readers must reduce it by idPagamentoDoc before adding. The lateral join with limit 1 takes the
// lowest payment type of an old payment form, so types sharing a form do not multiply the
// document; a document whose form has no type is left out. Part B gives typed nulls for what it
// does not fill.
void TBetaCaixa::Beta_MontaTabelaTemporaria_Documentos()
{
    // A: the desk's documents of the main database's invoices; B: the allotment's own documents.
    const QString s = QStringLiteral(
        "create temp table CaixaAnalitico_Documentos on commit drop as"
        " select distinct A.idUsuario, A.idFatura, PG.dtPagamento::timestamp as dtPagamento, PG.vlPagamento::numeric as vlPagamento,"
        " PD.idPagamentoDoc::integer as idPagamentoDoc, PD.idPagamento::integer as idPagamento,"
        " PD.idFormaPagamento::integer as idFormaPagamentoANTIGA, PD.vlPagamento::numeric as vlPagamentoDoc,"
        " PD.dsObservacoes::text as dsObservacoes, PD.idBancoDeposito::integer as idBancoDeposito, PD.dtDeposito::timestamp as dtDeposito,"
        " PD.nmDepositante::text as nmDepositante, PD.cdAUT::text as cdAUT, PD.cd4DigitosCartao::text as cd4DigitosCartao,"
        " null::integer as idContaBancaria, TP.idTipoPagamento::integer as idTipoPagamento, trim(TP.nmTipoPagamento)::text as nmTipoPagamento,"
        " true as flExibeNoResumoDocumentosRegistrados, TP.flExigeDadosCartao, TP.flExigeDadosDeposito, true as flAtivo,"
        " BC.cdBanco::text as cdBanco, BC.nmBanco::text as nmBanco, A.idTipoFatura, A.nmTipoFatura,"
        " DF.dsCodigoDocumento::text as dsCodigoDocumento"
        " from CaixaAnalitico A"
        " join tbgFaturaPagamento FP on FP.idFatura = A.idFatura"
        " join tbgPagamento PG on PG.idPagamento = FP.idPagamento"
        " join tbgPagamentoDoc PD on PD.idPagamento = PG.idPagamento"
        " join lateral (select T.* from finTipoPagamento T where T.idFormaPagamentoAntiga = PD.idFormaPagamento"
        "  order by T.idTipoPagamento limit 1) TP on true"
        " left join tbgBanco BC on BC.idBanco = PD.idBancoDeposito"
        " left join vwDocumentoFatura DF on DF.idFatura = A.idFatura"
        " where A.flCorban = 0 and ") + kLinhasDaBase + QStringLiteral(
        " union"
        " select A.idUsuario, A.idFatura, PG.dtPagamento::timestamp, PG.vlPagamento::numeric, PD.idPagamentoDoc::integer,"
        " PD.idPagamento::integer, null::integer, PD.vlPagamento::numeric, null::text, null::integer, null::timestamp, null::text,"
        " null::text, null::text, null::integer, TP.idTipoPagamento::integer, trim(TP.nmTipoPagamento)::text, null::boolean,"
        " null::boolean, null::boolean, null::boolean, null::text, null::text, A.idTipoFatura, A.nmTipoFatura, null::text"
        " from CaixaAnalitico A"
        " join dbLoteamento.finFaturaPagamento FP on FP.idFatura = A.idFatura"
        " join dbLoteamento.finPagamento PG on PG.idPagamento = FP.idPagamento"
        " join dbLoteamento.finPagamentoDoc PD on PD.idPagamento = PG.idPagamento"
        " join dbLoteamento.finTipoPagamento TP on TP.idTipoPagamento = PD.idTipoPagamento"
        " where A.flCorban = 0 and A.idTipoFatura = 23");
    // Nothing to bind: the filters already chose the rows of CaixaAnalitico, and this text only
    // follows them.
    const db::ConsultaMontada c(s);
    SalvaConsulta(c, QStringLiteral("Caixa Analítico Unificado BETA - Monta Tabela Temporaria - Documentos.SQL"));
    Conexao().exec(QStringLiteral("drop table if exists CaixaAnalitico_Documentos"));
    Conexao().exec(s);
    Conexao().exec(QStringLiteral("analyze CaixaAnalitico_Documentos"));
}

// ---------------------------------------------------------------- sections
void TBetaCaixa::Beta_MontaAnalitico()
{
    // dtPago in the order by is qualified with A, so the sort uses the timestamp. The bare name
    // would mean the formatted output column, where "01/02" sorts ahead of "31/01". CORBAN rows
    // stay out because they have lists of their own.
    Abre(qryAnaliticoBETA, db::ConsultaMontada(QStringLiteral(
             "select A.idUsuario, A.nmUsuario, A.nmLogin, A.nmTipoFatura, A.TipoDocumento, A.Documento, A.cdReferencia, A.vlFatura,"
             " to_char(A.dtVencimento, 'DD/MM/YYYY') as dtVencimento, to_char(A.dtPago, 'DD/MM/YYYY HH24:MI') as dtPago, A.vlPago,"
             " A.dsObs, A.dsObs2"
             " from CaixaAnalitico A where A.flCorban = 0"
             " order by A.nmUsuario, A.nmTipoFatura, A.dtPago, A.idFatura")),
         QStringLiteral("Analitico"));
}

// Shared select of the three CORBAN sections. The invoice's origin is sought along five chains of
// left joins: a contract, a service order, two kinds of sale and a carnê's contract. The coalesces
// must keep the same order in code, person and branch, or one origin's code could stand beside
// another's person; an invoice with no origin still appears, with nulls. vlPago here is the
// boleto's vlLiquido, not the invoice's vlPago. The text ends inside its where, so callers can
// append conditions or an order by.
db::ConsultaMontada TBetaCaixa::TextoCORBAN() const
{
    db::ConsultaMontada c(QStringLiteral(
        "select coalesce(C1.cdContrato::text, O2.cdOS::text, V3.cdVenda::text, V4.cdVenda::text, C5.cdContrato::text) as cdCodigo,"
        " coalesce(P1.nmPessoa, P2.nmPessoa, P3.nmPessoa, P4.nmPessoa, P5.nmPessoa)::text as nmPessoa,"
        " A.idFatura, A.cdReferencia, A.vlDocumento, A.vlLiquido as vlPago, to_char(A.dtVencimento, 'DD/MM/YYYY') as dtVencimento,"
        " A.idUsuario, A.nmUsuario,"
        " coalesce(F1.idFilial, F2.idFilial, F3.idFilial, F4.idFilial, F5.idFilial) as idFilial,"
        " coalesce(F1.nmFilial, F2.nmFilial, F3.nmFilial, F4.nmFilial, F5.nmFilial)::text as nmFilial,"
        " A.idFilialBaixa, FB.nmFilial::text as nmFilialBaixa,"
        " to_char(A.dtRecebimento, 'DD/MM/YYYY') as dtRecebimento, to_char(A.dtPago, 'DD/MM/YYYY') as dtPago,"
        " to_char(A.dtPagoBoleto, 'DD/MM/YYYY') as dtPagoBoleto, trim(SU.nmLogin)::text as nmLoginBaixa,"
        " A.nmTipoFatura, A.idTipoFatura, TP.idTipoPagamento, TP.nmTipoPagamento::text as nmTipoPagamento"
        " from CaixaAnalitico A"
        " left join cntContrato C1 on C1.idContrato = A.idContrato left join tbgPessoa P1 on P1.idPessoa = C1.idPessoa"
        " left join tbgFilial F1 on F1.idFilial = C1.idFilial"
        " left join funFaturaOS FO2 on FO2.idFatura = A.idFatura left join funOS O2 on O2.idOS = FO2.idOS"
        " left join tbgPessoa P2 on P2.idPessoa = O2.idSolicitante left join tbgFilial F2 on F2.idFilial = O2.idFilialCadastro"
        " left join funFaturaVenda FV3 on FV3.idFatura = A.idFatura left join funVenda V3 on V3.idVenda = FV3.idVenda"
        " left join tbgPessoa P3 on P3.idPessoa = V3.idPessoa left join tbgFilial F3 on F3.idFilial = V3.idFilialVende"
        " left join cmtFaturaVenda FV4 on FV4.idFatura = A.idFatura left join cmtVenda V4 on V4.idVenda = FV4.idVenda"
        " left join tbgPessoa P4 on P4.idPessoa = V4.idPessoaCompra left join tbgFilial F4 on F4.idFilial = V4.idFilial"
        " left join cmtFaturaCarne FK5 on FK5.idFatura = A.idFatura left join cmtCarne K5 on K5.idCarne = FK5.idCarne"
        " left join cmtContrato C5 on C5.idContrato = K5.idContrato left join tbgPessoa P5 on P5.idPessoa = C5.idPessoa"
        " left join tbgFilial F5 on F5.idFilial = C5.idFilial"
        " left join segUsuario SU on SU.idPessoa = A.idUsuario"
        " left join tbgFilial FB on FB.idFilial = A.idFilialBaixa"
        " left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = 18"
        " where A.flCorban = 1"));
    // Whole days, whatever the hour filter says.
    c.valor(QStringLiteral("dini"), Filtros.diaInicio.toString(Qt::ISODate)).valor(QStringLiteral("dfim"), Filtros.diaFim.toString(Qt::ISODate));
    return c;
}

void TBetaCaixa::Beta_MontaCORBAN_Analitico()
{
    // No further condition: the list takes every CORBAN row of the table, whether its receipt or
    // its bank payment brought it in.
    db::ConsultaMontada c = TextoCORBAN();
    c.texto(QStringLiteral(" order by A.nmUsuario, A.nmTipoFatura, A.dtPago, A.idFatura"));
    Abre(qryCORBAN, c, QStringLiteral("Analítico CORBAN"));
}

void TBetaCaixa::Beta_MontaCORBAN_Processados()
{
    db::ConsultaMontada c = TextoCORBAN();
    // Narrowed to invoices settled within the filter's days. A boleto received in the period whose
    // invoice has no dtPago yet stands in the full list but not here.
    c.texto(PeriodoDias(QStringLiteral("A.dtPago")) + QStringLiteral(" order by A.nmUsuario, A.nmTipoFatura, A.dtPago, A.idFatura"));
    Abre(qryCORBANProcessados, c, QStringLiteral("Analítico CORBAN Processados"));
}

// Grouping and sorting by position 4 means the caption as shown, not the table's column. A type
// with both kinds of receipt gives a user two rows: one under its own name and one under the
// CORBAN caption.
void TBetaCaixa::Beta_MontaResumoUsuario_TipoFatura()
{
    Abre(qryResUsu_TipoFatura, db::ConsultaMontada(QStringLiteral(
             "select A.idUsuario, A.nmUsuario, A.idTipoFatura,"
             " (case when A.flCorban = 1 then '%1' else A.nmTipoFatura end)::text as nmTipoFatura,"
             " count(distinct A.idContrato) as qtContratosADM, count(A.idFatura) as qtFaturas, sum(A.vlPago)::numeric as vlSomaPago"
             " from CaixaAnalitico A group by A.idUsuario, A.nmUsuario, A.idTipoFatura, 4"
             " order by A.nmUsuario, 4").arg(kCorban)),
         QStringLiteral("ResumoUsuario_TipoFatura"));
}

// Type 2 only, one row per user, service text and amount. T counts the user's distinct trios of
// contract, services and amount: contract 10 paying 50 twice and 60 once for the same services
// gives qtContratos 1 in each of two rows and a total of 2. T has one row per user, so max merely
// carries its figure through the grouping.
void TBetaCaixa::Beta_MontaResumoUsuario_ValorPagoPorServico()
{
    Abre(qryResUsu_ValorPago, db::ConsultaMontada(QStringLiteral(
             "select A.idUsuario, A.idTipoFatura, A.dsServicos, A.vlPago, count(distinct A.idContrato) as qtContratos,"
             " count(A.idFatura) as qtFaturas, sum(A.vlPago)::numeric as vlSomaPago, max(T.qtContratosTotal) as qtContratosTotal"
             " from CaixaAnalitico A"
             " join (select A2.idUsuario, count(distinct A2.idContrato::varchar(20) || A2.dsServicos || A2.vlPago::varchar(20))"
             "        as qtContratosTotal from CaixaAnalitico A2 where A2.idTipoFatura = 2 group by A2.idUsuario) T"
             "   on T.idUsuario = A.idUsuario"
             " where A.idTipoFatura = 2"
             " group by A.nmUsuario, A.idUsuario, A.idTipoFatura, A.dsServicos, A.vlPago"
             " order by A.nmUsuario, A.idUsuario, A.dsServicos, A.vlPago")),
         QStringLiteral("ResumoUsuario_ValorPago"));
}

// flExigeDadosDeposito picks labels and data together: a deposit shows bank, depositor and date,
// anything else the code and card digits. A null flag counts as not true, so the allotment's
// documents take the second set, with null data. With select distinct, PostgreSQL sorts only by
// selected columns, so whatever the order by names must stay in the select list.
void TBetaCaixa::Beta_MontaResumoUsuario_Documentos()
{
    Abre(qryResUsu_Documentos, db::ConsultaMontada(QStringLiteral(
             "select distinct D.idPagamentoDoc, D.dtPagamento, D.idFormaPagamentoANTIGA, D.nmTipoPagamento, D.vlPagamentoDoc,"
             " D.dsObservacoes, D.idUsuario, D.dsCodigoDocumento,"
             " coalesce(fnCodTipoFatura(D.idTipoFatura, D.idFatura), '-')::text as cdDocumento,"
             " (case when D.flExigeDadosDeposito then 'Banco' else 'Cód. Aut.' end)::text as nmRotulo1,"
             " (case when D.flExigeDadosDeposito then 'Depositante' else '4 Dig. Cartão' end)::text as nmRotulo2,"
             " (case when D.flExigeDadosDeposito then 'Dt. Depósito' else '' end)::text as nmRotulo3,"
             " (case when D.flExigeDadosDeposito then D.nmBanco else D.cdAUT end)::text as dsDados1,"
             " (case when D.flExigeDadosDeposito then D.nmDepositante else D.cd4DigitosCartao end)::text as dsDados2,"
             " (case when D.flExigeDadosDeposito then to_char(D.dtDeposito, 'DD/MM/YYYY') else '' end)::text as dsDados3,"
             " D.flExigeDadosCartao, D.flExigeDadosDeposito"
             " from CaixaAnalitico_Documentos D"
             " order by D.idUsuario, D.flExigeDadosCartao, D.dtPagamento, D.nmTipoPagamento, D.vlPagamentoDoc, D.idPagamentoDoc")),
         QStringLiteral("ResumoUsuario_Documentos"));
}

// Counts the same trios as the users' summary, but over the whole table: one contract with equal
// services and amount paid to two users counts 2 across the users' totals and 1 here. The subquery
// does not depend on the row, so each row repeats the same total.
void TBetaCaixa::Beta_MontaResumoGeral_ValorPago()
{
    Abre(qryResGeral_ValorPago, db::ConsultaMontada(QStringLiteral(
             "select A.idTipoFatura, A.dsServicos, A.vlPago, count(distinct A.idContrato) as qtContratos,"
             " count(A.idFatura) as qtFaturas, sum(A.vlPago)::numeric as vlSomaPago,"
             " (select count(distinct A2.idContrato::varchar(20) || A2.dsServicos || A2.vlPago::varchar(20)) from CaixaAnalitico A2"
             "   where A2.idTipoFatura = 2) as qtContratosTotal"
             " from CaixaAnalitico A where A.idTipoFatura = 2"
             " group by A.nmTipoFatura, A.idTipoFatura, A.dsServicos, A.vlPago order by A.dsServicos, A.vlPago")),
         QStringLiteral("ResumoGeral_ValorPago"));
}

// An invoice counts once for each of its services: one with three different services adds to
// qtFaturas in three rows, so the column does not add up to the number of invoices. A service
// charged at two prices gets two rows. Without kLinhasDaBase, a side business's invoice id could
// match an unrelated invoice in cntServicoFatura.
void TBetaCaixa::Beta_MontaResumoGeral_Servicos()
{
    Abre(qryResGeral_Servicos, db::ConsultaMontada(QStringLiteral(
             "select trim(S.dsServico)::text as dsServico, SF.vlServico::numeric as vlServico, count(distinct A.idContrato) as qtContratos,"
             " count(A.idFatura) as qtFaturas,"
             " (select count(distinct A2.idContrato) from CaixaAnalitico A2 where A2.idTipoFatura = 2) as qtContratosTotal"
             " from CaixaAnalitico A join cntServicoFatura SF on SF.idFatura = A.idFatura join cntServico S on S.idServico = SF.idServico"
             " where ") + kLinhasDaBase + QStringLiteral(
             " group by trim(S.dsServico), SF.vlServico order by 1, 2")),
         QStringLiteral("ResumoGeral_Servicos"));
}

// The two filtered sums split vlSomaPago by flCorban, which is 1 for received boletos and 0 for
// the rest: 300 by CORBAN and 700 otherwise give 1000, 300 and 700. A filtered sum over no rows is
// null, hence the coalesce to 0.
void TBetaCaixa::Beta_MontaResumoGeral_TipoFatura()
{
    // kLinhasDaBase stands in the join, not in a where, so the side businesses' rows stay and
    // merely find no BP. One arg call takes all three texts and fills the places in a single pass,
    // so a percent sign inside one of them is not taken for a place.
    const QString s = QStringLiteral(
        "select A.idTipoFatura, %1 as nmTipoFatura,"
        " count(distinct A.idContrato) as qtContratosADM, count(A.idFatura) as qtFaturas, sum(%3)::numeric as vlSomaPago,"
        " coalesce(sum(%3) filter (where A.flCorban = 1), 0)::numeric as vlSomaCorban,"
        " coalesce(sum(%3) filter (where A.flCorban = 0), 0)::numeric as vlSomaRestante"
        " from CaixaAnalitico A left join vwBoletoPagoCorban BP on BP.idFatura = A.idFatura and %2"
        " group by A.idTipoFatura, 2 order by 2, 1").arg(NomeOuCorban(QStringLiteral("A.nmTipoFatura")), kLinhasDaBase,
                                                         ValorOuBoleto(QStringLiteral("A")));
    Abre(qryResGeral_TipoFatura, db::ConsultaMontada(s), QStringLiteral("ResumoGeral_TipoFatura"));
}

// The inner distinct reduces the rows per invoice to one per document and invoice type: a document
// of 100 paying two invoices of one type counts as 100, not 200. Documents whose old form is not
// 1, 2 or 3, among them the allotment's with a null form, fall under a null name.
void TBetaCaixa::Beta_MontaResumoGeral_Documentos()
{
    Abre(qryResGeral_Documentos, db::ConsultaMontada(QStringLiteral(
             "select X.nmFormaPagamento, X.nmTipoFatura, X.idTipoFatura, count(distinct X.idPagamentoDoc) as qtDocumentos,"
             " sum(X.vlPagamentoDoc)::numeric as vlTotalDocumentos"
             " from (select distinct (case D.idFormaPagamentoANTIGA when 1 then 'Cheque' when 2 then 'Cartão de Crédito'"
             "        when 3 then 'Depósito Bancário' end)::text as nmFormaPagamento,"
             "       D.nmTipoFatura, D.idTipoFatura, D.idPagamentoDoc, D.vlPagamentoDoc from CaixaAnalitico_Documentos D) X"
             " group by X.nmFormaPagamento, X.nmTipoFatura, X.idTipoFatura order by 1, 2")),
         QStringLiteral("ResumoGeral_Documentos"));
}

// Splits the money by payment type without counting it twice. Part A takes each receipt and
// subtracts the share paid with documents; part B adds those documents under their own types, so
// an invoice of 100 with 60 in documents gives 40 in A and 60 in B. A's channel depends on who
// settled the invoice: FB joins only for the branch's three settlement users, so other users fall
// to type 1 unless the row carries a boleto's bank. Groups that documents cover in full are left
// out by the having.
void TBetaCaixa::Beta_MontaResumoGeral_TipoDePagamento()
{
    // The desk's invoices of the table: their payments' documents shared among them exactly.
    const QString desk = QStringLiteral(" from CaixaAnalitico C where C.flCorban = 0 and C.idTipoFatura not in (19, 21, 22, 23)");
    // Has to open the text, as it defines CotaFatura, which part A joins for each invoice's share.
    // Part B gets the same desk text, so what A subtracts and what B adds come from the same
    // invoices. A's distinct includes idFatura, which keeps two invoices of equal amounts apart.
    QString s = CtesDasCotas(desk);
    // A: every receipt of the main database by the channel that settled it, less what documents paid.
    s += QStringLiteral(
        "select X.idTipoFatura, X.nmTipoFatura, X.idTipoPagamento, TP.nmTipoPagamento::text as nmTipoPagamento, X.idFilial,"
        " sum(X.vlPago)::numeric as Soma, round(sum(X.vlPagamento), 2)::numeric as Pagamento,"
        " (sum(X.vlPago) - round(sum(X.vlPagamento), 2))::numeric as Total"
        " from (select distinct A.idFatura, A.flCorban, A.idTipoFatura, A.nmTipoFatura,"
        "  (case when FB.idUsuarioBaixaBoleto = A.idUsuario or A.idBancoBoleto is not null then A.idTipoPagamento"
        "        when FB.idUsuarioBaixaDebito = A.idUsuario then 7"
        "        when FB.idUsuarioBaixaRecorrencia = A.idUsuario then"
        "             case when exists (select 1 from cntFaturaRecorrencia FR where FR.idFatura = A.idFatura and FR.dtPago is not null) then 11"
        "                  when exists (select 1 from cntFaturaVendaDireta VD where VD.idFatura = A.idFatura) then 10 else 11 end"
        "        else 1 end) as idTipoPagamento,"
        "  (case when A.dtPagoBoleto is not null then A.vlLiquido else A.vlPago end) as vlPago,"
        "  (case when A.flCorban = 0 then coalesce(K.vlCota, 0) else 0 end) as vlPagamento,"
        "  %1 as idFilial"
        "  from CaixaAnalitico A"
        "  left join tbgFilial FB on FB.idFilial = A.idFilialBaixa"
        "   and A.idUsuario in (FB.idUsuarioBaixaBoleto, FB.idUsuarioBaixaDebito, FB.idUsuarioBaixaRecorrencia)"
        "  left join CotaFatura K on K.idFatura = A.idFatura"
        "  where A.idTipoFatura not in (19, 21, 22, 23)"
        " ) X left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = X.idTipoPagamento"
        " group by X.idTipoFatura, X.nmTipoFatura, X.idTipoPagamento, TP.nmTipoPagamento, X.idFilial"
        " having sum(X.vlPago) - round(sum(X.vlPagamento), 2) > 0")
             .arg(FilialCemiterio(QStringLiteral("A.idTipoFatura"), QStringLiteral("A.idFatura")));
    // B: the desk's documents, each split over the invoices of its payment by their types.
    s += DocumentosPorTipoDePagamento(QStringLiteral("trim(TF.nmTipoFatura)::text"),
                                      QStringLiteral("sum(X.vlDoc)::numeric, 0::numeric, sum(X.vlDoc)::numeric"), desk);
    // C1: allotment receipts without documents, as cash; C2: the allotment's own documents.
    s += QStringLiteral(
        " union all select A.idTipoFatura, A.nmTipoFatura, 1, (select nmTipoPagamento from vwTipoPagamentoCaixa where idTipoPagamento = 1)::text,"
        " A.idFilialBaixa, sum(A.vlPago)::numeric, 0::numeric, sum(A.vlPago)::numeric"
        " from CaixaAnalitico A where A.idTipoFatura = 23"
        " and not exists (select 1 from dbLoteamento.finFaturaPagamento LF where LF.idFatura = A.idFatura)"
        " group by A.idTipoFatura, A.nmTipoFatura, A.idFilialBaixa"
        " union all select D.idTipoFatura, D.nmTipoFatura, D.idTipoPagamento, D.nmTipoPagamento::text, D.idFilialBaixa,"
        " sum(D.vlPagamento)::numeric, 0::numeric, sum(D.vlPagamento)::numeric"
        " from (select distinct PD.idPagamentoDoc, A.idTipoFatura, A.nmTipoFatura, PD.idTipoPagamento, TP.nmTipoPagamento,"
        "       A.idFilialBaixa, PD.vlPagamento"
        "       from CaixaAnalitico A join dbLoteamento.finFaturaPagamento FP on FP.idFatura = A.idFatura"
        "       join dbLoteamento.finPagamentoDoc PD on PD.idPagamento = FP.idPagamento"
        "       join dbLoteamento.finTipoPagamento TP on TP.idTipoPagamento = PD.idTipoPagamento"
        "       where A.idTipoFatura = 23) D"
        " group by D.idTipoFatura, D.nmTipoFatura, D.idTipoPagamento, D.nmTipoPagamento, D.idFilialBaixa"
    // D: telemedicine, as cash.
        " union all select A.idTipoFatura, A.nmTipoFatura, 1, (select nmTipoPagamento from vwTipoPagamentoCaixa where idTipoPagamento = 1)::text,"
        " A.idFilialBaixa, sum(A.vlPago)::numeric, 0::numeric, sum(A.vlPago)::numeric"
        " from CaixaAnalitico A where A.idTipoFatura = 19 group by A.idTipoFatura, A.nmTipoFatura, A.idFilialBaixa"
        " order by nmTipoFatura, nmTipoPagamento, idFilial");
    // The closing order by sorts the whole union and uses the column names of its first select. B,
    // C and D put 0 in Pagamento, so their Total equals Soma; only A has something to subtract.
    Abre(qryResGeral_TipoDePagamento, db::ConsultaMontada(s), QStringLiteral("ResumoGeral_TipoDePagamento"));
}

// Totals by settling branch for boletos received on the filter's days, whatever day the invoice
// was settled. The period condition goes inside the parentheses, where the alias A is known;
// outside them only X is.
void TBetaCaixa::Beta_MontaResumoGeral_CORBAN()
{
    db::ConsultaMontada base = TextoCORBAN();
    db::ConsultaMontada c(QStringLiteral("select X.nmFilialBaixa, sum(X.vlDocumento)::numeric as vlTotal,"
                                         " sum(X.vlPago)::numeric as vlTotalLiquido, count(*) as Qtd from (")
                          + base.sql() + PeriodoDias(QStringLiteral("A.dtRecebimento"))
                          + QStringLiteral(") X group by X.nmFilialBaixa order by X.nmFilialBaixa"));
    // The wrapping query is built from base's text alone, so the values bound in base have to be
    // carried over one by one.
    for (auto it = base.valores().cbegin(); it != base.valores().cend(); ++it)
        c.valor(it.key(), it.value());
    Abre(qryResGeral_CORBAN, c, QStringLiteral("ResumoGeral_CORBAN"));
}

void TBetaCaixa::Beta_MontaResumoGeral_Banco()
{
    // CORBAN gives a row per receipt, so an invoice with two received boletos is in the table
    // twice with the same vlPago; distinct leaves it once. ResumoBanco takes this subquery, under
    // the alias C, as its source of invoices.
    const QString origem = QStringLiteral("(select distinct A.idFatura, A.vlPago from CaixaAnalitico A where ") + kLinhasDaBase
                           + QStringLiteral(") C");
    Abre(qryResGeral_Banco, db::ConsultaMontada(ResumoBanco(origem, QString())), QStringLiteral("ResumoGeral_PorBanco"));
}

// ---------------------------------------------------------------- the run
void TBetaCaixa::Esvazia()
{
    // Datasets goes by which queries are open, so after this no section of an earlier run can be
    // handed out. A new section has to be added to this list as well as to Datasets.
    for (db::Query *q : {&qryAnaliticoBETA, &qryCORBAN, &qryCORBANProcessados, &qryResUsu_TipoFatura, &qryResUsu_ValorPago,
                         &qryResUsu_Documentos, &qryResGeral_ValorPago, &qryResGeral_Servicos, &qryResGeral_TipoFatura,
                         &qryResGeral_Documentos, &qryResGeral_TipoDePagamento, &qryResGeral_CORBAN, &qryResGeral_Banco})
        q->close();
}

void TBetaCaixa::Executa()
{
    Esvazia();
    // Repeatable read gives all the statements one snapshot, so a receipt entered during the run
    // cannot show in one section and be missing from another. The tables come first, in this
    // order, since the second reads the first and the sections read both. They are gone after the
    // commit, so a new section has to be opened inside this block. Esvazia is passed along to
    // clear sections already opened if the run breaks off.
    NumInstantaneo(Conexao(), QStringLiteral("repeatable read"), [this] {
        Beta_MontaTabelaTemporaria();
        Beta_MontaTabelaTemporaria_Documentos();
        Beta_MontaAnalitico();
        Beta_MontaCORBAN_Analitico();
        Beta_MontaCORBAN_Processados();
        Beta_MontaResumoUsuario_TipoFatura();
        Beta_MontaResumoUsuario_ValorPagoPorServico();
        Beta_MontaResumoUsuario_Documentos();
        Beta_MontaResumoGeral_ValorPago();
        Beta_MontaResumoGeral_Servicos();
        Beta_MontaResumoGeral_TipoFatura();
        Beta_MontaResumoGeral_Documentos();
        Beta_MontaResumoGeral_TipoDePagamento();
        Beta_MontaResumoGeral_CORBAN();
        // When not asked for, this query stays closed since Esvazia, and the section is missing
        // from Datasets.
        if (Filtros.resumoBanco)
            Beta_MontaResumoGeral_Banco();
    }, [this] { Esvazia(); });
}

QList<QPair<QString, db::Query *>> TBetaCaixa::Datasets()
{
    // The pointers lead to this object's own members, so the list is usable only while the object
    // lives, and the next Executa closes and refills the same queries.
    const QList<QPair<QString, db::Query *>> todos = {
        {QStringLiteral("Analitico"), &qryAnaliticoBETA},
        {QStringLiteral("CORBAN"), &qryCORBAN},
        {QStringLiteral("CORBANPro"), &qryCORBANProcessados},
        {QStringLiteral("ResUsuTipoFatura"), &qryResUsu_TipoFatura},
        {QStringLiteral("ResUsuValorPago"), &qryResUsu_ValorPago},
        {QStringLiteral("ResUsuDocumentos"), &qryResUsu_Documentos},
        {QStringLiteral("ResGeralValorPago"), &qryResGeral_ValorPago},
        {QStringLiteral("ResGeralServicos"), &qryResGeral_Servicos},
        {QStringLiteral("ResGeralTipoFatura"), &qryResGeral_TipoFatura},
        {QStringLiteral("ResGeralDocumentos"), &qryResGeral_Documentos},
        {QStringLiteral("ResGeralTipoDePagamento"), &qryResGeral_TipoDePagamento},
        {QStringLiteral("ResGeralCORBAN"), &qryResGeral_CORBAN},
        {QStringLiteral("ResGeralBanco"), &qryResGeral_Banco},
    };
    return Construidas(todos, [](const auto &d) { return d.second->active(); });
}

} // namespace caixa
