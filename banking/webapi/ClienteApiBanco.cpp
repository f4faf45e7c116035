/*
 * Talks to the banks' boleto APIs over HTTPS: reads settings and credentials, gets an OAuth token,
 * registers titles at Itaú and BV and cancels them at BV. A caller passes a ConfigApis and a
 * Credencial to obtemTokenAPI and hands the token to a registration or cancel call. Requests start
 * in pedidoBase and are sent by envia. Refusals by the bank or by the checks before sending come
 * back as text in PostError or *erro, while a missing credential, bad certificate, lost connection
 * or answer of the wrong shape throws std::runtime_error.
 */
#include "banking/webapi/ClienteApiBanco.h"

#include "banking/webapi/CorposRequisicao.h"
#include "banking/webapi/JsonOrdenado.h"
#include "banking/webapi/TextosApi.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/HttpClient.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cmath>
#include <stdexcept>

namespace webapi {

namespace {

const char *const kSecaoApis = "APIsBancarias";
const char *const kAgente = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
const char *const kSemToken = "Erro: Token OAuth não gerado ou venceu!";
const char *const kSemCampos = "Erro: Informe todos os campos obrigatórios!";

// Rows saved with their line breaks folded into pairs of blanks get them back.
QByteArray pemRestaurado(QByteArray pem)
{
    // Only pairs of blanks become line breaks, so the single blanks in a PEM heading such as BEGIN
    // PRIVATE KEY survive. Blank input would come out as one newline, so comCertificadoDoCliente
    // has to test for it first.
    return pem.replace("  ", "\r\n").trimmed() + '\n';
}

QSslKey chavePrivada(const QByteArray &pem)
{
    // QSslKey has to be told the algorithm, and the credential row read here has no field for it,
    // so each is tried until one parses. No passphrase is given, so a key protected by one ends in
    // the exception.
    for (QSsl::KeyAlgorithm alg : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey k(pem, alg, QSsl::Pem, QSsl::PrivateKey);
        if (!k.isNull())
            return k;
    }
    throw std::runtime_error("A chave privada da credencial de API não pôde ser lida.");
}

net::HttpRequest pedidoBase(const QString &url, const ConfigApis &cfg)
{
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = QUrl(url);
    // These requests carry secrets and tokens, so plain HTTP is refused. A URL setting left empty
    // has no scheme and fails here too.
    if (r.url.scheme() != QLatin1String("https"))
        throw std::runtime_error("O endereço da API do banco precisa ser HTTPS.");
    r.timeoutMs = cfg.tempoLimiteMs;
    r.tls12OrLater = true;
    r.setHeader("User-Agent", kAgente);
    if (!cfg.certificadoCA.isEmpty()) {
        r.caCertificates = QSslCertificate::fromPath(cfg.certificadoCA);
        // A configured authority that yields no certificate stops the request; going on would
        // ignore the setting.
        if (r.caCertificates.isEmpty())
            throw std::runtime_error("O certificado da autoridade das APIs bancárias não pôde ser lido.");
    }
    return r;
}

void comCertificadoDoCliente(net::HttpRequest &r, const Credencial &cred)
{
    if (cred.certificado.trimmed().isEmpty() || cred.chave.trimmed().isEmpty())
        throw std::runtime_error("A credencial de API não tem certificado e chave.");
    r.clientCertificate = QSslCertificate(pemRestaurado(cred.certificado), QSsl::Pem);
    if (r.clientCertificate.isNull())
        throw std::runtime_error("O certificado da credencial de API não pôde ser lido.");
    r.clientKey = chavePrivada(pemRestaurado(cred.chave));
}

net::HttpResponse envia(const net::HttpRequest &r)
{
    net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 means that no HTTP answer came. Error statuses such as 400 are returned, because
    // the callers turn them into messages themselves.
    if (resp.status == 0)
        throw std::runtime_error(resp.error.isEmpty() ? "Sem resposta do banco." : resp.error.toStdString());
    return resp;
}

QString erroDeStatus(const net::HttpResponse &r)
{
    return QStringLiteral("Erro: %1 - %2").arg(r.status).arg(QString::fromUtf8(r.body));
}

// An answer that is JSON must be an object; one that is not JSON at all reads as an empty object.
QJsonObject objetoDaResposta(const QByteArray &corpo)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &e);
    // Callers that require a member then fail on its absence: an HTML page with status 200 ends in
    // the "expires_in" error of obtemTokenAPI or in objetoExigido.
    if (e.error != QJsonParseError::NoError)
        return QJsonObject();
    if (!d.isObject())
        throw std::runtime_error("A resposta do banco não é um objeto JSON.");
    return d.object();
}

