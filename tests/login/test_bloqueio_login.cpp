// Logins that nobody can block: the pre-login role's connections are limited and its routines hold no lock
// another session waits on; tries count against the stored user per workstation; a deactivated or expired
// user's open connection writes nothing more.
#include "tests/login/LoginFixture.h"
#include "core/AlteracaoSenha.h"
#include "core/PapeisBanco.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <vector>

namespace {
// spFalhaLogin as a client calls it from any connection: the notice and whether the program may connect again.
struct Resposta {
    bool reconecta;
    QString aviso;
};
Resposta falhaLogin(db::Connection &c, const QString &login, const QString &senha, const QString &estacao)
{
    db::StoredProc sp("spFalhaLogin", &c);
    sp.addParam("nmLogin", db::ParamDir::In, login);
    sp.addParam("dsSenha", db::ParamDir::In, GeraMD5(senha));
    sp.addParam("dsVerificador", db::ParamDir::In, papeis::NovoVerificador(senha));
    sp.addParam("nmEstacao", db::ParamDir::In, estacao);
    sp.addParam("flReconecta", db::ParamDir::Out);
    sp.addParam("Retorno", db::ParamDir::Out);
    sp.execProcRetornoBruto();
    return {sp.param("flReconecta").toBool(), sp.mensagemServidor()};
}

// The same login as users type it: padded and in any case.
const QStringList kVariantes{"MARIA", "maria ", " maria", "Maria" + QString(200, ' '), "  mArIa  "};

const QString kBloqueio = "Foram feitas muitas tentativas de login erradas";
} // namespace

class BloqueioLogin : public LoginTest {
protected:
    int falhas(const QString &filtro = "true")
    {
        return ownerValue("select count(*) from segFalhaLogin where idPessoa = 7 and " + filtro).toInt();
    }
    // A connection of the login window's kind (no user) from another workstation.
    std::unique_ptr<db::Connection> estranho()
    {
        auto c = std::make_unique<db::Connection>("estranho");
        c->setParams(database->params());
        c->open();
        return c;
    }
};

// Hundreds of pre-login connections find the role's limit long before the server's; one of them holds a
// transaction open inside the failure path and another inside the role lookup. The user still logs in (the old
// digest upgraded on the way) and changes the password at once.
TEST_F(BloqueioLogin, PreLoginFloodAndHeldTransactionsBlockNobody)
{
    const int limite = ownerValue("select rolconnlimit from pg_roles where rolname = 'quorvane_prelogin'").toInt();
    const int servidor = ownerValue("select current_setting('max_connections')::integer").toInt();
    ASSERT_GT(limite, 0) << "the pre-login role has a connection limit";
    EXPECT_LE(limite, servidor / 5);

    ownerConnection().exec(QStringLiteral("alter role quorvane_prelogin password '%1'").arg(papeis::NovoVerificador("pre#1")));
    db::ConnectionParams p = database->params();
    p.user = "quorvane_prelogin";
    p.password = "pre#1";
    std::vector<std::unique_ptr<db::Connection>> abertas;
    int recusadas = 0;
    for (int i = 0; i < 500; ++i) {
        auto c = std::make_unique<db::Connection>(QStringLiteral("pre%1").arg(i));
        c->setParams(p);
        try {
            c->open();
            abertas.push_back(std::move(c));
        } catch (const db::DbError &) {
            ++recusadas;
        }
    }
    ASSERT_GE(abertas.size(), 2u);
    EXPECT_LE(int(abertas.size()), limite);
    EXPECT_GE(recusadas, 500 - limite) << "most are refused by the role's limit";
    EXPECT_GE(ownerValue("select current_setting('max_connections')::integer - count(*) from pg_stat_activity").toInt(), 50)
        << "the server keeps slots for the users";

    // Held open forever: a failed try (wrong password) and the role lookup.
    db::Connection &falha = *abertas[0];
    falha.exec("set idle_in_transaction_session_timeout = 0");
    falha.exec("begin");
    EXPECT_EQ(falhaLogin(falha, "maria", "errada", "INTRUSO").aviso, "Login ou senha inválido!");
    db::Connection &prepara = *abertas[1];
    prepara.exec("set idle_in_transaction_session_timeout = 0");
    prepara.exec("begin");
    db::StoredProc sp("spPreparaLogin", &prepara);
    sp.addParam("nmLogin", db::ParamDir::In, "maria");
    sp.addParam("nmEstacao", db::ParamDir::In, "INTRUSO");
    sp.addParam("nmPapel", db::ParamDir::Out);
    sp.addParam("Retorno", db::ParamDir::Out);
    sp.execProc();

    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1", 2)) << msgs.last().toStdString();
    AlteracaoDeSenha a(*Local, false);
    a.carregaParametros();
    AlteracaoDeSenha::Foco foco;
    ASSERT_EQ(a.confirma("Segredo1", "Nova#senha9", "Nova#senha9", foco), 1) << msgs.last().toStdString();
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(ownerValue("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);

    abertas.clear();
    db::Connection nova("nova");
    nova.setParams(database->userParams(ownerValue("select nmPapel from segUsuario where idPessoa = 7").toString(),
                                        "Nova#senha9"));
    EXPECT_NO_THROW(nova.open());
}

// Padded and case-changed logins are tries of the one stored user. On the server's socket a stranger's wrong
// tries, however many, hold the user back only for the socket's short wait; the user's own wrong tries do the same.
TEST_F(BloqueioLogin, TriesCountAgainstTheStoredUserPerWorkstation)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));   // the old digest is upgraded first
    auto intruso = estranho();
    for (int i = 0; i < 20; ++i)
        falhaLogin(*intruso, kVariantes[i % kVariantes.size()], QStringLiteral("chute%1").arg(i), "INTRUSO");
    EXPECT_EQ(falhas(), 20) << "every variant is the same user";
    EXPECT_EQ(falhas("dsMotivo = 'Senha errada'"), 5);
    EXPECT_EQ(falhas("dsMotivo like 'Recusado sem verificar%'"), 15);
    EXPECT_EQ(ownerValue("select count(*) from segFalhaLogin where idPessoa is null").toInt(), 0);
    EXPECT_TRUE(falhaLogin(*intruso, "maria", "Segredo1", "INTRUSO").aviso.startsWith(kBloqueio));

    sql("update segFalhaLogin set dtFalha = dtFalha - interval '31 seconds'");   // the socket's wait passes
    msgs.clear();
    EXPECT_TRUE(Local->Fazer_Login(" MARIA ", "Segredo1")) << msgs.last().toStdString();

    // The user's own workstation: five wrong tries in any spelling, then even the right password waits.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Local->Fazer_Login(kVariantes[i], "errada"));
    msgs.clear();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_TRUE(msgs.last().startsWith(kBloqueio)) << msgs.last().toStdString();
    // The window passes and the tries count again.
    sql("update segFalhaLogin set dtFalha = dtFalha - interval '16 minutes'");
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
}

