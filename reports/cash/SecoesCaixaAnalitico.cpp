/*
 * Fills the queries of the analytic cash report from one set of filters. Each section joins fixed
 * SQL with the conditions the filters call for; Nova then attaches the values and Abre dumps and
 * opens the statement. The general documents and the bank summary are built by an inner
 * TSecoesCaixa, which must receive the filters through PassaFiltros before each of them. Executa
 * closes what the last run left, then opens the sections in one read-only snapshot, and Datasets
 * pairs each query with its report alias.
 */
#include "reports/cash/SecoesCaixaAnalitico.h"
#include "reports/cash/PartesCaixa.h"

#include "core/db/Connection.h"
#include "core/db/SqlText.h"

namespace caixa {

namespace {

// The whole list travels as one bound array, so the text is the same for any number of keys:
// column C.idFilialBaixa with fb gives " and C.idFilialBaixa = any (cast(:fb as integer[]))". An
// empty array matches no row, which is why optional lists are tested for emptiness before this is
// called. The leading "and" needs a condition before it, hence the "where 1 = 1" of the callers.
QString ListaCA(const QString &coluna, const QString &param)
{
    return QStringLiteral(" and %1 = any (cast(:%2 as integer[]))").arg(coluna, param);
}

// The paid invoices C (vwFaturaComAcordo) with their contract CT, settling user U and settling branch FB.
const QString kBaseCA = QStringLiteral(
    " from vwFaturaComAcordo C"
    " left join cntContrato CT on CT.idContrato = C.idContrato"
    " join vwUsuario U on U.idPessoa = C.idPessoaBaixa"
    " left join tbgFilial FB on FB.idFilial = C.idFilialBaixa");

// Switches for parts of FiltroCA, both on by default. The per-user summary turns `usuarios` off
// for its contract totals.
struct ClausulasCA {
    bool negociacao = true, usuarios = true;
};

// The common filter on C and CT, in the report's order; the settling branch always among the visible ones.
QString FiltroCA(const FiltrosCaixa &f, ClausulasCA cl = {})
{
    QString s;
    if (cl.negociacao)
        s += partes::Negociacao(QStringLiteral("C"));
    // The city is looked up by invoice in a subselect rather than a join, so an invoice found
    // several times there still gives one row of C.
    if (f.idCidade > 0)
        s += QStringLiteral(" and C.idFatura in (select CA.idFatura from vwCaixaAnalitico CA where CA.idCidade = :cid)");
    if (!f.filiaisBaixadas.isEmpty())
        s += ListaCA(QStringLiteral("C.idFilialBaixa"), QStringLiteral("fb"));
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and C.idFilialAdmBaixa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral(" and C.idRegionalBaixa = :reg");
    // No type chosen means every type but 15 and 25; a type chosen by name is taken as it is,
    // those two included.
    s += f.idTipoFatura.isEmpty() ? QStringLiteral(" and C.idTipoFatura not in (15, 25)")
                                  : ListaCA(QStringLiteral("C.idTipoFatura"), QStringLiteral("tipos"));
    // A null vlPago fails this test as zero does, so both go unless waived invoices are asked for.
    if (!f.dispensadas)
        s += QStringLiteral(" and C.vlPago <> 0");
    // The start is included and the end is not: for the whole of March, `fim` has to be 1 April
    // 00:00:00. Nova sends both with whole seconds, so fractions of a second are cut.
    s += QStringLiteral(" and C.dtPago >= cast(:ini as timestamp) and C.dtPago < cast(:fim as timestamp)");
    // CT comes from a left join, so choosing contract branches also drops the invoices that have
    // no contract.
    if (!f.filiaisContratos.isEmpty())
        s += ListaCA(QStringLiteral("CT.idFilial"), QStringLiteral("fc"));
    // The list is compared with the settling person's key, not with U.idUsuario.
    if (cl.usuarios && !f.idUsuarios.isEmpty())
        s += ListaCA(QStringLiteral("C.idPessoaBaixa"), QStringLiteral("usu"));
    // Added without a test for emptiness: with no visible branch the report is empty, and a chosen
    // branch outside the visible ones brings nothing.
    s += ListaCA(QStringLiteral("C.idFilialBaixa"), QStringLiteral("vis"));
    return s;
}

// The filtered invoices, one row each, as the CTE B.
QString FaturasCA(const FiltrosCaixa &f)
{
    // The text ends right after the CTE's closing bracket, so a caller may go on with its select
    // or with a further CTE beginning with a comma, as the per-user summary does with T.
    return QStringLiteral("with B as (select C.idFatura, C.idContrato, CT.cdContrato, C.idPessoaBaixa, C.dsServicos,"
                          " C.vlPago, trim(FB.nmFilial) as nmFilialBaixa")
        + kBaseCA + QStringLiteral(" where 1 = 1") + FiltroCA(f) + QStringLiteral(") ");
}

// The %1 takes the column holding the payment form; any other code, or null, gives an empty text.
const QString kFormaPagamentoCA = QStringLiteral(
    "(case %1 when 1 then 'Cheque' when 2 then 'Cartão de Crédito' when 3 then 'Depósito Bancário' else '' end)::text");

} // namespace

// Turns the number of a choice into the list of invoice types to filter by, so 4 gives type 17.
// Any other number gives an empty list, which FiltroCA reads as every type but 15 and 25.
QList<int> TiposDaEscolha(int escolha)
{
    switch (escolha) {
    case 1: return {2};
    case 2: return {14};
    case 3: return {3};
    case 4: return {17};
    case 5: return {18};
    default: return {};
    }
}

// qryDocumentosGeral and qryResumoBanco stand for the inner object's own queries, so what its
// sections open is what Datasets hands out. The inner object gets the same connection, which keeps
// its sections inside the snapshot of Executa.
TSecoesCaixaAnalitico::TSecoesCaixaAnalitico(db::Connection *conexao)
    : qryAnalitico(conexao), qryResumoUsuario_ValorPago(conexao), qryDocumentos(conexao), qryResumoGeral_ValorPago(conexao),
      qryResumoGeral_Servicos(conexao), qryResumoGeral_FilialBaixa(conexao), qrySIC(conexao),
      qryDocumentosGeral(m_unificado.qryResumoGeral_Documentos), qryResumoBanco(m_unificado.qryResumoBanco),
      m_conexao(conexao), m_unificado(conexao)
{
    // Set once here and kept for every run, since PassaFiltros replaces the inner filters only.
    m_unificado.documentosSemNegociacao = true;
    m_unificado.bancoUmaVezPorFatura = true;
}

// Gives all ten values whatever the text mentions, so a section can use any of these names without
// binding it itself. A new placeholder in FiltroCA needs its value added here.
db::ConsultaMontada TSecoesCaixaAnalitico::Nova(const QString &texto) const
{
    const FiltrosCaixa &f = Filtros;
    db::ConsultaMontada c(texto);
    c.valor(QStringLiteral("ini"), f.inicio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .valor(QStringLiteral("fim"), f.fim.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .valor(QStringLiteral("tipos"), db::ArrayDeChaves(f.idTipoFatura))
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.idUsuarios))
        .valor(QStringLiteral("fb"), db::ArrayDeChaves(f.filiaisBaixadas))
        .valor(QStringLiteral("fc"), db::ArrayDeChaves(f.filiaisContratos))
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.filiaisVisiveis))
        .valor(QStringLiteral("reg"), f.idRegional)
        .valor(QStringLiteral("fadm"), f.idFilialAdmBaixa)
        .valor(QStringLiteral("cid"), f.idCidade);
    return c;
}

