/*
 * Runs a Python HTTPS server as a child process and talks to it through two files in a temporary
 * folder: the scripted answers and a log with one JSON object per request. A test sets the answers
 * with roteiro(), lets the client call base() trusting ca(), then reads what arrived with
 * pedidos(). The certificates are shared by every instance in the program.
 */
#pragma once
// The top-up provider as a scripted HTTPS peer of our own, with every request logged.
#include "tests/support/Peers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace recargasteste {

// The test authority and the peer's certificate, made once for the program.
inline const testsupport::TestCertificates &certificados()
{
    // The static folder keeps the certificate files on disk until the program ends. A failed
    // creation leaves feito false, so the next call tries again.
    static QTemporaryDir dir;
    static testsupport::TestCertificates c;
    static bool feito = false;
    if (!feito) {
        QString erro;
        feito = testsupport::makeTestCertificates(dir.path(), c, &erro);
        if (!feito)
            ADD_FAILURE() << erro.toStdString();
    }
    return c;
}

inline QByteArray lerArquivo(const QString &f)
{
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

// One scripted answer: HTTP status and body (JSON or text).
inline QJsonObject resposta(int status, const QJsonValue &corpo)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), corpo}};
}

class PeerRV {
public:
    PeerRV()
    {
        const auto &c = certificados();
        m_respostas = m_dir.filePath(QStringLiteral("respostas.json"));
        m_registro = m_dir.filePath(QStringLiteral("pedidos.jsonl"));
        // An empty script is written before the process starts, so the file it is given already
        // exists.
        roteiro(QJsonObject());
        m_proc = std::make_unique<testsupport::PeerProcess>(
            testsupport::systemPython(),
            QStringList{QStringLiteral(QUORVANE_SOURCE_DIR "/tests/counterline/peer_rv.py"), QStringLiteral("{port}"),
                        c.serverCert, c.serverKey, c.caCert, QStringLiteral("opcional"), m_respostas, m_registro});
    }
    bool iniciado() const { return m_proc->started(); }
    QString log() const { return m_proc->log(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_proc->port()); }
    QString ca() const { return certificados().caCert; }
    void roteiro(const QJsonObject &r)
    {
        QFile f(m_respostas);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(r).toJson());
        // Dropping the log makes pedidos() count only requests made under the new script.
        QFile::remove(m_registro);
    }
    QList<QJsonObject> pedidos() const
    {
        QList<QJsonObject> out;
        if (!QFile::exists(m_registro))
            return out;
        for (const QByteArray &l : lerArquivo(m_registro).split('\n'))
            if (!l.trimmed().isEmpty())
                out << QJsonDocument::fromJson(l).object();
        return out;
    }

private:
    // Declared before m_proc, so it is destroyed after it and the process loses its folder last.
    QTemporaryDir m_dir;
    QString m_respostas, m_registro;
    std::unique_ptr<testsupport::PeerProcess> m_proc;
};

inline QJsonArray um(int status, const QJsonValue &corpo)
{
    return QJsonArray{resposta(status, corpo)};
}

} // namespace recargasteste
