/*
 * Builds a MIME message from an Email and hands it to libcurl for delivery over SMTP. One-off
 * sends and sessions both pass through enviaPeloHandle, which checks the addresses, sets the curl
 * options, uploads what montaMensagem returns and sorts the failure. SmtpClient::enviar uses a
 * fresh handle per message. SessaoSmtp keeps its handle between messages so that the connection is
 * reused, and drops it when the result says the connection failed.
 */
#include "core/net/SmtpClient.h"
#include "core/net/Curl.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

namespace net {

// A file that cannot be opened still gives an attachment with its name and type but no content, so
// only `ok` tells it from an empty file. The type follows the lowercased extension; an unlisted
// one keeps application/octet-stream.
EmailAnexo EmailAnexo::doArquivo(const QString &caminho, bool *ok)
{
    EmailAnexo a;
    QFile f(caminho);
    const bool aberto = f.open(QIODevice::ReadOnly);
    if (ok) *ok = aberto;
    a.nome = QFileInfo(caminho).fileName();
    if (aberto)
        a.conteudo = f.readAll();
    const QString ext = QFileInfo(caminho).suffix().toLower();
    if (ext == QLatin1String("pdf")) a.tipo = "application/pdf";
    else if (ext == QLatin1String("png")) a.tipo = "image/png";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) a.tipo = "image/jpeg";
    else if (ext == QLatin1String("txt")) a.tipo = "text/plain";
    else if (ext == QLatin1String("xlsx")) a.tipo = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    return a;
}

// A header text in RFC 2047 form when it is not plain ASCII.
static QByteArray cabecalho(const QString &texto)
{
    // Control characters count as non-ASCII here, so a line break in a subject goes inside the
    // Base64 and cannot end the header line. "Olá" becomes =?UTF-8?B?T2zDoQ==?=.
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32) { ascii = false; break; }
    if (ascii)
        return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

