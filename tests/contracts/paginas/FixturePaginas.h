#pragma once
// The contract pages' tests: a database with a holder, a contract and the status reasons, and the local
// storage peer as the group's bucket.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

class PaginasContrato : public DbTest {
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
        sql(QString::fromUtf8(R"(
insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value
    values (1, 'ATIVO', true), (3, 'CANCELADO', false) on conflict do nothing;
insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value values
    (1, 'NÃO INFORMADO'), (2, 'DIFICULDADE FINANCEIRA'), (7, 'MUDANÇA DE CIDADE'), (13, 'CANCELADO PELA EMPRESA'),
    (14, 'FRAUDE'), (20, 'DETERMINAÇÃO JUDICIAL');
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, dtAdesao) overriding system value
    values (501, 1001, 701, 1, '2020-03-05'), (502, 1002, 701, 1, '2021-04-06');
)"));
    }
    void TearDown() override
    {
        local->Ini->EraseSection(QStringLiteral("Armazenamento"));
        DbTest::TearDown();
    }
    void configura(const QString &endpoint, const QString &chave)
    {
        TIniFile &ini = *local->Ini;
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), endpoint);
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), chave);
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    }
    // A local file of the test.
    QString grava(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = tmp.path() + QLatin1Char('/') + nome;
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    // What the peer keeps for an object of the bucket (empty when there is none).
    static QString arquivoNoPeer(const QString &key)
    {
        return s_dir->path() + QStringLiteral("/s3/documentos/") + key + QStringLiteral("._S3rver_object");
    }
    static QByteArray noPeer(const QString &key)
    {
        QFile f(arquivoNoPeer(key));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool existeNoPeer(const QString &key) { return QFileInfo::exists(arquivoNoPeer(key)); }

    QTemporaryDir tmp;
    static inline QTemporaryDir *s_dir = nullptr;
    static inline PeerProcess *s_s3 = nullptr;
};

} // namespace testsupport
