/*
 * Exercises the login path against a database: tests change rows with sql(), call Fazer_Login or
 * LoginProcedure, then check the context in Local, the messages collected in msgs and the rows
 * read back with valor(). The user is idPessoa 7, maria, with password Segredo1 and starting
 * branch 1. Rows and context changed by one step stay in force for the later steps of the same
 * test, so order matters, and msgs is cleared where earlier messages would blur a check. The last
 * test works without the fixture: it checks command-line parsing and what a started program
 * receives.
 */
#include "tests/login/LoginFixture.h"
#include "core/AlteracaoSenha.h"
#include "core/LoginProcedure.h"
#include "core/Sessao.h"
#include "core/db/Query.h"

#include <QTemporaryDir>
#include <QThread>

// The login is typed in upper case here and in lower case in other tests, and both must reach user
// 7.
TEST_F(LoginTest, AcceptsAndFillsTheContext)
{
    // Digests stored in lower case match too.
    sql("update segUsuario set dsSenha = lower(dsSenha)");
    ASSERT_TRUE(Local->Fazer_Login("MARIA", "Segredo1"));
    EXPECT_TRUE(Local->Logado);
    // The streamed text is evaluated only when the check fails, so msgs.last() is not called on an
    // empty list here.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(Local->idUsuario, 7);
    EXPECT_EQ(Local->Nome, "Maria Souza");
    EXPECT_EQ(Local->CPF, "529.982.247-25");
    EXPECT_EQ(Local->idFilialUsuario, 1);
    EXPECT_EQ(Local->nmFilial, "MATRIZ");
    EXPECT_FALSE(Local->FuncionarioTemHorario);
    // Without a schedule the working day ends in the last second of the day.
    EXPECT_EQ(Local->DataHoraFimExpediente.time(), QTime(23, 59, 59));
    EXPECT_FALSE(valor("select dtUltimoAcesso from segUsuario where idPessoa = 7").isNull());
    EXPECT_EQ(valor("select count(*) from segConexao where idPessoa = 7").toInt(), 1);
}

