#pragma once
// The pieces the unified cash report's statements share: the filter lines of each source, the side
// businesses' sources, the documents' shares and the branch of a cemetery invoice. The normal report and
// the BETA report build their statements from them.
#include "core/db/Connection.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "reports/cash/FiltrosCaixa.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace caixa::partes {

// Runs a report's sections in one snapshot of the connection, in a repeatable-read transaction of its own
// (read only when asked), or in the caller's when one is open. On a failure its own transaction is rolled
// back, the sections emptied and the error passed on.
inline void NumInstantaneo(db::Connection &c, const QString &modo, const std::function<void()> &secoes,
                           const std::function<void()> &esvazia)
{
    const bool propria = !c.inTransaction();
    if (propria) {
        c.begin();
        c.exec(QStringLiteral("set transaction isolation level ") + modo);
    }
    try {
        secoes();
        if (propria)
            c.commit();
    } catch (...) {
        if (propria && c.inTransaction())
            c.rollback();
        esvazia();
        throw;
    }
}

// The sections of `todas` (dataset alias and query) that the last run built.
inline QList<QPair<QString, db::Query *>> Construidas(const QList<QPair<QString, db::Query *>> &todas,
                                                     const std::function<bool(const QPair<QString, db::Query *> &)> &construida)
{
    QList<QPair<QString, db::Query *>> r;
    for (const auto &d : todas)
        if (construida(d))
            r << d;
    return r;
}

inline const QString kCorban = QStringLiteral("BOLETOS PROCESSADOS - CORBAN");

// An invoice whose boleto, received at a desk, the bank paid (BP: vwBoletoPagoCorban, null otherwise) counts
// under the CORBAN caption and at the boleto's value: the caption in place of the type's name `nome`, and the
// value of the invoice `a`.
inline QString NomeOuCorban(const QString &nome, const QString &semBoleto = QStringLiteral("BP.idFatura is null"))
{
    return QStringLiteral("(case when %3 then %1 else '%2' end)::text").arg(nome, kCorban, semBoleto);
}
// BP for the invoices `a`, by the view's rule (read for every desk receipt, whatever the period).
inline QString BoletoPagoPelaView(const QString &a)
{
    return QStringLiteral(" left join vwBoletoPagoCorban BP on BP.idFatura = %1.idFatura").arg(a);
}
inline QString ValorOuBoleto(const QString &a)
{
    return QStringLiteral("(case when BP.idFatura is null then %1.vlPago else BP.vlPagoBoleto end)").arg(a);
}

inline QString Lista(const QString &coluna, const QString &param)
{
    return QStringLiteral(" and %1 = any (cast(:%2 as integer[]))").arg(coluna, param);
}

// Start inclusive, end exclusive, on a column.
inline QString Periodo(const QString &coluna)
{
    return QStringLiteral(" and %1 >= cast(:ini as timestamp) and %1 < cast(:fim as timestamp)").arg(coluna);
}
inline QString PeriodoDias(const QString &coluna)
{
    return QStringLiteral(" and %1 >= cast(:dini as date) and %1 < cast(:dfim as date)").arg(coluna);
}

// The invoice-type list: the chosen keys, else every type but 15 and 25.
inline QString Tipos(const FiltrosCaixa &f, const QString &a)
{
    return f.idTipoFatura.isEmpty() ? QStringLiteral(" and %1.idTipoFatura not in (15, 25)").arg(a)
                                    : Lista(a + QStringLiteral(".idTipoFatura"), QStringLiteral("tipos"));
}

// The cntContrato join the city and contract-branch filters need.
inline QString JuntaContrato(const FiltrosCaixa &f, const QString &a, const QString &c)
{
    return f.usaContrato() ? QStringLiteral(" join cntContrato %2 on %2.idContrato = %1.idContrato").arg(a, c) : QString();
}

struct Linhas {
    bool periodo = true, dispensadas = true, tipos = true, usuarios = true;
};

