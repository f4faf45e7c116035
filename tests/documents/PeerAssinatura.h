/*
 * Runs a scripted Python server as a child process and talks to it through two files in a
 * temporary folder. roteiro() writes the answers as JSON, and pedidos() reads the request log
 * back, one JSON object per line. The certificates are shared by the whole program, while each
 * peer has its own folder and process.
 */
#pragma once
// The HTTPS peer standing in for ClickSign and ForSign (the scripted peer of the bank tests,
// tests/banking/peer_banco.py): answers scripted per path, every request logged; the test authority's
// certificates made once for the program.
#include "tests/support/Peers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace assinaturateste {

inline QByteArray lerArquivo(const QString &f)
{
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    // A file that could not be opened yields an empty array, so pedidos() returns an empty list
    // while no log exists.
    return a.readAll();
}

inline const testsupport::TestCertificates &certificados()
{
    // Static, so the folder and the certificate paths in c stay valid until the program ends. A
    // failed attempt leaves feito false and the next call tries again, but c is returned either
    // way.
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

class PeerAssinatura {
public:
    PeerAssinatura()
    {
        const auto &c = certificados();
        m_respostas = m_dir.filePath(QStringLiteral("respostas.json"));
        m_registro = m_dir.filePath(QStringLiteral("pedidos.jsonl"));
        // An empty script is written first so that the answers file already exists when the
        // process starts.
        roteiro(QJsonObject());
        m_proc = std::make_unique<testsupport::PeerProcess>(
            testsupport::systemPython(),
            QStringList{QStringLiteral(QUORVANE_SOURCE_DIR "/tests/banking/peer_banco.py"), QStringLiteral("{port}"),
                        c.serverCert, c.serverKey, c.caCert, QStringLiteral("opcional"), m_respostas, m_registro});
    }
    bool iniciado() const { return m_proc->started(); }
    QString log() const { return m_proc->log(); }
    // The port is filled in before the path, so a percent sequence inside the path is not taken
    // for a placeholder.
    QString url(const QString &caminho) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(m_proc->port()).arg(caminho); }
    // {"/path": [{"status": 200, "body": {...} or "text"}, ...]}, the last answer repeating.
    void roteiro(const QJsonObject &r)
    {
        QFile f(m_respostas);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(r).toJson());
    }
    QList<QJsonObject> pedidos() const
    {
        QList<QJsonObject> out;
        // The text after the last newline splits into an empty piece, which is skipped. A line
        // that is not valid JSON would appear as an empty object.
        for (const QByteArray &l : lerArquivo(m_registro).split('\n'))
            if (!l.trimmed().isEmpty())
                out << QJsonDocument::fromJson(l).object();
        return out;
    }

private:
    // Declared before m_proc and therefore destroyed after it, so the process ends before its
    // files are removed.
    QTemporaryDir m_dir;
    QString m_respostas, m_registro;
    std::unique_ptr<testsupport::PeerProcess> m_proc;
};

// Builds one entry of a path's answer list; the caller puts it in an array under the path, even
// for a single answer.
inline QJsonObject resposta(int status, const QJsonValue &corpo)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), corpo}};
}

} // namespace assinaturateste
