#pragma once
// A test with its own database whose cloud object storage is the local S3 peer (s3rver): the settings
// point at it, with the group's bucket "documentos".
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"
#include "tests/support/SegredosDeTeste.h"
#include "core/util/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace testsupport {

class ArmazenamentoLocal : public DbTest {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_s3 = startS3(s_dir->path() + QStringLiteral("/s3")).release();
    }
    static void TearDownTestSuite()
    {
        delete s_s3;
        s_s3 = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(s_s3 && s_s3->started())
            << "S3 peer missing: run scripts/install-deps --test. " << (s_s3 ? s_s3->log().toStdString() : "");
        configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("S3RVER"));
    }
    void TearDown() override
    {
        local->Ini->EraseSection(QStringLiteral("Armazenamento"));
        LimpaSegredosDeTeste();
        DbTest::TearDown();
    }
    // The local peer checks the key id (not the signature). The keys are the server's secrets.
    void configura(const QString &endpoint, const QString &chave)
    {
        TIniFile &ini = *local->Ini;
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), endpoint);
        DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), chave);
        DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    }
    // What the peer keeps on its disk for an object.
    static QString noPeer(const QString &bucket, const QString &key)
    {
        return s_dir->path() + QStringLiteral("/s3/") + bucket + QLatin1Char('/') + key + QStringLiteral("._S3rver_object");
    }
    // The bytes the peer keeps for an object, once they are the expected ones or after five seconds (empty
    // when there is none): the peer answers an upload before its own write of the object reaches its disk.
    static QByteArray bytesNoPeer(const QString &bucket, const QString &key, const QByteArray &esperado)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            QFile f(noPeer(bucket, key));
            const QByteArray lido = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (lido == esperado || t.hasExpired(5000))
                return lido;
            QThread::msleep(10);
        }
    }
    QTemporaryDir tmp;
    static inline QTemporaryDir *s_dir = nullptr;
    static inline PeerProcess *s_s3 = nullptr;
};

} // namespace testsupport
