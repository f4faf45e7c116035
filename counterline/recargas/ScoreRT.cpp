/*
 * Speaks SOAP with the RedeTrel service: it builds the request envelopes, posts them and turns the
 * replies into plain records. The Envelope functions list their members as Campo values for one
 * common writer; TClienteScore::Chama checks the configuration, sends the bytes and returns the
 * reply body; the Le functions parse that body into a tree of No and pick out the operation's
 * result. An unreadable reply or a SOAP fault throws FalhaScore, while transport and configuration
 * failures throw a plain runtime_error. The remaining functions convert phones, amounts and dates
 * between the forms of screen, database and network, and check what was typed for a sale.
 */
#include "counterline/recargas/ScoreRT.h"

#include "core/net/Segredos.h"
#include "core/net/HttpClient.h"
#include "core/util/Validadores.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace redetrel {

// A null ini gives the default configuration instead of failing here; the settings are checked
// later, when Chama is about to send.
ConfigRT ConfigRT::lerIni(const TIniFile *ini)
{
    ConfigRT c;
    if (!ini)
        return c;
    const QString s = QStringLiteral("RedeTrel");
    c.url = ini->ReadString(s, QStringLiteral("Url")).trimmed();
    c.ns = ini->ReadString(s, QStringLiteral("Namespace")).trimmed();
    c.hostHttp = ini->ReadString(s, QStringLiteral("HostHttp")).trimmed();
    c.certificadoCA = ini->ReadString(s, QStringLiteral("CertificadoCA")).trimmed();
    // A relative certificate path is taken from the folder of the ini file, not from the working
    // directory, so it does not depend on where the program was started.
    if (!c.certificadoCA.isEmpty() && QFileInfo(c.certificadoCA).isRelative())
        c.certificadoCA = QFileInfo(ini->fileName()).absoluteDir().filePath(c.certificadoCA);
    // The setting is in seconds and the field in milliseconds: a missing entry gives 60000, and
    // zero or a negative number is raised to one second, 1000.
    c.tempoLimiteMs = qMax(1, ini->ReadInteger(s, QStringLiteral("TempoLimite"), 60)) * 1000;
    return c;
}

// Nothing is put between the two parts, so a namespace that needs a closing slash has to be
// configured with it.
QString AcaoSoap(const QString &ns, const QString &operacao)
{
    return ns + operacao;
}

namespace {

// The envelope namespace of SOAP 1.1. It belongs with the text/xml type and the SOAPAction header
// set in Chama; the three have to change together.
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// One member of a request body, in order.
struct Campo {
    // The kind decides which of the fields below is read and whether the element may be left out:
    // only a Texto can be.
    enum Tipo { Texto, Fixo, Registro } tipo = Texto;
    QString nome;
    Opcional texto;          // Texto
    QString fixo;            // Fixo: numbers, booleans and date-times, always written
    QList<Campo> filhos;     // Registro
};

Campo texto(const QString &nome, const Opcional &v)
{
    Campo c;
    c.nome = nome;
    c.texto = v;
    return c;
}
Campo fixo(const QString &nome, const QString &v)
{
    Campo c;
    c.tipo = Campo::Fixo;
    c.nome = nome;
    c.fixo = v;
    return c;
}

// Calls itself for the children of a Registro, so records can nest. Every element is written in
// the service's namespace.
void escreve(QXmlStreamWriter &w, const QString &ns, const Campo &c)
{
    switch (c.tipo) {
    case Campo::Texto:
        // Unassigned text writes no element, while assigned but empty text writes an empty one, so
        // the service can tell a missing value from a blank one.
        if (c.texto.atribuido)
            w.writeTextElement(ns, c.nome, c.texto.valor);
        break;
    case Campo::Fixo:
        w.writeTextElement(ns, c.nome, c.fixo);
        break;
    case Campo::Registro:
        w.writeStartElement(ns, c.nome);
        for (const Campo &f : c.filhos)
            escreve(w, ns, f);
        w.writeEndElement();
        break;
    }
}

// Members are written in the order of the list, so the order inside each Envelope function is the
// order on the wire.
QByteArray envelope(const QString &ns, const QString &operacao, const QList<Campo> &membros)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Both namespaces are set before the first element, so QXmlStreamWriter declares them on
    // Envelope. The default one lets the operation and its members go without a prefix.
    w.writeNamespace(kSoap, QStringLiteral("soap"));
    w.writeDefaultNamespace(ns);
    w.writeStartElement(kSoap, QStringLiteral("Envelope"));
    w.writeStartElement(kSoap, QStringLiteral("Body"));
    w.writeStartElement(ns, operacao);
    for (const Campo &c : membros)
        escreve(w, ns, c);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The spelling XML Schema uses for booleans.
QString bool_(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QByteArray EnvelopeLogon(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                         const Opcional &codigoTerminal, const Opcional &codigoEstabelecimento,
                         const Opcional &macAdress)
{
    // The strings are element names on the wire, macAdress with its single d included; renaming
    // one changes the request.
    return envelope(ns, QStringLiteral("Logon"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha),
                     texto(QStringLiteral("codigoTerminal"), codigoTerminal),
                     texto(QStringLiteral("codigoEstabelecimento"), codigoEstabelecimento),
                     texto(QStringLiteral("macAdress"), macAdress)});
}

// The amount is text in cents, as Centavos makes it, and the phone is digits only, as
// NumeroTelefone makes it.
QByteArray EnvelopeAutorizar(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                             const Opcional &codigoRegional, const Opcional &numeroTelefone, const Opcional &valor,
                             const Opcional &codigoEstabelecimento, const Opcional &token)
{
    return envelope(ns, QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha),
                     texto(QStringLiteral("codigoRegional"), codigoRegional),
                     texto(QStringLiteral("numeroTelefone"), numeroTelefone), texto(QStringLiteral("valor"), valor),
                     texto(QStringLiteral("codigoEstabelecimento"), codigoEstabelecimento),
                     texto(QStringLiteral("token"), token)});
}