QJsonObject objetoExigido(const QJsonObject &o, const QString &nome)
{
    const QJsonValue v = o.value(nome);
    if (!v.isObject())
        throw std::runtime_error(QStringLiteral("A resposta do banco não tem \"%1\".").arg(nome).toStdString());
    return v.toObject();
}

// Clears the answer of an earlier try; false (with the reason in PostError) when the registration cannot
// be sent: no token, or a title without its own number, value or a due date from today on.
bool prontoParaRegistrar(BoletoPix &b, const QString &token)
{
    b.CodQrcode.clear();
    b.PostError.clear();
    b.PostResult = false;
    // The token comes first, so its message wins when fields are missing too. A title due today
    // passes, one due yesterday does not, and a value of zero is refused.
    if (token.isEmpty())
        b.PostError = QString::fromUtf8(kSemToken);
    else if (b.SeuNumero.isEmpty() || b.ValorNominal <= util::Dinheiro() || !b.DataVencimento.isValid() ||
             b.DataVencimento < QDate::currentDate())
        b.PostError = QString::fromUtf8(kSemCampos);
    return b.PostError.isEmpty();
}

Credencial credencialDaConsulta(db::Query &q, const QString &quem)
{
    if (q.isEmpty())
        throw std::runtime_error(QStringLiteral("Credencial de API %1 não cadastrada.").arg(quem).toStdString());
    Credencial c;
    c.clientId = q.fieldByName(QStringLiteral("client_id")).asString().trimmed();
    c.secret = q.fieldByName(QStringLiteral("secret_id")).asString().trimmed();
    c.certificado = q.fieldByName(QStringLiteral("dsCertFile")).asString().toUtf8();
    c.chave = q.fieldByName(QStringLiteral("dsKeyFile")).asString().toUtf8();
    return c;
}

} // namespace

ConfigApis lerConfigApis(const TIniFile *ini)
{
    ConfigApis c;
    if (!ini)
        return c;
    const QString s = QString::fromLatin1(kSecaoApis);
    auto ler = [&](const char *chave) { return ini->ReadString(s, QString::fromLatin1(chave)).trimmed(); };
    c.urlTokenItau = ler("UrlTokenItau");
    c.urlPixItau = ler("UrlPixItau");
    c.fluxoItau = ler("FluxoItau");
    c.clienteItauPix = ler("ClienteItauPix");
    c.urlTokenBV = ler("UrlTokenBV");
    c.urlBaseBV = ler("UrlBaseBV");
    c.certificadoCA = ler("CertificadoCA");
    // A relative path counts from the folder of the ini file, not from the working directory, so
    // it holds however the program is started.
    if (!c.certificadoCA.isEmpty() && QDir::isRelativePath(c.certificadoCA))
        c.certificadoCA = QFileInfo(ini->fileName()).absoluteDir().filePath(c.certificadoCA);
    // The setting is in seconds and the request wants milliseconds: the default 60 becomes 60000.
    c.tempoLimiteMs = ini->ReadInteger(s, QStringLiteral("TempoLimite"), 60) * 1000;
    return c;
}

Credencial lerCredencial(int idToken, db::Connection *c)
{
    auto q = db::NovaQuery(QStringLiteral("select * from fnCredencialAPI(:id)"), c, {{QStringLiteral("id"), idToken}});
    Credencial r = credencialDaConsulta(*q, QString::number(idToken));
    // credencialDaConsulta does not fill idToken, and obtemTokenAPI needs it to look up the stored
    // token.
    r.idToken = idToken;
    return r;
}

Credencial lerCredencialDoCliente(const QString &clientId, db::Connection *c)
{
    // The client id is only resolved to a token id here; the full credential then comes from
    // lerCredencial, so both ways in build it alike. A null id means the client is not registered.
    const QVariant id = db::Volte(QStringLiteral("select fnIdTokenAPI(:c) as idToken"), QStringLiteral("idToken"),
                                  {{QStringLiteral("c"), clientId}}, QVariant(), c);
    if (id.isNull())
        throw std::runtime_error(QStringLiteral("Credencial de API %1 não cadastrada.").arg(clientId).toStdString());
    return lerCredencial(id.toInt(), c);
}

