/*
 * Sends HTTP requests through Qt's network classes and waits for the answer, so callers get a
 * finished HttpResponse from a plain function call. The short methods (get, put, postJson and so
 * on) fill an HttpRequest and hand it to send(), which does all the network work. The body setters
 * of HttpRequest replace the body and set the matching Content-Type together. A caller has to look
 * at both the error text and the status, because an HTTP refusal such as 404 is reported through
 * the status alone.
 */
#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUuid>

namespace net {

QByteArray HttpResponse::header(const QByteArray &name) const
{
    // The first match wins when a header is repeated. An absent header and one with an empty value
    // both give an empty array.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Replaces a header whatever its letter case, so a body setter called later overrides an
    // earlier Content-Type instead of sending two.
    for (auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    headers << qMakePair(name, value);
}

void HttpRequest::setJson(const QJsonDocument &doc)
{
    body = doc.toJson(QJsonDocument::Compact);
    setHeader("Content-Type", "application/json; charset=utf-8");
}

void HttpRequest::setForm(const QList<QPair<QString, QString>> &fields)
{
    body.clear();
    for (const auto &f : fields) {
        // An encoded field always holds at least "=", so a non-empty body means that a field came
        // before. The pair "a b", "1&2" becomes "a%20b=1%262".
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    setHeader("Content-Type", "application/x-www-form-urlencoded");
}

void HttpRequest::setMultipart(const QList<HttpPart> &parts)
{
    // The random identifier makes it practically impossible for the separator to occur inside a
    // part's content.
    const QByteArray boundary = "----qv" + QUuid::createUuid().toByteArray(QUuid::Id128);
    body.clear();
    for (const HttpPart &p : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + p.name + '"';
        if (!p.fileName.isEmpty()) {
            QByteArray fn = p.fileName.toUtf8();
            // A quote or a line break would end the file name or the header line early, so quotes
            // are encoded and breaks dropped: a"b.txt is sent as a%22b.txt.
            fn.replace('"', "%22").replace('\r', "").replace('\n', "");
            body += "; filename=\"" + fn + "\"\r\nContent-Type: " +
                    (p.contentType.isEmpty() ? QByteArray("application/octet-stream") : p.contentType);
        } else if (!p.contentType.isEmpty()) {
            body += "\r\nContent-Type: " + p.contentType;
        }
        // The blank line ends the part's headers; the last line break belongs to the next
        // separator, not to the content.
        body += "\r\n\r\n" + p.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
}

// Blocks the caller while a local event loop runs, so the calling thread's events go on being
// handled during the wait. The manager lives for this one call, so connections and cookies are not
// carried over to the next.
HttpResponse HttpClient::send(const HttpRequest &req)
{
    HttpResponse out;
    QNetworkAccessManager nam;
    QNetworkRequest r(req.url);
    // Redirects are followed, except from https to http.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto &h : req.headers)
        r.setRawHeader(h.first, h.second);
    if (req.url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (req.tls12OrLater)
            ssl.setProtocol(QSsl::TlsV1_2OrLater);
        if (!req.clientCertificate.isNull()) {
            ssl.setLocalCertificate(req.clientCertificate);
            ssl.setPrivateKey(req.clientKey);
        }
        // These authorities are added to the default ones and do not replace them.
        if (!req.caCertificates.isEmpty())
            ssl.addCaCertificates(req.caCertificates);
        r.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = req.method == QLatin1String("HEAD") ? nam.head(r)
                                                               : nam.sendCustomRequest(r, req.method.toLatin1(), req.body);
    QEventLoop loop;
    // timer limits the whole exchange. connectTimer stops at the first sign of life, either body
    // bytes sent or response headers received; a request without a body therefore has to get its
    // headers within that limit.
    QTimer timer, connectTimer;
    timer.setSingleShot(true);
    connectTimer.setSingleShot(true);
    bool timedOut = false;
    // abort() makes the reply emit finished, which ends the loop; timedOut lets the code below
    // tell this from other failures. With loop as context, these connections end when it is
    // destroyed, along with the locals they capture.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { timedOut = true; reply->abort(); });
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, [&] { timedOut = true; reply->abort(); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] { connectTimer.stop(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 d, qint64) { if (d > 0) connectTimer.stop(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (req.progress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                         [&](qint64 d, qint64 t) { req.progress(d, t); });
        // Qt also signals an upload of 0 of 0 bytes, which the test on t keeps from the caller.
        QObject::connect(reply, &QNetworkReply::uploadProgress, &loop,
                         [&](qint64 d, qint64 t) { if (t > 0) req.progress(d, t); });
    }
    timer.start(req.timeoutMs);
    if (req.connectTimeoutMs > 0)
        connectTimer.start(req.connectTimeoutMs);
    // A quit() sent before exec() would be lost and the wait would not end, hence the test.
    // Keyboard and mouse events are held back, so the user cannot start another action in the
    // middle of this one.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    connectTimer.stop();
    // Stays 0 when no HTTP answer arrived.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.url = reply->url();
    // An aborted reply is already closed, so a time-out leaves the body empty.
    if (reply->isOpen())
        out.body = reply->readAll();
    for (const auto &h : reply->rawHeaderPairs())
        out.headers << h;
    // A time-out comes first because abort() also sets an error on the reply, whose text would
    // hide the real reason. With status 404 Qt reports an error too, but error stays empty here
    // since the server did answer.
    if (timedOut)
        out.error = QStringLiteral("Tempo esgotado aguardando resposta de %1").arg(req.url.host());
    else if (reply->error() != QNetworkReply::NoError && out.status == 0)
        out.error = reply->errorString();
    reply->deleteLater();
    return out;
}

// Starts a request with the common fields; whatever is not set here keeps the defaults of
// HttpRequest.
static HttpRequest pedido(const char *method, const QUrl &url, int timeoutMs)
{
    HttpRequest r;
    r.method = QString::fromLatin1(method);
    r.url = url;
    r.timeoutMs = timeoutMs;
    return r;
}

HttpResponse HttpClient::get(const QUrl &url, int timeoutMs) { return send(pedido("GET", url, timeoutMs)); }

HttpResponse HttpClient::head(const QUrl &url, int timeoutMs) { return send(pedido("HEAD", url, timeoutMs)); }

HttpResponse HttpClient::del(const QUrl &url, int timeoutMs) { return send(pedido("DELETE", url, timeoutMs)); }

HttpResponse HttpClient::put(const QUrl &url, const QByteArray &body, const QByteArray &contentType, int timeoutMs)
{
    HttpRequest r = pedido("PUT", url, timeoutMs);
    r.body = body;
    r.setHeader("Content-Type", contentType);
    return send(r);
}

HttpResponse HttpClient::postJson(const QUrl &url, const QJsonDocument &doc, int timeoutMs)
{
    HttpRequest r = pedido("POST", url, timeoutMs);
    r.setJson(doc);
    return send(r);
}

HttpResponse HttpClient::postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, int timeoutMs)
{
    HttpRequest r = pedido("POST", url, timeoutMs);
    r.setForm(fields);
    return send(r);
}

HttpResponse HttpClient::postMultipart(const QUrl &url, const QList<HttpPart> &parts, int timeoutMs)
{
    HttpRequest r = pedido("POST", url, timeoutMs);
    r.setMultipart(parts);
    return send(r);
}

} // namespace net
