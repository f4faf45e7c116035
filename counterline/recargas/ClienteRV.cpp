/*
 * Talks to the top-up provider over HTTPS and turns its answers into values and messages. A caller
 * gets a token from Autentica and passes it to Post, Get or Delete; all four send through envia,
 * which checks the address, applies the settings and throws FalhaRV unless the answer is a
 * success. Bodies come back as raw bytes, to be parsed by ObjetoDaResposta or ListaDaResposta and
 * read with Membro or MembroOuVazio. The other functions build paths, sale bodies and texts from
 * their arguments alone.
 */
#include "counterline/recargas/ClienteRV.h"

#include "core/net/HttpClient.h"
#include "core/net/Segredos.h"
#include "core/report/PortaBruta.h"
#include "core/util/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QUrl>
#include <QUuid>
#include <cmath>

namespace recargas {

// The order of the tests settles rows with several flags: flRecarga wins over flPIN, then flTV,
// then flSorteio. With none set the result is trDesconhecido, for which CaminhoTipo and KindDoTipo
// return empty text.
TipoRecarga TipoDasFlags(bool flRecarga, bool flPIN, bool flTV, bool flSorteio)
{
    if (flRecarga)
        return trCelular;
    if (flPIN)
        return trPIN;
    if (flTV)
        return trTV;
    if (flSorteio)
        return trSorteio;
    return trDesconhecido;
}

// The result is joined directly to what follows, as in CaminhoVendasDoDia, so an unknown type
// yields a path lacking its first part; the type has to be known beforehand.
QString CaminhoTipo(int tipo)
{
    switch (tipo) {
    case trCelular: return QStringLiteral("/cellphone-topups");
    case trPIN: return QStringLiteral("/pin-topups");
    case trTV: return QStringLiteral("/tv-topups");
    case trSorteio: return QStringLiteral("/raffles");
    default: return QString();
    }
}

// These are the same words GravaCatalogo compares a provider's kind with, so a change here has to
// be made there too.
QString KindDoTipo(int tipo)
{
    switch (tipo) {
    case trCelular: return QStringLiteral("cellphone");
    case trPIN: return QStringLiteral("pin");
    case trTV: return QStringLiteral("tv");
    case trSorteio: return QStringLiteral("raffles");
    default: return QString();
    }
}

// A null `ini` returns the default settings. A missing address is not reported here but at the
// first request, by enderecoConfigurado.
ConfigRV ConfigRV::lerIni(const TIniFile *ini)
{
    ConfigRV c;
    if (!ini)
        return c;
    const QString s = QStringLiteral("RecargasRV");
    c.urlAutorizacao = ini->ReadString(s, QStringLiteral("UrlAutorizacao")).trimmed();
    c.urlApi = ini->ReadString(s, QStringLiteral("UrlApi")).trimmed();
    c.certificadoCA = ini->ReadString(s, QStringLiteral("CertificadoCA")).trimmed();
    // A relative certificate path is taken from the folder of the ini file, not from the current
    // directory, so it does not depend on where the program was started.
    if (!c.certificadoCA.isEmpty() && QFileInfo(c.certificadoCA).isRelative())
        c.certificadoCA = QFileInfo(ini->fileName()).absoluteDir().filePath(c.certificadoCA);
    c.pastaLog = ini->ReadString(s, QStringLiteral("PastaLog")).trimmed();
    // The setting is in seconds: 60, the default, becomes 60000 ms. Zero or a negative number is
    // raised to one second.
    c.tempoLimiteMs = qMax(1, ini->ReadInteger(s, QStringLiteral("TempoLimite"), 60)) * 1000;
    return c;
}

// Standard Base64 with "=" padding and no line breaks, which lets the result go straight into a
// header. The reserved size rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8
// characters.
QString EncodeBase64(const QByteArray &bytes)
{
    static const char *const alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Read as unsigned, since accented letters have bytes above 127 that a signed char would
    // extend with ones, spoiling the shifts below.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype i = 0;
    // The bound keeps all three reads inside the array and leaves 0, 1 or 2 bytes for the tail.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four groups of six: "Man" is 0x4D616E, groups 19, 22,
        // 5 and 46, giving "TWFu".
        const quint32 n = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += QLatin1Char(alfabeto[(n >> 18) & 63]);
        out += QLatin1Char(alfabeto[(n >> 12) & 63]);
        out += QLatin1Char(alfabeto[(n >> 6) & 63]);
        out += QLatin1Char(alfabeto[n & 63]);
    }
    const qsizetype resto = bytes.size() - i;
    // One leftover byte fills two characters and two leftover bytes fill three, the missing bits
    // being zero: "M" gives "TQ==" and "Ma" gives "TWE=". With nothing left over, no padding is
    // added.
    if (resto == 1) {
        const quint32 n = b[i] << 16;
        out += QLatin1Char(alfabeto[(n >> 18) & 63]);
        out += QLatin1Char(alfabeto[(n >> 12) & 63]);
        out += QStringLiteral("==");
    } else if (resto == 2) {
        const quint32 n = (b[i] << 16) | (b[i + 1] << 8);
        out += QLatin1Char(alfabeto[(n >> 18) & 63]);
        out += QLatin1Char(alfabeto[(n >> 12) & 63]);
        out += QLatin1Char(alfabeto[(n >> 6) & 63]);
        out += QLatin1Char('=');
    }
    return out;
}

