#pragma once
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <functional>

namespace net {

struct HttpResponse {
    int status = 0;                 // HTTP status; 0 when no answer came
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString error;                  // transport error text, empty when an answer came
    QUrl url;                       // the address that answered (after redirects)
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    QByteArray header(const QByteArray &name) const;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

// One part of a multipart/form-data body: a plain field, or a file's content when fileName is set.
struct HttpPart {
    QByteArray name;
    QByteArray value;
    QString fileName;
    QByteArray contentType;         // files: "application/octet-stream" when empty
};

struct HttpRequest {
    QString method = QStringLiteral("GET");
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 30000;          // the whole exchange
    int connectTimeoutMs = 0;       // no answer at all within this: give up (0 = only timeoutMs)
    // Progress of a download or upload (bytes done, bytes total or -1).
    std::function<void(qint64, qint64)> progress;
    // Client certificate (bank APIs) and extra trusted authorities; the system's stay trusted.
    QSslCertificate clientCertificate;
    QSslKey clientKey;
    QList<QSslCertificate> caCertificates;
    bool tls12OrLater = true;

    void setHeader(const QByteArray &name, const QByteArray &value);
    // Body helpers: they also set the Content-Type.
    void setJson(const QJsonDocument &doc);
    void setForm(const QList<QPair<QString, QString>> &fields);       // application/x-www-form-urlencoded
    void setMultipart(const QList<HttpPart> &parts);                   // multipart/form-data
};

// Synchronous HTTP(S) client over QtNetwork; TLS certificates are always verified.
class HttpClient {
public:
    static HttpResponse send(const HttpRequest &req);
    static HttpResponse get(const QUrl &url, int timeoutMs = 30000);
    static HttpResponse head(const QUrl &url, int timeoutMs = 30000);
    static HttpResponse del(const QUrl &url, int timeoutMs = 30000);
    static HttpResponse put(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                            int timeoutMs = 30000);
    static HttpResponse postJson(const QUrl &url, const QJsonDocument &doc, int timeoutMs = 30000);
    static HttpResponse postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, int timeoutMs = 30000);
    static HttpResponse postMultipart(const QUrl &url, const QList<HttpPart> &parts, int timeoutMs = 30000);
};

} // namespace net
