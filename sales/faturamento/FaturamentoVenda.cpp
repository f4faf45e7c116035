/*
 * Bills the adhesion of a sale and manages its boleto: checking, creating invoices, issuing,
 * cancelling and printing. The free functions only read, while TFaturamentoVenda writes inside
 * transactions on the connection it was given. GeraBoleto and CancelaBoleto share
 * boletoNaTransacao, which runs a stored procedure and then the bank step on its outputs.
 * GeraAdesao lets errors escape as exceptions, whereas the boleto methods return false with a text
 * in erro. Printing marks the boletos and writes the contract history before it commits.
 */
#include "sales/faturamento/FaturamentoVenda.h"

#include "banking/Boletos.h"
#include "booklets/impressao/ImpressaoBoleto.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/report/Report.h"
#include "core/util/Validadores.h"
#include "sales/venda/FaturasVencidas.h"

namespace venda {

namespace {

// The sale's adhesion boleto procedure `proc` (the sale in, `saidas` and "Retorno" out) and then the bank's
// side, `banco`, over its outputs, in one transaction: the bank's error text (empty when it went well) or a
// server error takes both back and comes out in `erro`.
bool boletoNaTransacao(db::Connection *conn, const QString &proc, int idVenda, const QStringList &saidas,
                       const std::function<QString(const QVariantMap &)> &banco, QString &erro)
{
    // Clears text left by an earlier call, since here an empty erro is what stands for success.
    erro.clear();
    try {
        db::Transaction t(*conn);
        db::StoredProc sp(proc, conn);
        // The inputs and outputs differ by procedure only in the names in saidas; idVenda and
        // Retorno are common to both callers.
        QList<db::ArgProc> args{{QStringLiteral("idVenda"), idVenda}};
        for (const QString &s : saidas)
            args.append({s, QVariant(), db::ParamDir::Out});
        args.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
        // The procedure runs first because banco needs its outputs, such as the invoice and bank
        // keys.
        erro = banco(sp.executa(args));
        // The bank step reports failure by text and not by exception, so the procedure's work has
        // to be rolled back explicitly here.
        if (!erro.isEmpty()) {
            t.rollback();
            return false;
        }
        t.commit();
        return true;
    } catch (const db::DbError &e) {
        // Only database errors become text; other exceptions pass on to the caller without
        // reaching the commit.
        erro = e.message();
        return false;
    }
}

// Null selects the main connection, which must exist by then.
db::Connection &conexaoFat(db::Connection *c) { return c ? *c : *db::mainConnection(); }

// The printable rows of the sale's current boleto: the holder is the payer; the branch gives the address.
const char *const kBoletoVenda = R"(
select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel,
       B.dtVencimento, coalesce(B.nmSacado, V.nmCliente) as nmSacado, coalesce(B.cdCPFSacado, V.cdCPF) as cdCPFSacado,
       B.dtPagoBoleto as dtPago, B.dsNossoNumero, localtimestamp as dtProcessamento,
       rtrim(coalesce(B.nmSacado, V.nmCliente, '')) || ' - ' || coalesce(B.cdCPFSacado, V.cdCPF, '') as nmSacadoComCPF,
       case when coalesce(V.flPessoaFisica, true) then 'CPF' else 'CNPJ' end as TipoDoc,
       F.cdReferencia, V.cdContrato, 'ADESÃO' as dsServicos, FL.nmFilial, FL.cdTelefonesFilialPlantao,
       cast(null as varchar) as dsComplementoCobra, cast(null as varchar) as dsPontoRefCobra,
       coalesce(E.nmLogradouro, '') || ', ' || coalesce(trim(FL.nnEndereco), '') || ' - '
           || coalesce(FL.dsComplemento, '') as dsEndereco1,
       coalesce(E.nmBairro, '') || ' - ' || coalesce(E.nmCidade, '') || ' - ' || coalesce(E.sgEstado, '') || ' - '
           || coalesce(E.cdCEP, '') as dsEndereco2,
       E.sgEstado, 1 as QtdFaturas
  from comFaturaVenda FV
  join comVenda V on V.idVenda = FV.idVenda
  join cntFatura F on F.idFatura = FV.idFatura
  cross join lateral fnBoletosParaImpressao(array[F.idFatura], false) B
  left join tbgFilial FL on FL.idFilial = V.idFilial
  left join vwEndereco E on E.idLogradouro = FL.idLogradouro
 where FV.idVenda = :v and not F.flExcluida and B.idBoleto = :b
 order by B.dtVencimento
)";

} // namespace