QByteArray EnvelopeConfirmarTerminal(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                     const AutorizacaoVO &a, const Opcional &codigoEstabelecimento,
                                     const Opcional &token, const Opcional &codigoTerminal)
{
    // The authorization travels as one nested record between senha and codigoEstabelecimento, so
    // it is built by hand instead of through texto or fixo.
    Campo aut;
    aut.tipo = Campo::Registro;
    aut.nome = QStringLiteral("autorizacao");
    // Numbers, the date and the boolean are written even when they hold defaults. An invalid date
    // therefore needs some text, and midnight of the first day of year 1 is used. The optional
    // texts drop out when unassigned.
    aut.filhos = {fixo(QStringLiteral("codigoRetorno"), QString::number(a.codigoRetorno)),
                  texto(QStringLiteral("descricaoRetorno"), a.descricaoRetorno),
                  texto(QStringLiteral("statusRecarga"), a.statusRecarga),
                  fixo(QStringLiteral("nsuHost"), QString::number(a.nsuHost)),
                  texto(QStringLiteral("numeroTelefone"), a.numeroTelefone),
                  fixo(QStringLiteral("codigoRegional"), QString::number(a.codigoRegional)),
                  fixo(QStringLiteral("valorFace"), QString::number(a.valorFace)),
                  fixo(QStringLiteral("dataAutorizacao"),
                       a.dataAutorizacao.isValid() ? a.dataAutorizacao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                                   : QStringLiteral("0001-01-01T00:00:00")),
                  texto(QStringLiteral("mensagemOperadora"), a.mensagemOperadora),
                  fixo(QStringLiteral("boletoDisponivel"), bool_(a.boletoDisponivel))};
    return envelope(ns, QStringLiteral("confirmarTransacaoTerminal"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha), aut,
                     texto(QStringLiteral("codigoEstabelecimento"), codigoEstabelecimento),
                     texto(QStringLiteral("token"), token), texto(QStringLiteral("codigoTerminal"), codigoTerminal)});
}

// The date is free text because the callers send different forms: Cancela the date with the hour,
// VerificaStatus the text the network gave. The NSU is always written.
QByteArray EnvelopeCancelar(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                            const Opcional &token, const Opcional &data, qint64 nsuHost)
{
    return envelope(ns, QStringLiteral("cancelarRecarga"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha),
                     texto(QStringLiteral("token"), token), texto(QStringLiteral("data"), data),
                     fixo(QStringLiteral("nsuHost"), QString::number(nsuHost))});
}

QByteArray EnvelopeConsultarRecarga(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                    const Opcional &numeroTelefone, const Opcional &token, const Opcional &produto)
{
    return envelope(ns, QStringLiteral("consultarRecarga"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha),
                     texto(QStringLiteral("numeroTelefone"), numeroTelefone), texto(QStringLiteral("token"), token),
                     texto(QStringLiteral("produto"), produto)});
}

