#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QThread;
class QTcpServer;

namespace testsupport {

struct HttpTestRequest {
    QByteArray method;
    QByteArray path;          // with the query string
    QMap<QByteArray, QByteArray> headers;   // lower-case names
    QByteArray body;
};

struct HttpTestResponse {
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;          // answer late (for time-out tests)
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of outside-service clients.
// It runs in its own thread; the handler is called there.
class HttpTestServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest &)>;
    explicit HttpTestServer(Handler h);
    ~HttpTestServer();
    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QList<HttpTestRequest> requests() const;
    void setHandler(Handler h);
private:
    struct Impl;
    std::unique_ptr<Impl> d;
    quint16 m_port = 0;
};

} // namespace testsupport