QString obtemTokenAPI(const Credencial &cred, const QString &urlToken, bool comCertificado, const ConfigApis &cfg,
                      QString *erro, db::Connection *c)
{
    const QString guardado = db::Volte(QStringLiteral("select fnTokenAPI(:id) as token"), QStringLiteral("token"),
                                       {{QStringLiteral("id"), cred.idToken}}, QString(), c)
                                 .toString();
    // A stored token ends the call without contacting the bank; only an empty one leads to a new
    // request.
    if (!guardado.isEmpty())
        return guardado;

    net::HttpRequest r = pedidoBase(urlToken, cfg);
    if (comCertificado)
        comCertificadoDoCliente(r, cred);
    r.setForm({{QStringLiteral("client_id"), cred.clientId},
               {QStringLiteral("client_secret"), cred.secret},
               {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
    r.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    const net::HttpResponse resp = envia(r);
    if (resp.status != 200) {
        // Only the status is reported, not the body. The empty token returned next makes
        // prontoParaRegistrar and cancelaBoletoBVAPI refuse to send.
        if (erro)
            *erro = QStringLiteral("Erro: %1").arg(resp.status);
        return QString();
    }
    const QJsonObject o = objetoDaResposta(resp.body);
    const QJsonValue validade = o.value(QStringLiteral("expires_in"));
    bool numero = validade.isDouble();
    // Accepts 3600 as a number or as the text "3600"; for text, numero tells whether it parsed. A
    // missing member reads as empty text and throws below, before anything is saved.
    int segundos = numero ? validade.toInt() : validade.toString().toInt(&numero);
    if (!numero)
        throw std::runtime_error("A resposta do token não traz \"expires_in\" numérico.");
    const QString token = o.value(QStringLiteral("access_token")).toString();
    // Stores the token with its lifetime in seconds, the counterpart of the fnTokenAPI lookup
    // above.
    db::executaProc(QStringLiteral("SP_AtualizaToken"),
                    {{QStringLiteral("client_id"), cred.clientId},
                     {QStringLiteral("token"), token},
                     {QStringLiteral("qtdValidade"), segundos}},
                    c);
    return token;
}

void registraBoletoItauAPI(BoletoPix &b, const QString &token, const Credencial &cred, const ConfigApis &cfg,
                           const QDate &emissao, bool comSacadorAvalista)
{
    if (!prontoParaRegistrar(b, token))
        return;
    net::HttpRequest r = pedidoBase(cfg.urlPixItau + QStringLiteral("/boletos_pix"), cfg);
    comCertificadoDoCliente(r, cred);
    r.setHeader("Authorization", "Bearer " + token.toUtf8());
    r.setHeader("x-itau-apikey", cred.clientId.toUtf8());
    r.setHeader("x-itau-flowID", cfg.fluxoItau.toUtf8());
    r.setHeader("x-itau-correlationID", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8());
    r.setHeader("Content-Type", "application/json; charset=UTF-8");
    r.body = corpoBoletoItau(b, emissao, comSacadorAvalista);
    const net::HttpResponse resp = envia(r);
    if (resp.status != 200) {
        b.PostError = erroDeStatus(resp);
        return;
    }
    // Set before the body is read: status 200 alone counts as registered, so it stays true even if
    // objetoDaResposta throws.
    b.PostResult = true;
    const QJsonObject o = objetoDaResposta(resp.body);
    // Only the first title of the answer is read, as each request is built from one BoletoPix.
    const QString item = QStringLiteral("data.dado_boleto.dados_individuais_boleto[0].");
    b.SeuNumero = textoPorCaminho(o, item + QStringLiteral("texto_seu_numero"));
    b.NossoNumero = textoPorCaminho(o, item + QStringLiteral("numero_nosso_numero"));
    b.LinhaDigitavelNumerica = textoPorCaminho(o, item + QStringLiteral("numero_linha_digitavel"));
    b.LinhaDigitavelFormatada =
        b.LinhaDigitavelNumerica.isEmpty() ? QString() : formatarLinhaDigitavel(b.LinhaDigitavelNumerica);
    b.CodigoBarras = textoPorCaminho(o, item + QStringLiteral("codigo_barras"));
    b.CodQrcode = textoPorCaminho(o, QStringLiteral("data.dados_qrcode.emv"));
    b.CodUrlQrCode = textoPorCaminho(o, QStringLiteral("data.dados_qrcode.location"));
}

namespace {

net::HttpRequest pedidoBV(const QString &caminho, const QString &token, const ConfigApis &cfg)
{
    // The base ends in a slash and the paths begin with one: the joint keeps both, as the bank takes it.
    net::HttpRequest r = pedidoBase(cfg.urlBaseBV + caminho, cfg);
    r.setHeader("Content-Type", "application/json; charset=UTF-8");
    r.setHeader("Accept", "application/json");
    r.setHeader("Authorization", "Bearer " + token.toUtf8());
    return r;
}

} // namespace

void registraBoletoBVAPI(BoletoPix &b, const QString &token, const ConfigApis &cfg, const QDateTime &emissao)
{
    if (!prontoParaRegistrar(b, token))
        return;
    net::HttpRequest r = pedidoBV(QStringLiteral("/boletos/incluir"), token, cfg);
    r.body = corpoBoletoBV(b, emissao);
    const net::HttpResponse resp = envia(r);
    if (resp.status != 200) {
        b.PostError = erroDeStatus(resp);
        return;
    }
    const QJsonObject o = objetoDaResposta(resp.body);
    // The required objects and the due date are checked before b takes any value from the answer,
    // so an answer that lacks them does not leave it half filled.
    const QJsonObject bp = objetoExigido(o, QStringLiteral("boletoPagamento"));
    const QJsonObject qr = objetoExigido(objetoExigido(bp, QStringLiteral("pix")), QStringLiteral("qrCode"));
    const QString vencimento = textoPorCaminho(bp, QStringLiteral("dataVencimentoTitulo"));
    QDateTime dv = QDateTime::fromString(vencimento, Qt::ISODate);
    // A text that does not read as a date with time is tried as a plain date at midnight; only the
    // date part is kept below.
    if (!dv.isValid())
        dv = QDateTime(QDate::fromString(vencimento, Qt::ISODate), QTime(0, 0));
    if (!dv.isValid())
        throw std::runtime_error("A resposta do banco traz um vencimento ilegível.");
    b.CodigoBarras = textoPorCaminho(bp, QStringLiteral("numeroCodigoBarras"));
    b.LinhaDigitavelNumerica = textoPorCaminho(bp, QStringLiteral("numeroLinhaDigitavel"));
    b.LinhaDigitavelFormatada = formatarLinhaDigitavel(b.LinhaDigitavelNumerica);
    b.DataVencimento = dv.date();
    // A valorTitulo that is missing or not a JSON number reads as 0.
    b.ValorNominal = util::Dinheiro::deDouble(bp.value(QStringLiteral("valorTitulo")).toDouble(0));
    b.SeuNumero = textoPorCaminho(bp, QStringLiteral("seuNumero"));
    b.NossoNumero = textoPorCaminho(bp, QStringLiteral("nossoNumero"));
    b.CodQrcode = textoPorCaminho(qr, QStringLiteral("text"));
    // Holds the bank's base64text here, where the Itaú registration puts the location.
    b.CodUrlQrCode = textoPorCaminho(qr, QStringLiteral("base64text"));
    // Comes last, unlike in the Itaú registration: an exception on the way leaves it false.
    b.PostResult = true;
}

bool cancelaBoletoBVAPI(const QString &cdEmpresa, const QString &nossoNumero10, const QString &token,
                        const ConfigApis &cfg, QString *erro)
{
    auto falha = [&](const QString &t) {
        if (erro)
            *erro = t;
        return false;
    };
    if (token.isEmpty())
        return falha(QString::fromUtf8(kSemToken));
    if (nossoNumero10.trimmed().isEmpty())
        return falha(QStringLiteral("Erro: identificadorNossoNumero não informado!"));
    net::HttpRequest r = pedidoBV(QStringLiteral("/boletos/atualizar"), token, cfg);
    r.body = corpoCancelamentoBV(cdEmpresa, nossoNumero10.trimmed());
    const net::HttpResponse resp = envia(r);
    if (resp.status != 200)
        return falha(erroDeStatus(resp));
    const QJsonObject ret = objetoExigido(objetoDaResposta(resp.body), QStringLiteral("retorno"));
    const QJsonValue codigo = ret.value(QStringLiteral("codigo"));
    bool lido = codigo.isDouble();
    int cd = lido ? codigo.toInt() : codigo.toString().trimmed().toInt(&lido);
    // toInt gives 0 for text it cannot read, and 0 is the success code, so an unreadable codigo is
    // turned into -1 to count as a failure.
    if (!lido)
        cd = -1;
    // Status 200 is not enough: the cancellation succeeds only with codigo 0, sent as 0 or "0".
    if (cd != 0)
        return falha(QStringLiteral("Erro: ") + textoPorCaminho(ret, QStringLiteral("mensagem")));
    if (erro)
        erro->clear();
    return true;
}

} // namespace webapi