// The name differs from the single query's only by its final s. LeConsulta must be given the same
// name, because the reply elements are looked up by it.
QByteArray EnvelopeConsultarRecargas(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                     const Opcional &dataInicial, const Opcional &dataFinal, const Opcional &status,
                                     const Opcional &token, const Opcional &produto)
{
    return envelope(ns, QStringLiteral("consultarRecargas"),
                    {texto(QStringLiteral("codigoOrigem"), codigoOrigem), texto(QStringLiteral("senha"), senha),
                     texto(QStringLiteral("dataInicial"), dataInicial), texto(QStringLiteral("dataFinal"), dataFinal),
                     texto(QStringLiteral("status"), status), texto(QStringLiteral("token"), token),
                     texto(QStringLiteral("produto"), produto)});
}

// The text is stored as UTF-8, so a reader of what() has to decode it as UTF-8 to keep the
// accents.
FalhaScore::FalhaScore(const QString &texto) : std::runtime_error(texto.toStdString()) {}

namespace {

// An element of a reply: its local name, its own text and its children.
struct No {
    QString nome, texto;
    QList<No> filhos;
    // Finds the first direct child with that local name, whatever its namespace prefix. The
    // pointer leads into this node's own list and is good only while the tree lives unchanged.
    const No *filho(const QString &n) const
    {
        for (const No &f : filhos)
            if (f.nome == n)
                return &f;
        return nullptr;
    }
    // Keeps a missing child apart from an empty one: the first gives presente false, the second
    // presente true with empty text.
    Valor valor(const QString &n) const
    {
        const No *f = filho(n);
        return f ? Valor{true, f->texto} : Valor{};
    }
};

// The reader must stand on a start element and is left on the matching end element. Each inner
// call uses up its child's end, so the end seen in this loop belongs to this node. Broken XML also
// ends the loop, with a partial node, which is why raiz checks hasError afterwards.
No leNo(QXmlStreamReader &r)
{
    No n;
    n.nome = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        // Text is appended because the reader may deliver it in several pieces. Line breaks and
        // indentation between children land in the parent's texto as well, so values are trimmed
        // where they are used.
        if (r.isStartElement())
            n.filhos << leNo(r);
        else if (r.isCharacters())
            n.texto += r.text();
        else if (r.isEndElement())
            break;
    }
    return n;
}

No raiz(const QByteArray &resposta)
{
    QXmlStreamReader r(resposta);
    // Skips the XML declaration and any comments before the root element. An empty body or one
    // that is not XML never reaches a start element and is refused below.
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    if (!r.isStartElement())
        throw FalhaScore(QStringLiteral("Resposta inválida da RedeTrel."));
    No n = leNo(r);
    // Checked after reading, since a reply cut off halfway shows its error only then; without this
    // test half a tree would pass as an answer.
    if (r.hasError())
        throw FalhaScore(QStringLiteral("Resposta inválida da RedeTrel: %1").arg(r.errorString()));
    return n;
}

// The result record of an operation's reply (null when the reply has none); a fault throws.
const No *resultado(const No &env, const QString &operacao)
{
    // The record returned points into env, so the caller must keep env alive while using it.
    const No *corpo = env.filho(QStringLiteral("Body"));
    if (env.nome != QLatin1String("Envelope") || !corpo)
        throw FalhaScore(QStringLiteral("Resposta inválida da RedeTrel."));
    // The fault is looked for before the response, and its faultstring becomes the exception text;
    // a blank one is replaced by a general sentence.
    if (const No *f = corpo->filho(QStringLiteral("Fault"))) {
        const QString t = f->valor(QStringLiteral("faultstring")).texto.trimmed();
        throw FalhaScore(t.isEmpty() ? QStringLiteral("A RedeTrel recusou a chamada.") : t);
    }
    // For "Logon" this looks for LogonResponse and, inside it, LogonResult. When either is missing
    // the result is null and the Le functions return records with nothing present, which the
    // callers notice by the absent code.
    const No *resp = corpo->filho(operacao + QStringLiteral("Response"));
    return resp ? resp->filho(operacao + QStringLiteral("Result")) : nullptr;
}

} // namespace

RespostaLogon LeLogon(const QByteArray &resposta)
{
    // The tree needs a name of its own here: res points into it, and a temporary would be gone
    // before the values were read.
    const No env = raiz(resposta);
    RespostaLogon r;
    if (const No *res = resultado(env, QStringLiteral("Logon"))) {
        r.token = res->valor(QStringLiteral("token"));
        r.mensagem = res->valor(QStringLiteral("mensagem"));
    }
    return r;
}

