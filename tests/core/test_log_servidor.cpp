#include "tests/support/PgFixture.h"
#include "core/db/StoredProc.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

using testsupport::DbTest;

class LogDoServidor : public DbTest {};

// A procedure call that fails on the server with a secret among its values: the server log holds the
// error, never the secret.
TEST_F(LogDoServidor, FailedCallLeavesNoSecretInTheServerLog)
{
    const QString caminho = qEnvironmentVariable("QV_TEST_PGLOG");
    ASSERT_FALSE(caminho.isEmpty())
        << "QV_TEST_PGLOG must name the server log of the test cluster (scripts/lib.sh exports it)";
    sql(R"(create function tstGravaSenha(p_idPessoa integer, p_dsSenha varchar, out p_Retorno integer)
        language plpgsql as $$ begin
          raise exception 'Senha recusada para a pessoa %', p_idPessoa;
        end $$)");
    const quint32 n = QRandomGenerator::global()->bounded(100000000u, 999999999u);
    const QString segredo = QStringLiteral("Segr3do-%1-x").arg(n);
    const QString erro = QStringLiteral("Senha recusada para a pessoa %1").arg(n);

    db::StoredProc sp(QStringLiteral("tstGravaSenha"));
    sp.addParam(QStringLiteral("idPessoa"), db::ParamDir::In, n)
        .addParam(QStringLiteral("dsSenha"), db::ParamDir::In, segredo)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    EXPECT_THROW(sp.execProc(), std::exception);

    QByteArray log;
    for (int i = 0; i < 50 && !log.contains(erro.toUtf8()); ++i) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString() << ": " << f.errorString().toStdString();
        log = f.readAll();
        if (!log.contains(erro.toUtf8()))
            QThread::msleep(100);
    }
    EXPECT_TRUE(log.contains(erro.toUtf8())) << "the error is logged";
    EXPECT_FALSE(log.contains(segredo.toUtf8())) << "the secret is not";
}
