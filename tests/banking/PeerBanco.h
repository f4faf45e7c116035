/*
 * Runs a Python HTTPS server as a child process and talks to it through two files in a temporary
 * folder. The test writes scripted answers with roteiro, the code under test calls the address
 * from url, and pedidos reads back the logged requests. resposta and tokenNovo build the entries
 * of the script. Certificates are shared by the whole program.
 */
#pragma once
// The HTTPS peer standing in for the banks, and the test authority's certificates.
#include "tests/support/Peers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace bancoteste {

// Gives empty bytes when the file cannot be opened.
inline QByteArray lerArquivo(const QString &f)
{
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

// The test authority and its certificates, made once for the program.
inline const testsupport::TestCertificates &certificados()
{
    static QTemporaryDir dir;
    static testsupport::TestCertificates c;
    // Stays false after a failure, so the next call tries again and reports again.
    static bool feito = false;
    if (!feito) {
        QString erro;
        feito = testsupport::makeTestCertificates(dir.path(), c, &erro);
        if (!feito)
            ADD_FAILURE() << erro.toStdString();
    }
    return c;
}

// The bank: answers scripted per path, every request logged.
class PeerBanco {
public:
    explicit PeerBanco(bool exigeCertificado)
    {
        const auto &c = certificados();
        m_respostas = m_dir.filePath(QStringLiteral("respostas.json"));
        m_registro = m_dir.filePath(QStringLiteral("pedidos.jsonl"));
        // Writes an empty script first, so the file exists when the server starts.
        roteiro(QJsonObject());
        m_proc = std::make_unique<testsupport::PeerProcess>(
            testsupport::systemPython(),
            QStringList{QStringLiteral(QUORVANE_SOURCE_DIR "/tests/banking/peer_banco.py"), QStringLiteral("{port}"),
                        c.serverCert, c.serverKey, c.caCert,
                        exigeCertificado ? QStringLiteral("exige") : QStringLiteral("opcional"), m_respostas, m_registro});
    }
    bool iniciado() const { return m_proc->started(); }
    QString log() const { return m_proc->log(); }
    QString url(const QString &caminho) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_proc->port()).arg(caminho);
    }
    // Replaces the whole script; earlier answers are not merged.
    void roteiro(const QJsonObject &r)
    {
        QFile f(m_respostas);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(r).toJson());
    }
    QList<QJsonObject> pedidos() const
    {
        QList<QJsonObject> out;
        // No log yet means no requests.
        if (!QFile::exists(m_registro))
            return out;
        for (const QByteArray &l : lerArquivo(m_registro).split('\n'))
            if (!l.trimmed().isEmpty())
                out << QJsonDocument::fromJson(l).object();
        return out;
    }

private:
    // Declared before m_proc, so the process is destroyed before its folder is removed.
    QTemporaryDir m_dir;
    QString m_respostas, m_registro;
    std::unique_ptr<testsupport::PeerProcess> m_proc;
};

inline QJsonObject resposta(int status, const QJsonValue &corpo, double atraso = 0)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), corpo},
                       {QStringLiteral("delay"), atraso}};
}

// A 200 answer shaped as an OAuth token, with the validity in seconds.
inline QJsonObject tokenNovo(const QString &token, int validade = 3600)
{
    return resposta(200, QJsonObject{{QStringLiteral("access_token"), token}, {QStringLiteral("expires_in"), validade}});
}

} // namespace bancoteste