// The code is trimmed and then matched whole, with case counting. A code not in the table gives an
// empty string, so the caller can tell it has no translation.
QString TraduzErro(const QString &statusReason)
{
    static const char *const mapa[][2] = {
        {"incomplete_or_invalid_cell_phone_number", "Fone Incompleto / Invalido"},
        {"insufficient_credit_limit", "Limite de Crédito Insuficiente"},
        {"insufficient_inventory", "Estoque Insuficiente"},
        {"unauthorized_cell_phone_number", "Telefone não autorizado"},
        {"invalid_password", "Senha Inválida"},
        {"system_in_maintenance", "Sistema em Manutenção"},
        {"provider_or_product_not_found", "Operadora / Produto não encontrado"},
        {"invalid_code", "Código inválido"},
        {"invalid_amount", "Valor Inválido"},
        {"timeout", "Timeout"},
        {"expired_purchase", "Compra Expirada"},
        {"nonexistent_purchase", "Compra inexistente"},
        {"user_or_store_not_found", "Usuario/Loja não encontrados"},
        {"insufficient_parameters", "Parâmetros Insuficientes"},
        {"purchase_already_confirmed", "Compra já confirmada"},
        {"billet_not_found", "Boleto não Encontrado"},
        {"parameters_not_sent_via_POST", "Parametros não enviados via POST"},
        {"transaction_code_not_informed", "Codigo de Transacao não informado"},
        {"version_not_informed", "Versão não informada"},
        {"user_without_access_level", "Usuário sem nível de acesso"},
        {"charge_not_yet_viewed", "Cobrança ainda não visualizada"},
        {"transaction_not_allowed", "Transação não permitidaTransação não permitida"},
        {"subdistribution_not_allowed", "Subdistribuicao não permitida"},
        {"purchase_non_existent_or_already_confirmed_or_already_canceled",
         "Compra Inexistente, ja confirmada ou ja cancelada"},
        {"billet_in_update_make_the_transmission_tomorrow", "Boleto em atualizacao. Efetue a emissao amanha"},
        {"invalid_affiliation_key", "Chave de fornecedor invalida"},
        {"phone_locked_for_recharge", "Telefone bloqueado para recarga"},
        {"operation_not_performed_generic_provider_error", "Operação não efetuada (erro genérico da operadora)"},
        {"invalid_client_code", "Código de cliente inválido"},
        {"amount_not_allowed", "Valor não permitido"},
        {"blocked_establishment", "Estabelecimento bloqueado"},
        {"signer_code_required", "Usuário tem 2 ou mais contas (TV)"},
        {"other_errors", "Outros erros"},
    };
    const QString codigo = statusReason.trimmed();
    for (const auto &par : mapa)
        if (codigo == QLatin1String(par[0]))
            return QString::fromUtf8(par[1]);
    return QString();
}

