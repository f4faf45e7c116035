/*
 * Takes a phone top-up through the RedeTrel service and keeps the local launches in step with it.
 * The free functions read the machine row, the catalogue and the code texts from the database;
 * TSessaoRT builds on them, sends envelopes through m_cliente and reports through m_avisos.
 * BuscaToken comes first, because the other network calls send the token it leaves in the session.
 * A sale runs in a fixed order of authorization, local booking and confirmation. The NSU ties a
 * network record to its local launch, and a launch is removed only after the network answered a
 * cancellation with 0.
 */
#include "counterline/recargas/RedeTrel.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "counterline/recargas/LancamentosRV.h"

namespace redetrel {

// The order by the key with limit 1 makes the choice stable when a branch has several machine
// rows. Without a row the default Maquina comes back with existe false.
Maquina LeMaquina(int idFilial, db::Connection *c)
{
    Maquina m;
    auto q = db::NovaQuery(QStringLiteral("select cdMAC, cdToken, cdTerminalRT, dtConsulta from anMaquinaRedetrel"
                                          " where idFilial = :f order by idMaquinaRedetrel limit 1"),
                           c, {{QStringLiteral("f"), idFilial}});
    if (q->eof())
        return m;
    // Separates a registered machine whose columns are blank from a branch with no row; BuscaToken
    // gives up only on the second.
    m.existe = true;
    m.mac = q->fieldByName(QStringLiteral("cdMAC")).asString().trimmed();
    m.token = q->fieldByName(QStringLiteral("cdToken")).asString().trimmed();
    m.terminal = q->fieldByName(QStringLiteral("cdTerminalRT")).asString().trimmed();
    m.dtConsulta = q->fieldByName(QStringLiteral("dtConsulta")).asDateTime();
    return m;
}

QString TokenDoDia(const Maquina &m, const QDate &hoje)
{
    // Only the calendar day counts, not the age: a token stored at 23:50 is refused at 00:05,
    // while one stored at 00:05 still holds at 23:50. A blank token or an invalid dtConsulta gives
    // the same empty answer, which makes BuscaToken log on.
    if (m.token.isEmpty() || !m.dtConsulta.isValid() || m.dtConsulta.date() != hoje)
        return {};
    return m.token;
}

QString TextoOcorrencia(Ocorrencia v, const QString &codigo, db::Connection *c)
{
    // The starting value covers an enum value outside the four cases, so the view name is never
    // null when it reaches the query.
    const char *visao = "vwOcorrenciaSolicitacaoRecargaRedeTrel";
    switch (v) {
    case Ocorrencia::Solicitacao: visao = "vwOcorrenciaSolicitacaoRecargaRedeTrel"; break;
    case Ocorrencia::Confirmacao: visao = "vwOcorrenciaConfirmacaoRecargaRedeTrel"; break;
    case Ocorrencia::StatusConfirmacao: visao = "vwOcorrenciaStatusConfirmacaoRecargaRedeTrel"; break;
    case Ocorrencia::StatusSolicitacao: visao = "vwOcorrenciaStatusSolicitacaoRecargaRedeTrel"; break;
    }
    bool ok = false;
    // The code is looked up as a number, so "00" and "0" find the same row. An empty or
    // non-numeric code leaves ok false and no query runs.
    const int n = codigo.trimmed().toInt(&ok);
    QString texto;
    // A view name cannot be a bound parameter, so it goes into the SQL text from the fixed list
    // above; the code itself is bound.
    if (ok)
        texto = db::Volte(QStringLiteral("select dsOcorrencia from %1 where cdOcorrencia = :c").arg(QLatin1String(visao)),
                          QStringLiteral("dsOcorrencia"), {{QStringLiteral("c"), n}}, QVariant(), c)
                    .toString();
    // Codes that are not numbers also end here: "X1" is shown as "Código X1", so the user still
    // sees what the network sent.
    return texto.isEmpty() ? QStringLiteral("Código ") + codigo.trimmed() : texto;
}

QList<QPair<int, QString>> OperadorasOnline(db::Connection *c)
{
    QList<QPair<int, QString>> out;
    auto q = db::NovaQuery(QStringLiteral("select idOPeradora, nmOPeradora from anOperadora where flOnline"
                                          " order by nmOPeradora"),
                           c);
    for (q->first(); !q->eof(); q->next())
        out << qMakePair(q->fieldByName(QStringLiteral("idOPeradora")).asInteger(),
                         q->fieldByName(QStringLiteral("nmOPeradora")).asString().trimmed());
    return out;
}

// The trim sits inside the distinct, so codes that differ only in padding become one. Valores
// trims the same column, which lets FiltraValores compare the chosen area with a plain equality.
QStringList Areas(db::Connection *c)
{
    QStringList out;
    auto q = db::NovaQuery(QStringLiteral("select distinct trim(cdDDD) as cdDDD from anDDDRegionalVO order by 1"), c);
    for (q->first(); !q->eof(); q->next())
        out << q->fieldByName(QStringLiteral("cdDDD")).asString();
    return out;
}

// The regional table is joined twice on cdRegional: R brings the operator and the amount, RD any
// row of the same regional that has area codes linked to it. An area code linked to one row
// therefore applies to all amounts of the regional: three amount rows and two area codes linked to
// one of them give 3 x 2 = 6 entries.
QList<ValorRT> Valores(db::Connection *c)
{
    QList<ValorRT> out;
    auto q = db::NovaQuery(
        QStringLiteral("select R.cdRegional, O.nmOPeradora as nmOperadora, R.idRegionalVO, R.vlRecarga,"
                       "       O.idOPeradora as idOperadora, trim(D.cdDDD) as cdDDD"
                       "  from anOperadora O"
                       "  join anRegionalVO R on R.idOPeradora = O.idOPeradora"
                       "  join anRegionalVO RD on RD.cdRegional = R.cdRegional"
                       "  join anDDDRegionalVO D on D.idRegionalVO = RD.idRegionalVO"
                       " order by O.nmOPeradora, R.vlRecarga, R.idRegionalVO, D.cdDDD"),
        c);
    for (q->first(); !q->eof(); q->next()) {
        ValorRT v;
        v.idRegionalVO = q->fieldByName(QStringLiteral("idRegionalVO")).asInteger();
        v.idOperadora = q->fieldByName(QStringLiteral("idOperadora")).asInteger();
        v.cdRegional = q->fieldByName(QStringLiteral("cdRegional")).asString().trimmed();
        v.nmOperadora = q->fieldByName(QStringLiteral("nmOperadora")).asString().trimmed();
        v.cdDDD = q->fieldByName(QStringLiteral("cdDDD")).asString();
        v.vlRecarga = Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlRecarga")).value());
        // The label is made from the parsed amount, so the text on screen and the amount that
        // Vende sends come from one value.
        v.recarga = v.vlRecarga.paraSql() + QStringLiteral(" - ") + v.nmOperadora;
        out << v;
    }
    return out;
}

// Keeps the order of the input. A filter of 5 does not select operator 5: it lies outside 1 to 4
// and so lets every operator through.
QList<ValorRT> FiltraValores(const QList<ValorRT> &valores, const QString &ddd, int filtro)
{
    QList<ValorRT> out;
    for (const ValorRT &v : valores)
        if (v.cdDDD == ddd && (filtro < 1 || filtro > 4 || v.idOperadora == filtro))
            out << v;
    return out;
}

// A regional code can have several rows, one for each amount, so the lowest idRegionalVO decides.
// Lista calls this for each row it returns, which costs one query per listed top-up.
QString OperadoraDaRegional(const QString &cdRegional, db::Connection *c)
{
    return db::Volte(QStringLiteral("select trim(A.nmOPeradora) as nmOperadora from anOperadora A"
                                    "  join anRegionalVO R on A.idOPeradora = R.idOPeradora"
                                    " where R.cdRegional = :r order by R.idRegionalVO limit 1"),
                     QStringLiteral("nmOperadora"), {{QStringLiteral("r"), cdRegional.trimmed()}}, QString(), c)
        .toString();
}

// Both results are cleared first, so a failed attempt cannot leave the token or the message of an
// earlier one. When it returns false with erroLogon empty, either the branch has no machine row or
// the Logon reply had no message.
bool TSessaoRT::BuscaToken(const QDate &hoje, db::Connection *c)
{
    erroLogon.clear();
    token.clear();
    const Maquina m = LeMaquina(idFilial, c);
    if (!m.existe)
        return false;
    // Copied before the stored token is tried, because the Logon envelope below needs both and the
    // session keeps them either way.
    codigoTerminal = m.terminal;
    mac = m.mac;
    token = TokenDoDia(m, hoje);
    if (!token.isEmpty())
        return true;
    const QString ns = m_cliente.config().ns;
    const RespostaLogon r = LeLogon(m_cliente.Chama(QStringLiteral("Logon"),
                                                    EnvelopeLogon(ns, codigoOrigem, senha, codigoTerminal,
                                                                  codigoEstabelecimento, mac)));
    // A missing token element and a blank one both count as a refused logon, and the reply's
    // message goes to erroLogon.
    if (r.token.presente && !r.token.texto.trimmed().isEmpty()) {
        token = r.token.texto.trimmed();
        // The token is already in the session, so failing to store it costs only a notice and the
        // method still returns true. The next BuscaToken then has no newly stored token to find
        // and logs on again.
        try {
            TAcao::Proc(QStringLiteral("SPUanMaquinaRedetrel"),
                        {{QStringLiteral("cdMAC"), mac}, {QStringLiteral("cdToken"), token}}, c);
        } catch (const std::exception &) {
            m_avisos.Erro(QStringLiteral("Erro ao Atualizar o Token Diário"));
        }
        return true;
    }
    erroLogon = r.mensagem.texto;
    return false;
}

namespace {

// The SOAP sale of an NSU at a branch (0 when none).
int lancamentoPorNsu(qint64 nsu, int idFilial, db::Connection *c)
{
    // The three null tests and flPIN = false keep out other kinds of launch that carry the same
    // number in cdNsuLote. If several still match, the newest id wins. The NSU is bound as text,
    // the form in which Vende books it.
    return db::Volte(QStringLiteral("select idLancamento from cardLancamento"
                                    " where cdNsuLote = :n and idFilialLancamento = :f and cdRV is null"
                                    "   and cdCompraRV is null and cdCompraRVHub is null and flPIN = false"
                                    " order by idLancamento desc limit 1"),
                     QStringLiteral("idLancamento"),
                     {{QStringLiteral("n"), QString::number(nsu)}, {QStringLiteral("f"), idFilial}}, 0, c)
        .toInt();
}

} // namespace

// The returned Venda tells how far the sale got. autorizada with idLancamento 0 means the network
// accepted but nothing was booked; an id with lida false means it was booked but no confirmation
// code came back.
TSessaoRT::Venda TSessaoRT::Vende(const ValorRT &v, const QString &ddd, const QString &numero, db::Connection *c)
{
    Venda out;
    const QString ns = m_cliente.config().ns;
    const QString operacao = QStringLiteral("autorizarTransacaoPorEstabelecimento");
    // Area code 11 and number "91234-5678" go out as "11912345678", and an amount of 20.00 as
    // "2000", in cents.
    const RespostaTransacao r = LeTransacao(
        m_cliente.Chama(operacao, EnvelopeAutorizar(ns, codigoOrigem, senha, v.cdRegional, NumeroTelefone(ddd, numero),
                                                    Centavos(v.vlRecarga), codigoEstabelecimento, token)),
        operacao);
    // A reply without a result code gives an untouched Venda and no notice, so the caller sees
    // only autorizada false.
    if (!r.codigoRetorno.presente)
        return out;
    // The code is compared as text: transaction operations answer "0" for success, while the two
    // queries further down expect "00".
    if (r.codigoRetorno.texto.trimmed() != QLatin1String("0")) {
        m_avisos.Aviso(TextoOcorrencia(Ocorrencia::Solicitacao, r.codigoRetorno.texto, c) + QLatin1Char('\n')
                       + r.descricaoRetorno.texto);
        return out;
    }
    AutorizacaoVO a;
    a.codigoRetorno = 0;
    a.descricaoRetorno = Opcional(QString());
    // A member the reply lacks is left unassigned, and escreve skips unassigned texts, so the
    // confirmation echoes only what the authorization brought.
    if (r.statusRecarga.presente)
        a.statusRecarga = r.statusRecarga.texto;
    // The numbers are converted before anything is booked. Inteiro64 and Inteiro32 throw on
    // missing or unreadable text, so no launch is stored under a made-up NSU of 0.
    a.nsuHost = Inteiro64(r.nsuHost, "nsuHost");
    if (r.numeroTelefone.presente)
        a.numeroTelefone = r.numeroTelefone.texto;
    a.codigoRegional = Inteiro32(r.codigoRegional, "codigoRegional");
    a.valorFace = Inteiro64(r.valorFace, "valorFace");
    // An unreadable date does not stop the sale: it becomes an invalid QDateTime, which the
    // confirmation envelope writes as its year 1 value.
    a.dataAutorizacao = DataAutorizacao(r.dataAutorizacao.texto);
    if (r.mensagemOperadora.presente)
        a.mensagemOperadora = r.mensagemOperadora.texto.trimmed();
    a.boletoDisponivel = false;
    out.autorizada = true;

    // The booking: fresh parameters every call; only Retorno 1 books.
    try {
        TAcao::Executa(
            [&](TAcao &ac) {
                // idLancamento and Retorno go in as null and are read back from res. cdNsuLote
                // gets the host's NSU, the key by which lancamentoPorNsu later finds this launch
                // for a status check or a cancellation.
                const QVariantMap res = ac.proc(
                    QStringLiteral("SPIcardLancamento4"),
                    {{QStringLiteral("idLancamento"), QVariant(), db::ParamDir::InOut},
                     {QStringLiteral("dtLancamento"), QVariant()},
                     {QStringLiteral("vlLancamento"), v.vlRecarga.paraVariant()},
                     {QStringLiteral("idUsuarioLancamento"), idUsuario},
                     {QStringLiteral("idFilialLancamento"), idFilial},
                     {QStringLiteral("nmOperadora"), v.nmOperadora},
                     {QStringLiteral("flPIN"), false},
                     {QStringLiteral("nnFonePIN"), FoneLancamento(ddd, numero)},
                     {QStringLiteral("cdNsuLote"), QString::number(a.nsuHost)},
                     {QStringLiteral("dsMensagem"), a.mensagemOperadora.valor},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
                // Any other Retorno ends in desfaz and leaves idLancamento at 0, which the test
                // after the block treats as a failed booking.
                if (res.value(QStringLiteral("Retorno")).toInt() == 1)
                    out.idLancamento = res.value(QStringLiteral("idLancamento")).toInt();
                else
                    ac.desfaz();
            },
            c);
    } catch (const std::exception &) {
        // The lambda may already have set the id when the exception arrives, so it is reset and
        // cannot pass for a booked launch.
        out.idLancamento = 0;
    }
    // One test covers a refused booking, an exception and a returned id of zero. The method stops
    // here, so a sale without a local launch is not confirmed at the network; autorizada stays
    // true for the caller.
    if (out.idLancamento <= 0) {
        m_avisos.Erro(QStringLiteral("ERRO\nFalha na Conexão com o Banco de Dados ADM"));
        return out;
    }

    // The confirmation, after the authorization was read and booked.
    const QString opConf = QStringLiteral("confirmarTransacaoTerminal");
    // The request sends the whole authorization back as a nested record, which is why the reply
    // was copied into an AutorizacaoVO.
    const RespostaTransacao cr = LeTransacao(
        m_cliente.Chama(opConf, EnvelopeConfirmarTerminal(ns, codigoOrigem, senha, a, codigoEstabelecimento, token)),
        opConf);
    if (!cr.codigoRetorno.presente)
        return out;
    // Set as soon as a code is there, whatever its value: lida says an answer came, confirmada
    // says it was "0".
    out.lida = true;
    out.statusRecarga = cr.statusRecarga.texto.trimmed();
    out.confirmada = cr.codigoRetorno.texto.trimmed() == QLatin1String("0");
    // On any other code the launch stays booked but is not confirmed locally, and the notice below
    // shows the reason.
    if (out.confirmada)
        recargas::ConfirmaLancamentoLido(out.idLancamento, m_avisos, c);
    // The result code and the recharge status are separate code lists, so each is looked up in its
    // own view.
    m_avisos.Aviso(TextoOcorrencia(Ocorrencia::Confirmacao, cr.codigoRetorno.texto, c) + QLatin1Char('\n')
                   + TextoOcorrencia(Ocorrencia::StatusConfirmacao, cr.statusRecarga.texto, c));
    return out;
}

void TSessaoRT::removeLancamento(qint64 nsu, db::Connection *c)
{
    // Runs after the network has already cancelled. A sale without a matching launch in this
    // branch leaves nothing to remove, so it returns quietly.
    const int id = lancamentoPorNsu(nsu, idFilial, c);
    if (id <= 0)
        return;
    ExecutaAcaoDetalhe(
        [&](TAcao &a) {
            a.proc(QStringLiteral("SPDcardLancamento2"),
                   {{QStringLiteral("idLancamento"), id},
                    {QStringLiteral("idUsuario"), idUsuario},
                    {QStringLiteral("nmMSG"), QStringLiteral("Solicitação de Cancelamento pelo Usuário!")}});
        },
        m_avisos, c);
}

// The network is asked by phone number, and a phone can have several top-ups, so the reply is
// narrowed to the wanted NSU here. Each match may confirm the launch, is shown through the hook
// and may then be cancelled.
void TSessaoRT::VerificaStatus(qint64 nsu, const QString &fone, db::Connection *c)
{
    const QString ns = m_cliente.config().ns;
    const QString operacao = QStringLiteral("consultarRecarga");
    const RespostaConsulta r = LeConsulta(
        m_cliente.Chama(operacao, EnvelopeConsultarRecarga(ns, codigoOrigem, senha, fone, token,
                                                           QStringLiteral("Recarga de Voz"))),
        operacao);
    // This operation reports success as "00"; a plain "0" would count as not found.
    if (!r.codigoRetorno.presente || r.codigoRetorno.texto.trimmed() != QLatin1String("00")) {
        m_avisos.Aviso(QStringLiteral("Recarga Não Encontrada na Rede Trel"));
        return;
    }
    for (const Recarga &x : r.recargas) {
        bool ok = false;
        // The conversion on the left runs first and sets ok, which the right side then reads.
        // Unreadable text converts to 0, so without the second test it would match an nsu of 0.
        if (x.nsuHost.texto.trimmed().toLongLong(&ok) != nsu || !ok)
            continue;
        const QString status = x.status.texto.trimmed();
        // A top-up the network calls "Efetivada" gets its local launch confirmed before the dialog
        // opens, whatever the user then answers.
        if (status == QLatin1String("Efetivada")) {
            const int id = lancamentoPorNsu(nsu, idFilial, c);
            if (id > 0)
                recargas::ConfirmaLancamentoLido(id, m_avisos, c);
        }
        const QString numero = x.numeroTelefone.texto.trimmed();
        // An unset hook is tested first, since calling an empty std::function throws; it counts as
        // a no, and nothing is cancelled.
        if (!MostraStatus || !MostraStatus(QString::number(nsu), status, FoneExibicao(numero)))
            continue;
        const QString opCanc = QStringLiteral("cancelarRecarga");
        // The date goes back exactly as the network wrote it in this reply, without passing
        // through QDateTime.
        const RespostaTransacao cr = LeTransacao(
            m_cliente.Chama(opCanc, EnvelopeCancelar(ns, codigoOrigem, senha, token, x.dataAutorizacao.texto, nsu)),
            opCanc);
        if (!cr.codigoRetorno.presente)
            continue;
        const QString texto = TextoOcorrencia(Ocorrencia::StatusSolicitacao, cr.statusRecarga.texto, c);
        const QString cod = cr.codigoRetorno.texto.trimmed();
        // Only "0" removes the launch, and it does so before the notice, so the local record
        // already agrees with what the user reads.
        if (cod == QLatin1String("0")) {
            removeLancamento(nsu, c);
            m_avisos.Aviso(QStringLiteral("Sucesso\n") + texto);
        } else if (cod == QLatin1String("1")) {
            m_avisos.Aviso(QStringLiteral("Token Inválido/Usuário não Autenticado\n") + texto);
        } else if (cod == QLatin1String("8")) {
            m_avisos.Aviso(QStringLiteral("Falha Geral\n") + texto);
        }
    }
}

// A missing code, a refused query and a day without top-ups all give an empty list, with no
// notice.
QList<LinhaRT> TSessaoRT::Lista(const QDate &dia, const QString &status, db::Connection *c)
{
    QList<LinhaRT> out;
    const QString ns = m_cliente.config().ns;
    const QString operacao = QStringLiteral("consultarRecargas");
    const auto periodo = PeriodoDoDia(dia);
    const RespostaConsulta r = LeConsulta(
        m_cliente.Chama(operacao, EnvelopeConsultarRecargas(ns, codigoOrigem, senha, periodo.first, periodo.second,
                                                            status, token, QStringLiteral("Recarga de Voz"))),
        operacao);
    if (!r.codigoRetorno.presente || r.codigoRetorno.texto.trimmed() != QLatin1String("00"))
        return out;
    for (const Recarga &x : r.recargas) {
        // The letter is already part of the request; for "E" the status word is checked again, so
        // rows in another state are dropped. Rows of the other letters are kept as received.
        if (status == QLatin1String("E") && x.status.texto.trimmed() != QLatin1String("Efetivada"))
            continue;
        LinhaRT l;
        l.operadora = OperadoraDaRegional(x.codigoRegional.texto, c);
        // The face value is in cents, so "1500" becomes 15.00. Unreadable text throws, and the
        // exception ends the whole list, not just this row.
        l.valor = ValorFace(Inteiro64(x.valorFace, "valorFace"));
        l.numero = FoneExibicao(x.numeroTelefone.texto.trimmed());
        l.data = DataAutorizacao(x.dataAutorizacao.texto);
        l.status = x.status.texto;
        // The raw text and the parsed number are both kept; Cancela uses the number.
        l.nsuTexto = x.nsuHost.texto;
        l.nsu = Inteiro64(x.nsuHost, "nsuHost");
        out << l;
    }
    return out;
}

// Works from the listed row alone: its NSU and its date cut to the hour identify the top-up, so a
// row authorized at 14:37 is sent with hour 14.
bool TSessaoRT::Cancela(const LinhaRT &l, db::Connection *c)
{
    const QString ns = m_cliente.config().ns;
    const QString operacao = QStringLiteral("cancelarRecarga");
    const RespostaTransacao r = LeTransacao(
        m_cliente.Chama(operacao, EnvelopeCancelar(ns, codigoOrigem, senha, token, DataCancelamento(l.data), l.nsu)),
        operacao);
    if (!r.codigoRetorno.presente)
        return false;
    const QString cod = r.codigoRetorno.texto.trimmed();
    // Stays in place for any code other than 0, 1 and 8, so the notice below always has a first
    // line.
    QString resultado = QStringLiteral("Erro Não Identicado");
    if (cod == QLatin1String("0"))
        resultado = QStringLiteral("SUCESSO");
    else if (cod == QLatin1String("1"))
        resultado = QStringLiteral("Token Inválido/Usuário não Autenticado");
    else if (cod == QLatin1String("8"))
        resultado = QStringLiteral("Falha Geral");
    // The local launch is removed only once the network has accepted the cancellation; on other
    // codes it is left as it was.
    if (cod == QLatin1String("0"))
        removeLancamento(l.nsu, c);
    m_avisos.Aviso(resultado + QStringLiteral("\nDescrição : ") + r.descricaoRetorno.texto
                   + QStringLiteral("\nStatus Recarga : ") + r.statusRecarga.texto);
    return cod == QLatin1String("0");
}

} // namespace redetrel