// Copies the database function's verdict: an error text, a step number and whether to ask for the
// payment method. With no row returned, the result keeps the defaults of VerificacaoAdesao.
VerificacaoAdesao VerificaAdesao(int idVenda, db::Connection *c)
{
    VerificacaoAdesao v;
    auto q = db::NovaQuery(QStringLiteral("select * from fnVerificaAdesaoVenda(:v)"), &conexaoFat(c),
                           {{QStringLiteral("v"), idVenda}});
    if (q->isEmpty())
        return v;
    v.erro = q->fieldByName(QStringLiteral("p_dsErro")).asString();
    v.etapa = q->fieldByName(QStringLiteral("p_nnEtapa")).asInteger();
    v.perguntaForma = q->fieldByName(QStringLiteral("p_flPerguntaForma")).asBoolean();
    return v;
}

// A method needs flPreContrato true and flDesativado false; a null in either flag drops the row,
// as SQL does not treat null as true.
QList<FormaPagamentoAdesao> FormasPagamentoPreContrato()
{
    QList<FormaPagamentoAdesao> out;
    auto q = db::NovaQuery(QStringLiteral("select idFormaPagamento, nmFormaPagamento from tbgFormaPagamento"
                                          " where flPreContrato and not flDesativado order by nmFormaPagamento"));
    for (q->first(); !q->eof(); q->next())
        out.append({q->fieldByName(QStringLiteral("idFormaPagamento")).asInteger(),
                    q->fieldByName(QStringLiteral("nmFormaPagamento")).asString().trimmed()});
    return out;
}

// Deleted invoices are left out. The left joins keep an invoice that has no boleto, payment
// method, or settling user or branch yet, with those texts coming from null columns.
QList<FaturaDaVenda> FaturasDaVenda(int idVenda, db::Connection *c)
{
    QList<FaturaDaVenda> out;
    auto q = db::NovaQuery(QStringLiteral(
        "select F.idFatura, F.idTipoFatura, F.cdReferencia, F.vlFatura, cast(F.dtVencimento as date) as dtVencimento,"
        "       F.vlPago, F.dtPago, U.nmUsuario, FL.nmFilial, FP.nmFormaPagamento, B.nmBancoBoleto, B.nnNossoNumero"
        "  from comFaturaVenda FV"
        "  join cntFatura F on F.idFatura = FV.idFatura"
        "  left join tbgFormaPagamento FP on FP.idFormaPagamento = FV.idFormaPagamento"
        "  left join vwUltimoBoletoUnificado B on B.idFatura = F.idFatura"
        "  left join vwUsuario U on U.idUsuario = F.idPessoaBaixa"
        "  left join tbgFilial FL on FL.idFilial = F.idFilialBaixa"
        " where FV.idVenda = :v and not F.flExcluida"
        " order by F.idFatura"), &conexaoFat(c), {{QStringLiteral("v"), idVenda}});
    for (q->first(); !q->eof(); q->next()) {
        FaturaDaVenda f;
        f.idFatura = q->fieldByName(QStringLiteral("idFatura")).asInteger();
        f.idTipoFatura = q->fieldByName(QStringLiteral("idTipoFatura")).asInteger();
        f.cdReferencia = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
        f.vlFatura = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlFatura")).value());
        f.dtVencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate();
        // Payment is told by vlPago being present, not by its size, so an invoice settled at 0.00
        // counts as paid while a null one does not.
        f.pago = !q->fieldByName(QStringLiteral("vlPago")).isNull();
        f.vlPago = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlPago")).value());
        f.dtPago = q->fieldByName(QStringLiteral("dtPago")).asDateTime();
        f.nmUsuarioBaixa = q->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed();
        f.nmFilialBaixa = q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
        f.nmFormaPagamento = q->fieldByName(QStringLiteral("nmFormaPagamento")).asString().trimmed();
        f.BancoBoleto = q->fieldByName(QStringLiteral("nmBancoBoleto")).asString().trimmed();
        f.nnNossoNumero = q->fieldByName(QStringLiteral("nnNossoNumero")).asString().trimmed();
        out.append(f);
    }
    return out;
}