static QByteArray base64Linhas(const QByteArray &dados)
{
    const QByteArray b64 = dados.toBase64();
    QByteArray out;
    // MIME allows at most 76 characters on an encoded line. 100 bytes give 136 characters: one
    // line of 76 and one of 60.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray SmtpClient::montaMensagem(const Email &email, const QDateTime &quando)
{
    // The underscore is not in the Base64 alphabet, so an encoded part cannot contain the
    // boundary.
    const QByteArray fronteira = "=_qv_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    // The sign is taken apart and the digits come from the absolute value: -10800 seconds gives
    // -0300, 19800 gives +0530.
    const int off = quando.offsetFromUtc();
    const QByteArray fuso = QStringLiteral("%1%2%3")
                                .arg(off < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(qAbs(off) / 3600, 2, 10, QLatin1Char('0'))
                                .arg(qAbs(off) % 3600 / 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    // The C locale keeps day and month names in English, as mail headers require, whatever the
    // system language.
    m += "Date: " + QLocale::c().toString(quando, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + fuso + "\r\n";
    m += "From: " + (email.nomeDe.isEmpty() ? QByteArray() : cabecalho(email.nomeDe) + ' ') + '<' +
         email.de.toUtf8() + ">\r\n";
    if (!email.para.isEmpty())
        m += "To: " + email.para.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    // The `cco` addresses get no header, as the other readers would see them; they travel only in
    // the recipient list given to curl.
    if (!email.cc.isEmpty())
        m += "Cc: " + email.cc.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    if (!email.responderPara.isEmpty())
        m += "Reply-To: " + email.responderPara.toUtf8() + "\r\n";
    m += "Subject: " + cabecalho(email.assunto) + "\r\n";
    // What follows the first @ becomes the right side of the Message-ID; an address without one
    // falls back to localhost.
    const QByteArray dominio = email.de.section(QLatin1Char('@'), 1).toUtf8();
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' +
         (dominio.isEmpty() ? QByteArray("localhost") : dominio) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray tipoCorpo = email.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
    if (email.anexos.isEmpty()) {
        m += "Content-Type: " + tipoCorpo + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        m += base64Linhas(email.corpo.toUtf8());
        return m;
    }
    m += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    m += "--" + fronteira + "\r\nContent-Type: " + tipoCorpo + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Linhas(email.corpo.toUtf8());
    for (const EmailAnexo &a : email.anexos) {
        // A quote would close the quoted name and filename parameters early, so it becomes an
        // underscore.
        QByteArray nome = cabecalho(a.nome);
        nome.replace('"', '_');
        m += "--" + fronteira + "\r\nContent-Type: " + a.tipo + "; name=\"" + nome + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nome + "\"\r\n\r\n";
        m += base64Linhas(a.conteudo);
    }
    m += "--" + fronteira + "--\r\n";
    return m;
}

namespace {

// One message through a handle; a handle used again reuses its open connection.
SmtpResult enviaPeloHandle(CurlHandle &h, const SmtpConfig &config, const Email &email)
{
    SmtpResult r;
    // One filled list of the three is enough. `conexao` stays false on this return, so a session
    // keeps its open connection.
    if (email.de.isEmpty() || (email.para.isEmpty() && email.cc.isEmpty() && email.cco.isEmpty())) {
        r.error = QStringLiteral("Informe o remetente e ao menos um destinatário.");
        return r;
    }
    const QByteArray url = (config.tls == SmtpConfig::Implicito ? "smtps://" : "smtp://") + config.host.toUtf8() +
                           ':' + QByteArray::number(config.port) + "/" +
                           QUrl::toPercentEncoding(QSysInfo::machineHostName().isEmpty() ? QStringLiteral("localhost")
                                                                                          : QSysInfo::machineHostName());
    // The path is the name this client greets the server with (EHLO).
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    if (config.tls == SmtpConfig::StartTls)
        curl_easy_setopt(h.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    h.setCaFile(config.caFile);
    const QByteArray user = config.user.toUtf8(), pass = config.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h.get(), CURLOPT_PASSWORD, pass.constData());
    }
    const QByteArray de = email.de.trimmed().toUtf8();
    curl_easy_setopt(h.get(), CURLOPT_MAIL_FROM, de.constData());
    // curl keeps only the pointer to this list, so it must live until perform() has returned.
    curl_slist *rcpt = nullptr;
    QList<QByteArray> enderecos;
    for (const QStringList *lista : {&email.para, &email.cc, &email.cco})
        for (const QString &e : *lista)
            enderecos << e.trimmed().toUtf8();
    for (const QByteArray &e : enderecos)
        rcpt = curl_slist_append(rcpt, e.constData());
    curl_easy_setopt(h.get(), CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
    h.setUploadData(SmtpClient::montaMensagem(email));
    h.setTimeouts(config.connectTimeoutMs, config.timeoutMs);
    const int rc = h.perform();
    curl_slist_free_all(rcpt);
    r.ok = rc == CURLE_OK;
    if (!r.ok) {
        r.error = h.errorText(rc);
        // These codes set `conexao`, on which SessaoSmtp::enviar discards its handle. With another
        // code the handle stays and the next message may use the same connection.
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST: case CURLE_COULDNT_CONNECT: case CURLE_OPERATION_TIMEDOUT:
        case CURLE_LOGIN_DENIED: case CURLE_USE_SSL_FAILED: case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION: case CURLE_SSL_CACERT_BADFILE: case CURLE_AUTH_ERROR:
            r.conexao = true;
            break;
        default:
            break;
        }
    }
    return r;
}

} // namespace

SmtpResult SmtpClient::enviar(const SmtpConfig &config, const Email &email)
{
    CurlHandle h;
    return enviaPeloHandle(h, config, email);
}

SessaoSmtp::SessaoSmtp(const SmtpConfig &config) : m_config(config) {}

// Defined here because the header only declares CurlHandle, and unique_ptr needs the complete type
// to delete it.
SessaoSmtp::~SessaoSmtp() = default;

SmtpResult SessaoSmtp::enviar(const Email &email)
{
    if (!m_h)
        m_h = std::make_unique<CurlHandle>();
    SmtpResult r = enviaPeloHandle(*m_h, m_config, email);
    if (!r.ok && r.conexao)
        m_h.reset();   // a broken connection is opened anew by the next message
    return r;
}

} // namespace net
