#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace net {

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

HttpResponse HttpClient::send(const HttpRequest &req)
{
    HttpResponse out;
    QNetworkAccessManager nam;
    QNetworkRequest r(req.url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto &h : req.headers)
        r.setRawHeader(h.first, h.second);
    QNetworkReply *reply = nam.sendCustomRequest(r, req.method.toLatin1(), req.body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { timedOut = true; reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (req.progress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                         [&](qint64 d, qint64 t) { req.progress(d, t); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &loop,
                         [&](qint64 d, qint64 t) { if (t > 0) req.progress(d, t); });
    }
    timer.start(req.timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    for (const auto &h : reply->rawHeaderPairs())
        out.headers << h;
    if (timedOut)
        out.error = QStringLiteral("Tempo esgotado aguardando resposta de %1").arg(req.url.host());
    else if (reply->error() != QNetworkReply::NoError && out.status == 0)
        out.error = reply->errorString();
    reply->deleteLater();
    return out;
}

HttpResponse HttpClient::get(const QUrl &url, int timeoutMs)
{
    HttpRequest r;
    r.url = url;
    r.timeoutMs = timeoutMs;
    return send(r);
}

} // namespace net