// The standard filter set on the invoices `a` (vwFaturaComAcordo) and their contract `c`, and the
// settling branch among the visible ones.
inline QString Padrao(const FiltrosCaixa &f, const QString &a, const QString &c, Linhas l = {})
{
    QString s;
    if (l.periodo)
        s += Periodo(a + QStringLiteral(".dtPago"));
    if (l.dispensadas && !f.dispensadas)
        s += QStringLiteral(" and %1.vlPago <> 0").arg(a);
    if (l.tipos)
        s += Tipos(f, a);
    if (l.usuarios && !f.idUsuarios.isEmpty())
        s += Lista(a + QStringLiteral(".idPessoaBaixa"), QStringLiteral("usu"));
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and %1.idFilialAdmBaixa = :fadm").arg(a);
    if (f.idRegional > 0)
        s += QStringLiteral(" and %1.idRegionalBaixa = :reg").arg(a);
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(a + QStringLiteral(".idFilialBaixa"), QStringLiteral("fb"));
    if (f.idCidade > 0)
        s += QStringLiteral(" and %1.idLogradouroReside in (select E.idLogradouro from vwEndereco E where E.idCidade = :cid)").arg(c);
    if (!f.filiaisContratos.isEmpty())
        s += Lista(c + QStringLiteral(".idFilial"), QStringLiteral("fc"));
    s += Lista(a + QStringLiteral(".idFilialBaixa"), QStringLiteral("vis"));
    return s;
}

// The paid invoices listed in a debt negotiation (the negotiation's own invoice is not listed), and the
// invoices of a boleto received at a desk and not yet paid by the bank.
inline const QString kFaturasNegociadas = QStringLiteral(
    "select FN.idFatura from cntFaturaNegociacao FN"
    " join cntNegociacao NG on NG.idNegociacao = FN.idNegociacao"
    " join cntFatura FNN on FNN.idFatura = FN.idFatura"
    " where FNN.dtPago is not null");
inline const QString kFaturasComBoletoPendente = QStringLiteral(
    "select BR.idFatura from cntBoletosRecebidos BR"
    " join vwBoletoUnificado BU on BU.idFatura = BR.idFatura and BU.idBancoBoleto = BR.idBancoBoleto"
    " and BU.idBoleto = BR.idBoleto"
    " where BU.dtPago is null");

// Those two kinds stay out; each list is one set for the statement (a hashed sub-plan), not a look-up per
// invoice.
inline QString Negociacao(const QString &a)
{
    return QStringLiteral(" and %1.idFatura not in (%2)").arg(a, kFaturasNegociadas);
}
inline QString Pendente(const QString &a)
{
    return QStringLiteral(" and %1.idFatura not in (%2)").arg(a, kFaturasComBoletoPendente);
}

// ---------------------------------------------------------------- side businesses
// Each gives "from ... where ..." with its own filters; the caller puts the columns before it.

