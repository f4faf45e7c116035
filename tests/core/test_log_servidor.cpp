/*
 * Reads the database server's own log after a failed call, a login with a password change, and two
 * digest upgrades at once, and checks that passwords, digests and verifiers are absent from it.
 * Each test runs its statements, then rereads the log until a known text appears, because a
 * missing secret proves nothing before the log has caught up. The texts waited for carry a random
 * number, which tells this run from older entries in the same log.
 */
#include "tests/support/PgFixture.h"
#include "core/db/StoredProc.h"
#include "core/AlteracaoSenha.h"
#include "core/PapeisBanco.h"
#include "core/Senha.h"
#include "core/db/Connection.h"
#include "tests/support/MessageRecorder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <thread>

using testsupport::DbTest;

class LogDoServidor : public DbTest {};

// A procedure call that fails on the server with a secret among its values: the server log holds the
// error, never the secret.
TEST_F(LogDoServidor, FailedCallLeavesNoSecretInTheServerLog)
{
    const QString caminho = qEnvironmentVariable("QV_TEST_PGLOG");
    // An unset path fails the test instead of skipping it, so the check cannot quietly go unrun.
    ASSERT_FALSE(caminho.isEmpty())
        << "QV_TEST_PGLOG must name the server log of the test cluster (scripts/lib.sh exports it)";
    // The error text names the person's number and not the password, so a secret found in the log
    // would have come from the way the call sends its values.
    sql(R"(create function tstGravaSenha(p_idPessoa integer, p_dsSenha varchar, out p_Retorno integer)
        language plpgsql as $$ begin
          raise exception 'Senha recusada para a pessoa %', p_idPessoa;
        end $$)");
    // The number is both the person's key and part of the secret. It has nine digits and stays
    // below the limit of the procedure's integer parameter.
    const quint32 n = QRandomGenerator::global()->bounded(100000000u, 999999999u);
    const QString segredo = QStringLiteral("Segr3do-%1-x").arg(n);
    const QString erro = QStringLiteral("Senha recusada para a pessoa %1").arg(n);

    db::StoredProc sp(QStringLiteral("tstGravaSenha"));
    sp.addParam(QStringLiteral("idPessoa"), db::ParamDir::In, n)
        .addParam(QStringLiteral("dsSenha"), db::ParamDir::In, segredo)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    EXPECT_THROW(sp.execProc(), std::exception);

    QByteArray log;
    // The error can reach the client before the log file shows it, so the whole file is read again
    // up to 50 times, 100 ms apart, about 5 seconds in all.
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

// With every statement logged, a login (an old digest upgraded on the way) and a password change leave
// no password, digest or verifier in the server's log.
TEST_F(LogDoServidor, LoginAndPasswordChangeLeaveNoSecretInTheLog)
{
    const QString caminho = qEnvironmentVariable("QV_TEST_PGLOG");
    ASSERT_FALSE(caminho.isEmpty());
    {
        db::Connection su(QStringLiteral("su"));
        su.setParams(testsupport::serverParams(QStringLiteral("postgres")));
        su.open();
        // Changing log_statement takes superuser rights, hence the separate connection. The
        // setting is stored on the test database and applies to sessions started afterwards; those
        // already open keep their old value.
        su.exec(QStringLiteral("alter database %1 set log_statement = 'all'").arg(database->name()));
    }
    DM->ADOConnection1.open();   // a new connection takes the database's setting
    const quint32 n = QRandomGenerator::global()->bounded(100000000u, 999999999u);
    const QString senha = QStringLiteral("Pw%1#a").arg(n), nova = QStringLiteral("Nw%1#b").arg(n);
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    // Storing the old digest is what makes the login below upgrade it. This text contains the
    // digest that is searched for later, so it has to run in a session that does not log its
    // statements.
    sql(QStringLiteral("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (7, 'maria', '%1', 1)")
            .arg(GeraMD5(senha)));
    sql("insert into segVisibilidadeFilial values (7, 1)");
    // The new password has 13 characters with both cases, digits and a symbol, which is well over
    // the minimum of 6.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('SENHA - Nivel de Complexidade', 1), ('SENHA - Tamanho Minimo', 6)");
    testsupport::MessageRecorder msgs;
    ASSERT_TRUE(Local->Fazer_Login("maria", senha)) << msgs.last().toStdString();
    AlteracaoDeSenha a(*Local, false);
    a.carregaParametros();
    AlteracaoDeSenha::Foco foco;
    // The new password is passed twice, as entry and confirmation, and 1 is the result for an
    // accepted change.
    ASSERT_EQ(a.confirma(senha, nova, nova, foco), 1) << msgs.last().toStdString();
    // A marker statement shows the log has caught up.
    const QString marca = QStringLiteral("select 'fim-%1'").arg(n);
    // One session's statements are logged in order, so once this marker is in the file, those sent
    // before it on the same connection are there too.
    Local->Volte(marca + QStringLiteral(" as x"), QStringLiteral("x"));

    QByteArray log;
    for (int i = 0; i < 50 && !log.contains(QStringLiteral("fim-%1").arg(n).toUtf8()); ++i) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        log = f.readAll();
        QThread::msleep(100);
    }
    ASSERT_TRUE(log.contains(QStringLiteral("fim-%1").arg(n).toUtf8())) << "statements are logged";
    // Shows that the upgrade really ran, so the missing digest is not just a sign that nothing was
    // sent. The name may be logged as written or in lower case.
    EXPECT_TRUE(log.contains("spFalhaLogin") || log.contains("spfalhalogin")) << "the upgrade call is logged";
    // The digest is looked for in both letter cases, since a search in one case would miss the
    // other.
    for (const QString &s : {senha, nova, GeraMD5(senha), GeraMD5(senha).toLower()})
        EXPECT_FALSE(log.contains(s.toUtf8())) << s.toStdString();
    // A verifier holds a random salt and cannot be searched for by value, so its fixed prefix is
    // used. The prefix is not tied to this run: a verifier left in the log by an earlier test
    // fails this check as well.
    EXPECT_FALSE(log.contains("SCRAM-SHA-256$")) << "no verifier";
}