void TSecoesCaixaAnalitico::Abre(db::Query &q, const QString &texto, const QString &arquivo)
{
    const db::ConsultaMontada c = Nova(texto);
    // Dumped before opening, so a statement that fails has already left its text and values. An
    // empty name skips the dump.
    if (!arquivo.isEmpty())
        SalvaConsulta(c, arquivo);
    c.abre(q);
}

// One row per invoice, sorted by login and payment time; the invoice key comes last so that equal
// rows keep a fixed order.
void TSecoesCaixaAnalitico::MontaAnalitico()
{
    QString s = QStringLiteral(
        "select C.idContrato, CT.cdContrato, C.dsServicos::text as dsServicos, C.idFatura, C.cdReferencia::text as cdReferencia,"
        " C.vlPago::numeric as vlPago, C.dtPago::timestamp as dtPago, C.idPessoaBaixa, trim(U.nmLogin)::text as nmLogin,"
        " trim(U.nmFilial)::text as nmFilialUsuario, U.idUsuario, trim(U.nmUsuario)::text as nmUsuario,"
        " trim(FB.nmFilial)::text as nmFilialBaixa")
        + kBaseCA + QStringLiteral(" where 1 = 1") + FiltroCA(Filtros)
        + QStringLiteral(" order by nmLogin, dtPago, CT.cdContrato, C.idFatura");
    Abre(qryAnalitico, s, QStringLiteral("Caixa Analitico Unificado - Analitico.sql"));
}

