#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QList>
#include <QPair>
#include <functional>

namespace net {

struct HttpResponse {
    int status = 0;                 // HTTP status; 0 when no answer came
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString error;                  // transport error text, empty when an answer came
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    QByteArray header(const QByteArray &name) const;
};

struct HttpRequest {
    QString method = QStringLiteral("GET");
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 30000;
    // Progress of a download or upload (bytes done, bytes total or -1).
    std::function<void(qint64, qint64)> progress;
};

// Synchronous HTTP(S) client over QtNetwork; TLS certificates are always verified.
class HttpClient {
public:
    static HttpResponse send(const HttpRequest &req);
    static HttpResponse get(const QUrl &url, int timeoutMs = 30000);
};

} // namespace net