// Runs one refusal per table row and expects exactly one message from each. The rows share a
// database, and the reset at the top of the loop does not undo everything, so their order is part
// of the test.
TEST_F(LoginTest, RefusalsInOrderWithTheirMessages)
{
    // An empty setup means the case runs on the reset data alone; otherwise setup is SQL that
    // creates the reason for the refusal.
    struct Caso {
        const char *setup;
        const char *login;
        const char *senha;
        const char *mensagem;
        // Whether a row for user 7 must appear in segFalhaLogin. It is false for "ninguem", who is
        // not user 7, and also for the refusals about the employee link and the missing schedule.
        bool tentativaGravada;
    } casos[] = {
        {"", "ninguem", "x", "Login ou senha inválido!", false},
        {"", "maria", "errada", "Login ou senha inválido!", true},
        // An account without a password waits for an administrator.
        {"update segUsuario set dsSenha = null", "maria", "qualquer", "Login ou senha inválido!", true},
        {"update segUsuario set dtInativo = localtimestamp - interval '1 day'", "maria", "Segredo1",
         "USUÁRIO 'MARIA' DESATIVADO A PARTIR DO DIA ", true},
        {"insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value values (8915, 'x', true)",
         "maria", "Segredo1", "ATENÇÃO!\r\rUSUÁRIO SEM VÍNCULO NO DORVIK.\r\rEntre em contato com o Gestor.", false},
        {"insert into dbFolha.folCargo (idCargo, flExigeHorarioExpediente) overriding system value values (1, true);"
         "insert into dbFolha.folFuncionario (idFuncionario, idUsuario) overriding system value values (3, 7);"
         "insert into dbFolha.folFuncionarioCarreira (idFuncionario, idCargo) values (3, 1)",
         "maria", "Segredo1", "ATENÇÃO!\r\rUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\r\rEntre em contato com o Gestor.", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Restores only the user row. The parameter 8915 inserted by the fifth case is still there
        // for the sixth, which gets past the missing-link refusal by adding employee 3 for user 7
        // and then fails because its job requires a schedule. Run in the other order, that
        // employee would already exist when the fifth case expects no link.
        sql("update segUsuario set dsSenha = '" + GeraMD5("Segredo1") + "', dtInativo = null, dtUltimoAcesso = null");
        sql("delete from segFalhaLogin");
        if (*c.setup)
            sql(c.setup);
        msgs.clear();
        // Branch 2 is asked for in every case while the user row holds 1, so a branch written too
        // early would show up in the check below.
        EXPECT_FALSE(Local->Fazer_Login(c.login, c.senha, 2));
        EXPECT_FALSE(Local->Logado);
        ASSERT_EQ(msgs.messages.size(), 1);
        // Only the beginning is compared, because the expected deactivation text stops just before
        // the day.
        EXPECT_TRUE(msgs.last().startsWith(c.mensagem)) << msgs.last().toStdString();
        EXPECT_EQ(valor("select count(*) from segFalhaLogin where idPessoa = 7").toInt() > 0, c.tentativaGravada);
        // Limited to the cases where the password was not accepted. The other refusals come after
        // a correct password, so nothing is claimed about their branch.
        if (QString(c.mensagem).startsWith("Login")) {
            EXPECT_EQ(valor("select idFilial from segUsuario where idPessoa = 7").toInt(), 1)
                << "the branch is written only after the password is accepted";
        }
    }
    EXPECT_TRUE(msgs.messages.last().kind == MessageSink::Kind::Info);
    EXPECT_FALSE(Local->Fazer_Login("maria", "")) << "empty password: refused without a message";
}

// The third argument of Fazer_Login is the branch. An accepted login stores it in the user row and
// loads its name; a refused branch must leave the stored one alone.
TEST_F(LoginTest, ChosenBranchIsRecordedAfterThePassword)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1", 2));
    EXPECT_EQ(valor("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);
    EXPECT_EQ(Local->nmFilial, "CENTRO");
    msgs.clear();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1", 3)) << "a branch the user may not see";
    EXPECT_EQ(msgs.last(), "Selecione uma filial.");
    // Still 2 from the first login, so the refused 3 was not written even though the password was
    // right.
    EXPECT_EQ(valor("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);
}

// Walks one account through four states: deactivation still ahead, holidays over, wrong password,
// and holidays not yet over. Each step builds on the holiday rows left by the one before.
TEST_F(LoginTest, DeactivationBoundaryAndHolidayReactivation)
{
    // Deactivated from tomorrow: still accepted today.
    sql("update segUsuario set dtInativo = localtimestamp + interval '1 day'");
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1"));

    // Deactivated for holidays that end today: reactivated, holiday period closed, login goes on. (The
    // deactivation ends Maria's connection: the next login starts from the login window's.)
    sql("update segUsuario set dtInativo = localtimestamp - interval '20 days'");
    DM->ADOConnection1.setParams(database->params());
    DM->ADOConnection1.open();
    sql("insert into dbFolha.folFuncionario (idFuncionario, idUsuario) overriding system value values (3, 7)");
    // Period 1 ended 40 days ago and period 2 ends today. The later one decides: it lifts the
    // deactivation and is closed through flInativo, while period 1 keeps its flag unset.
    sql("insert into dbFolha.folFerias (idFerias, idFuncionario, dtFimFerias) overriding system value values"
        " (1, 3, current_date - 40), (2, 3, current_date)");
    msgs.clear();
    EXPECT_TRUE(Local->Fazer_Login("maria", "Segredo1")) << msgs.last().toStdString();
    EXPECT_TRUE(valor("select dtInativo from segUsuario where idPessoa = 7").isNull());
    EXPECT_TRUE(valor("select flInativo from dbFolha.folFerias where idFerias = 2").toBool());
    EXPECT_FALSE(valor("select flInativo from dbFolha.folFerias where idFerias = 1").toBool()) << "only the newest";

    // Holidays ending tomorrow: still deactivated. A wrong password reactivates nobody.
    sql("update segUsuario set dtInativo = localtimestamp - interval '20 days'");
    DM->ADOConnection1.setParams(database->params());
    DM->ADOConnection1.open();
    // Period 2 is closed by now, so a third one ending today is needed. With it in place the right
    // password would reactivate the account, which leaves the wrong password as the only reason
    // dtInativo stays filled.
    sql("insert into dbFolha.folFerias (idFerias, idFuncionario, dtFimFerias) overriding system value values"
        " (3, 3, current_date)");
    EXPECT_FALSE(Local->Fazer_Login("maria", "errada"));
    EXPECT_FALSE(valor("select dtInativo from segUsuario where idPessoa = 7").isNull());
    // With the end moved to tomorrow even the right password is refused, so the last day of the
    // holidays is the first on which the account comes back.
    sql("update dbFolha.folFerias set dtFimFerias = current_date + 1 where idFerias = 3");
    msgs.clear();
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_TRUE(msgs.last().startsWith("USUÁRIO 'MARIA' DESATIVADO"));
}

// Covers both outcomes of a forced change: refused, which denies access, and accepted, which lets
// the same login go on.
TEST_F(LoginTest, ExpiredPasswordForcesTheChange)
{
    sql("update segUsuario set dtVencimentoSenha = current_date - 400");
    // Used directly instead of Fazer_Login so that the test can supply alteraSenha, the callback
    // that asks for the new password.
    LoginProcedure p(*Local);
    // Refused change: no access.
    p.alteraSenha = [](QString &) { return false; };
    EXPECT_FALSE(p.executa("maria", "Segredo1"));
    // The expiry notice comes first; the second message follows from the callback returning false.
    ASSERT_EQ(msgs.messages.size(), 2);
    EXPECT_TRUE(msgs.messages[0].text.startsWith("ATENÇÃO! SUA SENHA EXPIROU!"));
    EXPECT_EQ(msgs.messages[1].text, "Como a senha não foi alterada, o acesso ao sistema não será permitido.");

    // The change is made through the same rules the dialog uses.
    p.alteraSenha = [](QString &nova) {
        // The lambda captures nothing, so Local has to be reachable without the fixture object.
        AlteracaoDeSenha a(*Local, true);
        a.carregaParametros();
        AlteracaoDeSenha::Foco foco;
        // A result of 1 from confirma means the change was made; anything else is passed on as a
        // refusal.
        if (a.confirma("Segredo1", "Nova#senha9", "Nova#senha9", foco) != 1)
            return false;
        // The new password goes back to the login through this reference, and the context must
        // then hold it instead of the one typed at the start.
        nova = "Nova#senha9";
        return true;
    };
    msgs.clear();
    ASSERT_TRUE(p.executa("maria", "Segredo1")) << msgs.last().toStdString();
    EXPECT_EQ(Local->dsSenha, "Nova#senha9");
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull()) << "the role holds the password";
    // A full year from the server's today, not from the old expiry.
    EXPECT_EQ(valor("select dtVencimentoSenha - current_date from segUsuario where idPessoa = 7").toInt(),
              valor("select (current_date + interval '12 months')::date - current_date").toInt());
    msgs.clear();
    // The change left dsSenha empty, so this login is accepted without a stored digest, and with
    // the expiry renewed it brings no message.
    EXPECT_TRUE(Local->Fazer_Login("maria", "Nova#senha9"));
    EXPECT_TRUE(msgs.messages.isEmpty());
}

// All seven days get the same flag and hours, so the result does not depend on the weekday on
// which the test runs.
TEST_F(LoginTest, WorkingHoursOfToday)
{
    sql("insert into tbgHorarioDeTrabalho (idHorarioDeTrabalho, flDomingo, flSegunda, flTerca, flQuarta, flQuinta, flSexta,"
        " flSabado, dsHoraIniDomingo, dsHoraIniSegunda, dsHoraIniTerca, dsHoraIniQuarta, dsHoraIniQuinta, dsHoraIniSexta,"
        " dsHoraIniSabado, dsHoraFimDomingo, dsHoraFimSegunda, dsHoraFimTerca, dsHoraFimQuarta, dsHoraFimQuinta,"
        " dsHoraFimSexta, dsHoraFimSabado) overriding system value values"
        " (1, true, true, true, true, true, true, true, '  :  ', '  :  ', '  :  ', '  :  ', '  :  ', '  :  ', '  :  ',"
        " '18:00', '18:00', '18:00', '18:00', '18:00', '18:00', '18:00')");
    sql("insert into dbFolha.folFuncionario (idFuncionario, idUsuario, idHorarioDeTrabalho) overriding system value"
        " values (3, 7, 1)");
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_EQ(Local->idFuncionarioLogado, 3);
    EXPECT_TRUE(Local->FuncionarioTemHorario);
    EXPECT_TRUE(Local->DiaComRegraDefinida);
    EXPECT_EQ(Local->DataHoraInicioExpediente.time(), QTime(0, 0)) << "blank start: midnight";
    EXPECT_EQ(Local->DataHoraFimExpediente.time(), QTime(18, 0));

    // Today not a working day of the schedule.
    sql("update tbgHorarioDeTrabalho set flDomingo = false, flSegunda = false, flTerca = false, flQuarta = false,"
        " flQuinta = false, flSexta = false, flSabado = false");
    // The employee is still linked to the schedule; only its day flags were turned off.
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_FALSE(Local->DiaComRegraDefinida);

    // An exempt user has no schedule to keep.
    sql("update segUsuario set flBurlaLimiteHorarioExpediente = true");
    // Schedule 1 remains linked to employee 3, so the exemption on the user row alone makes the
    // difference.
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_FALSE(Local->FuncionarioTemHorario);
}

TEST_F(LoginTest, NoUsersEndsTheProgram)
{
    sql("delete from segVisibilidadeFilial; delete from segUsuario");
    EXPECT_FALSE(Local->Fazer_Login("maria", "Segredo1"));
    // The login only raises this flag and returns false; ending the program is left to the caller.
    EXPECT_TRUE(Local->EncerrarPrograma);
    EXPECT_EQ(msgs.last().toStdString(), "AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\r\rO programa será encerrado.");
}

// The first list element is the program path, and "outro", which has no equals sign, changes none
// of the values checked.
TEST(LoginArgumentos, LaterArgumentWinsAndTheRestartHandsOverNoPassword)
{
    ParametrosLogin p = LeArgumentosLogin({"/opt/quorvane", "Login=ana", "login=x", "Senha=s1", "Login=bia",
                                           "Servidor=db:5432", "Database=dbTessar", "Filial=2", "outro"});
    EXPECT_EQ(p.Login, "bia");
    EXPECT_TRUE(p.Senha.isEmpty()) << "a password on the command line is ignored";
    EXPECT_EQ(p.Servidor, "db:5432");
    EXPECT_EQ(p.Database, "dbTessar");
    EXPECT_EQ(p.Filial, "2");
    EXPECT_EQ(ArgumentosDoReinicio("carla", 5), (QStringList{"Login=carla", "Filial=5"}));

    // A started program sees the login and branch only: neither its arguments nor its environment carry
    // the password of the user logged in here.
    QTemporaryDir pasta;
    const QString saida = pasta.filePath("filho.txt");
    TLocal ctx;
    ctx.nmLogin = "carla";
    // An unusual text, so that finding "s3nha" in the child's output can only mean that the
    // password was passed on.
    ctx.dsSenha = "s3nha secreta";
    ctx.idFilialUsuario = 5;
    // The shell takes the "sh" after the script as $0, so "$@" starts at Login=carla. The script
    // writes to a .tmp file and renames it when done, so the awaited name never refers to a
    // half-written file.
    ASSERT_TRUE(ExecutaPrograma("/bin/sh", QStringList{"-c", "{ echo \"$@\"; env; } > '" + saida + "'.tmp; mv '" + saida +
                                                                 "'.tmp '" + saida + "'", "sh"} +
                                                ArgumentosDoReinicio(ctx.nmLogin, ctx.idFilialUsuario)));
    QFile f(saida);
    // The child may finish after ExecutaPrograma returns, so its file is awaited for up to 250 x
    // 20 ms, or 5 seconds.
    for (int i = 0; i < 250 && !f.exists(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray visto = f.readAll();
    // The echo joins the arguments with blanks and ends the line; the environment follows, so both
    // are searched below.
    EXPECT_TRUE(visto.startsWith("Login=carla Filial=5\n")) << visto.left(80).toStdString();
    EXPECT_FALSE(visto.contains("s3nha")) << "no password in the child's arguments or environment";
}