// Serves authorization, confirmation and cancellation alike. Members an operation does not send
// stay not present, and texts are kept raw; numbers are converted only where a caller needs them.
RespostaTransacao LeTransacao(const QByteArray &resposta, const QString &operacao)
{
    const No env = raiz(resposta);
    RespostaTransacao r;
    if (const No *res = resultado(env, operacao)) {
        r.codigoRetorno = res->valor(QStringLiteral("codigoRetorno"));
        r.descricaoRetorno = res->valor(QStringLiteral("descricaoRetorno"));
        r.statusRecarga = res->valor(QStringLiteral("statusRecarga"));
        r.nsuHost = res->valor(QStringLiteral("nsuHost"));
        r.numeroTelefone = res->valor(QStringLiteral("numeroTelefone"));
        r.codigoRegional = res->valor(QStringLiteral("codigoRegional"));
        r.valorFace = res->valor(QStringLiteral("valorFace"));
        r.dataAutorizacao = res->valor(QStringLiteral("dataAutorizacao"));
        r.mensagemOperadora = res->valor(QStringLiteral("mensagemOperadora"));
    }
    return r;
}

RespostaConsulta LeConsulta(const QByteArray &resposta, const QString &operacao)
{
    const No env = raiz(resposta);
    RespostaConsulta r;
    if (const No *res = resultado(env, operacao)) {
        r.codigoRetorno = res->valor(QStringLiteral("codigoRetorno"));
        r.descricaoRetorno = res->valor(QStringLiteral("descricaoRetorno"));
        // A reply without the list still delivers its code, with an empty recargas, so a refused
        // query and an empty one can be told apart by codigoRetorno.
        if (const No *lista = res->filho(QStringLiteral("recargas")))
            for (const No &n : lista->filhos) {
                // Children with another name are skipped, so they do not become blank rows.
                if (n.nome != QLatin1String("Recarga"))
                    continue;
                Recarga x;
                x.status = n.valor(QStringLiteral("status"));
                x.nsuHost = n.valor(QStringLiteral("nsuHost"));
                x.numeroTelefone = n.valor(QStringLiteral("numeroTelefone"));
                x.codigoRegional = n.valor(QStringLiteral("codigoRegional"));
                x.valorFace = n.valor(QStringLiteral("valorFace"));
                x.dataAutorizacao = n.valor(QStringLiteral("dataAutorizacao"));
                x.mensagem = n.valor(QStringLiteral("mensagem"));
                r.recargas << x;
            }
    }
    return r;
}

// A missing element has empty text, which fails to convert and throws like any bad number. The
// message names the member and quotes at most 40 characters of the text.
qint64 Inteiro64(const Valor &v, const char *nome)
{
    bool ok = false;
    const qint64 n = v.texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("Valor inválido na resposta da RedeTrel: %1 \"%2\".")
                                     .arg(QString::fromLatin1(nome), v.texto.left(40))
                                     .toStdString());
    return n;
}

// Numbers beyond the int range are refused too, not cut: 3000000000 throws here but passes
// Inteiro64.
int Inteiro32(const Valor &v, const char *nome)
{
    bool ok = false;
    const int n = v.texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("Valor inválido na resposta da RedeTrel: %1 \"%2\".")
                                     .arg(QString::fromLatin1(nome), v.texto.left(40))
                                     .toStdString());
    return n;
}

// The network counts in cents, so 1500 becomes 15.00; Centavos goes the other way.
util::Dinheiro ValorFace(qint64 centavos)
{
    return util::Dinheiro::centavos(centavos);
}

QString Centavos(const util::Dinheiro &valor)
{
    return QString::number(valor.emCentavos());
}

// Reads the first 19 characters and ignores the rest: a time written 14:05:09.123-03:00 gives
// 14:05:09, with no shift for the offset. Text in another form gives an invalid QDateTime instead
// of an exception.
QDateTime DataAutorizacao(const QString &texto)
{
    const QString t = texto.trimmed();
    // The length is tested first, so that at(10) is within the text.
    if (t.size() < 19 || t.at(10) != QLatin1Char('T'))
        return {};
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime h = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !h.isValid())
        return {};
    return QDateTime(d, h);
}

// "11912345678" is shown as "(11) 912345678". Digits after the eleventh are dropped, and a shorter
// number simply shows fewer.
QString FoneExibicao(const QString &numero)
{
    return QStringLiteral("(") + numero.left(2) + QStringLiteral(") ") + numero.mid(2, 9);
}

namespace {
} // namespace

// The digits alone, as the network takes them: "11" and "91234-5678" give "11912345678".
QString NumeroTelefone(const QString &ddd, const QString &numero)
{
    return util::RetornaNumeros(ddd) + util::RetornaNumeros(numero);
}