// On the server's socket the workstation's name is the client's to choose: 50 wrong tries, each with a new
// name, through the program's own path (the role given out before the password, the old digest checked after
// the refused connection) reach the check no more than the limit allows; past it even the right digest waits.
// One further try is checked once the socket's wait has passed, so the user still gets in.
TEST_F(BloqueioLogin, SocketTriesCountWhateverTheStationName)
{
    auto intruso = estranho();
    {
        db::Query q(intruso.get());
        q.setSQL("select inet_client_addr() is null as soquete");
        q.open();
        if (!q.fieldByName("soquete").asBoolean())
            GTEST_SKIP() << "the test cluster is not reached through its socket";
    }
    const int limite = ownerValue("select fnParametroLogin('LOGIN - Tentativas', 5)").toInt();
    int papelDado = 0;
    for (int i = 0; i < 50; ++i) {
        const QString estacao = QStringLiteral("ESTACAO-%1").arg(i);
        db::StoredProc sp("spPreparaLogin", intruso.get());
        sp.addParam("nmLogin", db::ParamDir::In, "maria");
        sp.addParam("nmEstacao", db::ParamDir::In, estacao);
        sp.addParam("nmPapel", db::ParamDir::Out);
        sp.addParam("Retorno", db::ParamDir::Out);
        sp.execProcRetornoBruto();
        if (sp.param("nmPapel").isNull())
            continue;
        ++papelDado;
        EXPECT_FALSE(falhaLogin(*intruso, "maria", QStringLiteral("chute%1").arg(i), estacao).reconecta);
    }
    EXPECT_LE(papelDado, limite);
    EXPECT_EQ(falhas("dsMotivo = 'Senha errada'"), limite) << "tries that reached the check";
    const Resposta certa = falhaLogin(*intruso, "maria", "Segredo1", "OUTRO-NOME");
    EXPECT_FALSE(certa.reconecta);
    EXPECT_TRUE(certa.aviso.startsWith(kBloqueio)) << certa.aviso.toStdString();
    EXPECT_EQ(ownerValue("select dsSenha from segUsuario where idPessoa = 7").toString(), GeraMD5("Segredo1"));

    sql("update segFalhaLogin set dtFalha = dtFalha - interval '31 seconds'");
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
}