// Two upgrades of the same old digest at once (every statement logged): the second waits for the first and
// finds the digest gone; no error prints the role's new verifier.
TEST_F(LogDoServidor, ConcurrentUpgradesLeaveNoVerifierInTheLog)
{
    const QString caminho = qEnvironmentVariable("QV_TEST_PGLOG");
    ASSERT_FALSE(caminho.isEmpty());
    {
        db::Connection su(QStringLiteral("su"));
        su.setParams(testsupport::serverParams(QStringLiteral("postgres")));
        su.open();
        su.exec(QStringLiteral("alter database %1 set log_statement = 'all'").arg(database->name()));
    }
    const quint32 n = QRandomGenerator::global()->bounded(100000000u, 999999999u);
    const QString senha = QStringLiteral("Pw%1#c").arg(n);
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    sql(QStringLiteral("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (7, 'maria', '%1', 1)")
            .arg(GeraMD5(senha)));

    // Upgrades the digest over the given connection and returns whether the procedure asks the
    // caller to reconnect. Both calls send the same old digest, as two stations logging in at the
    // same moment would.
    auto sobe = [&](db::Connection &c) {
        db::StoredProc sp(QStringLiteral("spFalhaLogin"), &c);
        sp.addParam(QStringLiteral("nmLogin"), db::ParamDir::In, QStringLiteral("maria"));
        sp.addParam(QStringLiteral("dsSenha"), db::ParamDir::In, GeraMD5(senha));
        sp.addParam(QStringLiteral("dsVerificador"), db::ParamDir::In, papeis::NovoVerificador(senha));
        sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, QStringLiteral("PC"));
        sp.addParam(QStringLiteral("flReconecta"), db::ParamDir::Out);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProc();
        return sp.param(QStringLiteral("flReconecta")).toBool();
    };
    db::Connection a(QStringLiteral("a")), b(QStringLiteral("b"));
    a.setParams(database->params());
    b.setParams(database->params());
    a.open();
    b.open();
    // The open transaction keeps the first upgrade uncommitted, so the second call has to wait for
    // it.
    a.exec(QStringLiteral("begin"));
    ASSERT_TRUE(sobe(a));
    bool segunda = false;
    QString erro;
    // The second call needs its own thread: made here, it would block before the commit that
    // releases it. An exception leaving a thread ends the process, so its text is kept for the
    // check below. Both results are read after join, so they need no lock.
    std::thread t([&] {
        try {
            segunda = sobe(b);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    // Gives the second call time to reach the wait; a commit made too early would let the two run
    // one after the other without meeting.
    QThread::msleep(500);
    a.exec(QStringLiteral("commit"));
    t.join();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(segunda) << "the second finds the password set and connects again";
    // Null means the old digest is gone and was not written back by the second call.
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull());

    const QString marca = QStringLiteral("select 'fim-%1'").arg(n);
    // Sent over the second connection, so that any error its upgrade logged comes before the
    // marker.
    b.exec(marca);
    QByteArray log;
    for (int i = 0; i < 50 && !log.contains(QStringLiteral("fim-%1").arg(n).toUtf8()); ++i) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        log = f.readAll();
        QThread::msleep(100);
    }
    ASSERT_TRUE(log.contains(QStringLiteral("fim-%1").arg(n).toUtf8())) << "statements are logged";
    // PostgreSQL gives this error when two sessions change the same catalog row at once, as with a
    // role's password; finding it would mean the second call had not waited.
    EXPECT_FALSE(log.contains("tuple concurrently updated"));
    EXPECT_FALSE(log.contains("SCRAM-SHA-256$")) << "no verifier";
}