void TSecoesCaixaAnalitico::MontaResumoUsuario_ValorPago()
{
    // T groups by the column the user list filters, so leaving the list out does not alter a
    // listed user's total.
    ClausulasCA semUsuarios;
    // array_agg in the subselects uses only outer columns, so PostgreSQL gathers it over the outer
    // group. Say one payment of 300 covers three invoices of 100, two of them in this group: the
    // row shows qtFaturas 2, vlTotal 200, qtdDoc 1 and vlTotalDoc 300. The payment appears whole
    // again in the third invoice's group, so vlTotalDoc does not add up across rows.
    semUsuarios.usuarios = false;
    // An invoice counts once in its group and a payment once, whatever invoices it paid; the users' contract
    // totals (without the user list) are read once for every group.
    QString s = FaturasCA(Filtros) + QStringLiteral(
        ", T as (select C.idPessoaBaixa, count(distinct C.idContrato) as qtContratosTotal") + kBaseCA
        + QStringLiteral(" where 1 = 1") + FiltroCA(Filtros, semUsuarios) + QStringLiteral(" group by C.idPessoaBaixa)"
        " select U.idUsuario, trim(U.nmUsuario)::text as nmUsuario, trim(U.nmLogin)::text as nmLogin,"
        " B.dsServicos::text as dsServicos, B.vlPago::numeric as vlServicos, count(distinct B.idContrato) as qtContratos,"
        " count(*) as qtFaturas, sum(B.vlPago)::numeric as vlTotal, coalesce(max(T.qtContratosTotal), 0) as qtContratosTotal,"
        " (select count(distinct FP.idPagamento) from tbgFaturaPagamento FP where FP.idFatura = any (array_agg(B.idFatura))) as qtdDoc,"
        " coalesce((select sum(P.vlPagamento) from tbgPagamento P where P.idPagamento in"
        "   (select FP.idPagamento from tbgFaturaPagamento FP where FP.idFatura = any (array_agg(B.idFatura)))), 0)::numeric as vlTotalDoc"
        " from B join vwUsuario U on U.idPessoa = B.idPessoaBaixa left join T on T.idPessoaBaixa = B.idPessoaBaixa"
        " group by U.idUsuario, U.nmUsuario, U.nmLogin, B.idPessoaBaixa, B.dsServicos, B.vlPago"
        " order by nmUsuario, nmLogin, dsServicos, vlServicos");
    Abre(qryResumoUsuario_ValorPago, s, QStringLiteral("Caixa Analitico Unificado - Resumo Usuario - Valor Pago.sql"));
}

void TSecoesCaixaAnalitico::MontaDocumentos()
{
    // The join repeats a document for each invoice its payment covers, and distinct folds the
    // repeats, but only within one user and contract. A cheque paying two invoices of contract 7
    // and one of contract 8 joins to three rows and comes out as two. With select distinct,
    // PostgreSQL accepts only sort keys that are also selected.
    QString s = QStringLiteral("select distinct PD.idPagamentoDoc, P.dtPagamento, PD.idFormaPagamento, %1 as nmFormaPagamento,"
                               " PD.vlPagamento::numeric as vlPagamento, PD.dsObservacoes::text as dsObservacoes, U.idUsuario,"
                               " trim(U.nmLogin)::text as nmLogin, trim(U.nmUsuario)::text as nmUsuario, CT.cdContrato"
                               " from tbgPagamento P join tbgPagamentoDoc PD on PD.idPagamento = P.idPagamento"
                               " join tbgFaturaPagamento FP on FP.idPagamento = P.idPagamento"
                               " join vwFaturaComAcordo C on C.idFatura = FP.idFatura"
                               " left join cntContrato CT on CT.idContrato = C.idContrato"
                               " join vwUsuario U on U.idPessoa = C.idPessoaBaixa"
                               " left join tbgFilial FB on FB.idFilial = C.idFilialBaixa where 1 = 1")
                    .arg(kFormaPagamentoCA.arg(QStringLiteral("PD.idFormaPagamento")))
                + FiltroCA(Filtros) + QStringLiteral(" order by nmLogin, P.dtPagamento, nmFormaPagamento, vlPagamento, PD.idPagamentoDoc");
    Abre(qryDocumentos, s, QStringLiteral("Caixa Analitico Unificado - Documentos.sql"));
}