// The form booked in the launch keeps the typed hyphen and has no space after the bracket:
// "(11)91234-5678". It is not interchangeable with NumeroTelefone or FoneExibicao.
QString FoneLancamento(const QString &ddd, const QString &numero)
{
    return QStringLiteral("(") + ddd.trimmed() + QStringLiteral(")") + numero;
}

// The period ends on the following day, and addDays carries over month and year ends: the 31st
// gives the 1st of the next month.
QPair<QString, QString> PeriodoDoDia(const QDate &dia)
{
    return {dia.toString(QStringLiteral("yyyy-MM-dd")), dia.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

// Minutes and seconds are cut, not rounded: 14:59 gives hour 14. An invalid moment gives an empty
// text.
QString DataCancelamento(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("yyyy-MM-dd HH"));
}

// Returns the first failing check as the message to show, and an empty text when the sale may go
// on. The order matters, since the later tests on the number assume that digits were typed.
QString ChecaVenda(bool dddEscolhido, const QString &numero, bool valorEscolhido)
{
    if (!dddEscolhido)
        return QStringLiteral("Informe o DDD");
    if (util::RetornaNumeros(numero).isEmpty())
        return QStringLiteral("Informe o telefone da Recarga!");
    // "91234-5678" has ten characters and nine digits and passes. "912345678" is refused for its
    // length, and a blank left in the middle is refused by the space test.
    if (numero.size() < 10 || numero.contains(QLatin1Char(' ')) || util::RetornaNumeros(numero).size() != 9)
        return QStringLiteral("Telefone Informado Incompleto!!");
    if (!numero.startsWith(QLatin1Char('9')))
        return QStringLiteral("O número deve Se Iniciar com o Prefixo 9!");
    if (!valorEscolhido)
        return QStringLiteral("Informe o Valor da Recarga!");
    return {};
}

// https is accepted for any host, plain http only for the one host named in the configuration, so
// an empty hostHttp turns http off. Upper case does not matter: QUrl lowers the scheme, and the
// host comparison ignores case.
bool EnderecoPermitido(const QString &url, const QString &hostHttp)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    if (u.scheme() == QLatin1String("https"))
        return true;
    return u.scheme() == QLatin1String("http") && !hostHttp.isEmpty()
           && u.host().compare(hostHttp, Qt::CaseInsensitive) == 0;
}

// The configuration checks come before the request is built, because the envelopes carry the
// password and the token. A body is returned only for a successful status; other outcomes throw,
// so the callers need no status check of their own.
QByteArray TClienteScore::Chama(const QString &operacao, const QByteArray &envelope)
{
    net::ExigeConfiguracao(m_cfg.url, QStringLiteral("O serviço RedeTrel"), QStringLiteral("Url"), QStringLiteral("RedeTrel"));
    net::ExigeConfiguracao(m_cfg.ns, QStringLiteral("O serviço RedeTrel"), QStringLiteral("Namespace"), QStringLiteral("RedeTrel"));
    if (!EnderecoPermitido(m_cfg.url, m_cfg.hostHttp))
        throw std::runtime_error("O endereço do serviço RedeTrel não está configurado (HTTPS).");
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = QUrl(m_cfg.url);
    r.timeoutMs = m_cfg.tempoLimiteMs;
    // Once a certificate file is configured it must yield at least one certificate; otherwise the
    // call stops instead of going out without it.
    if (!m_cfg.certificadoCA.isEmpty()) {
        r.caCertificates = QSslCertificate::fromPath(m_cfg.certificadoCA);
        if (r.caCertificates.isEmpty())
            throw std::runtime_error("O certificado da autoridade da RedeTrel não pôde ser lido.");
    }
    r.setHeader("Content-Type", "text/xml; charset=utf-8");
    // SOAP 1.1 wants the action between double quotes.
    r.setHeader("SOAPAction", '"' + AcaoSoap(m_cfg.ns, operacao).toUtf8() + '"');
    r.body = envelope;
    const net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 stands for no HTTP answer at all, so the client's own error text is the only thing
    // to report.
    if (resp.status == 0)
        throw std::runtime_error(QStringLiteral("Sem resposta da RedeTrel: %1").arg(resp.error).toStdString());
    // SOAP 1.1 sends its faults with HTTP 500. The reply is parsed only for the exception that
    // resultado throws, which carries the service's own text. If the word is in the body but no
    // Fault element is found, the status check below throws instead.
    if (resp.status == 500 && resp.body.contains("Fault")) {
        const No env = raiz(resp.body);
        resultado(env, operacao);
    }
    if (!resp.ok())
        throw std::runtime_error(QStringLiteral("A RedeTrel respondeu HTTP %1.").arg(resp.status).toStdString());
    return resp.body;
}

} // namespace redetrel
