#include "tests/login/LoginFixture.h"
#include "tests/support/Modal.h"
#include "core/PapeisBanco.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/frmLogin.h"
#include "core/frmPrincipal.h"
#include "core/frmUnidadeNegocioAtivacao.h"

#include <QAction>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Runs a procedure on the main connection with the given arguments; returns @Retorno and the notice.
std::pair<int, QString> chama(const QString &proc, const QList<std::pair<QString, QVariant>> &args)
{
    db::StoredProc sp(proc);
    for (const auto &a : args)
        sp.addParam(a.first, db::ParamDir::In, a.second);
    return {sp.execProcRetornoBruto().toInt(), sp.mensagemServidor()};
}

int usuarioDaSessao() { return valor("select coalesce(fnUsuarioDaConexao(), 0)").toInt(); }
} // namespace

// The connection is the user's own role: the server knows the user by it, the table keeps no password
// material after the first login, and a failed login leaves the connection as it was.
TEST_F(LoginTest, TheServerKnowsTheUserByTheRole)
{
    EXPECT_EQ(usuarioDaSessao(), 0);
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_EQ(usuarioDaSessao(), 7);
    liberaRotina("fnLoginSessao");
    EXPECT_EQ(valor("select fnLoginSessao()").toString(), "maria");
    EXPECT_EQ(valor("select session_user::text").toString(), ownerValue("select nmPapel from segUsuario where idPessoa = 7").toString());
    EXPECT_EQ(DM->ADOConnection1.params().password, "Segredo1") << "kept in memory for a reconnect";
    // The old digest was proved once and is gone; the password lives in the role only.
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull());
    EXPECT_TRUE(ownerValue("select flSenhaDefinida from segUsuario where idPessoa = 7").toBool());
    EXPECT_THROW(valor("select dsSenha from segUsuario"), db::DbError);
    EXPECT_EQ(valor("select nmLogin from segConexao where nnProcesso = pg_backend_pid()").toString(), "maria");
    EXPECT_EQ(valor("select count(*) from segSessao where idPessoa = 7 and nnProcesso = pg_backend_pid() and dtFim is null").toInt(), 1);

    // A failed login leaves the connection as it was; a logout closes the session record.
    EXPECT_FALSE(Local->Fazer_Login("maria", "errada"));
    EXPECT_EQ(usuarioDaSessao(), 7);
    EXPECT_TRUE(Local->Logado);
    Local->EncerraSessao();
    EXPECT_EQ(valor("select count(*) from segSessao where idPessoa = 7 and dtFim is null").toInt(), 0);

    // Later logins go straight to the role's password.
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_EQ(ownerValue("select count(*) from segFalhaLogin where idPessoa = 7").toInt(), 1) << "the wrong password only";
}

// A user from before the roles has only the old digest: the first login proves it once on the server, the
// role gets the password and the digest goes; a wrong password proves nothing and changes nothing.
TEST_F(LoginTest, AnOldDigestIsUpgradedOnce)
{
    const QString papel = ownerValue("select nmPapel from segUsuario where idPessoa = 7").toString();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo2"));
    EXPECT_EQ(msgs.last(), "Login ou senha inválido!");
    EXPECT_EQ(ownerValue("select dsSenha from segUsuario where idPessoa = 7").toString(), GeraMD5("Segredo1"));
    EXPECT_FALSE(ownerValue("select flSenhaDefinida from segUsuario where idPessoa = 7").toBool());

    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull());
    // The digest is no credential any more: an upgrade call with it changes no password.
    db::StoredProc sp("spFalhaLogin");
    sp.addParam("nmLogin", db::ParamDir::In, "maria");
    sp.addParam("dsSenha", db::ParamDir::In, GeraMD5("Segredo1"));
    sp.addParam("dsVerificador", db::ParamDir::In, papeis::NovoVerificador("Tomada#1"));
    sp.addParam("nmEstacao", db::ParamDir::In, "x");
    sp.addParam("flReconecta", db::ParamDir::Out);
    sp.addParam("Retorno", db::ParamDir::Out);
    sp.execProcRetornoBruto();
    EXPECT_FALSE(sp.param("flReconecta").toBool());
    db::Connection outra("outra");
    outra.setParams(database->userParams(papel, "Tomada#1"));
    EXPECT_THROW(outra.open(), db::DbError);
    outra.setParams(database->userParams(papel, "Segredo1"));
    EXPECT_NO_THROW(outra.open());
}