void TSecoesCaixaAnalitico::MontaResumoGeral_ValorPago()
{
    // Grouping by position uses the finished caption, so null and blank services fall into the
    // same ADESÃO row. qtContratosTotal repeats the report's total on every row because the rows'
    // counts overlap: a contract with invoices of 80 and 90 counts once in each of two rows but
    // once in the total.
    QString s = FaturasCA(Filtros) + QStringLiteral(
        "select coalesce(nullif(trim(B.dsServicos), ''), 'ADESÃO')::text as dsServicos, B.vlPago::numeric as vlServicos,"
        " count(distinct B.idContrato) as qtContratos, count(*) as qtFaturas, sum(B.vlPago)::numeric as vlTotal,"
        " (select count(distinct B2.idContrato) from B B2 where B2.idContrato is not null) as qtContratosTotal"
        " from B group by 1, 2 order by 1, 2");
    Abre(qryResumoGeral_ValorPago, s, QStringLiteral("Caixa Analitico Unificado - Resumo Geral - Valor Pago.sql"));
}

void TSecoesCaixaAnalitico::MontaResumoGeral_Servicos()
{
    // An invoice enters the row of each of its services with its full paid value: 100 paid for two
    // services adds 100 to both, so the rows are not shares of the period's total.
    // qtContratosTotal is read from B before the join, so it also counts contracts whose invoices
    // list no service.
    QString s = FaturasCA(Filtros) + QStringLiteral(
        "select trim(S.dsServico)::text as dsServico, S.vlServico::numeric as vlServicos, count(distinct B.idContrato) as qtContratos,"
        " count(distinct B.idFatura) as qtFaturas, sum(B.vlPago)::numeric as vlTotal,"
        " (select count(distinct B2.idContrato) from B B2 where B2.idContrato is not null) as qtContratosTotal"
        " from B join cntServicoFatura SF on SF.idFatura = B.idFatura join cntServico S on S.idServico = SF.idServico"
        " group by S.dsServico, S.vlServico order by 1, 2");
    Abre(qryResumoGeral_Servicos, s, QStringLiteral("Caixa Analitico Unificado - Resumo Geral - Serviços.sql"));
}

