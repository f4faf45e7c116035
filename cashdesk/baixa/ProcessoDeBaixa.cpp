/*
 * Settles a list of invoices, each in its own database transaction, and splits the payment
 * documents and cash among them. The constructor turns the documents into payment lines; Baixa
 * then runs, per invoice, the frame's PreBaixa, gravaCabecalho, distribui, the settle procedure
 * and PosBaixa before it commits. The state that mirrors written rows sits in
 * EstadoGravadoDaBaixa, so a copy taken before an invoice can undo it in memory when the database
 * rolls back. Failures travel as exceptions carrying the text to show. The free functions look up,
 * cancel or record boletos and check branches and annual invoices.
 */
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include "banking/Boletos.h"
#include "billing/debito/DebitoAutomatico.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"

#include <stdexcept>

namespace cashdesk {

namespace {

// Zero and negative keys stand for no key, so they become a null QVariant: 0 gives null, 7 gives
// 7.
QVariant chaveOuNuloBaixa(int v) { return v > 0 ? QVariant(v) : QVariant(); }
// Blank text becomes a null QVariant and other text is sent trimmed. The trim comes after a
// caller's left() cut, so 150 characters ending in one space go out as 149.
QVariant textoOuNuloBaixa(const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }


// Throws instead of returning, so callers need no return after it. toStdString encodes the text as
// UTF-8, which textoDoErroDaBaixa decodes back with fromStdString, keeping the accents of the
// messages.
[[noreturn]] void falhaDaBaixa(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

QString textoDoErroDaBaixa(const std::exception &e)
{
    // The cast needs the parameter to stay a reference: a copy would be sliced to std::exception
    // and lose the derived type, and with it message().
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromStdString(e.what());
}

// Begins with "ERRO ", the mark by which Baixa's outer handler tells a text that already has its
// heading. With another beginning, that handler would add the heading a second time.
const QString kErroBaixa = QStringLiteral("ERRO ao baixar a fatura: \n\n");

} // namespace

// ---------------------------------------------------------------- boletos and debits

BoletoDaFatura UltimoBoletoDaFatura(int idFatura)
{
    auto q = db::NovaQuery(QStringLiteral("select idBoleto, idBancoBoleto from vwUltimoBoletoUnificado where idFatura = :f"),
                           nullptr, {{QStringLiteral("f"), idFatura}});
    BoletoDaFatura b;
    if (!q->isEmpty()) {
        b.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
        b.idBancoBoleto = q->fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
    }
    return b;
}

// Cancels the boleto first and the debit second; a failure of either becomes an exception, so the
// caller must abandon its transaction when this throws. flRecebeuBoleto and the user's flag hold
// back just the boleto: the debit is cancelled whatever they say. The boleto is returned as it was
// read, whether or not it was cancelled.
BoletoDaFatura CancelaBoletoDebito(const TSessaoUsuario &sessao, int idFatura, bool flRecebeuBoleto)
{
    // The invoice's boleto, its debit and whether the user may cancel boletos, in one read.
    auto q = db::NovaQuery(QStringLiteral("select B.idBoleto, B.idBancoBoleto, D.idDebito, D.idBancoDebito,"
                                          " (select coalesce(U.flNaoCancelaBoleto, false) from segUsuario U"
                                          "   where U.idPessoa = :u) as flNaoCancelaBoleto"
                                          " from (select 1) X"
                                          " left join lateral (select idBoleto, idBancoBoleto from vwUltimoBoletoUnificado"
                                          "                     where idFatura = :f) B on true"
                                          " left join lateral (select idDebito, idBancoDebito from vwUltimoDebitoUnificado"
                                          "                     where idFatura = :f) D on true"),
                           nullptr, {{QStringLiteral("f"), idFatura}, {QStringLiteral("u"), sessao.idUsuario}});
    // Read without an isEmpty test: the query starts from a one-row select and left joins the
    // rest, so a row comes back even when the invoice has neither boleto nor debit.
    BoletoDaFatura boleto;
    boleto.idBoleto = q->fieldByName(QStringLiteral("idBoleto")).asInteger();
    boleto.idBancoBoleto = q->fieldByName(QStringLiteral("idBancoBoleto")).asInteger();
    const int idDebito = q->fieldByName(QStringLiteral("idDebito")).asInteger();
    const int idBancoDebito = q->fieldByName(QStringLiteral("idBancoDebito")).asInteger();
    const bool flNaoCancelaBoleto = q->fieldByName(QStringLiteral("flNaoCancelaBoleto")).asBoolean();
    if (!flRecebeuBoleto && !flNaoCancelaBoleto && boleto.idBoleto > 0) {
        TAvisosGuardados avisos;
        banking::CancelaBoletoUnificado(boleto.idBancoBoleto, boleto.idBoleto, avisos);
        // The cancellation leaves its failure text in avisos.erro; without this test a failed one
        // would pass for done and the caller could go on to commit.
        if (!avisos.erro.isEmpty())
            falhaDaBaixa(avisos.erro);
    }
    // 1 Caixa, 2 Bradesco, 3 Itaú, 4 Banco do Brasil; any other bank has nothing to cancel here.
    if (idBancoDebito >= 1 && idBancoDebito <= 4 && idDebito > 0) {
        QString erro;
        billing::CancelaDebitoAutomatico(idBancoDebito, idDebito, &erro);
        if (!erro.isEmpty())
            falhaDaBaixa(erro);
    }
    return boleto;
}

void MarcaBoletoComoRecebido(const TSessaoUsuario &sessao, int idFatura, int idBoleto, int idBancoBoleto)
{
    db::executaProc(QStringLiteral("SPIcntBoletosRecebidos2"),
                    {{QStringLiteral("idFatura"), idFatura},
                     {QStringLiteral("idBoleto"), idBoleto},
                     {QStringLiteral("idBancoBoleto"), idBancoBoleto},
                     {QStringLiteral("idUsuario"), sessao.idUsuario},
                     {QStringLiteral("idFilial"), chaveOuNuloBaixa(sessao.idFilialUsuario)},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Three gates in order: with parameter 9333 off nobody passes, not even a holder of permission
// 120460001; with it on, that permission passes at once; everyone else depends on the branch.
bool PermiteCorbanFilialRestrita(const TSessaoUsuario &sessao)
{
    const bool ligado = db::Volte(QStringLiteral("select vlBoolean from cntParametro where idParametro = 9333"),
                                  QStringLiteral("vlBoolean"), {}, false)
                            .toBool();
    if (!ligado)
        return false;
    if (sessao.TemPermissao(120460001, false))
        return true;
    // Counts the user's branch if it is flagged as restricted, so a restricted branch gives a
    // count above zero and an open one gives 0. A branch id without a row also gives 0 and is let
    // through.
    const int restritas = db::Volte(QStringLiteral("select count(*) as qtd from tbgFilial"
                                                   " where flBoletoEmTelaRestrito and idFilial = :f"),
                                    QStringLiteral("qtd"), {{QStringLiteral("f"), sessao.idFilialUsuario}}, 0)
                              .toInt();
    return restritas == 0;
}

// Walks the whole list but keeps the answer of the last id, since each turn overwrites the flag
// and the date. For ids 10 and 11 where 11 has no booklet, the result is no late payment and an
// invalid date, even if 10's booklet allowed it. FaturaAnual turns true for a non-empty list,
// whatever the queries find.
FaturaAnualMarcada VerificaFaturaAnual(const QList<int> &idFaturasAnuais)
{
    FaturaAnualMarcada r;
    for (int idFatura : idFaturasAnuais) {
        r.FaturaAnual = true;
        // If an invoice is tied to several booklets, the descending order with limit 1 picks the
        // one with the highest idCarne.
        auto q = db::NovaQuery(QStringLiteral("select C.flParcelaUnicaRetroativa, F.dtVencimento"
                                              " from cmtFaturaCarne FC"
                                              " join cmtCarne C on C.idCarne = FC.idCarne"
                                              " join cntFatura F on F.idFatura = FC.idFatura"
                                              " where FC.idFatura = :f order by FC.idCarne desc limit 1"),
                               nullptr, {{QStringLiteral("f"), idFatura}});
        // Clears what an earlier id left; without this the previous booklet's answer would pass
        // for this invoice's.
        if (q->isEmpty()) {
            r.PermitePagarAnualRetroativo = false;
            r.dtVencimento = QDate();
        } else {
            r.PermitePagarAnualRetroativo = q->fieldByName(QStringLiteral("flParcelaUnicaRetroativa")).asBoolean();
            r.dtVencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate();
        }
    }
    return r;
}

// ---------------------------------------------------------------- the settlement run

namespace {

// What the database holds of the run: rolled back together with a failed invoice.
struct EstadoGravadoDaBaixa {
    int idCabecalho = 0;                 // tbgPagamento, once the first invoice settled
    QList<int> idPagamentos;             // finPagamento of each line, 0 until an invoice draws on it
    QList<util::Dinheiro> sacado;        // what settled invoices drew of each line
    int linha = 0;                       // first line with something left
};

} // namespace

// The run's working data. pags, gravado.idPagamentos and gravado.sacado are parallel lists: index
// j is the same payment line in the three, so a new line must be appended to them together.
struct TProcessoDeBaixa::Dados {
    // Held by reference, so the session and the frame must outlive the TProcessoDeBaixa built on
    // them.
    const TSessaoUsuario &sessao;
    ParticipanteDaBaixa &frame;
    QList<DocumentoDaBaixa> documentos;
    QList<TPagamento> pags;
    QDateTime agora;                     // one date for every payment line of the run
    EstadoGravadoDaBaixa gravado;
    // Sits outside gravado and is not restored on a failure, because an id enters it after that
    // invoice's commit.
    QList<int> baixadas;

    Dados(const TSessaoUsuario &s, ParticipanteDaBaixa &f) : sessao(s), frame(f) {}

    // Sums what the lines from gravado.linha on still hold; the earlier ones are used up. With
    // lines of 100 and 30 and 80 drawn from the first, it gives 20 + 30 = 50.
    util::Dinheiro restante() const
    {
        util::Dinheiro r;
        for (int j = gravado.linha; j < pags.size(); ++j)
            r += pags[j].vlPagamento - gravado.sacado[j];
        return r;
    }

    // A last line of type 1 without text takes the amount itself, which avoids a second plain cash
    // line. A cash document with observations has text and stays apart, so a new line is appended
    // after it.
    void novaLinhaEmEspecie(util::Dinheiro valor)
    {
        if (!pags.isEmpty() && pags.last().idTipoPagamento == 1 && pags.last().dsPagamento.isEmpty()) {
            pags.last().vlPagamento += valor;
            return;
        }
        TPagamento p;
        p.idTipoPagamento = 1;
        p.vlPagamento = valor;
        pags.append(p);
        gravado.idPagamentos.append(0);
        gravado.sacado.append(util::Dinheiro());
    }

    void gravaCabecalho(int idFatura, util::Dinheiro valor, const QDateTime &dtPago);
    void distribui(int idFatura, util::Dinheiro devido);
};

// Writes the header shared by the run's invoices and links this invoice to it. The first invoice
// creates the header with its own charge, and later ones send theirs as vlAcrescimo: with invoices
// of 80 and 50, the header is inserted with 80 and then gets an increase of 50.
void TProcessoDeBaixa::Dados::gravaCabecalho(int idFatura, util::Dinheiro valor, const QDateTime &dtPago)
{
    // Without documents there is neither header nor link; the payment lines are then recorded by
    // distribui alone.
    if (documentos.isEmpty())
        return;
    // The id goes back to 0 when the invoice that created the header fails, as Baixa restores
    // gravado. The next attempt then inserts header and documents again instead of linking to a
    // row that was rolled back.
    if (gravado.idCabecalho == 0) {
        const QVariantMap r = db::executaProc(QStringLiteral("SPITbgPagamento"),
                                              {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("dtPagamento"), dtPago},
                                               {QStringLiteral("vlPagamento"), valor.paraVariant()},
                                               {QStringLiteral("idUsuario"), sessao.idUsuario},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        gravado.idCabecalho = r.value(QStringLiteral("idPagamento")).toInt();
        // Documents are written once, together with the header, at their full typed value, however
        // much of them the first invoice uses.
        for (const DocumentoDaBaixa &doc : documentos) {
            db::executaProc(QStringLiteral("SPItbgPagamentoDoc3"),
                            {{QStringLiteral("idPagamentoDoc"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("idPagamento"), gravado.idCabecalho},
                             {QStringLiteral("idFormaPagamento"), doc.tipo.idFormaPagamentoAntiga},
                             {QStringLiteral("vlPagamento"), doc.vlPagamento.paraVariant()},
                             {QStringLiteral("dsObservacoes"), textoOuNuloBaixa(doc.dsObservacoes.left(TamanhoObservacoes))},
                             {QStringLiteral("idBancoDeposito"), chaveOuNuloBaixa(doc.idBancoDeposito)},
                             {QStringLiteral("dtDeposito"),
                              doc.dtDeposito.isValid() ? QVariant(QDateTime(doc.dtDeposito, QTime(0, 0))) : QVariant()},
                             {QStringLiteral("nmDepositante"), textoOuNuloBaixa(doc.nmDepositante)},
                             {QStringLiteral("cdAUT"), textoOuNuloBaixa(doc.cdAUT)},
                             {QStringLiteral("cd4DigitosCartao"), textoOuNuloBaixa(doc.cd4DigitosCartao)},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        }
    } else if (!valor.zero()) {
        db::executaProc(QStringLiteral("SPUtbgPagamento_Acrescimo"),
                        {{QStringLiteral("idPagamento"), gravado.idCabecalho},
                         {QStringLiteral("vlAcrescimo"), valor.paraVariant()},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }
    // The link is written for the first and the later invoices alike, also for one charged zero,
    // which skips the increase above.
    db::executaProc(QStringLiteral("SPITbgFaturaPagamento"),
                    {{QStringLiteral("idFatura"), idFatura},
                     {QStringLiteral("idPagamento"), gravado.idCabecalho},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Draws the invoice's due amount from the lines, in order, from where the last invoice stopped.
void TProcessoDeBaixa::Dados::distribui(int idFatura, util::Dinheiro devido)
{
    while (devido > util::Dinheiro() && gravado.linha < pags.size()) {
        const int j = gravado.linha;
        const util::Dinheiro disponivel = pags[j].vlPagamento - gravado.sacado[j];
        // Steps over a line with nothing to give, such as a document of value zero, which would
        // otherwise produce a payment row of zero.
        if (disponivel <= util::Dinheiro()) {
            ++gravado.linha;
            continue;
        }
        const util::Dinheiro valor = devido < disponivel ? devido : disponivel;
        // A line's payment row starts with what the first invoice draws, not with the line's full
        // value, and later draws are sent as increases. The line of 100 above is inserted with 80
        // and then raised by 20, so money not yet drawn is not recorded as paid.
        if (gravado.idPagamentos[j] == 0) {
            const QVariantMap r = db::executaProc(QStringLiteral("SPIfinPagamento"),
                                                  {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                                   {QStringLiteral("dtPagamento"), agora},
                                                   {QStringLiteral("vlPagamento"), valor.paraVariant()},
                                                   {QStringLiteral("idUsuario"), sessao.idUsuario},
                                                   {QStringLiteral("idTipoPagamento"), pags[j].idTipoPagamento},
                                                   {QStringLiteral("dsPagamento"), textoOuNuloBaixa(pags[j].dsPagamento)},
                                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            gravado.idPagamentos[j] = r.value(QStringLiteral("idPagamento")).toInt();
        } else {
            db::executaProc(QStringLiteral("SPUfinPagamento_Acrescimo"),
                            {{QStringLiteral("idPagamento"), gravado.idPagamentos[j]},
                             {QStringLiteral("vlAcrescimo"), valor.paraVariant()},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        }
        // One allocation row per draw, so an invoice covered by two lines gets two rows, whose
        // vlPago add up to what was drawn for it.
        db::executaProc(QStringLiteral("SPIfinFaturaPagamento"),
                        {{QStringLiteral("idFaturaPagamento"), QVariant(), db::ParamDir::InOut},
                         {QStringLiteral("idFatura"), idFatura},
                         {QStringLiteral("idPagamento"), gravado.idPagamentos[j]},
                         {QStringLiteral("vlPago"), valor.paraVariant()},
                         {QStringLiteral("idEstorno"), QVariant()},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // These counts run ahead of the commit; Baixa puts the earlier ones back if a later step
        // of the invoice fails.
        gravado.sacado[j] += valor;
        devido -= valor;
        // Moving on as soon as a line is used up keeps gravado.linha on the first line with
        // something left, where restante starts its sum.
        if (gravado.sacado[j] >= pags[j].vlPagamento)
            ++gravado.linha;
    }
}

// Prepares the lines in memory and writes nothing to the database. Documents worth 150 against a
// vlTotal of 180 give a cash line of 30 after them; documents worth 180 or more give none.
TProcessoDeBaixa::TProcessoDeBaixa(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                                   const QList<DocumentoDaBaixa> &documentos, util::Dinheiro vlTotal)
    : d(std::make_unique<Dados>(sessao, frame))
{
    d->documentos = documentos;
    util::Dinheiro documentado;
    for (const DocumentoDaBaixa &doc : documentos) {
        TPagamento p;
        p.idTipoPagamento = doc.tipo.idTipoPagamento;
        p.vlPagamento = doc.vlPagamento;
        // Cut to the same length as the document row in gravaCabecalho, so both records carry the
        // same text.
        p.dsPagamento = doc.dsObservacoes.left(TamanhoObservacoes);
        d->pags.append(p);
        d->gravado.idPagamentos.append(0);
        d->gravado.sacado.append(util::Dinheiro());
        documentado += doc.vlPagamento;
    }
    if (vlTotal > documentado)
        d->novaLinhaEmEspecie(vlTotal - documentado);
}

// Defaulted here and not in the header, where Dados is still incomplete and unique_ptr could not
// delete it.
TProcessoDeBaixa::~TProcessoDeBaixa() = default;

const QList<TPagamento> &TProcessoDeBaixa::Pagamentos() const { return d->pags; }

const QList<int> &TProcessoDeBaixa::Baixadas() const { return d->baixadas; }

// A value of 100 with interest of 2 and a fine of 5 gives 107 when flAplicaMulta is set and 100
// when it is not. Baixa uses this both to work out the cash needed and as the amount to draw, so
// the two agree.
util::Dinheiro TProcessoDeBaixa::ValorCobrado(const FaturaMarcada &f, bool flAplicaMulta)
{
    return flAplicaMulta ? f.vlFatura + f.vlJuros + f.vlMulta : f.vlFatura;
}

// The discount is not taken off ValorCobrado; it goes to the settle procedure separately, as
// vlDesconto.
util::Dinheiro TProcessoDeBaixa::DescontoDaBaixa(const FaturaMarcada &f)
{
    switch (f.idTipoFatura) {
    case 2: return f.vlDescontoAutomatico;
    case 11: return f.vlDesconto;
    default: return util::Dinheiro();
    }
}

// Stops at the first invoice that fails, leaving the rest untried. A later call on the same object
// must be given just the invoices not in Baixadas, since nothing here skips one already settled.
void TProcessoDeBaixa::Baixa(const QList<FaturaMarcada> &faturas, bool flAplicaMulta)
{
    db::Connection &conexao = *db::mainConnection();
    // Set on the first call alone, so a resumed run keeps the date of its payment lines; dtPago
    // below is read anew for each invoice.
    if (!d->agora.isValid())
        d->agora = d->sessao.DataServidor();

    // The lines must cover what the invoices are charged; what they lack is paid in cash.
    util::Dinheiro cobrado;
    for (const FaturaMarcada &f : faturas)
        cobrado += ValorCobrado(f, flAplicaMulta);
    // Counts what earlier calls left undrawn. With 130 in lines, an invoice of 80 settled and one
    // of 50 failed, this gives 50, so retrying the second adds no cash.
    const util::Dinheiro restante = d->restante();
    if (cobrado > restante)
        d->novaLinhaEmEspecie(cobrado - restante);

    // One loading window for the whole run, closed when it ends or stops.
    TAvisos &avisos = TAvisos::Programa();
    avisos.Carregando(QStringLiteral("Baixando Fatura...\nAguarde..."));
    // The window is closed by a destructor because a failed invoice leaves Baixa by exception,
    // past any closing call placed at the end.
    struct FechaAoSair {
        TAvisos &avisos;
        ~FechaAoSair() { avisos.CarregandoFechar(); }
    } fecha{avisos};
    d->frame.InicioDoProcessoDeBaixa();
    for (const FaturaMarcada &f : faturas) {
        // Copied before the invoice's first write. The procedures change the database and gravado
        // side by side, so both must go back together; otherwise the next invoice would use ids of
        // rows that no longer exist.
        const EstadoGravadoDaBaixa antes = d->gravado;
        const QList<TPagamento> pagsAntes = d->pags;
        const util::Dinheiro vlPago = ValorCobrado(f, flAplicaMulta);
        // Fine and interest go out as zero when they are not applied, so the vlPago sent to the
        // settle procedure equals vlFatura plus the two amounts sent with it.
        const util::Dinheiro vlMulta = flAplicaMulta ? f.vlMulta : util::Dinheiro();
        const util::Dinheiro vlJuros = flAplicaMulta ? f.vlJuros : util::Dinheiro();
        QDateTime dtPago;
        try {
            // Declared inside the try block, so unwinding destroys it, still uncommitted, before
            // the handler below runs.
            db::Transaction tr(conexao);
            dtPago = d->sessao.DataServidor();
            QString erro;
            if (!d->frame.PreBaixa(f.idFatura, dtPago, erro))
                falhaDaBaixa(QStringLiteral("ERRO ao iniciar a baixa da fatura: \n\n") + erro);
            // The inner try puts the settlement heading on failures of the header, the allocation
            // and the settle procedure, while PreBaixa and PosBaixa keep headings of their own.
            try {
                d->gravaCabecalho(f.idFatura, vlPago, dtPago);
                d->distribui(f.idFatura, vlPago);
                // Answers 0 only when it leaves the invoice paid; anything else stops the invoice here.
                db::executaProc(QStringLiteral("SPUcntFatura_BaixaUnificada"),
                                {{QStringLiteral("idFatura"), f.idFatura},
                                 {QStringLiteral("nmLoginConectado"), d->sessao.nmLogin.left(20)},
                                 {QStringLiteral("idFilial"), chaveOuNuloBaixa(d->sessao.idFilialUsuario)},
                                 {QStringLiteral("idUsuario"), d->sessao.idUsuario},
                                 {QStringLiteral("vlPago"), vlPago.paraVariant()},
                                 {QStringLiteral("dtPago"), dtPago},
                                 {QStringLiteral("vlMulta"), vlMulta.paraVariant()},
                                 {QStringLiteral("vlJuros"), vlJuros.paraVariant()},
                                 {QStringLiteral("vlDesconto"), DescontoDaBaixa(f).paraVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            } catch (const std::exception &e) {
                falhaDaBaixa(kErroBaixa + textoDoErroDaBaixa(e));
            }
            if (!d->frame.PosBaixa(f.idFatura, dtPago, erro))
                falhaDaBaixa(QStringLiteral("ERRO ao finalizar a baixa da fatura: \n\n") + erro);
            // Comes after PosBaixa, so a refusal there still takes back what the settle procedure
            // did.
            tr.commit();
        } catch (const std::exception &e) {
            // Nothing of this invoice stays: the run goes on later from where the last settled one left it.
            d->gravado = antes;
            d->pags = pagsAntes;
            const QString texto = textoDoErroDaBaixa(e);
            // Texts from the steps above already have their heading and pass unchanged. One raised
            // by DataServidor or by the commit has none and gets the general heading here, unless
            // it too begins with "ERRO ".
            if (texto.startsWith(QLatin1String("ERRO ")))
                falhaDaBaixa(texto);
            falhaDaBaixa(kErroBaixa + texto);
        }
        // The invoice is committed by now. It is recorded before the two calls below, so an
        // exception from either, which is not caught here, ends the run with the invoice listed in
        // Baixadas.
        d->baixadas.append(f.idFatura);
        d->frame.PosCommit(f.idFatura);
        d->frame.Autenticar(f.idFatura, vlPago, f.cdReferencia, f.dtVencimento, dtPago);
    }
    // Reached when no invoice failed. The loading window is still open here, as fecha closes it on
    // return.
    d->frame.FinalDoProcessoDeBaixa();
}

} // namespace cashdesk
