/*
 * Reads what the top-up screens need from the database and writes each sale through server
 * procedures. Credentials, parameters, operators, products, totals and the day's launches each
 * have their own query. The writers that take a TAcao run inside the caller's action, so the
 * caller decides which steps succeed or fail together. GravaLancamento returns the key that the
 * confirmation, raffle and removal steps need, so it comes first. A launch awaiting confirmation
 * is left out of the totals until that mark is cleared.
 */
#include "counterline/recargas/LancamentosRV.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "counterline/recargas/ClienteRV.h"

#include <QTime>

namespace recargas {

CredencialRV LeCredencial(int idFilial, db::Connection *c)
{
    CredencialRV cr;
    auto q = db::NovaQuery(QStringLiteral("select client_id, client_secret, nmLojaRV, nmLoginRV, cdSenhaRV, cdOrigemRT,"
                                          "       cdEstabelecimentoRT, cdSenhaRT from fnCredencialRV(:f)"),
                           c, {{QStringLiteral("f"), idFilial}});
    // Only the first row is used, and without one the credentials are returned as constructed. The
    // form-post login and password keep their blanks as stored; the other texts are trimmed.
    if (!q->eof()) {
        cr.clientId = q->fieldByName(QStringLiteral("client_id")).asString().trimmed();
        cr.clientSecret = q->fieldByName(QStringLiteral("client_secret")).asString().trimmed();
        cr.nmLojaRV = q->fieldByName(QStringLiteral("nmLojaRV")).asString().trimmed();
        cr.nmLoginRV = q->fieldByName(QStringLiteral("nmLoginRV")).asString();
        cr.cdSenhaRV = q->fieldByName(QStringLiteral("cdSenhaRV")).asString();
        cr.cdOrigemRT = q->fieldByName(QStringLiteral("cdOrigemRT")).asString().trimmed();
        cr.cdEstabelecimentoRT = q->fieldByName(QStringLiteral("cdEstabelecimentoRT")).asString().trimmed();
        cr.cdSenhaRT = q->fieldByName(QStringLiteral("cdSenhaRT")).asString().trimmed();
    }
    return cr;
}

int FilialCatalogo(db::Connection *c)
{
    return db::Volte(QStringLiteral("select fnFilialCatalogoRV() f"), QStringLiteral("f"), {}, 118, c).toInt();
}

QString ChaveFiliacao(db::Connection *c)
{
    // The parameter is found by its name; if the name occurs twice, the lowest idParametro wins,
    // which keeps the choice stable.
    return db::Volte(QStringLiteral("select vlTexto from cntParametro where nmParametro = :n order by idParametro limit 1"),
                     QStringLiteral("vlTexto"), {{QStringLiteral("n"), QStringLiteral("Chave Filiação RV Hub")}},
                     QString(), c)
        .toString();
}

Dinheiro ValorMinimo(db::Connection *c)
{
    // Same lookup as in ChaveFiliacao, but on the numeric column vlReal.
    return Dinheiro::deVariant(
        db::Volte(QStringLiteral("select vlReal from cntParametro where nmParametro = :n order by idParametro limit 1"),
                  QStringLiteral("vlReal"),
                  {{QStringLiteral("n"), QStringLiteral("ONDRELA - Valor Minimo para gerar boleto")}}, 0.0, c)
            .toDouble());
}

bool HorarioPermitido(const QDateTime &servidor)
{
    const QTime t = servidor.time();
    // Milliseconds are dropped so that the closing second counts in full: 18:00:00.400 becomes
    // 18:00:00 and is allowed, while 18:00:01 is not. Both limits are inclusive, and the time must
    // be the server's, since a workstation clock may be wrong.
    const QTime s(t.hour(), t.minute(), t.second());
    return s >= QTime(6, 0, 0) && s <= QTime(18, 0, 0);
}

int Operadora::tipo() const
{
    // The four arguments are all bool, so a swapped pair would compile and give the wrong kind;
    // they follow the order of the TipoDasFlags declaration.
    return TipoDasFlags(flRecarga, flPIN, flTV, flSorteio);
}

QList<Operadora> Operadoras(db::Connection *c)
{
    QList<Operadora> out;
    // Descending order on flRecarga puts the operators with that flag set ahead of those without
    // it, and names sort within each group.
    auto q = db::NovaQuery(QStringLiteral("select idOperadora, nmOperadora, flPIN, flTV, flRecarga, flSorteio"
                                          "  from cardOperadora order by flRecarga desc, nmOperadora"),
                           c);
    for (q->first(); !q->eof(); q->next()) {
        Operadora o;
        o.idOperadora = q->fieldByName(QStringLiteral("idOperadora")).asInteger();
        o.nmOperadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed().toUpper();
        o.flPIN = q->fieldByName(QStringLiteral("flPIN")).asBoolean();
        o.flTV = q->fieldByName(QStringLiteral("flTV")).asBoolean();
        o.flRecarga = q->fieldByName(QStringLiteral("flRecarga")).asBoolean();
        o.flSorteio = q->fieldByName(QStringLiteral("flSorteio")).asBoolean();
        out << o;
    }
    return out;
}

QList<Produto> Produtos(int idOperadora, db::Connection *c)
{
    QList<Produto> out;
    // In SQL, joining text with a null gives null, so coalesce keeps the value visible for a
    // product without a name: 20.00 then reads "20.00 -" after trimming.
    auto q = db::NovaQuery(QStringLiteral("select idProduto, vlProduto, cdProduto, flPIN,"
                                          "       vlProduto::text || ' - ' || coalesce(nmProduto, '') as dsProduto"
                                          "  from cardProdutos where idOperadora = :o order by vlProduto, idProduto"),
                           c, {{QStringLiteral("o"), idOperadora}});
    for (q->first(); !q->eof(); q->next()) {
        Produto p;
        p.idProduto = q->fieldByName(QStringLiteral("idProduto")).asInteger();
        p.vlProduto = Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlProduto")).value());
        p.cdProduto = q->fieldByName(QStringLiteral("cdProduto")).asString().trimmed();
        p.flPIN = q->fieldByName(QStringLiteral("flPIN")).asBoolean();
        p.texto = q->fieldByName(QStringLiteral("dsProduto")).asString().trimmed();
        out << p;
    }
    return out;
}

// The two sums have different scopes: the rows cover one user's launches without a boleto, while
// the Total column covers those of the whole branch. The OUTROS part has no group by, so it yields
// a row even when it sums nothing; that row carries the branch total when the user has no open
// launches. Grouping it would lose totRecarga in that case.
TotaisRV MontaTotais(int idUsuario, int idFilial, db::Connection *c)
{
    // One statement: the user's open confirmed launches by operator, and the branch's open total.
    auto q = db::NovaQuery(QStringLiteral(
        "with abertos as ("
        "  select upper(trim(L.nmOperadora)) as nm, L.vlLancamento, L.flPIN"
        "    from cardLancamento L"
        "    join cardOperadora O on O.nmOperadora = L.nmOperadora"
        "   where L.idBoleto is null and L.idUsuarioLancamento = :u and not L.flAguardaConfirmacao)"
        " select x.Nome, x.Valor,"
        "        (select coalesce(sum(T.vlLancamento), 0) from cardLancamento T"
        "          where T.idBoleto is null and T.idFilialLancamento = :f and not T.flAguardaConfirmacao) as Total"
        "   from (select nm as Nome, sum(vlLancamento) as Valor from abertos"
        "          where nm in ('OI', 'TIM', 'CLARO', 'VIVO') and flPIN = false group by nm"
        "         union all"
        "         select 'OUTROS', coalesce(sum(vlLancamento), 0) from abertos"
        "          where nm not in ('OI', 'TIM', 'CLARO', 'VIVO') and flPIN is not null) x"),
        c, {{QStringLiteral("u"), idUsuario}, {QStringLiteral("f"), idFilial}});
    TotaisRV t;
    // The rows come in no set order, so each is placed by its name; the names tested here must
    // match those in the SQL, or the value would fall into outros.
    for (q->first(); !q->eof(); q->next()) {
        const QString nome = q->fieldByName(QStringLiteral("Nome")).asString().trimmed();
        const Dinheiro v = Dinheiro::deVariant(q->fieldByName(QStringLiteral("Valor")).value());
        if (nome == QLatin1String("OI"))
            t.oi = v;
        else if (nome == QLatin1String("TIM"))
            t.tim = v;
        else if (nome == QLatin1String("CLARO"))
            t.claro = v;
        else if (nome == QLatin1String("VIVO"))
            t.vivo = v;
        else
            t.outros = v;
        // The user's values are added up, but the branch total is repeated on each row and is
        // therefore assigned. With OI 30, OUTROS 20 and a branch total of 400, total becomes 50
        // and totRecarga 400; adding it per row would give 800.
        t.total = t.total + v;
        t.totRecarga = Dinheiro::deVariant(q->fieldByName(QStringLiteral("Total")).value());
    }
    return t;
}

QString AvisoMinimo(const Dinheiro &totRecarga, const Dinheiro &vlMinimo)
{
    // Whole cents are compared, so no rounding enters, and reaching the minimum exactly is enough:
    // for a minimum of 100.00, a total of 9999 cents gives no text and 10000 gives the notice. A
    // minimum of zero gives the notice even for a total of zero.
    if (totRecarga.emCentavos() < vlMinimo.emCentavos())
        return QString();
    return QStringLiteral("INFORMAÇÃO\nValor Mínimo Atingido R$ %1 em Lançamentos.\n"
                          "Gerar o Boleto ou Entrar em Contato com o Responsável para Geração.")
        .arg(vlMinimo.formatado());
}

QList<LancamentoDia> LancamentosDoDia(int idUsuario, const QDate &dia, db::Connection *c)
{
    QList<LancamentoDia> out;
    // The day is a half-open range, from its midnight up to but not including the next, so a
    // launch in its last fraction of a second is still found. For sales without a PIN, translate
    // deletes the brackets and the hyphen: "(99)99999-9999" becomes "99999999999". A PIN is
    // returned as stored. Rows with a null flPIN must be filtered out, because the case would
    // label them ONLINE.
    auto q = db::NovaQuery(QStringLiteral(
        "select idLancamento, vlLancamento, nnFonePIN, nmOperadora, dtLancamento,"
        "       case when flPIN then 'PIN' else 'ONLINE' end as Tipo,"
        "       case when flPIN then nnFonePIN else translate(coalesce(nnFonePIN, ''), '()-', '') end as Fone,"
        "       cdNsuLote"
        "  from cardLancamento"
        " where idUsuarioLancamento = :u and dtLancamento >= :d and dtLancamento < :d::date + 1 and flPIN is not null"
        " order by dtLancamento desc, idLancamento desc"),
        c, {{QStringLiteral("u"), idUsuario}, {QStringLiteral("d"), dia}});
    for (q->first(); !q->eof(); q->next()) {
        LancamentoDia l;
        l.idLancamento = q->fieldByName(QStringLiteral("idLancamento")).asInteger();
        l.vlLancamento = Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlLancamento")).value());
        l.nnFonePIN = q->fieldByName(QStringLiteral("nnFonePIN")).asString();
        l.nmOperadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed();
        l.dtLancamento = q->fieldByName(QStringLiteral("dtLancamento")).asDateTime();
        l.tipo = q->fieldByName(QStringLiteral("Tipo")).asString();
        l.fone = q->fieldByName(QStringLiteral("Fone")).asString();
        l.cdNsuLote = q->fieldByName(QStringLiteral("cdNsuLote")).asString();
        out << l;
    }
    return out;
}

int GravaLancamento(TAcao &a, const NovoLancamento &n)
{
    // The date goes as null, so the procedure and not the workstation settles it. Nothing is
    // committed here: if the caller's action fails later, the launch goes with it.
    const QVariantMap r = a.proc(QStringLiteral("SPIcardLancamentoRVHub"),
                                 {{QStringLiteral("idLancamento"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("dtLancamento"), QVariant()},
                                  {QStringLiteral("vlLancamento"), n.vlLancamento.paraVariant()},
                                  {QStringLiteral("idUsuarioLancamento"), n.idUsuario},
                                  {QStringLiteral("idFilialLancamento"), n.idFilial},
                                  {QStringLiteral("nmOperadora"), n.nmOperadora},
                                  {QStringLiteral("flPIN"), n.flPIN},
                                  {QStringLiteral("nnFonePIN"), n.nnFonePIN},
                                  {QStringLiteral("cdCompraRVHub"), n.cdCompraRVHub},
                                  {QStringLiteral("cdRV"), n.cdRV},
                                  {QStringLiteral("cdNsuLote"), n.cdNsuLote},
                                  {QStringLiteral("dsMensagem"), n.dsMensagem}});
    // A null or absent output converts to 0, so a caller should check for a positive key before
    // using it.
    return r.value(QStringLiteral("idLancamento")).toInt();
}

void ConfirmaLancamento(TAcao &a, int idLancamento, const QString &cdCompraRVHub)
{
    // Runs in the caller's action, so the confirmation can be undone together with the steps
    // around it.
    a.proc(QStringLiteral("SPUcardLancamento_Confirma"),
           {{QStringLiteral("idLancamento"), idLancamento}, {QStringLiteral("cdCompraRVHub"), cdCompraRVHub}});
}

bool ConfirmaLancamentoLido(int idLancamento, TAvisos &avisos, db::Connection *c)
{
    // Confirms a launch that is already stored, in an action of its own. No purchase code is at
    // hand here, so a null text is passed for it.
    return ExecutaAcaoDetalhe([&](TAcao &a) { ConfirmaLancamento(a, idLancamento, QString()); }, avisos, c);
}

namespace {
// Turns blank text into a null variant, so the procedure receives null and can tell a missing
// value from an empty one.
QVariant nuloSeVazio(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}
} // namespace

void GravaSorteio(TAcao &a, int idLancamento, const DadosSorteio &d)
{
    // The number is sent as an integer or as null: "0042" goes as 42, while "A12" can't be
    // converted and goes as null. Unreadable text therefore doesn't stop the raffle data from
    // being saved.
    QVariant sorte = nuloSeVazio(d.luckyNumber);
    if (sorte.isValid()) {
        bool ok = false;
        const int n = d.luckyNumber.trimmed().toInt(&ok);
        sorte = ok ? QVariant(n) : QVariant();
    }
    QVariant data = nuloSeVazio(d.raffleDate);
    if (data.isValid()) {
        // The first ten characters hold the yyyy-MM-dd part, so a time or zone after it is ignored
        // and midnight is sent. Text that isn't a date goes as null.
        const QDate dt = QDate::fromString(d.raffleDate.trimmed().left(10), Qt::ISODate);
        data = dt.isValid() ? QVariant(QDateTime(dt, QTime(0, 0))) : QVariant();
    }
    // The raffle number stays text, so "007" keeps its zeros, unlike the lucky number above.
    a.proc(QStringLiteral("SPUcardLancamento_Sorteio"),
           {{QStringLiteral("idLancamento"), idLancamento},
            {QStringLiteral("cdCompraRVHub"), d.cdCompraRVHub},
            {QStringLiteral("cdRV"), d.cdRV},
            {QStringLiteral("cdNsuLote"), d.cdNsuLote},
            {QStringLiteral("dsMensagem"), d.dsMensagem},
            {QStringLiteral("lucky_number"), sorte},
            {QStringLiteral("raffle_date"), data},
            {QStringLiteral("raffle_number"), nuloSeVazio(d.raffleNumber)}});
}

void RemoveLancamento(TAcao &a, int idLancamento, int idUsuario, const QString &motivo)
{
    // The user and the reason travel with the key in the same call. If the caller's action is
    // rolled back, the launch remains.
    a.proc(QStringLiteral("SPDcardLancamento2"), {{QStringLiteral("idLancamento"), idLancamento},
                                                  {QStringLiteral("idUsuario"), idUsuario},
                                                  {QStringLiteral("nmMSG"), motivo}});
}

} // namespace recargas