// The old digest is checked only within the same limit as a login: after the wrong guesses even the right
// digest is refused unchecked, and the user's own login still upgrades it once the wait has passed.
TEST_F(BloqueioLogin, DigestUpgradeIsLimitedLikeALogin)
{
    auto intruso = estranho();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(falhaLogin(*intruso, kVariantes[i], QStringLiteral("chute%1").arg(i), "INTRUSO").reconecta);
    const Resposta certa = falhaLogin(*intruso, "MARIA ", "Segredo1", "INTRUSO");
    EXPECT_FALSE(certa.reconecta);
    EXPECT_TRUE(certa.aviso.startsWith(kBloqueio)) << certa.aviso.toStdString();
    EXPECT_EQ(ownerValue("select dsSenha from segUsuario where idPessoa = 7").toString(), GeraMD5("Segredo1"))
        << "nothing was upgraded";
    EXPECT_EQ(falhas(), 6);

    // The login's own lookup from there counts the same tries.
    db::StoredProc sp("spPreparaLogin", intruso.get());
    sp.addParam("nmLogin", db::ParamDir::In, "maria");
    sp.addParam("nmEstacao", db::ParamDir::In, "INTRUSO");
    sp.addParam("nmPapel", db::ParamDir::Out);
    sp.addParam("Retorno", db::ParamDir::Out);
    sp.execProcRetornoBruto();
    EXPECT_TRUE(sp.param("nmPapel").isNull());
    EXPECT_TRUE(sp.mensagemServidor().startsWith(kBloqueio));

    sql("update segFalhaLogin set dtFalha = dtFalha - interval '31 seconds'");   // the socket's wait passes
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull());
}

// A connection that was open when the user was deactivated (at a time set ahead, or by a deactivation whose
// terminated connection came back before it was committed) or when the password expired writes nothing more;
// the expired user may still change the password, and then works again.
TEST_F(BloqueioLogin, DeactivatedOrExpiredUsersOpenConnectionWritesNothing)
{
    sql("insert into tbgMensagem (idMensagem, dsTitulo, dtInicioCirculacao, dtFimCirculacao) overriding system value"
        " values (5, 'Aviso', current_date, current_date), (6, 'Aviso', current_date, current_date),"
        " (8, 'Aviso', current_date, current_date)");
    auto le = [](int idMensagem) {
        db::StoredProc sp("SPItbgMensagemLida");
        sp.addParam("idUsuario", db::ParamDir::In, 7);
        sp.addParam("idMensagem", db::ParamDir::In, idMensagem);
        sp.addParam("dtLeitura", db::ParamDir::In, QVariant());
        sp.addParam("Retorno", db::ParamDir::Out);
        return std::make_pair(sp.execProcRetornoBruto().toInt(), sp.mensagemServidor());
    };
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    ASSERT_NE(le(5).first, -1);

    struct Caso {
        const char *nome;
        const char *muda;
        bool encerra;   // the change ends the connection (the program then reconnects)
    } casos[] = {
        {"deactivated ahead of time", "update segUsuario set dtInativo = localtimestamp + interval '1 second'", false},
        {"deactivated while the connection came back", "update segUsuario set dtInativo = localtimestamp - interval '1 minute'", true},
        {"password expired", "update segUsuario set dtVencimentoSenha = current_date", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sql("update segUsuario set dtInativo = null, dtVencimentoSenha = null where idPessoa = 7");
        ownerConnection().exec("begin");
        ownerConnection().exec(QString(c.muda) + " where idPessoa = 7");
        if (c.encerra) {
            EXPECT_THROW(valor("select 1"), db::DbError) << "the deactivation ends the connection";
            EXPECT_EQ(valor("select 1").toInt(), 1) << "reconnected before the deactivation was committed";
        }
        ownerConnection().exec("commit");
        QThread::msleep(1100);
        EXPECT_EQ(le(6).first, -1);
        EXPECT_EQ(ownerValue("select count(*) from tbgMensagemLida where idMensagem = 6").toInt(), 0);
    }

    // The expired user's password change is still taken, and the connection works again.
    AlteracaoDeSenha a(*Local, true);
    a.carregaParametros();
    AlteracaoDeSenha::Foco foco;
    ASSERT_EQ(a.confirma("Segredo1", "Nova#senha9", "Nova#senha9", foco), 1) << msgs.last().toStdString();
    EXPECT_NE(le(8).first, -1);

    // Nor may the own password change stretch the expiry beyond a year, or clear it.
    for (const char *venc : {"9999-12-31", "infinity", ""}) {
        SCOPED_TRACE(venc);
        db::StoredProc sp("SPUsegUsuarioAlteracaoSenha");
        sp.addParam("idPessoa", db::ParamDir::In, 7);
        sp.addParam("dtVencimentoSenha", db::ParamDir::In, *venc ? QVariant(QString(venc)) : QVariant());
        sp.addParam("dsSenha", db::ParamDir::In, papeis::NovoVerificador("Outra#senha1"));
        sp.addParam("Retorno", db::ParamDir::Out);
        EXPECT_EQ(sp.execProcRetornoBruto().toInt(), -1);
    }
    EXPECT_EQ(ownerValue("select dtVencimentoSenha = (current_date + interval '12 months')::date from segUsuario"
                         " where idPessoa = 7").toBool(), true);
}