// Unlike TraduzErro this compares without trimming; a status outside these five gives an empty
// string.
QString TextoStatus(const QString &status)
{
    if (status == QLatin1String("authorized"))
        return QStringLiteral("Autorizada");
    if (status == QLatin1String("captured"))
        return QStringLiteral("Confirmada");
    if (status == QLatin1String("canceled"))
        return QStringLiteral("Cancelada");
    if (status == QLatin1String("denied"))
        return QStringLiteral("Negada");
    if (status == QLatin1String("refunded"))
        return QStringLiteral("Estornada");
    return QString();
}

// Each call makes a new random key, 38 characters with the braces. A caller that repeats a request
// under the same key has to keep the first one.
QString NovaChaveIdempotencia()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Cuts by fixed positions and expects the mask "(11)91234-5678", which gives "11" and "912345678".
// Nothing is validated: shorter text yields shorter or empty parts, and an unmasked number is cut
// in the wrong places.
void SeparaFone(const QString &texto, QString &ddd, QString &numero)
{
    ddd = texto.mid(1, 2);
    numero = texto.mid(4, 5) + texto.mid(10, 4);
}

namespace {

// Adds one member to a body that already starts with "{". The name is written without escaping, so
// it must be a plain literal; the value may hold anything.
void acrescenta(QByteArray &corpo, const char *nome, const QString &valor)
{
    // The opening brace alone has size 1, so a longer body already has a member and needs the
    // comma.
    if (corpo.size() > 1)
        corpo += ',';
    corpo += '"';
    corpo += nome;
    corpo += "\":";
    // A JSON string of the value (escapes as the JSON writer makes them).
    const QByteArray arr = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    // The value was written as a one-element array; dropping the first and last byte leaves the
    // quoted string, so ["11"] becomes "11" with its quotes.
    corpo += arr.mid(1, arr.size() - 2);
}

} // namespace

// The type decides the members: TV sends signer_code and no phone, a raffle sends both, and every
// other type sends the phone only. Members go out in the order of the calls, which a QJsonObject
// would not keep because it sorts its keys.
QByteArray CorpoVenda(int tipo, const QString &produto, const QString &fone, const QString &signer,
                      const QString &chaveFiliacao)
{
    QString ddd, numero;
    SeparaFone(fone, ddd, numero);
    QByteArray c = "{";
    acrescenta(c, "product_id", produto.trimmed());
    if (tipo != trTV) {
        acrescenta(c, "area_code", ddd);
        acrescenta(c, "cell_phone_number", numero);
    }
    if (tipo == trTV || tipo == trSorteio)
        acrescenta(c, "signer_code", signer.trimmed());
    acrescenta(c, "affiliation_key", chaveFiliacao);
    // Metadata is sent as a string holding two braces, not as a JSON object.
    acrescenta(c, "metadata", QStringLiteral("{}"));
    c += '}';
    return c;
}

// Each UTF-16 unit above 127 becomes one "?", so "não" turns into "n?o" and a character outside
// the basic plane into two marks. JSON's own punctuation is ASCII, so the structure is unchanged.
QByteArray ParaAscii(const QByteArray &utf8)
{
    const QString s = QString::fromUtf8(utf8);
    QByteArray out;
    out.reserve(s.size());
    for (const QChar ch : s)
        out += ch.unicode() < 128 ? char(ch.unicode()) : '?';
    return out;
}

// Works on the text rather than on parsed JSON, so it also serves answers that do not parse. The
// pattern takes a quoted value, escaped quotes included, or a bare one up to a comma, closing
// bracket or space: "pin": 1234 becomes "pin": "****". Every member named exactly "pin" is
// covered.
QString MascaraPin(const QString &json)
{
    static const QRegularExpression pin(QStringLiteral("(\"pin\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)"));
    QString s = json;
    return s.replace(pin, QStringLiteral("\\1\"****\""));
}

// The raw answer is kept in `resposta` besides the message, so a caller can use it without the
// "Erro: " prefix.
RespostaNaoJson::RespostaNaoJson(const QString &texto)
    : std::runtime_error(QStringLiteral("Erro: %1").arg(texto).toStdString()), resposta(texto)
{
}

// The second argument is the provider's answer; envia leaves it empty when the failure came before
// any answer arrived.
FalhaRV::FalhaRV(const QString &texto, const QByteArray &c) : std::runtime_error(texto.toStdString()), corpo(c) {}