// The unified sections read "every type" as their side businesses too: here it is every invoice type
// but 15 and 25, named.
void TSecoesCaixaAnalitico::PassaFiltros()
{
    // The whole filter is copied afresh each time, so values set directly in the inner object are
    // lost. The type list is expanded only in that copy; Filtros keeps its empty list for the
    // other sections.
    m_unificado.Filtros = Filtros;
    if (Filtros.idTipoFatura.isEmpty()) {
        db::Query q(m_conexao);
        q.setSQL(QStringLiteral("select idTipoFatura from cntTipoFatura where idTipoFatura not in (15, 25) order by 1"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            m_unificado.Filtros.idTipoFatura << q.field(0).asInteger();
        // A list still empty here would again be read as every type; -1 keeps it from being empty.
        if (m_unificado.Filtros.idTipoFatura.isEmpty())
            m_unificado.Filtros.idTipoFatura << -1;
    }
}

void TSecoesCaixaAnalitico::MontaDocumentosGeral()
{
    PassaFiltros();
    m_unificado.MontaDocumentosGeral();
}

void TSecoesCaixaAnalitico::MontaResumoGeral_FilialBaixa()
{
    // Groups by the trimmed name, so branches sharing a name are counted together.
    QString s = FaturasCA(Filtros)
                + QStringLiteral("select B.nmFilialBaixa::text as nmFilialBaixa, count(*) as qtdFaturaPaga from B group by 1 order by 1");
    Abre(qryResumoGeral_FilialBaixa, s, QStringLiteral("Caixa Analitico Unificado - Resumo Geral - Filial da Baixa.sql"));
}

void TSecoesCaixaAnalitico::MontaResumoBanco()
{
    PassaFiltros();
    m_unificado.MontaResumoBanco();
}

void TSecoesCaixaAnalitico::MontaSIC()
{
    // Monthly fees of contracts in force, paid (above zero), outside an open or kept agreement, counted per
    // user, contract and payment day; paid ahead when due in a later month than paid.
    QString s = QStringLiteral(
        "with R as (select F.idPessoaBaixa as pessoa, C.cdContrato, trim(PB.nmUsuario)::text as nmPessoa,"
        " count(*)::integer as mensalidade, sum(F.vlPago)::numeric as faturamento, F.dtPago::date as dtPago,"
        " (date_trunc('month', F.dtVencimento) > date_trunc('month', F.dtPago)) as flAdiantamento"
        " from vwContratoNaoCancDes C join cntFatura F on F.idContrato = C.idContrato"
        " join tbgFilial FL on FL.idFilial = F.idFilialBaixa"
        " join vwUsuario PB on PB.idPessoa = F.idPessoaBaixa"
        " where F.idTipoFatura = 2 and F.vlPago > 0 and not F.flExcluida"
        " and not exists (select 1 from cntAcordo A where A.idAcordo = F.idAcordo"
        "                 and A.idStatusAcordo in (2, 4) and A.idTipoAcordo in (2, 3))"
        " and F.dtPago >= cast(:ini as timestamp) and F.dtPago < cast(:fim as timestamp)");
    // FiltroCA is not used here: of the filters, only the period, the user list and the visible
    // branches apply to this section.
    if (!Filtros.idUsuarios.isEmpty())
        s += ListaCA(QStringLiteral("PB.idPessoa"), QStringLiteral("usu"));
    s += ListaCA(QStringLiteral("F.idFilialBaixa"), QStringLiteral("vis"));
    // The 7 is flAdiantamento, the seventh selected column, so a column inserted before it changes
    // the grouping. Fees due in March, April and May and all paid on 10 March give two rows: one
    // fee at vlBonificacao and two at vlBonificacaoAdiantado, each priced by the line of
    // comBonificacaoSIC for its count. A count without a line there drops out, the join being an
    // inner one.
    s += QStringLiteral(
        " group by PB.nmUsuario, C.cdContrato, C.idContrato, F.idPessoaBaixa, F.dtPago::date, 7)"
        " select R.pessoa, R.cdContrato, R.nmPessoa, R.mensalidade, R.faturamento,"
        " (case when R.flAdiantamento then S.vlBonificacaoAdiantado else S.vlBonificacao end)::numeric as vlBonificacao"
        " from R join comBonificacaoSIC S on S.qtdParcelas = R.mensalidade"
        " order by R.pessoa, R.dtPago, R.cdContrato, R.flAdiantamento");
    Abre(qrySIC, s, QString());
}

void TSecoesCaixaAnalitico::Esvazia()
{
    // The list includes the two queries that belong to the inner object.
    for (db::Query *q : {&qryAnalitico, &qryResumoUsuario_ValorPago, &qryDocumentos, &qryResumoGeral_ValorPago,
                         &qryResumoGeral_Servicos, &qryDocumentosGeral, &qryResumoGeral_FilialBaixa, &qryResumoBanco, &qrySIC})
        q->close();
}

void TSecoesCaixaAnalitico::Executa()
{
    // Without this, a bank summary or SIC section not asked for now would still show the previous
    // run's rows.
    Esvazia();
    db::Connection &c = m_conexao ? *m_conexao : *db::mainConnection();
    // Repeatable read makes the sections agree: an invoice settled while they run cannot enter one
    // total and miss another. Read only means a section added here may not write to permanent
    // tables.
    partes::NumInstantaneo(c, QStringLiteral("repeatable read, read only"), [this] {
        MontaAnalitico();
        MontaResumoUsuario_ValorPago();
        MontaDocumentos();
        MontaResumoGeral_ValorPago();
        MontaResumoGeral_Servicos();
        MontaDocumentosGeral();
        MontaResumoGeral_FilialBaixa();
        if (Filtros.resumoBanco)
            MontaResumoBanco();
        if (ExibeSIC)
            MontaSIC();
    }, [this] { Esvazia(); });
}

// Lists all nine queries whether or not the last run built them, so the bank summary and SIC may
// come closed. The pointers lead into this object and last only as long as it does.
QList<QPair<QString, db::Query *>> TSecoesCaixaAnalitico::Datasets()
{
    return {{QStringLiteral("Analitico"), &qryAnalitico},
            {QStringLiteral("ResumoUsu_ValorPago"), &qryResumoUsuario_ValorPago},
            {QStringLiteral("Documentos"), &qryDocumentos},
            {QStringLiteral("ResumoGeral_ValorPago"), &qryResumoGeral_ValorPago},
            {QStringLiteral("ResumoGeral_Servicos"), &qryResumoGeral_Servicos},
            {QStringLiteral("DocumentosGeral"), &qryDocumentosGeral},
            {QStringLiteral("ResumoGeral_FilialBaixa"), &qryResumoGeral_FilialBaixa},
            {QStringLiteral("ResumoPorBanco"), &qryResumoBanco},
            {QStringLiteral("SIC"), &qrySIC}};
}

} // namespace caixa