// The session is kept for the user and branch recorded by later calls; the connection is resolved
// once, so a null argument fixes the main connection for the life of the object.
TFaturamentoVenda::TFaturamentoVenda(const TSessaoUsuario &sessao, db::Connection *c)
    : m_sessao(sessao), m_conn(&conexaoFat(c))
{
}

// Creates the adhesion invoice, refreshes the overdue ones, cancels the next boleto of an existing
// contract and creates the effectuation invoice, in that order. Nothing is caught here: an
// exception at any step leaves before t.commit and reaches the caller, so no partial
// ResultadoAdesao is returned.
ResultadoAdesao TFaturamentoVenda::GeraAdesao(int idVenda, int idFormaPagamento)
{
    ResultadoAdesao r;
    db::Transaction t(*m_conn);
    db::StoredProc adesao(QStringLiteral("SPIcntFatura_AdesaoVenda"), m_conn);
    // A key of zero or less means "not informed" and is sent as null, so the procedure does not
    // receive 0 as if it were a real payment method or branch.
    const QVariantMap a = adesao.executa({{QStringLiteral("idVenda"), idVenda},
                                          {QStringLiteral("idFormaPagamento"), idFormaPagamento > 0 ? QVariant(idFormaPagamento) : QVariant()},
                                          {QStringLiteral("idFilialBaixa"), m_sessao.idFilialUsuario > 0 ? QVariant(m_sessao.idFilialUsuario) : QVariant()},
                                          {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                          {QStringLiteral("vlFatura"), QVariant(), db::ParamDir::Out},
                                          {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    r.idFaturaAdesao = a.value(QStringLiteral("idFatura")).toInt();
    r.vlAdesao = util::Dinheiro::deVariant(a.value(QStringLiteral("vlFatura")));

    // Receives m_conn so that it works on the connection where the transaction is open and sees
    // the invoice just created.
    AtualizarFaturasVencidas(m_sessao, idVenda, m_conn);

    // The existing contract's open invoice of the month after the sale loses its boleto.
    auto prox = db::NovaQuery(QStringLiteral(
        "select B.idBoleto, B.idBancoBoleto"
        "  from comVenda V"
        "  join cntContrato C on C.cdContrato = V.cdContrato"
        "  join cntFatura F on F.idContrato = C.idContrato"
        "  join vwUltimoBoletoUnificado B on B.idFatura = F.idFatura"
        " where V.idVenda = :v and not F.flExcluida and F.dtPago is null"
        "   and trim(F.cdReferencia) = to_char(V.dtVenda + interval '1 month', 'MM/YYYY')"
        " order by F.dtVencimento, F.idFatura limit 1"), m_conn, {{QStringLiteral("v"), idVenda}});
    // No row is normal: the sale may have no existing contract, or its next invoice may be paid,
    // deleted or without a boleto. For a sale of 15 December the query looks for reference 01 of
    // the following year; for 31 January, PostgreSQL's month addition stops at the end of
    // February, so the reference is still 02.
    if (!prox->isEmpty()) {
        TAvisos &avisos = TAvisos::Programa();
        // A refused cancellation is turned into an exception because simply going on would commit
        // the new invoices while the contract's boleto stayed open.
        if (!banking::CancelaBoletoUnificado(prox->fieldByName(QStringLiteral("idBancoBoleto")).asInteger(),
                                             prox->fieldByName(QStringLiteral("idBoleto")).asInteger(), avisos))
            throw db::ProcedimentoRecusado(QStringLiteral("CancelaBoletoUnificado"),
                                           QStringLiteral("Não foi possível cancelar o boleto da próxima fatura do contrato."),
                                           QString());
        r.boletoContratoCancelado = true;
    }

    db::StoredProc efetivacao(QStringLiteral("spGeraFaturaEfetivacao2"), m_conn);
    // The sale date is read from the database and not taken from the caller; if the sale is not
    // found, a null date goes to the procedure.
    const QVariant dtVenda = db::Volte(QStringLiteral("select dtVenda from comVenda where idVenda = :v"),
                                       QStringLiteral("dtVenda"), {{QStringLiteral("v"), idVenda}}, QVariant(), m_conn);
    const QVariantMap e = efetivacao.executa({{QStringLiteral("idVenda"), idVenda},
                                              {QStringLiteral("idFormaPagamento"), idFormaPagamento > 0 ? QVariant(idFormaPagamento) : QVariant()},
                                              {QStringLiteral("dtVenda"), dtVenda},
                                              {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The invoice key arrives in Retorno here, not in an output of its own. Negative or missing
    // values become 0: 812 stays 812, while -1 gives 0.
    r.idFaturaEfetivacao = qMax(0, e.value(QStringLiteral("Retorno")).toInt());
    t.commit();
    return r;
}

// Returns an empty string when the document is valid, otherwise the message to show. The person
// flag picks the check, so a correct CNPJ is still refused for a holder marked as a natural
// person.
QString TFaturamentoVenda::ErroDocumento(const TitularBoleto &titular)
{
    const QString doc = util::RetornaNumeros(titular.cdCPFCNPJ);
    if (titular.flPessoaFisica) {
        if (!util::ValidaCPF(doc))
            return QStringLiteral("CPF do Titular em branco e/ou inválido, proceda com a alteração do CPF para prosseguir "
                                  "com a alteração.\n\nVá até a aba 'Titular' e cadastre o CPF. Depois continue com o "
                                  "lançamento dos Boletos.");
    } else if (!util::ValidaCNPJ(doc)) {
        return QStringLiteral("CNPJ do Titular em branco e/ou inválido, proceda com a alteração do CNPJ para prosseguir "
                              "com a alteração.\n\nVá até a aba 'Titular' e cadastre o CNPJ. Depois continue com o "
                              "lançamento dos Boletos.");
    }
    return QString();
}

// The procedure supplies invoice, bank, address and branch, while the holder's name and document
// come from titular as the caller holds it. This method does not call ErroDocumento, so checking
// the document beforehand is up to the caller.
bool TFaturamentoVenda::GeraBoleto(int idVenda, const TitularBoleto &titular, QString &erro)
{
    return boletoNaTransacao(m_conn, QStringLiteral("SPBoletoAdesaoVenda"), idVenda,
                             {QStringLiteral("idFatura"), QStringLiteral("idBanco"), QStringLiteral("idLogradouro"),
                              QStringLiteral("nnEndereco"), QStringLiteral("idFilial")},
                             [&titular](const QVariantMap &p) {
                                 // titular can be captured by reference because the lambda runs
                                 // before boletoNaTransacao returns.
                                 QString erroBanco;
                                 const bool ok = banking::GeraBoletoUnificado(
                                     p.value(QStringLiteral("idBanco")).toInt(), p.value(QStringLiteral("idFatura")).toInt(),
                                     p.value(QStringLiteral("idLogradouro")).toInt(), titular.flPessoaFisica,
                                     titular.nmCliente.trimmed(), util::RetornaNumeros(titular.cdCPFCNPJ),
                                     p.value(QStringLiteral("nnEndereco")).toString().trimmed(),
                                     p.value(QStringLiteral("idFilial")).toInt(), QStringLiteral("BOLETO ADM"), erroBanco);
                                 // The fixed text in front keeps the result non-empty even if the
                                 // bank gives no reason; an empty string would be taken as success
                                 // and committed.
                                 return ok ? QString() : QStringLiteral("Erro ao tentar gerar o Boleto. ") + erroBanco;
                             },
                             erro);
}

// Uses the same transaction path as GeraBoleto, but the bank step needs just the boleto and bank
// keys that the procedure returns. The message returned on refusal is what triggers the rollback.
bool TFaturamentoVenda::CancelaBoleto(int idVenda, QString &erro)
{
    return boletoNaTransacao(m_conn, QStringLiteral("SPBoletoAdesaoVenda_Cancela"), idVenda,
                             {QStringLiteral("idBoleto"), QStringLiteral("idBanco")},
                             [](const QVariantMap &p) {
                                 TAvisos &avisos = TAvisos::Programa();
                                 return banking::CancelaBoletoUnificado(p.value(QStringLiteral("idBanco")).toInt(),
                                                                        p.value(QStringLiteral("idBoleto")).toInt(), avisos)
                                            ? QString()
                                            : QStringLiteral("Não foi possível cancelar o boleto de adesão!");
                             },
                             erro);
}

// Tells whether the view of latest boletos has an entry for some invoice of the sale. It does not
// look at the invoice's deleted flag.
bool TFaturamentoVenda::TemBoleto(int idVenda)
{
    return db::Volte(QStringLiteral("select count(*) as qtd from vwUltimoBoletoUnificado B"
                                    " join comFaturaVenda F on F.idFatura = B.idFatura where F.idVenda = :v"),
                     QStringLiteral("qtd"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
               .toInt() > 0;
}

// Works in two steps: it picks the boleto of the invoice that falls due first, with the lower
// idFatura deciding a tie, and then loads the printable row for it. For invoices 20 and 21 due on
// the same day, the boleto of 20 is chosen.
std::unique_ptr<db::Query> TFaturamentoVenda::MontaQryBoletoRegistrado(int idVenda)
{
    const int idBoleto = db::Volte(QStringLiteral("select B.idBoleto from vwUltimoBoletoUnificado B"
                                                  " join comFaturaVenda FV on FV.idFatura = B.idFatura"
                                                  " join cntFatura F on F.idFatura = B.idFatura"
                                                  " where FV.idVenda = :v order by F.dtVencimento, F.idFatura limit 1"),
                                   QStringLiteral("idBoleto"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
                             .toInt();
    // fnBoletosParaImpressao can give several boletos for an invoice, and :b keeps the chosen one.
    // When none was found above, :b is 0. The caller must be ready for an empty query, which is
    // returned as it is.
    return db::NovaQuery(QString::fromUtf8(kBoletoVenda), m_conn,
                         {{QStringLiteral("v"), idVenda}, {QStringLiteral("b"), idBoleto}});
}

// Prepares the report, marks the boleto as printed, records the history and runs saida, in that
// order. Problems are returned through erro with false, including exceptions thrown by saida.
bool TFaturamentoVenda::ImprimeBoleto(int idVenda, report::Report &r, QString &erro,
                                      const std::function<void()> &saida)
{
    erro.clear();
    if (!TemBoleto(idVenda)) {
        erro = QStringLiteral("Boleto inexistente ou cancelado!");
        return false;
    }
    try {
        auto q = MontaQryBoletoRegistrado(idVenda);
        // Needed even after TemBoleto, because the printable query also demands an invoice that is
        // not deleted.
        if (q->isEmpty()) {
            erro = QStringLiteral("Não existe boleto de pagamento para impressão!");
            return false;
        }
        // Comes before the transaction, so a report that cannot be prepared leaves no printed mark
        // and no history entry.
        if (!booklets::PreparaBoletos(r, *q, false, erro))
            return false;
        // Falls back to 0 when the sale gives no contract number.
        const int cdContrato = db::Volte(QStringLiteral("select cdContrato from comVenda where idVenda = :v"),
                                         QStringLiteral("cdContrato"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
                                   .toInt();
        db::Transaction t(*m_conn);
        // first() rewinds the query, which has already been handed to PreparaBoletos and need not
        // stand on its first row.
        for (q->first(); !q->eof(); q->next())
            banking::MarcaBoletoImpresso(q->fieldByName(QStringLiteral("idBancoBoleto")).asInteger(),
                                         q->fieldByName(QStringLiteral("idBoleto")).asInteger());
        db::StoredProc h(QStringLiteral("SPIcntHistoricoContrato2"), m_conn);
        // The date is sent as null, leaving it to the procedure, and the branch also goes as null
        // when the session has none.
        h.executa({{QStringLiteral("idTipoHistorico"), 9},
                   {QStringLiteral("dsHistorico"), QStringLiteral("IMPRESSÃO DE BOLETO")},
                   {QStringLiteral("dtHistorico"), QVariant()},
                   {QStringLiteral("idUsuario"), m_sessao.idUsuario},
                   {QStringLiteral("cdContrato"), cdContrato},
                   {QStringLiteral("idFilial"), m_sessao.idFilialUsuario > 0 ? QVariant(m_sessao.idFilialUsuario) : QVariant()},
                   {QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::InOut},
                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // saida is optional and runs before the commit: if it throws, the commit is not reached
        // and its text ends up in erro.
        if (saida)
            saida();
        t.commit();
        return true;
    } catch (const std::exception &e) {
        // Catches more than boletoNaTransacao does, since saida and the report code may throw
        // errors that do not come from the database.
        erro = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace venda