bool TemMembro(const QJsonObject &o, const QString &nome)
{
    return o.contains(nome);
}

namespace {

// Gives a JSON value as plain text without double quotes: the array ["11","12"] comes out as
// [11,12]. A JSON null becomes the word "null", while an undefined value becomes empty text.
QString textoDoValor(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString().remove(QLatin1Char('"'));
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers below 1e15 fit a qint64 exactly and print without a decimal part, 20 as
        // "20"; others keep up to 15 significant digits, as 15.5.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)).remove(QLatin1Char('"'));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)).remove(QLatin1Char('"'));
    default: return QString();
    }
}

} // namespace

// For members the flow cannot do without: absence throws with the member's name. A member that is
// present but null does not throw.
QString Membro(const QJsonObject &o, const QString &nome)
{
    if (!o.contains(nome))
        throw std::runtime_error(QStringLiteral("Campo \"%1\" ausente na resposta.").arg(nome).toStdString());
    return textoDoValor(o.value(nome));
}

// Only an absent member gives empty text; one present with null comes back as "null", so testing
// for empty does not catch it.
QString MembroOuVazio(const QJsonObject &o, const QString &nome)
{
    return o.contains(nome) ? textoDoValor(o.value(nome)) : QString();
}

// Parses the ASCII form, but the exception carries the original body, accents intact. Text that is
// not JSON, an empty body included, throws RespostaNaoJson; valid JSON of another shape, such as a
// list, throws a plain runtime_error.
QJsonObject ObjetoDaResposta(const QByteArray &corpo)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(ParaAscii(corpo), &e);
    if (e.error != QJsonParseError::NoError || d.isNull())
        throw RespostaNaoJson(QString::fromUtf8(corpo));
    if (!d.isObject())
        throw std::runtime_error("A resposta do provedor não é um objeto JSON.");
    return d.object();
}

// Parses the bytes as given, without the ASCII step of ObjetoDaResposta; BuscaPortfolio applies
// ParaAscii itself before calling.
QJsonArray ListaDaResposta(const QByteArray &corpo)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &e);
    if (e.error != QJsonParseError::NoError || d.isNull())
        throw RespostaNaoJson(QString::fromUtf8(corpo));
    if (!d.isArray())
        throw std::runtime_error("A resposta do provedor não é uma lista JSON.");
    return d.array();
}

// The single way out to the network. It returns only the body of a successful answer; its own
// checks report every other outcome as FalhaRV, those on address and certificate before anything
// is sent.
QByteArray TClienteRV::envia(const QString &metodo, const QString &url, const QByteArray &corpo,
                             const QList<QPair<QByteArray, QByteArray>> &cabecalhos)
{
    net::HttpRequest r;
    r.method = metodo;
    r.url = QUrl(url);
    // Plain HTTP is refused because the login or the token travels in the request headers.
    if (!r.url.isValid() || r.url.scheme() != QLatin1String("https") || r.url.host().isEmpty())
        throw FalhaRV(QStringLiteral("O endereço do provedor de recargas não está configurado (HTTPS)."), {});
    r.timeoutMs = m_cfg.tempoLimiteMs;
    r.tls12OrLater = true;
    if (!m_cfg.certificadoCA.isEmpty()) {
        r.caCertificates = QSslCertificate::fromPath(m_cfg.certificadoCA);
        // An empty list would look the same as no certificate configured, so a file that cannot be
        // read stops the request here.
        if (r.caCertificates.isEmpty())
            throw FalhaRV(QStringLiteral("O certificado da autoridade do provedor de recargas não pôde ser lido."), {});
    }
    r.headers = cabecalhos;
    r.body = corpo;
    const net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 stands for no HTTP answer at all, so it is handled before ok() and reported with
    // the transport's own error when there is one.
    if (resp.status == 0)
        throw FalhaRV(resp.error.isEmpty() ? QStringLiteral("Sem resposta do provedor de recargas.") : resp.error, {});
    // The message shows at most the first 500 bytes, while the exception carries the whole body
    // for a caller that wants to parse the reason.
    if (!resp.ok())
        throw FalhaRV(QStringLiteral("O provedor respondeu HTTP %1: %2")
                          .arg(resp.status)
                          .arg(QString::fromUtf8(resp.body.left(500))),
                      resp.body);
    return resp.body;
}

