#pragma once
// The RedeTrel SOAP service and the form-post top-up service as scripted local peers on HttpTestServer:
// each operation (SOAP action, or form-post transaction) answers its queued replies in turn, every request
// is kept.
#include "tests/support/HttpTestServer.h"

#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

namespace redetrelteste {

inline const QString kNs = QStringLiteral("http://redetrel.test/wsScore/");

// A SOAP reply of `operacao` whose result record holds `membros` (XML text).
inline QByteArray soap(const QString &operacao, const QString &membros)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><%1Response xmlns=\"%3\"><%1Result>%2</%1Result></%1Response></soap:Body>"
                          "</soap:Envelope>")
        .arg(operacao, membros, kNs)
        .toUtf8();
}
inline QByteArray falha(const QString &texto)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%1</faultstring></soap:Fault>"
                          "</soap:Body></soap:Envelope>")
        .arg(texto)
        .toUtf8();
}

// The fields of a multipart form body.
inline QMap<QString, QString> campos(const QByteArray &corpo)
{
    QMap<QString, QString> out;
    static const QRegularExpression re(QStringLiteral("name=\"([^\"]+)\"\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n(.*?)\\r\\n--"),
                                       QRegularExpression::DotMatchesEverythingOption);
    auto it = re.globalMatch(QString::fromUtf8(corpo));
    while (it.hasNext()) {
        const auto m = it.next();
        out.insert(m.captured(1), m.captured(2));
    }
    return out;
}

class PeerRedeTrel {
public:
    PeerRedeTrel()
        : m_srv([this](const testsupport::HttpTestRequest &r) { return responde(r); })
    {
    }
    QString urlSoap() const { return m_srv.baseUrl() + QStringLiteral("/wsRecargaScore/wsScore.asmx"); }
    QString urlForm() const { return m_srv.baseUrl() + QStringLiteral("/recarga"); }
    // Queues a reply (HTTP status and body) for a SOAP operation or a transaction code ("5", "7" ...).
    void responde(const QString &chave, const QByteArray &corpo, int status = 200)
    {
        QMutexLocker l(&m_mutex);
        m_fila[chave] << qMakePair(status, corpo);
    }
    // The requests of one operation, in order: SOAP bodies, or the form fields.
    QList<QByteArray> soapDe(const QString &operacao) const
    {
        QList<QByteArray> out;
        for (const auto &r : m_srv.requests())
            if (acao(r) == operacao)
                out << r.body;
        return out;
    }
    QList<QMap<QString, QString>> formDe(const QString &transacao) const
    {
        QList<QMap<QString, QString>> out;
        for (const auto &r : m_srv.requests()) {
            const auto c = campos(r.body);
            if (acao(r).isEmpty() && c.value(QStringLiteral("codigo_transacao")) == transacao)
                out << c;
        }
        return out;
    }
    QList<testsupport::HttpTestRequest> pedidos() const { return m_srv.requests(); }

private:
    static QString acao(const testsupport::HttpTestRequest &r)
    {
        QString a = QString::fromUtf8(r.headers.value("soapaction"));
        a.remove(QLatin1Char('"'));
        return a.startsWith(kNs) ? a.mid(kNs.size()) : QString();
    }
    testsupport::HttpTestResponse responde(const testsupport::HttpTestRequest &r)
    {
        QString chave = acao(r);
        if (chave.isEmpty())
            chave = campos(r.body).value(QStringLiteral("codigo_transacao"));
        QMutexLocker l(&m_mutex);
        testsupport::HttpTestResponse resp;
        resp.contentType = "text/xml; charset=utf-8";
        if (m_fila.value(chave).isEmpty()) {
            resp.status = 500;
            resp.body = falha(QStringLiteral("Sem resposta para ") + chave);
            return resp;
        }
        const auto p = m_fila[chave].takeFirst();
        resp.status = p.first;
        resp.body = p.second;
        return resp;
    }
    mutable QMutex m_mutex;
    QMap<QString, QList<QPair<int, QByteArray>>> m_fila;
    testsupport::HttpTestServer m_srv;
};

} // namespace redetrelteste
