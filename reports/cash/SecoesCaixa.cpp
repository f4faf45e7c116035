#include "reports/cash/SecoesCaixa.h"
#include "reports/cash/PartesCaixa.h"

#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"
#include "core/db/SqlText.h"
#include "core/report/RowSource.h"

#include <QStringList>

namespace caixa {

using namespace partes;

void SalvaConsulta(const db::ConsultaMontada &c, const QString &arquivo, const QString &resto)
{
    if (!TServicosPrograma::DoPrograma())
        return;
    QString texto = c.sql() + resto + QStringLiteral("\n/* valores:");
    for (auto it = c.valores().cbegin(); it != c.valores().cend(); ++it)
        texto += QStringLiteral("\n  :%1 = %2").arg(it.key(), it.value().toString());
    texto += QStringLiteral("\n*/\n");
    db::Query q;
    q.setSQL(texto);
    SalvaDiagnosticoSQL(q, arquivo);
}

TSecoesCaixa::TSecoesCaixa(db::Connection *conexao)
    : qryAnalitico(conexao), qryResumoUsuario_TipoFatura(conexao), qryResumoUsuario_ValorPago(conexao),
      qryResumoUsuario_Documentos(conexao), qryResumoGeral_TipoFatura(conexao), qryResumoGeral_ValorPago(conexao),
      qryResumoGeral_ValorPago_Tipo(conexao), qryResumoGeral_Documentos(conexao), qryResumoGeral_Servicos(conexao),
      qryResumoBanco(conexao), qryBoletosRecebidosAnalitico(conexao), qryBoletosRecebidosProcessados(conexao),
      qryBoletosRecebidosResumo(conexao), m_conexao(conexao)
{
}

TSecoesCaixa::~TSecoesCaixa() = default;

QList<int> TSecoesCaixa::FiliaisVisiveis(int idUsuario, db::Connection *conexao)
{
    db::Query q(conexao);
    q.setSQL(QStringLiteral("select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :u"
                            " union select U.idFilial from segUsuario U where U.idPessoa = :u and U.idFilial is not null"));
    q.bind(QStringLiteral("u"), idUsuario);
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

db::ConsultaMontada TSecoesCaixa::Nova(const QString &texto) const
{
    return NovaConsulta(Filtros, texto);
}

void TSecoesCaixa::Abre(db::Query &q, const db::ConsultaMontada &c, const QString &arquivo, const QString &resto)
{
    SalvaConsulta(c, arquivo, resto);
    c.abre(q, resto, !m_ajustesDaExecucao);
}

void TSecoesCaixa::AjustaExecucao()
{
    // The report's settings for the rest of the run's transaction. The run's tables are analyzed on a small
    // sample: their plans need counts, flags, types and dates, which a tenth of the default sample gives as
    // well, and a month's table is analyzed in a sixth of the time. Only analyze reads that setting.
    db::Connection &c = m_conexao ? *m_conexao : *db::mainConnection();
    c.exec(QStringLiteral("select ") + db::ajustesDeRelatorio(true)
           + QStringLiteral(", set_config('default_statistics_target', '10', true)"));
    m_ajustesDaExecucao = true;
}

void TSecoesCaixa::AbreSecao(db::Query &q, std::unique_ptr<report::QueryBatches> &lotes, const db::ConsultaMontada &c,
                             const QString &ordem, const QStringList &chaves, const QString &arquivo)
{
    lotes.reset();
    if (!secoesEmLotes) {
        Abre(q, c, arquivo, ordem);
        return;
    }
    q.close();
    SalvaConsulta(c, arquivo, ordem);
    // The cursor sorts by the same keys; it is declared and its first batch read here, in the run's snapshot.
    lotes = std::make_unique<report::QueryBatches>(c.sql(), c.valores(), chaves, 2000, m_conexao);
    lotes->seek(0);
}

namespace {
const QString kFaturasDoPeriodo = QStringLiteral("CaixaFaturasDoPeriodo");
const QString kBoletosDoPeriodo = QStringLiteral("CaixaBoletosDoPeriodo");
const QString kCotasDoPeriodo = QStringLiteral("CaixaCotasDoPeriodo");
const QString kPagamentosDoPeriodo = QStringLiteral("CaixaPagamentosDoPeriodo");
// The received-boleto sections' columns, in their order, as the run's table R holds them.
const QString kColunasDosBoletos = QStringLiteral(
    "R.cdCodigo, R.nmPessoa, R.idFatura, R.cdReferencia, R.vlDocumento, R.vlLiquido, R.dtVencimento, R.dtRecebimento,"
    " R.idUsuario, R.nmUsuario, R.idFilial, R.nmFilial, R.idFilialBaixa, R.nmFilialBaixa, R.dtRecebidoCorban, R.dtPago,"
    " R.dtPagoBoleto, R.nmLoginBaixa, R.nmTipoFatura, R.idTipoFatura, R.idTipoPagamento, R.nmTipoPagamento, R.dtPagoFatura,"
    " R.idBoletoRecebido");
// What the summaries' total of contracts counts once: the contract with its services and value.
QString ChaveDoContratoTotal(const QString &a)
{
    return QStringLiteral("coalesce(%1.idContrato::varchar(20), '') || coalesce(%1.dsServicos, '') || %1.vlPago::varchar(20)").arg(a);
}
// A received boleto of the period: received at a desk in it, or paid by the bank in it.
const QString kPeriodoDosBoletos = QStringLiteral(
    "\n and ((R.dtInclusao >= cast(:dini as date) and R.dtInclusao < cast(:dfim as date))"
    " or (B.dtPago >= cast(:dini as date) and B.dtPago < cast(:dfim as date)))");
}

void TSecoesCaixa::MontaTabelasDoPeriodo()
{
    const FiltrosCaixa &f = Filtros;
    db::Query q(m_conexao);
    auto cria = [this, &q](const QString &texto, const QString &arquivo) {
        const db::ConsultaMontada c = Nova(texto);
        SalvaConsulta(c, arquivo);
        q.setSQL(c.sql());
        q.clearParams();
        q.bind(c.valores());
        q.setModoRelatorio(!m_ajustesDaExecucao);
        q.execSQL();
    };
    // The period's invoices are read first, and the desk-received boletos looked up for them only (not the
    // whole receipts table with every bank's boletos). The services' caption only on the plan-fee invoices,
    // the only ones that show it.
    QString periodo = Periodo(QStringLiteral("F.dtPago"));
    if (!f.dispensadas)
        periodo += QStringLiteral(" and F.vlPago <> 0");
    periodo += Lista(QStringLiteral("F.idFilialBaixa"), QStringLiteral("vis"));
    const QString s = QStringLiteral(
        "create temp table %1 on commit drop as"
        // The invoice's document (caption and code) comes with it, by the view's one rule.
        // F is read once, by the final select, so its rows go straight to it (not kept in between).
        " with F as (select F.idFatura, F.idContrato, F.idTipoFatura, F.cdReferencia, F.dtVencimento, F.vlFatura,"
        "   F.dtPago, F.vlPago, F.idPessoaBaixa, F.idFilialBaixa, F.TipoDocumento, F.Documento"
        "   from vwFaturaDocumento F where 1 = 1%3),"
        // The desk receipts of the period's invoices, found through the invoices themselves (the same conditions
        // as F's, without the document's look-ups).
        " R as materialized (select BR.idFatura, BR.idBoleto, BR.idBancoBoleto, BR.dtInclusao, BR.idBoletoRecebido"
        "   from cntBoletosRecebidos BR join cntFatura F on F.idFatura = BR.idFatura where 1 = 1%3),"
        " RB as materialized (select R.idFatura, R.dtInclusao, R.idBoletoRecebido, BU.vlDocumento, BU.dtPago from R"
        "   join vwBoletoUnificado BU on BU.idFatura = R.idFatura and BU.idBancoBoleto = R.idBancoBoleto and BU.idBoleto = R.idBoleto)"
        // The plan-fee invoices' services read in one set and grouped, not looked up invoice by invoice: the
        // period's invoices read again through the invoices' statistics, so the planner sizes the set right.
        " , SV as (select SF.idFatura, string_agg(trim(S.dsServico), ' + ' order by trim(S.dsServico)) as dsServicos"
        "   from cntFatura F join cntServicoFatura SF on SF.idFatura = F.idFatura join cntServico S on S.idServico = SF.idServico"
        "   where F.idTipoFatura = 2%3 group by SF.idFatura)"
        " select F.idFatura, F.idContrato, F.idTipoFatura, F.cdReferencia, F.dtVencimento, F.vlFatura, F.dtPago, F.vlPago,"
        " F.idPessoaBaixa, F.idFilialBaixa,"
        " (case when F.idTipoFatura = 2 then SV.dsServicos end)::varchar(2000) as dsServicos, F.TipoDocumento, F.Documento,"
        " FB.idFilialAdministrativa as idFilialAdmBaixa, FB.idRegional as idRegionalBaixa,"
        " F.idFatura in (%2) as flNegociada,"
        // The boletos still unpaid, whether the desk received any, and the latest paid one (vwBoletoPagoCorban's rule).
        " F.idFatura in (select idFatura from RB where dtPago is null) as flPendente,"
        " F.idFatura in (select idFatura from R) as flCorban,"
        " BP.idFatura as idFaturaBoletoPago, BP.vlPagoBoleto"
        " from F left join tbgFilial FB on FB.idFilial = F.idFilialBaixa left join SV on SV.idFatura = F.idFatura"
        " left join (select distinct on (RB.idFatura) RB.idFatura, RB.vlDocumento as vlPagoBoleto from RB where RB.dtPago is not null"
        "   order by RB.idFatura, RB.dtInclusao desc, RB.idBoletoRecebido desc) BP on BP.idFatura = F.idFatura")
                          .arg(kFaturasDoPeriodo, kFaturasNegociadas, periodo);
    cria(s, QStringLiteral("Caixa Analítico Unificado - FaturasDoPeriodo.SQL"));
    // The received-boleto sections' rows of the period (received at a desk in it or paid by the bank in it,
    // under the report's filters), with their receipt date and boleto's payment date for the conditions each
    // section adds: the receipts, the banks' boletos and every look-up of the three sections read once.
    cria(QStringLiteral("create temp table %1 on commit drop as ").arg(kBoletosDoPeriodo)
             + BoletosDasTabelas(QStringLiteral(", R.dtInclusao, B.dtPago as dtPagoB")),
         QStringLiteral("Caixa Analítico Unificado - BoletosDoPeriodo.SQL"));
    // The sections' plans need their figures (sampled as the run's settings say).
    const auto analisa = [&q](const QString &tabelas) {
        q.setSQL(QStringLiteral("analyze ") + tabelas);
        q.clearParams();
        q.setModoRelatorio(false);
        q.execSQL();
    };
    analisa(kFaturasDoPeriodo + QStringLiteral(", ") + kBoletosDoPeriodo);
    m_faturasDoPeriodo = true;
    // The documents' shares, which the summary by payment type and the general documents both split the same
    // way, worked out once for the payments of either's invoices (a payment's shares do not depend on which
    // of its invoices brought it in): the documents' parts (idPagamentoDoc set) and each invoice's share
    // (idPagamentoDoc null, its share in vlDoc). The payments with their invoices come first, in a table of
    // their own: analyzed, their count sizes the read of their documents.
    cria(QStringLiteral("create temp table %1 on commit drop as ").arg(kPagamentosDoPeriodo) + PagamentosDasFaturas(FaturasDasCotas()),
         QStringLiteral("Caixa Analítico Unificado - PagamentosDoPeriodo.SQL"));
    analisa(kPagamentosDoPeriodo);
    cria(QStringLiteral("create temp table %1 on commit drop as ").arg(kCotasDoPeriodo)
             + CtesDasCotas(QString(), kPagamentosDoPeriodo)
             + QStringLiteral("select idPagamentoDoc, idFormaPagamento, idFatura, vlDoc from DocCota"
                              " union all select null::integer, null::integer, idFatura, vlCota from CotaFatura"),
         QStringLiteral("Caixa Analítico Unificado - CotasDoPeriodo.SQL"));
    analisa(kCotasDoPeriodo);
    m_cotasDoPeriodo = true;
}

QString TSecoesCaixa::FaturasDasCotas() const
{
    // Without the contract's filters both sets are rows of the run's table: one pass over it picks the rows of
    // either (the documents' set only where the settling branch exists, as its join to the branch asks).
    if (DocumentosNaBase())
        return QStringLiteral(" from %1 C left join tbgFilial FL on FL.idFilial = C.idFilialBaixa"
                              " where (true%2) or (FL.idFilial is not null%3)")
            .arg(kFaturasDoPeriodo, CondicoesPorCanal(), partes::CondicoesDosDocumentos(Filtros, false));
    return QStringLiteral("%1 union select C.idFatura %2").arg(FaturasPorCanal(), FaturasDosDocumentos(false));
}

QString TSecoesCaixa::CotasDoPeriodo() const
{
    return QStringLiteral("with DocCota as (select idPagamentoDoc, idFormaPagamento, idFatura, vlDoc from %1"
                          " where idPagamentoDoc is not null),"
                          " CotaFatura as (select idFatura, vlDoc as vlCota from %1 where idPagamentoDoc is null) ")
        .arg(kCotasDoPeriodo);
}

QString TSecoesCaixa::Faturas() const
{
    return m_faturasDoPeriodo ? kFaturasDoPeriodo : QStringLiteral("vwFaturaComAcordo");
}

QString TSecoesCaixa::SemNegociacao(const QString &a, bool naBase) const
{
    return naBase ? QStringLiteral(" and not %1.flNegociada").arg(a) : Negociacao(a);
}

QString TSecoesCaixa::SemPendente(const QString &a, bool naBase) const
{
    return naBase ? QStringLiteral(" and not %1.flPendente").arg(a) : Pendente(a);
}

QString TSecoesCaixa::RecebidoNoBalcao(const QString &a) const
{
    return m_faturasDoPeriodo ? QStringLiteral("%1.flCorban").arg(a)
                              : QStringLiteral("exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = %1.idFatura)").arg(a);
}

QString TSecoesCaixa::BoletoPago(const QString &a) const
{
    // On the run's table the boleto comes with the invoice: BP only renames its two columns.
    return m_faturasDoPeriodo
               ? QStringLiteral(" cross join lateral (select %1.idFaturaBoletoPago as idFatura, %1.vlPagoBoleto) BP").arg(a)
               : BoletoPagoPelaView(a);
}

QString TSecoesCaixa::DocumentoDaFatura(const QString &a) const
{
    // On the run's table the document comes with the invoice: CT only renames its two columns.
    return m_faturasDoPeriodo
               ? QStringLiteral(" cross join lateral (select %1.TipoDocumento, %1.Documento) CT").arg(a)
               : QStringLiteral(" left join vwCodTipoFatura CT on CT.idFatura = %1.idFatura").arg(a);
}

bool TSecoesCaixa::DocumentosNaBase() const
{
    return m_faturasDoPeriodo && !Filtros.usaContrato();
}

QString TSecoesCaixa::FaturasDosDocumentos(bool exclusoes) const
{
    const bool naBase = DocumentosNaBase();
    QString s = partes::FaturasDosDocumentos(Filtros, false, naBase ? Faturas() : QString());
    if (exclusoes)
        s += SemNegociacao(QStringLiteral("C"), naBase) + SemPendente(QStringLiteral("C"), naBase);
    return s;
}

report::RowSource *TSecoesCaixa::Lotes(const QString &alias) const
{
    if (alias == QLatin1String("Analitico"))
        return m_lotesAnalitico.get();
    if (alias == QLatin1String("Documentos"))
        return m_lotesDocumentos.get();
    if (alias == QLatin1String("BoletosRecebidosAnalitico"))
        return m_lotesBoletosAnalitico.get();
    if (alias == QLatin1String("BoletosRecebidosProcessados"))
        return m_lotesBoletosProcessados.get();
    return nullptr;
}

// ---------------------------------------------------------------- analytic detail
void TSecoesCaixa::MontaAnalitico()
{
    const FiltrosCaixa &f = Filtros;
    QString s = QStringLiteral(
        "select P.idPessoa, trim(P.nmUsuario)::text as nmPessoa, trim(P.nmLogin)::text as nmLogin,"
        " TF.nmTipoFatura::text as nmTipoFatura, F.idFatura,"
        " CT.TipoDocumento::text as TipoDocumento, CT.Documento::varchar(50) as Documento,"
        " (case F.idTipoFatura when 2 then 'Serviços da Fatura' when 14 then 'Serviço de Adesão' else ' ' end)::text as dsObs,"
        " (case F.idTipoFatura when 2 then F.dsServicos when 14 then 'ADESÃO' else ' ' end)::text as dsObs2,"
        " F.cdReferencia::text as cdReferencia, F.dtVencimento::timestamp as dtVencimento, F.vlFatura::numeric as vlFatura,"
        " F.dtPago::timestamp as dtPago, F.vlPago::numeric as vlPago"
        " from %1 F join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " join vwUsuario P on P.idPessoa = F.idPessoaBaixa"
        "%2").arg(Faturas(), DocumentoDaFatura(QStringLiteral("F")));
    s += JuntaContrato(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" where not ") + RecebidoNoBalcao(QStringLiteral("F"));
    s += SemNegociacao(QStringLiteral("F")) + Padrao(f, QStringLiteral("F"), QStringLiteral("C"));
    for (const NegocioLateral *n : NegociosEscolhidos(f))
        s += QStringLiteral(" union all select ") + ColunasDoRecebimento(*n, QStringLiteral("'%1'").arg(n->nome), n->chave) + n->from(f);
    // Markers of the invoices whose boleto the user received at the desk, received or paid in the period. The
    // boleto is asked for with exists: joined, the banks' union of tables made the planner expect one row and
    // walk every receipt once per user.
    s += QStringLiteral(
        " union all select distinct U.idPessoa, trim(U.nmUsuario)::text, trim(U.nmLogin)::text, 'ZZ_CORBAN', F.idFatura,"
        " null::text, null::varchar(50), null::text, null::text, null::text, null::timestamp, null::numeric, null::timestamp, 0::numeric"
        " from cntBoletosRecebidos R"
        " join vwUsuario U on R.idUsuario = U.idPessoa"
        " join vwFaturaComAcordo F on F.idFatura = R.idFatura"
        " join cntContrato C on C.idContrato = F.idContrato"
        " where exists (select 1 from vwBoletoUnificado B where B.idBoleto = R.idBoleto and B.idBancoBoleto = R.idBancoBoleto"
        "   and B.idFatura = R.idFatura and ((R.dtInclusao >= cast(:ini as timestamp) and R.dtInclusao < cast(:fim as timestamp))"
        "     or (B.dtPago >= cast(:ini as timestamp) and B.dtPago < cast(:fim as timestamp))))");
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("R.idUsuario"), QStringLiteral("usu"));
    s += Tipos(f, QStringLiteral("F"));
    Linhas l;
    l.periodo = l.dispensadas = l.tipos = l.usuarios = false;
    QString padrao = Padrao(f, QStringLiteral("F"), QStringLiteral("C"), l);
    // The receiving branch, not the settling one, must be visible here.
    padrao.replace(Lista(QStringLiteral("F.idFilialBaixa"), QStringLiteral("vis")), Lista(QStringLiteral("R.idFilial"), QStringLiteral("vis")));
    s += padrao;
    // The columns the rows are sorted by that have a fixed width come first: the sort reads each row's later
    // keys past the columns before them, and past the text columns that is a walk over every value.
    s = QStringLiteral("select A.idPessoa, A.dtPago, A.idFatura, A.nmPessoa, A.nmTipoFatura, A.nmLogin, A.TipoDocumento, A.Documento,"
                       " A.dsObs, A.dsObs2, A.cdReferencia, A.dtVencimento, A.vlFatura, A.vlPago from (")
        + s + QStringLiteral(") A");
    AbreSecao(qryAnalitico, m_lotesAnalitico, Nova(s), QStringLiteral(" order by nmPessoa, idPessoa, nmTipoFatura, dtPago, idFatura"),
              {QStringLiteral("nmPessoa"), QStringLiteral("idPessoa"), QStringLiteral("nmTipoFatura"), QStringLiteral("dtPago"),
               QStringLiteral("idFatura")},
              QStringLiteral("Caixa Analítico Unificado - MontaAnalitico.SQL"));
}

// ---------------------------------------------------------------- per user
void TSecoesCaixa::MontaResumoUsuario_TipoFatura()
{
    const FiltrosCaixa &f = Filtros;
    // The invoices summed by user, type, paid boleto or not and contract on their own columns first; the
    // people and types joined to those sums, each line counting its contracts.
    QString s = QStringLiteral(
        "select P.idPessoa, trim(P.nmPessoa)::text as nmPessoa, TF.idTipoFatura,"
        " %1 as nmTipoFatura, count(B.idContrato) as qtContratosADM, sum(B.n)::bigint as qtFaturas,"
        " sum(B.vl)::numeric as vlSomaPago"
        " from (select F.idPessoaBaixa, F.idTipoFatura, BP.idFatura is null as semBoleto, F.idContrato, count(*) as n,"
        " sum(%4) as vl from %2 F%3").arg(NomeOuCorban(QStringLiteral("TF.nmTipoFatura"), QStringLiteral("B.semBoleto")), Faturas(),
                                          BoletoPago(QStringLiteral("F")), ValorOuBoleto(QStringLiteral("F")));
    s += JuntaContrato(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" where 1 = 1") + SemNegociacao(QStringLiteral("F")) + SemPendente(QStringLiteral("F"))
         + Padrao(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" group by F.idPessoaBaixa, F.idTipoFatura, 3, F.idContrato) B"
                        " join cntTipoFatura TF on TF.idTipoFatura = B.idTipoFatura join tbgPessoa P on P.idPessoa = B.idPessoaBaixa"
                        " group by P.idPessoa, trim(P.nmPessoa), TF.idTipoFatura, 4");
    for (const NegocioLateral *n : NegociosEscolhidos(f))
        s += QStringLiteral(" union all select %1, %2.nmUsuario::text, 0, '%3', 0::bigint, count(*), sum(%4)::numeric")
                 .arg(n->usuario, n->aliasUsuario, n->nome, n->valor)
             + n->from(f) + QStringLiteral(" group by %1, %2.nmUsuario").arg(n->usuario, n->aliasUsuario);
    s += QStringLiteral(" order by nmPessoa, idPessoa, nmTipoFatura");
    Abre(qryResumoUsuario_TipoFatura, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoUsuario_TipoFatura.SQL"));
}

void TSecoesCaixa::MontaResumoUsuario_ValorPago()
{
    const FiltrosCaixa &f = Filtros;
    // Each user's total of distinct contract, services and value, counted once per user over the period
    // (one grouped set), not once per line of the summary. The distinct values are found by one hashed pass
    // and then counted: a count of distinct values inside each group sorts every group on its own.
    QString total = QStringLiteral(
        "with T as (select X.idPessoaBaixa, count(X.k) as qt from (select distinct F2.idPessoaBaixa, %2 as k"
        " from %1 F2 where F2.idTipoFatura = 2").arg(Faturas(), ChaveDoContratoTotal(QStringLiteral("F2")))
        + Periodo(QStringLiteral("F2.dtPago")) + (f.dispensadas ? QString() : QStringLiteral(" and F2.vlPago <> 0"))
        + Lista(QStringLiteral("F2.idFilialBaixa"), QStringLiteral("vis")) + QStringLiteral(") X group by X.idPessoaBaixa),");
    // The invoices are first summed by the summary's line and contract on their own columns; the people and
    // types are joined to those few sums, and each line counts its contracts.
    QString s = total + QStringLiteral(" B as ")
                + SomaPorContrato(QStringLiteral("F.idPessoaBaixa, F.idTipoFatura, F.dsServicos, F.vlPago"), QString())
                + QStringLiteral(
        " select P.idPessoa, trim(P.nmPessoa)::text as nmPessoa, B.idTipoFatura, B.dsServicos::text as Servico, B.vlPago::numeric as vlPago,"
        " count(B.idContrato) as qtContratos, sum(B.n)::bigint as qtFaturas, sum(B.s)::numeric as vlSomaPago,"
        " coalesce(max(T.qt), 0) as qtContratosTotal"
        " from B join cntTipoFatura TF on TF.idTipoFatura = B.idTipoFatura"
        " join tbgPessoa P on P.idPessoa = B.idPessoaBaixa left join T on T.idPessoaBaixa = P.idPessoa"
        " group by P.idPessoa, trim(P.nmPessoa), TF.nmTipoFatura, B.idTipoFatura, B.dsServicos, B.vlPago"
        " order by trim(P.nmPessoa), P.idPessoa, B.dsServicos, B.vlPago");
    Abre(qryResumoUsuario_ValorPago, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoUsuario_ValorPago.SQL"));
}

void TSecoesCaixa::MontaDocumentos()
{
    const FiltrosCaixa &f = Filtros;
    const QString tipo = kTipoDoDocumento.arg(QStringLiteral("PD.idFormaPagamento"));
    // The period's invoices drive the statement (read once through the payment date's index), so only their
    // payments are read; their payments are joined first, so the document code is looked up only for the
    // invoices a desk payment settled.
    // On the run's table the invoice's document comes with it (the same rule as vwCodTipoFatura).
    const bool naBase = DocumentosNaBase();
    const QString documento = naBase ? QStringLiteral(", C.TipoDocumento, C.Documento") : QString();
    // On the run's table its invoices are joined to their payments directly: kept first in a table of their
    // own, every invoice of the period was copied with its document before the few with a desk payment were
    // found.
    QString s = QStringLiteral(
        "with C as %5(select C.idFatura, C.idPessoaBaixa%3 %2),"
        " CP as materialized (select C.idFatura, C.idPessoaBaixa%3, FP.idPagamento from C"
        "   join tbgFaturaPagamento FP on FP.idFatura = C.idFatura)"
        " select distinct PD.idPagamentoDoc, to_char(PG.dtPagamento, 'DD/MM/YYYY') as dtPagamento, PD.idFormaPagamento,"
        " TP.nmTipoPagamento::text as nmFormaPagamento, PD.vlPagamento::numeric as vlPagamento, PD.dsObservacoes::text as dsObservacoes,"
        " PG.idUsuario, C.idPessoaBaixa as idPessoa, trim(PU.nmPessoa)::text as nmPessoa,"
        " CT.TipoDocumento::text as dsCodigoDocumento,"
        " coalesce(CT.Documento, '-')::text as cdDocumento,"
        " (case when PD.idFormaPagamento in (3, 5) then 'Banco' else 'Cód. Aut.' end)::text as nmRotulo1,"
        " (case when PD.idFormaPagamento in (3, 5) then 'Depositante' else '4 Dig. Cartão' end)::text as nmRotulo2,"
        " (case when PD.idFormaPagamento in (3, 5) then 'Dt. Depósito' else '' end)::text as nmRotulo3,"
        " (case when PD.idFormaPagamento in (3, 5) then BC.nmBanco else PD.cdAUT end)::text as dsDados1,"
        " (case when PD.idFormaPagamento in (3, 5) then PD.nmDepositante else PD.cd4DigitosCartao end)::text as dsDados2,"
        " (case when PD.idFormaPagamento in (3, 5) then to_char(PD.dtDeposito, 'DD/MM/YYYY') else '' end)::text as dsDados3,"
        " (PD.idFormaPagamento in (2, 4)) as flExigeDadosCartao, (PD.idFormaPagamento in (3, 5)) as flExigeDadosDeposito,"
        " PG.dtPagamento::date as dtOrdem"
        " from CP C join tbgPagamento PG on PG.idPagamento = C.idPagamento join tbgPagamentoDoc PD on PD.idPagamento = PG.idPagamento"
        " left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = %1"
        " left join tbgBanco BC on BC.idBanco = PD.idBancoDeposito"
        "%4"
        " left join tbgPessoa PU on PU.idPessoa = C.idPessoaBaixa")
            .arg(tipo, FaturasDosDocumentos(false), documento,
                 naBase ? DocumentoDaFatura(QStringLiteral("C"))
                        : QStringLiteral(" left join vwCodTipoFatura CT on CT.idFatura = C.idFatura"),
                 naBase ? QStringLiteral("not materialized ") : QStringLiteral("materialized "));
    if (f.temTipo(kTipoLoteamento))
        s += QStringLiteral(
                 " union all select distinct PD.idPagamentoDoc, to_char(PG.dtPagamento, 'DD/MM/YYYY'), PD.idTipoPagamento,"
                 " TP.nmTipoPagamento::text, PD.vlPagamento::numeric, ('Loteamento: ' || coalesce(PD.dsObservacao, ''))::text,"
                 " PG.idUsuario, U.idPessoa, trim(U.nmUsuario)::text,"
                 " 'Cód. Contrato'::text, F.idContrato::text, '', '', '', '', '', '', true, true, PG.dtPagamento::date")
             + FromDocumentosDoLoteamento(f, QStringLiteral(" and PD.idTipoPagamento <> 1"),
                                          QStringLiteral(" join dbLoteamento.finPagamento PG on PG.idPagamento = PD.idPagamento"));
    // In batches the document's key breaks the ties, as the distinct rows' sort breaks them.
    AbreSecao(qryResumoUsuario_Documentos, m_lotesDocumentos, Nova(s),
              QStringLiteral(" order by idPessoa, dtOrdem, nmFormaPagamento, vlPagamento"),
              {QStringLiteral("idPessoa"), QStringLiteral("dtOrdem"), QStringLiteral("nmFormaPagamento"), QStringLiteral("vlPagamento"),
               QStringLiteral("idPagamentoDoc")},
              QStringLiteral("Caixa Analítico Unificado - ResumoUsuario_Documentos.SQL"));
}

// ---------------------------------------------------------------- general
void TSecoesCaixa::MontaResumoGeral_TipoFatura()
{
    const FiltrosCaixa &f = Filtros;
    QString s = QStringLiteral(
        "select X.idTipoFatura, X.nmTipoFatura, count(distinct X.idContrato) as qtContratosADM, count(*) as qtFaturas,"
        " sum(X.vlPago)::numeric as vlSomaPago, sum(case when X.flCorban then X.vlPago else 0 end)::numeric as vlSomaCorban,"
        " sum(case when X.flCorban then 0 else X.vlPago end)::numeric as vlSomaRestante"
        " from (select TF.idTipoFatura, %1 as nmTipoFatura, F.idContrato, %5 as vlPago, %3 as flCorban"
        "       from %2 F join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        "       %4").arg(NomeOuCorban(QStringLiteral("TF.nmTipoFatura")), Faturas(), RecebidoNoBalcao(QStringLiteral("F")),
                         BoletoPago(QStringLiteral("F")), ValorOuBoleto(QStringLiteral("F")));
    s += JuntaContrato(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" where 1 = 1") + SemNegociacao(QStringLiteral("F")) + SemPendente(QStringLiteral("F"))
         + Padrao(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(") X group by X.idTipoFatura, X.nmTipoFatura");
    for (const NegocioLateral *n : NegociosEscolhidos(f))
        s += QStringLiteral(" union all select 0, '%1', 0::bigint, count(*), sum(%2)::numeric, 0::numeric, 0::numeric").arg(n->nome, n->valor)
             + n->from(f);
    s += QStringLiteral(" order by nmTipoFatura");
    Abre(qryResumoGeral_TipoFatura, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoGeral_TipoFatura.SQL"));
}

void TSecoesCaixa::MontaResumoGeral_ValorPago()
{
    // As the summary per user: the invoices summed by line and contract before the type's name is joined.
    // The total counts the distinct contract, services and value over the same invoices, so it is read from
    // those sums (every part of its key is one of their groups' columns) instead of from the invoices again.
    const QString porContrato =
        SomaPorContrato(QStringLiteral("F.idTipoFatura, F.dsServicos, F.vlPago"), SemNegociacao(QStringLiteral("F")));
    const QString s = QStringLiteral(
        "with B as %2 select B.idTipoFatura, B.dsServicos::text as Servico, B.vlPago::numeric as vlPago,"
        " count(B.idContrato) as qtContratos, sum(B.n)::bigint as qtFaturas, sum(B.s)::numeric as vlSomaPago,"
        " (select count(X.k) from (select distinct %1 as k from B) X) as qtContratosTotal"
        " from B join cntTipoFatura TF on TF.idTipoFatura = B.idTipoFatura"
        " group by TF.nmTipoFatura, B.idTipoFatura, B.dsServicos, B.vlPago order by B.dsServicos, B.vlPago")
                          .arg(ChaveDoContratoTotal(QStringLiteral("B")), porContrato);
    Abre(qryResumoGeral_ValorPago, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoGeral_ValorPago.SQL"));
}

QString TSecoesCaixa::SomaPorContrato(const QString &chaves, const QString &condicoes) const
{
    Linhas l;
    l.tipos = false;
    return QStringLiteral("(select %1, F.idContrato, count(*) as n, sum(F.vlPago) as s from %2 F").arg(chaves, Faturas())
           + JuntaContrato(Filtros, QStringLiteral("F"), QStringLiteral("C")) + QStringLiteral(" where F.idTipoFatura = 2")
           + condicoes + Padrao(Filtros, QStringLiteral("F"), QStringLiteral("C"), l)
           + QStringLiteral(" group by %1, F.idContrato)").arg(chaves);
}

QString TSecoesCaixa::CondicoesPorCanal() const
{
    const FiltrosCaixa &f = Filtros;
    // The invoices of block 1 (the standard filters, users also as receivers of the invoice's boleto).
    QString s = SemNegociacao(QStringLiteral("C")) + SemPendente(QStringLiteral("C"));
    Linhas l;
    l.usuarios = false;
    s += Padrao(f, QStringLiteral("C"), QStringLiteral("CC"), l);
    if (!f.idUsuarios.isEmpty())
        s += QStringLiteral(" and (C.idPessoaBaixa = any (cast(:usu as integer[]))"
                            " or exists (select 1 from cntBoletosRecebidos BRU where BRU.idFatura = C.idFatura"
                            " and BRU.idUsuario = any (cast(:usu as integer[]))))");
    return s;
}

QString TSecoesCaixa::FaturasPorCanal() const
{
    return QStringLiteral(" from %1 C").arg(Faturas()) + JuntaContrato(Filtros, QStringLiteral("C"), QStringLiteral("CC"))
           + QStringLiteral(" where 1 = 1") + CondicoesPorCanal();
}

db::ConsultaMontada TSecoesCaixa::TextoResumoGeral_ValorPago_Tipo() const
{
    const FiltrosCaixa &f = Filtros;
    const QString faturas = FaturasPorCanal();
    const QString docs = FaturasDosDocumentos(true);
    QString s = m_cotasDoPeriodo ? CotasDoPeriodo()
                                 : CtesDasCotas(QStringLiteral("%1 union select C.idFatura %2").arg(faturas, docs));
    // 1: the invoices' amounts by the channel that settled them, less what documents paid. Summed on the
    // types' and the branch's keys alone, the names joined to the few sums (grouping the invoices' rows on
    // the names too sorted every row).
    s += QStringLiteral(
        "select X.idTipoFatura, TF.nmTipoFatura::text as nmTipoFatura, X.idTipoPagamento, TP.nmTipoPagamento::text as nmTipoPagamento,"
        " X.idFilial, X.soma, X.pgmt"
        " from (select X.idTipoFatura, X.idTipoPagamento, X.idFilial,"
        " sum(X.vlPago)::numeric as soma, round(sum(X.vlPagamento), 2)::numeric as pgmt"
        " from (select F.idFatura, F.idTipoFatura,"
        // A paid boleto's payment type is the boleto's (18), and so is an unpaid one's: no look-up per invoice.
        "  (case when FB.idUsuarioBaixaBoleto = F.idPessoaBaixa"
        "             or %3"
        "        then 18"
        "        when FB.idUsuarioBaixaDebito = F.idPessoaBaixa then 7"
        "        when FB.idUsuarioBaixaRecorrencia = F.idPessoaBaixa then"
        "             case when exists (select 1 from cntFaturaRecorrencia FR where FR.idFatura = F.idFatura and FR.dtPago is not null) then 11"
        "                  when exists (select 1 from cntFaturaVendaDireta VD where VD.idFatura = F.idFatura) then 10 else 11 end"
        "        else 1 end) as idTipoPagamento,"
        "  %5 as vlPago,"
        "  coalesce(K.vlCota, 0) as vlPagamento,"
        "  %1 as idFilial"
        "  from (select C.* %2) F"
        "  left join tbgFilial FB on FB.idFilial = F.idFilialBaixa"
        "   and F.idPessoaBaixa in (FB.idUsuarioBaixaBoleto, FB.idUsuarioBaixaDebito, FB.idUsuarioBaixaRecorrencia)"
        "  %4"
        "  left join CotaFatura K on K.idFatura = F.idFatura"
        " ) X group by X.idTipoFatura, X.idTipoPagamento, X.idFilial"
        " having sum(X.vlPago) - round(sum(X.vlPagamento), 2) > 0"
        ") X join cntTipoFatura TF on TF.idTipoFatura = X.idTipoFatura"
        " left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = X.idTipoPagamento")
             .arg(FilialCemiterio(QStringLiteral("F.idTipoFatura"), QStringLiteral("F.idFatura")), faturas,
                  RecebidoNoBalcao(QStringLiteral("F")), BoletoPago(QStringLiteral("F")), ValorOuBoleto(QStringLiteral("F")));
    // 2: the documents, each split over the invoices of its payment by their types.
    s += DocumentosPorTipoDePagamento(QStringLiteral("TF.nmTipoFatura::text"),
                                      QStringLiteral("sum(X.vlDoc)::numeric as vlTotalDocumentos, 0::numeric"), docs);
    // 3: the allotment's receipts without documents of their own and telemedicine's, as cash; the allotment's documents.
    const auto emDinheiro = [&f](const NegocioLateral &n, const QString &condicao) {
        return QStringLiteral(" union all select %1, '%2', 1, (select nmTipoPagamento from vwTipoPagamentoCaixa where idTipoPagamento = 1)::text,"
                              " %3, sum(%4)::numeric, 0::numeric")
                   .arg(QString::number(n.tipo), n.nome, n.filial, n.valor)
               + n.from(f) + condicao + QStringLiteral(" group by %1").arg(n.filial);
    };
    if (f.temTipo(kLoteamento.tipo)) {
        s += emDinheiro(kLoteamento,
                        QStringLiteral(" and not exists (select 1 from dbLoteamento.finFaturaPagamento LF where LF.idFatura = F.idFatura)"));
        s += QStringLiteral(" union all select %1, '%2', D.idTipoPagamento, D.nmTipoPagamento::text, D.idFilialBaixa,"
                            " sum(D.vlPagamento)::numeric, 0::numeric from (select distinct PD.idPagamentoDoc, PD.idTipoPagamento,"
                            " TP.nmTipoPagamento, F.idFilialBaixa, PD.vlPagamento")
                 .arg(QString::number(kLoteamento.tipo), kLoteamento.nome)
             + FromDocumentosDoLoteamento(f) + QStringLiteral(") D group by D.idTipoPagamento, D.nmTipoPagamento, D.idFilialBaixa");
    }
    if (f.temTipo(kTelemedicina.tipo))
        s += emDinheiro(kTelemedicina, QString());
    s += QStringLiteral("\nORDER BY nmTipoFatura, nmTipoPagamento");
    return Nova(s);
}

void TSecoesCaixa::MontaResumoGeral_ValorPago_Tipo(bool ExecutaASelect)
{
    qryResumoGeral_ValorPago_Tipo.close();
    const db::ConsultaMontada c = TextoResumoGeral_ValorPago_Tipo();
    const QString arquivo = QStringLiteral("Caixa Analítico Unificado - ResumoGeral_ValorPagoTipoPagamento.SQL");
    if (ExecutaASelect)
        Abre(qryResumoGeral_ValorPago_Tipo, c, arquivo);
    else {
        qryResumoGeral_ValorPago_Tipo.setSQL(c.sql());
        SalvaConsulta(c, arquivo);
    }
}

void TSecoesCaixa::MontaDocumentosGeral()
{
    const FiltrosCaixa &f = Filtros;
    QString docs = FaturasDosDocumentos(false);
    if (documentosSemNegociacao)
        docs += SemNegociacao(QStringLiteral("C"), DocumentosNaBase());
    QString s = m_cotasDoPeriodo ? CotasDoPeriodo() : CtesDasCotas(docs);
    s += QStringLiteral(
        "select (case D.idFormaPagamento when 1 then 'Cheque' when 2 then 'Cartão de Crédito' when 3 then 'Depósito Bancário' end)::text"
        " as nmFormaPagamento, TF.nmTipoFatura::text as nmTipoFatura, F.idTipoFatura,"
        " count(distinct D.idPagamentoDoc) as qtDocumentos, sum(D.vlDoc)::numeric as vlTotalDocumentos"
        " from DocCota D join cntFatura F on F.idFatura = D.idFatura join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " where D.idPagamentoDoc in (select PD.idPagamentoDoc from tbgPagamentoDoc PD"
        "       join tbgFaturaPagamento FP on FP.idPagamento = PD.idPagamento where FP.idFatura in (select C.idFatura %1))"
        " group by 1, TF.nmTipoFatura, F.idTipoFatura").arg(docs);
    if (f.temTipo(kTipoLoteamento))
        s += QStringLiteral(" union all select D.nmTipoPagamento::text, 'LOTEAMENTO', 100, count(*), sum(D.vlPagamento)::numeric"
                            " from (select distinct PD.idPagamentoDoc, TP.nmTipoPagamento, PD.vlPagamento")
             + FromDocumentosDoLoteamento(f, QStringLiteral(" and PD.idTipoPagamento <> 1")) + QStringLiteral(") D group by D.nmTipoPagamento");
    s += QStringLiteral(" order by nmFormaPagamento, nmTipoFatura");
    Abre(qryResumoGeral_Documentos, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoGeral_Documentos.SQL"));
}

void TSecoesCaixa::MontaResumoGeral_Servicos()
{
    const FiltrosCaixa &f = Filtros;
    Linhas l;
    l.tipos = false;
    QString total = QStringLiteral("(select count(distinct F2.idContrato) from %1 F2").arg(Faturas())
                    + JuntaContrato(f, QStringLiteral("F2"), QStringLiteral("C2"))
                    + QStringLiteral(" where F2.idTipoFatura = 2 and F2.idContrato is not null")
                    + Padrao(f, QStringLiteral("F2"), QStringLiteral("C2"), l) + QStringLiteral(")");
    QString s = QStringLiteral(
        "select S.dsServico::text as dsServico, S.vlServico::numeric as vlServico, count(distinct F.idContrato) as qtContratos,"
        " count(distinct F.idFatura) as qtFaturas, %1 as qtContratosTotal"
        " from %2 F join cntServicoFatura SF on SF.idFatura = F.idFatura"
        " join cntServico S on S.idServico = SF.idServico").arg(total, Faturas());
    s += JuntaContrato(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" where 1 = 1") + Padrao(f, QStringLiteral("F"), QStringLiteral("C"));
    s += QStringLiteral(" group by S.dsServico, S.vlServico order by S.dsServico");
    Abre(qryResumoGeral_Servicos, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoGeral_Servicos.SQL"));
}

// ---------------------------------------------------------------- bank
void TSecoesCaixa::MontaResumoBanco()
{
    const FiltrosCaixa &f = Filtros;
    const QString origem = Faturas() + QStringLiteral(" C join cntTipoFatura T on T.idTipoFatura = C.idTipoFatura")
                           + JuntaContrato(f, QStringLiteral("C"), QStringLiteral("CA"));
    const QString s = ResumoBanco(origem, QStringLiteral(" where 1 = 1") + Padrao(f, QStringLiteral("C"), QStringLiteral("CA")),
                                  bancoUmaVezPorFatura, BoletoPago(QStringLiteral("C")));
    Abre(qryResumoBanco, Nova(s), QStringLiteral("Caixa Analítico Unificado - ResumoBanco.SQL"));
}

// ---------------------------------------------------------------- received boletos
db::ConsultaMontada TSecoesCaixa::TextoBoletosRecebidos() const
{
    if (m_faturasDoPeriodo) {
        // The run's table holds the rows already filtered: B, U, TF and F only rename the columns the
        // conditions and orders that follow name.
        return Nova(QStringLiteral("SELECT %1\nFROM %2 R cross join lateral (select R.dtPagoB as dtPago) B"
                                   " cross join lateral (select R.nmUsuario) U cross join lateral (select R.nmTipoFatura) TF"
                                   " cross join lateral (select R.dtPagoFatura as dtPago) F\nWHERE 1 = 1")
                        .arg(kColunasDosBoletos, kBoletosDoPeriodo));
    }
    return Nova(BoletosDasTabelas(QString()));
}

QString TSecoesCaixa::BoletosDasTabelas(const QString &maisColunas) const
{
    const FiltrosCaixa &f = Filtros;
    QString s = QStringLiteral("SELECT ") + kDocumentoDoBoleto + QStringLiteral(
        " F.idFatura, F.cdReferencia::text as cdReferencia, B.vlDocumento, B.vlLiquido, B.dtVencimento,"
        " R.dtInclusao as dtRecebimento, R.idUsuario, U.nmUsuario::text as nmUsuario,")
        + kFilialDoDocumentoDoBoleto + QStringLiteral(
        " R.idFilial as idFilialBaixa, FB.nmFilial::text as nmFilialBaixa,"
        " to_char(R.dtInclusao, 'DD/MM/YYYY') as dtRecebidoCorban, to_char(F.dtPago, 'DD/MM/YYYY') as dtPago,"
        " to_char(B.dtPago, 'DD/MM/YYYY') as dtPagoBoleto, PB.nmLogin::text as nmLoginBaixa,"
        " TF.nmTipoFatura::text as nmTipoFatura, TF.idTipoFatura, TP.idTipoPagamento, TP.nmTipoPagamento::text as nmTipoPagamento,"
        " F.dtPago as dtPagoFatura, R.idBoletoRecebido%1"
        "\nFROM cntBoletosRecebidos R join vwBoletoUnificado B on B.idBoleto = R.idBoleto"
        " and B.idBancoBoleto = R.idBancoBoleto and B.idFatura = R.idFatura"
        " join cntFatura F on F.idFatura = R.idFatura"
        " join vwUsuario U on R.idUsuario = U.idPessoa"
        " left join segUsuario PB on PB.idPessoa = F.idPessoaBaixa"
        " join tbgFilial FB on FB.idFilial = R.idFilial"
        " join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = 18")
                       .arg(maisColunas)
        + JuntaDocumentoDoBoleto(f) + QStringLiteral("\nWHERE 1 = 1") + FiltrosDosBoletos(f);
    s += QStringLiteral("\n") + Lista(QStringLiteral("R.idFilial"), QStringLiteral("vis")) + kPeriodoDosBoletos;
    return s;
}

void TSecoesCaixa::MontaBoletosRecebidosAnalitico()
{
    qryBoletosRecebidosAnalitico.close();
    const db::ConsultaMontada c = TextoBoletosRecebidos();
    m_baseBoletos = c.sql();
    qryBoletosRecebidosAnalitico.setSQL(m_baseBoletos);
    SalvaConsulta(c, QStringLiteral("BoletosRecebidosAnalitico.sql"));
}

void TSecoesCaixa::MontaBoletosRecebidosProcessados()
{
    db::ConsultaMontada c = TextoBoletosRecebidos();
    c.texto(QStringLiteral("\n") + PeriodoDias(QStringLiteral("B.dtPago")));
    AbreSecao(qryBoletosRecebidosProcessados, m_lotesBoletosProcessados, c,
              QStringLiteral("\nORDER BY U.nmUsuario, R.idUsuario, TF.nmTipoFatura, R.dtInclusao, F.dtPago"),
              {QStringLiteral("nmUsuario"), QStringLiteral("idUsuario"), QStringLiteral("nmTipoFatura"),
               QStringLiteral("dtRecebimento"), QStringLiteral("dtPagoFatura"), QStringLiteral("idBoletoRecebido")},
              QStringLiteral("BoletosRecebidosProcessados.sql"));
}

void TSecoesCaixa::MontaBoletosRecebidosResumo()
{
    const db::ConsultaMontada base = TextoBoletosRecebidos();
    const QString recebidos = QStringLiteral("\n") + PeriodoDias(QStringLiteral("R.dtInclusao"));
    db::ConsultaMontada resumo = Nova(QStringLiteral(
        "SELECT X.nmFilialBaixa, sum(X.vlDocumento)::numeric as vlTotal, sum(X.vlLiquido)::numeric as vlTotalLiquido,"
        " count(*) as Qtd FROM (") + base.sql() + recebidos
        + QStringLiteral("\n) AS X GROUP BY X.nmFilialBaixa ORDER BY X.nmFilialBaixa"));
    Abre(qryBoletosRecebidosResumo, resumo, QStringLiteral("BoletosRecebidosResumo.sql"));
    db::ConsultaMontada analitico = base;
    analitico.texto(recebidos);
    AbreSecao(qryBoletosRecebidosAnalitico, m_lotesBoletosAnalitico, analitico,
              QStringLiteral("\nORDER BY U.nmUsuario, R.idUsuario, R.dtInclusao, F.dtPago"),
              {QStringLiteral("nmUsuario"), QStringLiteral("idUsuario"), QStringLiteral("dtRecebimento"),
               QStringLiteral("dtPagoFatura"), QStringLiteral("idBoletoRecebido")},
              QStringLiteral("BoletosRecebidosAnaliticoRecebidos.sql"));
}

// ---------------------------------------------------------------- the run
void TSecoesCaixa::Esvazia()
{
    for (db::Query *q : {&qryAnalitico, &qryResumoUsuario_TipoFatura, &qryResumoUsuario_ValorPago, &qryResumoUsuario_Documentos,
                         &qryResumoGeral_TipoFatura, &qryResumoGeral_ValorPago, &qryResumoGeral_ValorPago_Tipo,
                         &qryResumoGeral_Documentos, &qryResumoGeral_Servicos, &qryResumoBanco, &qryBoletosRecebidosAnalitico,
                         &qryBoletosRecebidosProcessados, &qryBoletosRecebidosResumo})
        q->close();
    m_lotesAnalitico.reset();
    m_lotesDocumentos.reset();
    m_lotesBoletosAnalitico.reset();
    m_lotesBoletosProcessados.reset();
}

void TSecoesCaixa::Executa()
{
    Esvazia();
    db::Connection &c = m_conexao ? *m_conexao : *db::mainConnection();
    // One snapshot for every section; a transaction already open is the caller's, and then the sections read
    // the invoices themselves (the run's invoice table is written in a transaction of the run's own).
    const bool propria = !c.inTransaction();
    NumInstantaneo(c, QStringLiteral("repeatable read"), [this, propria] {
        if (propria) {
            AjustaExecucao();
            MontaTabelasDoPeriodo();
        }
        if (Filtros.apenasResumo) {
            MontaResumoGeral_TipoFatura();
            MontaDocumentosGeral();
            MontaBoletosRecebidosAnalitico();
            MontaBoletosRecebidosResumo();
        } else {
            MontaAnalitico();
            MontaResumoUsuario_TipoFatura();
            MontaResumoUsuario_ValorPago();
            MontaBoletosRecebidosAnalitico();
            MontaBoletosRecebidosProcessados();
            MontaBoletosRecebidosResumo();
            MontaDocumentos();
            MontaResumoGeral_TipoFatura();
            MontaResumoGeral_ValorPago_Tipo(true);
            MontaDocumentosGeral();
            if (ComResumoMensalidades()) {
                MontaResumoGeral_ValorPago();
                MontaResumoGeral_Servicos();
            }
            if (Filtros.resumoBanco)
                MontaResumoBanco();
        }
        m_faturasDoPeriodo = m_cotasDoPeriodo = m_ajustesDaExecucao = false;
    }, [this] {
        m_faturasDoPeriodo = m_cotasDoPeriodo = m_ajustesDaExecucao = false;
        Esvazia();
    });
}

QList<QPair<QString, db::Query *>> TSecoesCaixa::Datasets()
{
    const QList<QPair<QString, db::Query *>> todos = {
        {QStringLiteral("Analitico"), &qryAnalitico},
        {QStringLiteral("ResumoUsu_TipoFatura"), &qryResumoUsuario_TipoFatura},
        {QStringLiteral("ResumoUsu_ValorPago"), &qryResumoUsuario_ValorPago},
        {QStringLiteral("Documentos"), &qryResumoUsuario_Documentos},
        {QStringLiteral("ResumoGeral_TipoFatura"), &qryResumoGeral_TipoFatura},
        {QStringLiteral("ResumoGeral_ValorPago"), &qryResumoGeral_ValorPago},
        {QStringLiteral("ResumoGeral_ValorPago_Tipo"), &qryResumoGeral_ValorPago_Tipo},
        {QStringLiteral("DocumentosGeral"), &qryResumoGeral_Documentos},
        {QStringLiteral("ResumoGeral_Servicos"), &qryResumoGeral_Servicos},
        {QStringLiteral("ResumoPorBanco"), &qryResumoBanco},
        {QStringLiteral("BoletosRecebidosAnalitico"), &qryBoletosRecebidosAnalitico},
        {QStringLiteral("BoletosRecebidosProcessados"), &qryBoletosRecebidosProcessados},
        {QStringLiteral("BoletosRecebidosResumo"), &qryBoletosRecebidosResumo},
    };
    return Construidas(todos, [this](const auto &d) { return d.second->active() || Lotes(d.first); });
}

} // namespace caixa