namespace {

// A setting of the provider's addresses; a missing one stops the flow before anything is sent.
QString enderecoConfigurado(const QString &url, const char *chave)
{
    net::ExigeConfiguracao(url, QStringLiteral("O provedor de recargas RV"), QString::fromLatin1(chave),
                           QStringLiteral("RecargasRV"));
    return url.trimmed();
}

} // namespace

// Sends login and password as a Basic header, with the grant type in the query and an empty body.
// The answer must hold access_token, or Membro throws. The token is only returned, so the caller
// passes it to each later request.
QString TClienteRV::Autentica(const QString &login, const QString &senha)
{
    // The provider reads the credentials in the Windows ANSI code page, whatever this workstation's own is.
    const QString basic = EncodeBase64(report::TextoWindows1252(login + QLatin1Char(':') + senha));
    QString base = enderecoConfigurado(m_cfg.urlAutorizacao, "UrlAutorizacao");
    // The paths start with "/", so trailing slashes are dropped from the setting to avoid a
    // doubled one; Post, Get and Delete do the same.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QByteArray corpo = envia(QStringLiteral("POST"),
                                   base + QStringLiteral("/oauth2/token?grant_type=client_credentials"), QByteArray(),
                                   {{"Content-Type", "application/x-www-form-urlencoded"},
                                    {"Authorization", "Basic " + basic.toLatin1()}});
    const QJsonObject o = ObjetoDaResposta(corpo);
    return Membro(o, QStringLiteral("access_token"));
}

namespace {

// Puts the bearer token ahead of the caller's own headers; `extra` is a copy, so the caller's list
// stays as it was.
QList<QPair<QByteArray, QByteArray>> comPortador(const QString &token, QList<QPair<QByteArray, QByteArray>> extra = {})
{
    extra.prepend({"Authorization", "Bearer " + token.toLatin1()});
    return extra;
}

} // namespace

// Of the three verbs only this one takes a body and extra headers, such as a content type, which
// the caller must supply because none is added here.
QByteArray TClienteRV::Post(const QString &token, const QString &caminho, const QByteArray &corpo,
                            const QList<QPair<QByteArray, QByteArray>> &cabecalhos)
{
    QString base = enderecoConfigurado(m_cfg.urlApi, "UrlApi");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return envia(QStringLiteral("POST"), base + caminho, corpo, comPortador(token, cabecalhos));
}

QByteArray TClienteRV::Get(const QString &token, const QString &caminho)
{
    QString base = enderecoConfigurado(m_cfg.urlApi, "UrlApi");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return envia(QStringLiteral("GET"), base + caminho, QByteArray(), comPortador(token));
}

QByteArray TClienteRV::Delete(const QString &token, const QString &caminho)
{
    QString base = enderecoConfigurado(m_cfg.urlApi, "UrlApi");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return envia(QStringLiteral("DELETE"), base + caminho, QByteArray(), comPortador(token));
}

// Covers midnight of the date in `agora` up to `agora` itself: at 14:30 the bounds are 00:00:00
// and 14:30:00 of the same day. Only authorized and captured sales are asked for, so canceled,
// denied and refunded ones stay out.
QString CaminhoVendasDoDia(int tipo, const QDateTime &agora)
{
    const QString fmt = QStringLiteral("dd-MM-yyyy-HH:mm:ss");
    const QDateTime inicio(agora.date(), QTime(0, 0, 0));
    return CaminhoTipo(tipo) + QStringLiteral("/transactions?statuses=authorized,captured&start_date=%1&end_date=%2")
                                   .arg(inicio.toString(fmt), agora.toString(fmt));
}

// Both values are percent-encoded, so a provider named "A&B" goes as "A%26B" and does not split
// the query. The encoded text is pure ASCII, which makes the Latin-1 conversion lossless.
QString CaminhoProdutos(const QString &kind, const QString &provider)
{
    const QString query = QStringLiteral("kinds=%1&area_code=&provider=%2")
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(kind)),
                                   QString::fromLatin1(QUrl::toPercentEncoding(provider)));
    return QStringLiteral("/portfolio?") + query;
}

} // namespace recargas