// Five wrong tries inside the window: the sixth is refused without checking, even with the right password;
// every failure is recorded.
TEST_F(LoginTest, TriesAreLimitedPerLogin)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Local->Fazer_Login("maria", "errada"));
    msgs.clear();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_TRUE(msgs.last().startsWith("Foram feitas muitas tentativas de login erradas")) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from segFalhaLogin where idPessoa = 7 and dsMotivo = 'Senha errada'").toInt(), 5);
    EXPECT_EQ(ownerValue("select count(*) from segFalhaLogin where idPessoa = 7 and dsMotivo like 'Recusado sem verificar%'").toInt(), 1);
    // Once the window has passed the tries count again.
    sql("update segFalhaLogin set dtFalha = dtFalha - interval '16 minutes'");
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
}

// Whatever user the caller names, the author is the session's; without a session nothing is written.
TEST_F(LoginTest, TheSessionUserCannotBeForged)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (8, 'Outro')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (8, 'outro', 1)");
    sql("insert into tbgMensagem (idMensagem, dsTitulo, dtInicioCirculacao, dtFimCirculacao) overriding system value"
        " values (5, 'Aviso', current_date, current_date)");
    const QList<std::pair<QString, QVariant>> mensagemLida{{"idUsuario", 8}, {"idMensagem", 5}, {"dtLeitura", QVariant()}};
    const QList<std::pair<QString, QVariant>> conexao{
        {"idPessoa", 8}, {"nmLogin", "outro"}, {"nmSistema", "Quorvane"}, {"nnVersao", "1"}};

    for (const auto &[proc, args] : {std::pair{QStringLiteral("SPItbgMensagemLida"), mensagemLida},
                                     std::pair{QStringLiteral("SPIsegConexao"), conexao}}) {
        SCOPED_TRACE(proc.toStdString());
        EXPECT_EQ(chama(proc, args), std::make_pair(-1, QStringLiteral("Sessão não identificada. Faça o login novamente.")));
    }
    EXPECT_EQ(valor("select count(*) from tbgMensagemLida").toInt() + valor("select count(*) from segConexao").toInt(), 0);

    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_NE(chama("SPItbgMensagemLida", mensagemLida).first, -1);
    EXPECT_NE(chama("SPIsegConexao", conexao).first, -1);
    EXPECT_EQ(valor("select string_agg(distinct idUsuario::text, ',') from tbgMensagemLida").toString(), "7");
    EXPECT_EQ(valor("select string_agg(distinct idPessoa || nmLogin, ',') from segConexao").toString(), "7maria");
}

// The program's server process ends (a network cut, an administrator's kill): the loss is reported and the
// next action reconnects as the same user. A user deactivated meanwhile has the connections ended and cannot
// come back.
TEST_F(LoginTest, AfterALostConnectionTheUserReconnects)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    const int antes = DM->ADOConnection1.backendPid();
    ownerConnection().exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(antes));
    EXPECT_THROW(valor("select 1"), db::DbError) << "the loss is reported";
    EXPECT_EQ(usuarioDaSessao(), 7);
    EXPECT_NE(DM->ADOConnection1.backendPid(), antes);
    EXPECT_EQ(valor("select idPessoa from segConexao where nnProcesso = pg_backend_pid()").toInt(), 7);

    sql("update segUsuario set dtInativo = localtimestamp - interval '1 minute' where idPessoa = 7");
    EXPECT_THROW(valor("select 1"), db::DbError) << "the deactivation ended the connection";
    EXPECT_THROW(valor("select 1"), db::DbError) << "and the role may not log in again";
    EXPECT_EQ(ownerValue("select count(*) from pg_stat_activity where usename = (select nmPapel from segUsuario where idPessoa = 7)").toInt(), 0);
}