inline QString FromOticas(const FiltrosCaixa &f)
{
    QString s = QStringLiteral(
        " from dbOS.Fatura F join dbOS.OS O on F.idOS = O.idOS"
        " left join dbOS.Cliente CL on CL.idCliente = O.idCliente"
        " join dbOS.Agencia A on F.idAgenciaBaixa = A.idAgencia"
        " join tbgFilial FA on A.idAgencia = FA.idAgenciaLentavia"
        " left join dbOS.segUsuario U on F.idUsuario = U.idUsuario"
        " join segUsuario UA on U.idUsuario = UA.idUsuarioLentavia"
        " join vwUsuario VU on UA.idPessoa = VU.idUsuario"
        " where F.dtPagamento is not null");
    s += Periodo(QStringLiteral("F.dtPagamento"));
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and FA.idFilialAdministrativa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral(" and FA.idRegional = :reg");
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(QStringLiteral("FA.idFilial"), QStringLiteral("fb"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("UA.idPessoa"), QStringLiteral("usu"));
    s += Lista(QStringLiteral("FA.idFilial"), QStringLiteral("vis"));
    return s;
}

inline QString FromRecargas(const FiltrosCaixa &f)
{
    QString s = QStringLiteral(
        " from cardLancamento l join vwUsuario u on l.idUsuarioLancamento = u.idUsuario"
        " join tbgFilial f on l.idFilialLancamento = f.idFilial"
        " left join tbgFilial fu on u.idFilial = fu.idFilial"
        " where 1 = 1");
    s += Periodo(QStringLiteral("l.dtLancamento"));
    if (f.idFilialAdmUsuario > 0)
        s += QStringLiteral(" and fu.idFilialAdministrativa = :fau");
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and f.idFilialAdministrativa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral(" and f.idRegional = :reg");
    if (f.idFilialUsuario > 0)
        s += QStringLiteral(" and u.idFilial = :fu");
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(QStringLiteral("l.idFilialLancamento"), QStringLiteral("fb"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("l.idUsuarioLancamento"), QStringLiteral("usu"));
    s += Lista(QStringLiteral("l.idFilialLancamento"), QStringLiteral("vis"));
    return s;
}

// The allotment's user and settling branch filters; `fb` is the alias of the settling branch.
inline QString FiltrosLoteamento(const FiltrosCaixa &f, const QString &fb)
{
    QString s = Periodo(QStringLiteral("F.dtPago"));
    if (f.idFilialAdmUsuario > 0)
        s += QStringLiteral(" and U.idFilialAdministrativa = :fau");
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and %1.idFilialAdministrativa = :fadm").arg(fb);
    if (f.idRegional > 0)
        s += QStringLiteral(" and %1.idRegional = :reg").arg(fb);
    if (f.idFilialUsuario > 0)
        s += QStringLiteral(" and U.idFilial = :fu");
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(QStringLiteral("F.idFilialBaixa"), QStringLiteral("fb"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("F.idUsuarioBaixa"), QStringLiteral("usu"));
    s += Lista(QStringLiteral("F.idFilialBaixa"), QStringLiteral("vis"));
    return s;
}

inline QString FromLoteamento(const FiltrosCaixa &f)
{
    return QStringLiteral(" from dbLoteamento.fatura F join dbLoteamento.contrato C on C.idContrato = F.idContrato"
                          " join vwUsuario U on U.idUsuario = F.idUsuarioBaixa"
                          " join tbgFilial FB on FB.idFilial = F.idFilialBaixa"
                          " where 1 = 1")
        + FiltrosLoteamento(f, QStringLiteral("FB"));
}

// The allotment's payment documents (PD, of type TP; FP the invoice's share of the payment, F the invoice,
// FL its settling branch, U its user; `juntas` more joins) of paid invoices that pass the allotment's filters
// and `condicao`.
inline QString FromDocumentosDoLoteamento(const FiltrosCaixa &f, const QString &condicao = QString(), const QString &juntas = QString())
{
    return QStringLiteral(" from dbLoteamento.finPagamentoDoc PD join dbLoteamento.finTipoPagamento TP on TP.idTipoPagamento = PD.idTipoPagamento"
                          " join dbLoteamento.finFaturaPagamento FP on FP.idPagamento = PD.idPagamento"
                          " join dbLoteamento.fatura F on F.idFatura = FP.idFatura"
                          " join tbgFilial FL on FL.idFilial = F.idFilialBaixa"
                          " join vwUsuario U on U.idPessoa = F.idUsuarioBaixa")
        + juntas + QStringLiteral(" where F.vlPago > 0") + condicao + FiltrosLoteamento(f, QStringLiteral("FL"));
}

inline QString FromTelemedicina(const FiltrosCaixa &f)
{
    QString s = QStringLiteral(
        " from teleContratoZidazi FC join dbTavoroSaude.cntFatura F on FC.idFaturaZidazi = F.idFatura"
        " join vwUsuario U on U.idUsuario = FC.idPessoaBaixa"
        " join tbgFilial FB on FB.idFilial = FC.idFilialBaixa"
        " left join dbTavoroSaude.cntContrato CZ on CZ.idContrato = FC.idContratoZidazi"
        " left join dbTavoroSaude.comVenda VZ on VZ.idVenda = FC.idVendaZidazi"
        " where 1 = 1");
    s += Periodo(QStringLiteral("F.dtPago"));
    if (f.idFilialAdmUsuario > 0)
        s += QStringLiteral(" and U.idFilialAdministrativa = :fau");
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and FB.idFilialAdministrativa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral(" and FB.idRegional = :reg");
    if (f.idFilialUsuario > 0)
        s += QStringLiteral(" and U.idFilial = :fu");
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(QStringLiteral("FC.idFilialBaixa"), QStringLiteral("fb"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("FC.idPessoaBaixa"), QStringLiteral("usu"));
    s += Lista(QStringLiteral("FC.idFilialBaixa"), QStringLiteral("vis"));
    return s;
}

// One side business as a branch of a section's union: the key of its filter (and its invoice type in the
// sections' own summaries), its invoice type in the receipts' table and the report's caption; the columns of
// its user (id, and the alias whose nmUsuario/nmLogin name them), of its receipt (key, code caption and
// code, the two remarks, reference, due date, invoiced value, payment date, paid value) and its settling
// branch; and its "from ... where ...".
struct NegocioLateral {
    int tipo;
    int idTipo;
    QString nome;
    QString usuario, aliasUsuario;
    QString chave, rotuloCodigo, codigo, obs, obs2, referencia, vencimento, valorFatura, pago, valor, filial;
    QString (*from)(const FiltrosCaixa &);
};

inline const NegocioLateral kOticas{
    kTipoOticas, 21, QStringLiteral("ÓTICAS TAVORO - OS"), QStringLiteral("UA.idPessoa"), QStringLiteral("VU"),
    QStringLiteral("F.idFatura"), QStringLiteral("Cód. OS"), QStringLiteral("O.cdOS"), QStringLiteral("'CLIENTE'"),
    QStringLiteral("coalesce(O.nmCliente, CL.nmCliente)::text"), QStringLiteral("F.cdReferencia::text"),
    QStringLiteral("F.dtVencimento"), QStringLiteral("F.vlFatura"), QStringLiteral("F.dtPagamento"), QStringLiteral("F.vlPago"),
    QStringLiteral("FA.idFilial"), FromOticas};
inline const NegocioLateral kRecargas{
    kTipoRecargas, 22, QStringLiteral("RECARGAS - TAVORO NEGÓCIOS"), QStringLiteral("u.idUsuario"), QStringLiteral("u"),
    QStringLiteral("l.idLancamento"), QStringLiteral("Cód. Compra"), QStringLiteral("l.cdCompraRV"), QStringLiteral("' '"),
    QStringLiteral("' '"), QStringLiteral("l.nmOperadora::varchar(50)::text"), QStringLiteral("l.dtLancamento"),
    QStringLiteral("l.vlLancamento"), QStringLiteral("l.dtLancamento"), QStringLiteral("l.vlLancamento"),
    QStringLiteral("l.idFilialLancamento"), FromRecargas};
inline const NegocioLateral kLoteamento{
    kTipoLoteamento, 23, QStringLiteral("LOTEAMENTO PRADELVA"), QStringLiteral("U.idPessoa"), QStringLiteral("U"),
    QStringLiteral("F.idFatura"), QStringLiteral("Cód. Contrato"), QStringLiteral("F.idContrato"), QStringLiteral("' '"),
    QStringLiteral("' '"), QStringLiteral("F.cdReferencia::text"), QStringLiteral("F.dtVencimento"), QStringLiteral("F.vlFatura"),
    QStringLiteral("F.dtPago"), QStringLiteral("F.vlPago"), QStringLiteral("F.idFilialBaixa"), FromLoteamento};
inline const NegocioLateral kTelemedicina{
    kTipoTelemedicina, 19, QStringLiteral("TELEMEDICINA"), QStringLiteral("U.idPessoa"), QStringLiteral("U"),
    QStringLiteral("F.idFatura"), QStringLiteral("Cód. Contrato"), QStringLiteral("coalesce(CZ.cdContrato, VZ.cdContrato)"),
    QStringLiteral("' '"), QStringLiteral("' '"), QStringLiteral("F.cdReferencia::text"), QStringLiteral("F.dtVencimento"),
    QStringLiteral("F.vlFatura"), QStringLiteral("F.dtPago"), QStringLiteral("F.vlPago"), QStringLiteral("FC.idFilialBaixa"),
    FromTelemedicina};

// The side businesses in the order the sections list them.
inline const NegocioLateral *const kNegocios[] = {&kOticas, &kRecargas, &kLoteamento, &kTelemedicina};

// The side businesses the filter chose.
inline QList<const NegocioLateral *> NegociosEscolhidos(const FiltrosCaixa &f)
{
    QList<const NegocioLateral *> r;
    for (const NegocioLateral *n : kNegocios)
        if (f.temTipo(n->tipo))
            r << n;
    return r;
}

// A side business's receipt as a row of the detail: its user's id, name and login, then `tipo` (the
// type's columns), `chave` (the receipt's key), the code's caption and code, the remarks, reference, dates
// and values.
inline QString ColunasDoRecebimento(const NegocioLateral &n, const QString &tipo, const QString &chave)
{
    return QStringLiteral("%1, trim(%2.nmUsuario)::text, trim(%2.nmLogin)::text, %3, %4, '%5', %6::varchar(50), %7, %8, %9,"
                          " %10::timestamp, %11::numeric, %12::timestamp, %13::numeric")
        .arg(n.usuario, n.aliasUsuario, tipo, chave, n.rotuloCodigo, n.codigo, n.obs, n.obs2, n.referencia)
        .arg(n.vencimento, n.valorFatura, n.pago, n.valor);
}

// ---------------------------------------------------------------- payment documents
// The conditions of FaturasDosDocumentos on its invoices C and their settling branch FL.
inline QString CondicoesDosDocumentos(const FiltrosCaixa &f, bool exclusoes)
{
    QString s;
    if (f.idCidade > 0)
        s += QStringLiteral(" and C.idCidade = :cid");
    if (!f.filiaisContratos.isEmpty())
        s += Lista(QStringLiteral("C.idFilial"), QStringLiteral("fc"));
    if (f.idRegional > 0)
        s += QStringLiteral(" and FL.idRegional = :reg");
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and FL.idFilialAdministrativa = :fadm");
    if (!f.filiaisBaixadas.isEmpty())
        s += Lista(QStringLiteral("C.idFilialBaixa"), QStringLiteral("fb"));
    s += Tipos(f, QStringLiteral("C"));
    if (!f.dispensadas)
        s += QStringLiteral(" and C.vlPago <> 0");
    s += Periodo(QStringLiteral("C.dtPago"));
    if (!f.idUsuarios.isEmpty())
        s += Lista(QStringLiteral("C.idPessoaBaixa"), QStringLiteral("usu"));
    s += Lista(QStringLiteral("C.idFilialBaixa"), QStringLiteral("vis"));
    if (exclusoes)
        s += Negociacao(QStringLiteral("C")) + Pendente(QStringLiteral("C"));
    return s;
}

// The invoices of the desk's payments that pass the filters (C: cntFatura, or vwCaixaAnalitico with the
// city or contract-branch filter; FL its settling branch), as "select C.idFatura ... where ...". Without
// those filters `fonte` may name a table of invoices with cntFatura's columns to read instead.
inline QString FaturasDosDocumentos(const FiltrosCaixa &f, bool exclusoes, const QString &fonte = QString())
{
    QString s = f.usaContrato() ? QStringLiteral(" from vwCaixaAnalitico C")
                                : QStringLiteral(" from %1 C").arg(fonte.isEmpty() ? QStringLiteral("cntFatura") : fonte);
    return s + QStringLiteral(" join tbgFilial FL on FL.idFilial = C.idFilialBaixa where 1 = 1") + CondicoesDosDocumentos(f, exclusoes);
}

// The desk payments of the invoices `faturas` (a "from ... where ..." whose invoices are C), each with every
// invoice it paid.
inline QString PagamentosDasFaturas(const QString &faturas)
{
    return QStringLiteral("select distinct FP2.idPagamento, FP2.idFatura from tbgFaturaPagamento FP2"
                          " where FP2.idPagamento in (select FP.idPagamento from tbgFaturaPagamento FP"
                          "                            where FP.idFatura in (select C.idFatura %1))")
        .arg(faturas);
}

// The share of each invoice of a desk payment in the payment's documents (Cota: idPagamento, idFatura,
// vlCota) and of each document in each invoice (DocCota: idPagamentoDoc, idFormaPagamento, idFatura,
// vlDoc; CotaFatura: idFatura, vlCota): what the invoice drew from non-cash payment lines, or without such lines the documents split
// evenly with the remainder on the last invoice; a document is split in the same proportions, so the
// shares of a payment add up to its documents and a document's parts add up to it. With `pagamentos`, a table
// that holds PagamentosDasFaturas' rows already is read in their place (its statistics size the reads that
// follow; a set worked out in the statement has none).
inline QString CtesDasCotas(const QString &faturas, const QString &pagamentos = QString())
{
    const QString pagF = pagamentos.isEmpty()
                             ? QStringLiteral("with PagF as (") + PagamentosDasFaturas(faturas)
                             : QStringLiteral("with PagF as not materialized (select idPagamento, idFatura from %1").arg(pagamentos);
    return pagF + QStringLiteral(
        // What each invoice drew from non-cash payment lines, summed in one set for all of them.
        "), Pag as ("
        " select P.idPagamento, P.idFatura, coalesce(L.vlLinhas, 0) as vlLinhas from PagF P"
        " left join (select L.idFatura, sum(L.vlPago) as vlLinhas from finFaturaPagamento L"
        "   join finPagamento LP on LP.idPagamento = L.idPagamento"
        "   where LP.idTipoPagamento <> 1 and L.idFatura in (select idFatura from PagF) group by L.idFatura) L"
        "  on L.idFatura = P.idFatura"
        "), Docs as ("
        " select PD.idPagamento, sum(PD.vlPagamento) as vlDocs from tbgPagamentoDoc PD"
        "  where PD.idPagamento in (select idPagamento from PagF) group by PD.idPagamento"
        "), Cota as ("
        " select P.idPagamento, P.idFatura,"
        "  case when sum(P.vlLinhas) over w > 0 then least(P.vlLinhas, D.vlDocs)"
        "       when row_number() over (partition by P.idPagamento order by P.idFatura desc) = 1"
        "       then D.vlDocs - round(D.vlDocs / count(*) over w, 2) * (count(*) over w - 1)"
        "       else round(D.vlDocs / count(*) over w, 2) end as vlCota"
        " from Pag P join Docs D on D.idPagamento = P.idPagamento"
        " window w as (partition by P.idPagamento)"
        "), DocParte as ("
        " select PD.idPagamentoDoc, PD.idFormaPagamento, PD.vlPagamento, K.idFatura,"
        "  round(PD.vlPagamento * K.vlCota / nullif(sum(K.vlCota) over (partition by PD.idPagamentoDoc), 0), 2) as vlParte,"
        "  row_number() over (partition by PD.idPagamentoDoc order by K.idFatura desc) as n"
        " from tbgPagamentoDoc PD join Cota K on K.idPagamento = PD.idPagamento"
        "), DocCota as ("
        " select idPagamentoDoc, idFormaPagamento, idFatura,"
        "  case when n = 1 then vlPagamento - sum(coalesce(vlParte, 0)) over (partition by idPagamentoDoc) + coalesce(vlParte, 0)"
        "       else coalesce(vlParte, 0) end as vlDoc"
        " from DocParte"
        "), CotaFatura as (select idFatura, sum(vlCota) as vlCota from Cota group by idFatura"
        ") ");
}

// The desk type of a document's old form of payment.
inline const QString kTipoDoDocumento = QStringLiteral(
    "case when %1 = 1 then 8 when %1 in (2, 4) then 6 when %1 in (3, 5) then 9 end");

// The branch of a cemetery invoice: the cemetery contract's (10) or the plot sale's (11, 12).
inline QString FilialCemiterio(const QString &tipo, const QString &fatura)
{
    return QStringLiteral(
        "case when %1 = 10 then (select CT.idFilial from cmtFaturaCarne FK join cmtCarne K on K.idCarne = FK.idCarne"
        "                         join cmtContrato CT on CT.idContrato = K.idContrato where FK.idFatura = %2 limit 1)"
        "     when %1 in (11, 12) then (select V.idFilial from cmtFaturaVenda FV join cmtVenda V on V.idVenda = FV.idVenda"
        "                                where FV.idFatura = %2 limit 1) end").arg(tipo, fatura);
}

// The documents of the desk's payments of the invoices `faturas` (a "from ... where ..." whose invoices are C),
// each split over its payment's invoices (DocCota of CtesDasCotas), summed by invoice type, payment type and
// branch: " union all select" the type, its name (`nome` of TF, cntTipoFatura), the payment type and its name,
// the branch, then `somas` over X.vlDoc.
inline QString DocumentosPorTipoDePagamento(const QString &nome, const QString &somas, const QString &faturas)
{
    return QStringLiteral(
               " union all select X.idTipoFatura, X.nmTipoFatura, X.idTipoPagamento, TP.nmTipoPagamento::text, X.idFilial, %4"
               " from (select F.idTipoFatura, %5 as nmTipoFatura, %1 as idTipoPagamento, DC.vlDoc, %2 as idFilial"
               "       from DocCota DC join cntFatura F on F.idFatura = DC.idFatura"
               "       join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
               "       where DC.idPagamentoDoc in (select PD.idPagamentoDoc from tbgPagamentoDoc PD"
               "              join tbgFaturaPagamento FP on FP.idPagamento = PD.idPagamento"
               "              where FP.idFatura in (select C.idFatura %3))"
               " ) X left join vwTipoPagamentoCaixa TP on TP.idTipoPagamento = X.idTipoPagamento"
               " group by X.idTipoFatura, X.nmTipoFatura, X.idTipoPagamento, TP.nmTipoPagamento, X.idFilial")
        .arg(kTipoDoDocumento.arg(QStringLiteral("DC.idFormaPagamento")),
             FilialCemiterio(QStringLiteral("F.idTipoFatura"), QStringLiteral("F.idFatura")), faturas, somas, nome);
}

// The bank summary over the invoices C of `origem` (a from-list whose invoices are C, with their vlPago)
// that meet `condicoes`: a "Boleto" line for each invoice whose latest boleto the bank paid (its value the
// boleto's when received at a desk), a "Débito" line for each whose latest debit the bank paid, each with
// the fee of its latest paid return row; per kind and bank. With `umaVezPorFatura` an invoice whose latest
// boleto was paid counts through its boleto only, never again through a paid debit. The latest boletos of
// the period's invoices are picked in one set (UB), joining the banks' tables to those invoices.
// `boletoPago` joins BP to the invoices C (by default the view's rule; a run's table of the period's invoices
// brings it with each invoice).
inline QString ResumoBanco(const QString &origem, const QString &condicoes, bool umaVezPorFatura = false,
                           const QString &boletoPago = BoletoPagoPelaView(QStringLiteral("C")))
{
    const QString debito = umaVezPorFatura
        ? condicoes + QStringLiteral(" and not exists (select 1 from UB UB2 where UB2.idFatura = C.idFatura and UB2.dtPago is not null)")
        : condicoes;
    return QStringLiteral(
        "with UB as materialized (select distinct on (V.idFatura) V.idFatura, V.idBoleto, V.dtPago, V.BancoBoleto, V.nnColuna"
        "  from vwBoletoVigenteCaixa V where V.idFatura in (select C.idFatura from %1%2)"
        "  order by V.idFatura, V.dtEmissao desc nulls last, V.idBoleto desc)"
        " select X.Banco, X.Tipo, coalesce(sum(X.vlPago), 0)::numeric as vlPago, coalesce(sum(X.vlTarifa), 0)::numeric as vlTarifa"
        " from (select coalesce(UB.BancoBoleto, '')::text as Banco, 'Boleto'::text as Tipo,"
        "  %4 as vlPago,"
        "  coalesce((select R.vlTarifa from vwBoletoArquivoRetornoPago R"
        "    where R.nnColuna = UB.nnColuna and R.idBoleto = UB.idBoleto order by R.idBoletoArquivoRetorno desc limit 1), 0) as vlTarifa"
        "  from %1 join UB on UB.idFatura = C.idFatura and UB.dtPago is not null"
        "%5%2"
        " union all select coalesce(UD.BancoDebito, '')::text, 'Débito'::text, C.vlPago,"
        "  coalesce((select R.vlTarifa from vwDebitoArquivoRetornoPago R"
        "    where R.nnColuna = case when UD.idDebitoBB is not null then 1 when UD.idDebitoItau is not null then 2"
        "       when UD.idDebitoCaixa is not null then 3 when UD.idDebitoBradesco is not null then 4 end"
        "      and R.idDebito = UD.idDebito order by R.idDebitoArquivoRetorno desc limit 1), 0)"
        "  from %1 join vwUltimoDebitoUnificado UD on UD.idFatura = C.idFatura and UD.flDebitoPago%3"
        ") X group by X.Tipo, X.Banco order by X.Tipo, X.Banco").arg(origem, condicoes, debito, ValorOuBoleto(QStringLiteral("C")), boletoPago);
}

// ---------------------------------------------------------------- desk-received boletos
// The document of a received boleto's invoice F by its kind (plan contract 1, funeral order 2, funeral sale 3,
// plot sale 4, cemetery contract 5): its code, holder and branch columns, and the joins that reach them, each
// kind's branch among the chosen contract branches (:fc) when there are some.
inline const QString kDocumentoDoBoleto = QStringLiteral(
    "coalesce(C1.cdContrato::text, O2.cdOS::text, V3.cdVenda::text, V4.cdVenda::text, C5.cdContrato::text) as cdCodigo,"
    " coalesce(P1.nmPessoa, P2.nmPessoa, P3.nmPessoa, P4.nmPessoa, P5.nmPessoa)::text as nmPessoa,");
inline const QString kFilialDoDocumentoDoBoleto = QStringLiteral(
    " coalesce(F1.idFilial, F2.idFilial, F3.idFilial, F4.idFilial, F5.idFilial) as idFilial,"
    " coalesce(F1.nmFilial, F2.nmFilial, F3.nmFilial, F4.nmFilial, F5.nmFilial)::text as nmFilial,");

inline QString JuntaDocumentoDoBoleto(const FiltrosCaixa &f)
{
    auto fc = [&f](const char *alias) {
        return f.filiaisContratos.isEmpty() ? QString()
                                            : QStringLiteral(" and %1.idFilial = any (cast(:fc as integer[]))").arg(QLatin1String(alias));
    };
    return QStringLiteral(
               "\n--Plano\n left join cntContrato C1 on C1.idContrato = F.idContrato left join tbgPessoa P1 on P1.idPessoa = C1.idPessoa"
               " left join tbgFilial F1 on F1.idFilial = C1.idFilial%1"
               "\n--Funerário OS\n left join funFaturaOS FO2 on FO2.idFatura = F.idFatura left join funOS O2 on O2.idOS = FO2.idOS"
               " left join tbgPessoa P2 on P2.idPessoa = O2.idSolicitante left join tbgFilial F2 on F2.idFilial = O2.idFilialCadastro%2"
               "\n--Funerário Venda\n left join funFaturaVenda FV3 on FV3.idFatura = F.idFatura left join funVenda V3 on V3.idVenda = FV3.idVenda"
               " left join tbgPessoa P3 on P3.idPessoa = V3.idPessoa left join tbgFilial F3 on F3.idFilial = V3.idFilialVende%3"
               "\n--Cemitério Jazigo\n left join cmtFaturaVenda FV4 on FV4.idFatura = F.idFatura left join cmtVenda V4 on V4.idVenda = FV4.idVenda"
               " left join tbgPessoa P4 on P4.idPessoa = V4.idPessoaCompra left join tbgFilial F4 on F4.idFilial = V4.idFilial%4"
               "\n--Cemitério Manutenção\n left join cmtFaturaCarne FK5 on FK5.idFatura = F.idFatura left join cmtCarne K5 on K5.idCarne = FK5.idCarne"
               " left join cmtContrato C5 on C5.idContrato = K5.idContrato left join tbgPessoa P5 on P5.idPessoa = C5.idPessoa"
               " left join tbgFilial F5 on F5.idFilial = C5.idFilial%5")
        .arg(fc("F1"), fc("F2"), fc("F3"), fc("F4"), fc("F5"));
}

// The received boletos' filters (R the receipt, F its invoice, FB the receiving branch) other than the period
// and the visible branches: receiving branches, users, invoice types, administrative branch, regional, and a
// document among the chosen contract branches.
inline QString FiltrosDosBoletos(const FiltrosCaixa &f)
{
    QString s;
    if (!f.filiaisBaixadas.isEmpty())
        s += QStringLiteral("\n") + Lista(QStringLiteral("R.idFilial"), QStringLiteral("fb"));
    if (!f.idUsuarios.isEmpty())
        s += QStringLiteral("\n") + Lista(QStringLiteral("R.idUsuario"), QStringLiteral("usu"));
    if (!f.idTipoFatura.isEmpty())
        s += QStringLiteral("\n") + Lista(QStringLiteral("F.idTipoFatura"), QStringLiteral("tipos"));
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral("\n and FB.idFilialAdministrativa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral("\n and FB.idRegional = :reg");
    if (!f.filiaisContratos.isEmpty())
        s += QStringLiteral("\n and (F1.idFilial is not null or F2.idFilial is not null or F3.idFilial is not null"
                            " or F4.idFilial is not null or F5.idFilial is not null)");
    return s;
}

// A statement with every value of the filter state bound.
inline db::ConsultaMontada NovaConsulta(const FiltrosCaixa &f, const QString &texto)
{
    db::ConsultaMontada c(texto);
    c.valor(QStringLiteral("ini"), f.inicio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .valor(QStringLiteral("fim"), f.fim.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .valor(QStringLiteral("dini"), f.diaInicio.toString(Qt::ISODate))
        .valor(QStringLiteral("dfim"), f.diaFim.toString(Qt::ISODate))
        .valor(QStringLiteral("tipos"), db::ArrayDeChaves(f.idTipoFatura))
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.idUsuarios))
        .valor(QStringLiteral("fb"), db::ArrayDeChaves(f.filiaisBaixadas))
        .valor(QStringLiteral("fc"), db::ArrayDeChaves(f.filiaisContratos))
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.filiaisVisiveis))
        .valor(QStringLiteral("reg"), f.idRegional)
        .valor(QStringLiteral("fadm"), f.idFilialAdmBaixa)
        .valor(QStringLiteral("cid"), f.idCidade)
        .valor(QStringLiteral("fau"), f.idFilialAdmUsuario)
        .valor(QStringLiteral("fu"), f.idFilialUsuario);
    return c;
}

} // namespace caixa::partes
