/*
 * Answers HTTP requests on a local port from a thread of its own, so a test may block while its
 * client waits. Each connection gathers bytes until parseRequest finds a whole request, which is
 * recorded and passed to the handler for a response. The handler therefore runs on the server's
 * thread, not the test's.
 */
#include "tests/support/HttpTestServer.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QSemaphore>

namespace testsupport {

struct HttpTestServer::Impl {
    QThread thread;
    QTcpServer *server = nullptr;
    // Guards handler and requests, which both threads use.
    mutable QMutex mutex;
    Handler handler;
    QList<HttpTestRequest> requests;
};

// Takes one request off the front of buf, or returns false and leaves buf as it was until more
// bytes arrive. Header names are stored in lower case.
static bool parseRequest(QByteArray &buf, HttpTestRequest &req)
{
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int len = req.headers.value("content-length", "0").toInt();
    // With the blank line at 100 and a body of 20, 124 bytes are needed.
    if (buf.size() < end + 4 + len)
        return false;
    req.body = buf.mid(end + 4, len);
    buf.remove(0, end + 4 + len);
    return true;
}

HttpTestServer::HttpTestServer(Handler h) : d(std::make_unique<Impl>())
{
    d->handler = std::move(h);
    QSemaphore ready;
    d->thread.start();
    QObject *ctx = new QObject;
    ctx->moveToThread(&d->thread);
    // Deleting ctx as the thread finishes also deletes the server, its child.
    QObject::connect(&d->thread, &QThread::finished, ctx, &QObject::deleteLater);
    QMetaObject::invokeMethod(ctx, [this, ctx, &ready] {
        d->server = new QTcpServer(ctx);
        // Port 0 lets the system pick a free one.
        d->server->listen(QHostAddress::LocalHost, 0);
        m_port = d->server->serverPort();
        QObject::connect(d->server, &QTcpServer::newConnection, ctx, [this] {
            while (QTcpSocket *s = d->server->nextPendingConnection()) {
                // Kept per connection, since a request may arrive in several reads.
                auto buf = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
                    buf->append(s->readAll());
                    HttpTestRequest req;
                    while (parseRequest(*buf, req)) {
                        Handler h;
                        {
                            QMutexLocker l(&d->mutex);
                            d->requests << req;
                            // Copied under the lock but called outside it, so a handler may itself
                            // call requests or setHandler without deadlock.
                            h = d->handler;
                        }
                        const HttpTestResponse r = h ? h(req) : HttpTestResponse{404, "text/plain", "not found", {}, 0};
                        if (r.delayMs > 0)
                            QThread::msleep(r.delayMs);
                        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
                        out += "Content-Type: " + r.contentType + "\r\n";
                        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
                        for (const auto &hd : r.headers)
                            out += hd.first + ": " + hd.second + "\r\n";
                        out += "Connection: close\r\n\r\n" + r.body;
                        s->write(out);
                        s->flush();
                        s->disconnectFromHost();
                    }
                });
            }
        });
        ready.release();
    });
    // Waits until the port is known; it also keeps the semaphore, captured by reference, alive
    // until its release.
    ready.acquire();
}

HttpTestServer::~HttpTestServer()
{
    d->thread.quit();
    // The thread must have ended before Impl and its QThread are destroyed.
    d->thread.wait();
}

QList<HttpTestRequest> HttpTestServer::requests() const
{
    QMutexLocker l(&d->mutex);
    return d->requests;
}

void HttpTestServer::setHandler(Handler h)
{
    QMutexLocker l(&d->mutex);
    d->handler = std::move(h);
}

} // namespace testsupport