// "Fazer Login" through the main window: a refused login as another user changes nothing; a successful
// one replaces the user, his rights, the header and the status bar.
TEST_F(LoginTest, FazerLoginAsAnotherUser)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (8, 'Bruna Lima')");
    sql("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (8, 'bruna', '" + GeraMD5("Outra#12") + "', 2)");
    sql("insert into segVisibilidadeFilial values (8, 2)");
    // Maria may open "Imagem dos Sistemas"; Bruna may not.
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values (1, 109000147, 'Imagens')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (1, 'SEGURANCA')");
    sql("insert into segOperacaoVevev values (1, 1); insert into segUsuarioVevev values (7, 1)");
    const db::ConnectionParams p = database->params();
    Local->Ini->WriteString("Conexao.Teste", "Servidor", p.host + ":" + QString::number(p.port));
    Local->Ini->WriteString("Conexao.Teste", "Database", p.database);
    Local->Ini->WriteString("Conexao.Teste", "Usuario", p.user);
    TfrmUnidadeNegocioAtivacao::RegistraFilial(1);
    TfrmLogin::EsperaConexaoMs = 0;

    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    Local->Ini->WriteString(Local->nmSistema, "MensagemUltimaVersao", Local->Versao);
    TfrmPrincipal frm;
    frm.Parametros.Servidor = p.host + ":" + QString::number(p.port);
    frm.Parametros.Database = p.database;
    frm.AposLogin();
    QAction *imagens = nullptr, *fazerLogin = nullptr;
    for (QAction *a : frm.findChildren<QAction *>()) {
        if (a->text() == "Imagem dos Sistemas") imagens = a;
        if (a->property("destino").toString() == "@FazerLogin") fazerLogin = a;
    }
    ASSERT_TRUE(imagens && fazerLogin);
    ASSERT_TRUE(imagens->isEnabled());

    bool respondeu = false;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *login = qobject_cast<TfrmLogin *>(w);
        ASSERT_TRUE(login);
        for (int i = 0; i < 200 && login->Campos->isHidden(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        login->edtLogin->setText("bruna");
        QFocusEvent saiu(QEvent::FocusOut);
        QApplication::sendEvent(login->edtLogin, &saiu);   // the login's branches
        ASSERT_EQ(login->cmbFilial->currentText(), "CENTRO");
        login->edtSenha->setText("errada");
        msgs.clear();
        login->lblEntrar->click();
        EXPECT_EQ(msgs.last().toStdString(), "Login ou senha inválido!");
        EXPECT_TRUE(login->isVisible()) << "the window stays for another try";
        EXPECT_EQ(usuarioDaSessao(), 0) << "the login window's own connection, which is nobody's";
        EXPECT_EQ(Local->idUsuario, 7);
        EXPECT_EQ(Local->nmLogin, "maria");
        EXPECT_TRUE(Local->TemPermissao(109000147));
        EXPECT_EQ(frm.StatusBar1[3]->text(), "MARIA");

        login->edtSenha->setText("Outra#12");
        login->lblEntrar->click();
        respondeu = true;
    });
    fazerLogin->trigger();
    ASSERT_TRUE(respondeu);

    EXPECT_EQ(usuarioDaSessao(), 8);
    EXPECT_EQ(Local->idUsuario, 8);
    EXPECT_FALSE(Local->TemPermissao(109000147));
    EXPECT_FALSE(imagens->isEnabled());
    EXPECT_EQ(frm.Area->Usuario, "BRUNA");
    EXPECT_EQ(frm.Area->NmUsuario, "Bruna Lima");
    EXPECT_EQ(frm.Area->Filial, "CENTRO");
    EXPECT_EQ(frm.StatusBar1[3]->text(), "BRUNA");
    EXPECT_EQ(frm.StatusBar1[4]->text(), "Bruna Lima");
    EXPECT_EQ(valor("select count(*) from segSessao where dtFim is null").toInt(), 1) << "Maria's session ended";
}

// Another user's transaction left open on the user's row does not hang the login; a branch change then
// gives up after a few seconds with a message, nothing half written.
TEST_F(LoginTest, AnOpenTransactionOnTheUserDoesNotHangTheLogin)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));   // the old digest is upgraded first
    ownerConnection().exec("begin");
    ownerConnection().exec("update segUsuario set dtVencimentoSenha = dtVencimentoSenha where idPessoa = 7");
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
    EXPECT_LT(t.elapsed(), 4000);
    msgs.clear();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1", 2));
    EXPECT_EQ(msgs.last(), "O cadastro deste usuário está sendo alterado agora. Tente entrar de novo em instantes.");
    ownerConnection().exec("rollback");
    EXPECT_EQ(ownerValue("select idFilial from segUsuario where idPessoa = 7").toInt(), 1);
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1", 2));
    EXPECT_EQ(ownerValue("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);
}

// The server's routines compute in the program's time zone whatever zone the connection set: a user
// deactivated three hours from now is still let in by a connection that moved its clock fourteen hours on.
TEST_F(LoginTest, TheConnectionsTimeZoneChangesNothing)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    sql("update segUsuario set dtInativo = localtimestamp + interval '3 hours' where idPessoa = 7");
    DM->ADOConnection1.exec("set timezone = 'Pacific/Kiritimati'");
    db::StoredProc sp("spLogin");
    sp.addParam("nmEstacao", db::ParamDir::In, "x");
    sp.addParam("idFilial", db::ParamDir::In, QVariant(QMetaType(QMetaType::Int)));
    sp.addParam("idUsuario", db::ParamDir::Out);
    sp.addParam("Retorno", db::ParamDir::Out);
    EXPECT_NO_THROW(sp.execProc()) << sp.mensagemServidor().toStdString();
    EXPECT_EQ(sp.param("idUsuario").toInt(), 7);
}
