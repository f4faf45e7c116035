/*
 * Tests the user registry's rules without a screen, against a real database and real login roles.
 * A DadosUsuario is built as the screen would hold it, Valida checks and normalises it in place,
 * and Grava then writes that same record with the chosen branches. The checks afterwards look at
 * the tables, the group history and whether the user's own role can log in. Some tests call Grava
 * without Valida, to see what the write does by itself. The last one covers how groups that grant
 * and groups that deny add up to a permission.
 */
#include "tests/admin/AdminFixture.h"
#include "admin/usuarios/AcessosUsuario.h"
#include "admin/usuarios/UsuarioCadastro.h"
#include "core/Senha.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

namespace {

// Builds a new user's record as typed on the screen, before any check. The login is passed on as
// given, so tests can use blanks and lower case to see what Valida makes of them.
DadosUsuario novo(int idPessoa, const QString &login, const QString &senha = QStringLiteral("abc123"))
{
    DadosUsuario d;
    d.idPessoa = idPessoa;
    d.nmLogin = login;
    d.senhaDigitada = senha;
    // The text of an empty date mask, which must be read as no date and not as a wrong one.
    d.dtInativo = QStringLiteral("__/__/____");
    // Far ahead on purpose: a new user's expiry must become the server's date whatever was typed,
    // so a leftover 2099 would show at once.
    d.dtVencimentoSenha = QStringLiteral("01/01/2099");
    return d;
}

// The record as the screen shows it for an alter.
DadosUsuario doBanco(int idPessoa)
{
    DadosUsuario d;
    auto q = Local->NovaQuery(QStringLiteral("select U.nmLogin, U.idFilial, U.dtVencimentoSenha, S.flSenhaGravada"
                                             " from segUsuario U join vwUsuarioSenhaGravada S on S.idPessoa = U.idPessoa"
                                             " where U.idPessoa = :id"),
                              nullptr, {{QStringLiteral("id"), idPessoa}});
    d.idPessoa = idPessoa;
    d.nmLogin = q->fieldByName("nmLogin").asString();
    d.flSenhaGravada = q->fieldByName("flSenhaGravada").asBoolean();
    // A stored password cannot be shown, so the field holds a placeholder instead. Finding it
    // unchanged is how a save knows that the password was not touched.
    d.senhaDigitada = d.flSenhaGravada ? UsuarioCadastro::Placeholder() : QString();
    d.idFilial = q->fieldByName("idFilial").asInteger();
    // A Null expiry has to become an empty text, the way an empty field looks, and not a date
    // formatted from nothing.
    d.dtVencimentoSenha = q->fieldByName("dtVencimentoSenha").isNull()
                              ? QString()
                              : q->fieldByName("dtVencimentoSenha").asDate().toString("dd/MM/yyyy");
    return d;
}

} // namespace

// Fixture that adds a real login as the user's role, the only direct proof that a password was set
// or that a role is kept out.
class Usuarios : public AdminTest {
protected:
    // Whether the user's role logs in with the password.
    bool senhaAceita(int idPessoa, const QString &senha)
    {
        // A connection of its own, so that the attempt does not disturb the one the test works
        // with.
        db::Connection c("papel");
        c.setParams(database->userParams(ownerValue("select nmPapel from segUsuario where idPessoa = :id", {{"id", idPessoa}}).toString(), senha));
        try {
            c.open();
            return true;
        } catch (const db::DbError &) {
            // Any database error on opening counts as a refusal. False therefore does not tell a
            // wrong password from a role that may not log in, and tests pair it with a case that
            // succeeds.
            return false;
        }
    }
};

TEST_F(Usuarios, LoginIsUniqueWithoutRegardToCase)
{
    UsuarioCadastro cad;
    DadosUsuario d = novo(3, "bruna");
    auto r = cad.Valida(*Local, UsuarioCadastro::Inclusao, d);
    EXPECT_FALSE(r.ok);
    // The message shows BRUNA although bruna was typed, because the login is put into capitals
    // before it is compared.
    EXPECT_EQ(r.mensagem, QStringLiteral("Já existe um usuário com o login 'BRUNA'. Não é possível gravar."));
    EXPECT_EQ(r.campo, QStringLiteral("EdtNmLogin"));

    // Altering: one's own login in another case is fine, another user's is not.
    DadosUsuario b = doBanco(2);
    // When altering, the user's own row must be left out of the search for duplicates, otherwise
    // nobody could be saved under an unchanged login.
    b.nmLogin = "Bruna";
    EXPECT_TRUE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);
    b.nmLogin = "admin";
    EXPECT_FALSE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);

    // The server refuses a duplicate too, so a race between two administrators cannot create one.
    DadosUsuario dup = novo(3, "BRUNA");
    // Skips Valida on purpose and goes straight to the write, so the refusal has to come from the
    // database procedure, as an exception.
    EXPECT_THROW(cad.Grava(UsuarioCadastro::Inclusao, dup, {1}), db::ProcedimentoRecusado);
    EXPECT_EQ(conta("select count(*) as v from segUsuario where idPessoa = 3"), 0);
}

TEST_F(Usuarios, NewUserGetsServerDateAndBranches)
{
    UsuarioCadastro cad;
    DadosUsuario d = novo(3, " caio ");
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Inclusao, d).ok);
    // Valida changes the record it is given: " caio " has lost its blanks and is in capitals.
    // Grava must therefore receive this same object, not the one first typed.
    EXPECT_EQ(d.nmLogin, QStringLiteral("CAIO"));
    EXPECT_EQ(d.dtVencimentoSenha, Local->DataServidor().date().toString("dd/MM/yyyy")) << "typed date ignored";

    // Missing branches are reported in the result and not thrown, and the check comes before the
    // insert, as the zero count shows.
    auto semFiliais = cad.Grava(UsuarioCadastro::Inclusao, d, {});
    EXPECT_FALSE(semFiliais.ok);
    EXPECT_TRUE(semFiliais.mensagem.startsWith("ATENÇÃO! É necessário definir uma ou mais filiais"));
    EXPECT_EQ(conta("select count(*) as v from segUsuario where idPessoa = 3"), 0);

    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Inclusao, d, {2, 3, 4}).ok);
    // The first branch of the list, 2, becomes the user's own branch, and the three together
    // become the visible ones. The order of the list therefore matters.
    EXPECT_EQ(conta("select idFilial as v from segUsuario where idPessoa = 3"), 2);
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 3"), 3);
    EXPECT_TRUE(senhaAceita(3, "abc123"));
    // The password lives in the database role, so a new user has no digest in the table.
    EXPECT_TRUE(ownerValue("select dsSenha as v from segUsuario where idPessoa = 3").isNull());
    EXPECT_EQ(valor("select dtVencimentoSenha::date as v from segUsuario where idPessoa = 3").toDate(),
              Local->DataServidor().date());
}

TEST_F(Usuarios, ExpiryAtMostTwelveMonthsAhead)
{
    UsuarioCadastro cad;
    // Taken from the server, because the limit is counted from the server's day and the clock of
    // the machine running the tests may differ.
    const QDate hoje = Local->DataServidor().date();
    struct Caso { QDate digitada; QDate gravada; bool aviso; };
    // The limit itself is allowed: 13 months is cut to 12 with a notice, while exactly 12 months
    // and 10 days pass unchanged and without one.
    const Caso casos[] = {
        {hoje.addMonths(13), hoje.addMonths(12), true},
        {hoje.addMonths(12), hoje.addMonths(12), false},
        {hoje.addDays(10), hoje.addDays(10), false},
    };
    for (const Caso &c : casos) {
        // Read again in each round, so that a date adjusted in one case does not carry over into
        // the next.
        DadosUsuario b = doBanco(2);
        b.dtVencimentoSenha = c.digitada.toString("dd/MM/yyyy");
        auto r = cad.Valida(*Local, UsuarioCadastro::Alteracao, b);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.avisos.contains(UsuarioCadastro::MsgAjusteVencimento), c.aviso);
        ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
        EXPECT_EQ(valor("select dtVencimentoSenha::date as v from segUsuario where idPessoa = 2").toDate(), c.gravada);
    }
    // An empty field is stored as Null; a wrong date is refused.
    DadosUsuario b = doBanco(2);
    b.dtVencimentoSenha = "__/__/____";
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_TRUE(valor("select dtVencimentoSenha as v from segUsuario where idPessoa = 2").isNull());
    // Only Valida is called here; it names the field with the wrong date, and nothing is written.
    b.dtInativo = "31/02/2026";
    EXPECT_EQ(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).mensagem, QStringLiteral("A data do campo 'Inativo Desde' está errada!"));
}

TEST_F(Usuarios, UntouchedPasswordKeepsDigestAndNewOneObeysTheRule)
{
    UsuarioCadastro cad;
    DadosUsuario b = doBanco(2);
    // The record still holds the placeholder, so the save must leave the digest alone instead of
    // taking the placeholder for a new password.
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_EQ(ownerValue("select dsSenha as v from segUsuario where idPessoa = 2").toString(), QStringLiteral("Y"));

    // Added only now, after the first save. The same cad object applies the rule at its next
    // check, so it cannot be holding older parameter values.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('SENHA - Tamanho Minimo', 6),"
        " ('SENHA - Nivel de Complexidade', 2)");
    b.senhaDigitada = "";
    EXPECT_EQ(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).mensagem, QStringLiteral("Você deve digitar a nova senha!"));
    b.senhaDigitada = "abc12";
    EXPECT_EQ(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).mensagem,
              QStringLiteral("ERRO: A senha deve conter no mínimo 6 caracteres."));
    // Seven letters pass the length of six but rank as FÁCIL, below the required level, so this
    // reaches the second rule and not the first.
    b.senhaDigitada = "abcdefg";
    auto r = cad.Valida(*Local, UsuarioCadastro::Alteracao, b);
    EXPECT_EQ(r.campo, QStringLiteral("EdtDsSenha"));
    EXPECT_EQ(r.mensagem, QStringLiteral("A senha deve ter no mínimo o nível MÉDIO de complexidade. "
                                         "Foi digitada uma senha de nível FÁCIL."));
    b.senhaDigitada = "abc123";
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_TRUE(senhaAceita(2, "abc123")) << "the role has the new password";
    // Once the role has the new password the old digest has to go, otherwise two passwords would
    // be on record for one user.
    EXPECT_TRUE(ownerValue("select dsSenha as v from segUsuario where idPessoa = 2").isNull()) << "and the old digest is gone";
}

TEST_F(Usuarios, InactiveUserLosesGroupsAndLocationsOnly)
{
    // Gives user 2 two groups, two locations and a company besides his three branches, so that
    // what is removed can be told from what must stay.
    sql("insert into segUsuarioVevev values (2, 1), (2, 3)");
    sql("insert into estUsuarioLocal values (2, 1), (2, 3)");
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'EMPRESA')");
    sql("insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (2, 1)");
    UsuarioCadastro cad;
    DadosUsuario b = doBanco(2);
    b.dtInativo = "10/03/2026";
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Alteracao, b).ok);
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_EQ(conta("select count(*) as v from segUsuarioVevev where idPessoa = 2"), 0);
    EXPECT_EQ(conta("select count(*) as v from estUsuarioLocal where idUsuario = 2"), 0);
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 3);
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeEmpresa where idUsuario = 2"), 1);
    // The removals are in the group history, under the administrator's login.
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"
                    " where idPessoa = 2 and cdOPeracao = 'D' and nmUsuario = 'ADMIN'"), 2);

    // Saving him again without the date gives nothing back.
    b.dtInativo = "";
    // Clearing the date only makes the user active again. His groups have to be granted anew.
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_EQ(conta("select count(*) as v from segUsuarioVevev where idPessoa = 2"), 0);
}

// The user's role follows the record: a new user can log in with the password typed by the administrator;
// a deactivation ends the user's open connections and keeps the role out; a reactivation lets it in again;
// a deleted user's role is gone.
TEST_F(Usuarios, TheRoleFollowsTheRecord)
{
    UsuarioCadastro cad;
    DadosUsuario d = novo(3, "CAIO", "Caio#2026");
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Inclusao, d).ok);
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Inclusao, d, {1}).ok);
    const QString papel = ownerValue("select nmPapel from segUsuario where idPessoa = 3").toString();
    // The role name is the database name in lower case plus "_u" and the person's id, here ending
    // in "_u3". PostgreSQL roles belong to the whole server, so the prefix keeps users of
    // different databases apart.
    EXPECT_EQ(papel, database->name().toLower() + "_u3");
    EXPECT_EQ(ownerValue("select pg_has_role(:p, 'quorvane_usuarios', 'member')", {{"p", papel}}).toBool(), true);
    db::Connection aberta("aberta");
    aberta.setParams(database->userParams(papel, "Caio#2026"));
    // Opened before the deactivation and kept open, so the test can see what happens to a session
    // that is already running.
    ASSERT_NO_THROW(aberta.open());

    DadosUsuario b = doBanco(3);
    // Yesterday by the server's calendar, so the deactivation is already in force when it is
    // saved.
    b.dtInativo = Local->DataServidor().date().addDays(-1).toString("dd/MM/yyyy");
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    EXPECT_THROW(aberta.exec("select 1"), db::DbError) << "the open connection was ended";
    EXPECT_FALSE(senhaAceita(3, "Caio#2026"));

    b.dtInativo = "";
    ASSERT_TRUE(cad.Grava(UsuarioCadastro::Alteracao, b).ok);
    // The old password works again after the reactivation, so the role was only shut out meanwhile
    // and its password was not cleared.
    EXPECT_TRUE(senhaAceita(3, "Caio#2026"));

    // Only the screen's checked procedures set a role's password: the helper behind them is nobody's to call.
    EXPECT_EQ(ownerValue("select count(*) from pg_proc where proname = 'fngravasenhadopapel'"
                         " and has_function_privilege('quorvane_usuarios', oid, 'EXECUTE')").toInt(), 0);

    db::executaProc(QStringLiteral("SPDsegUsuario"), {{"idPessoa", 3}});
    // The role name was read before the deletion, because the row that held it is gone by now.
    EXPECT_EQ(ownerValue("select count(*) from pg_roles where rolname = :p", {{"p", papel}}).toInt(), 0);
}

TEST_F(Usuarios, FollowUpsRollBackWithAFailedSave)
{
    // A branch that does not exist makes the visibility write fail after the insert went through.
    sql("alter table segVisibilidadeFilial add constraint fk_teste foreign key (idFilial) references tbgFilial (idFilial)");
    UsuarioCadastro cad;
    DadosUsuario d = novo(3, "CAIO");
    ASSERT_TRUE(cad.Valida(*Local, UsuarioCadastro::Inclusao, d).ok);
    // Branch 1 is valid and 999 is not. Both counts must still be zero, so the user row and the
    // good branch are undone along with the bad one.
    EXPECT_ANY_THROW(cad.Grava(UsuarioCadastro::Inclusao, d, {1, 999}));
    EXPECT_EQ(conta("select count(*) as v from segUsuario where idPessoa = 3"), 0);
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 3"), 0);
}

TEST_F(Usuarios, GroupsThatGrantAndDeny)
{
    // Operation 105013001 is granted by CAIXAS and denied by BLOQUEIO.
    sql("insert into segOperacaoVevev values (1, 1), (2, 1), (2, 2)");
    AcessosUsuario acessos(1);
    acessos.Adiciona(AcessosUsuario::Grupos, {1, 2});
    // Local answers from permissions it has loaded, so they must be read again after a change of
    // groups. Without this call TemPermissao would still give the former answer.
    Local->SelecionaOperacoes();
    EXPECT_TRUE(Local->TemPermissao(105013000));
    EXPECT_FALSE(Local->TemPermissao(105013001)) << "a denial wins over a grant";
    // One history row for each of the two groups added.
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK where idPessoa = 1 and cdOPeracao = 'I'"), 2);

    EXPECT_EQ(acessos.Remove(AcessosUsuario::Grupos, {2}), QString());
    Local->SelecionaOperacoes();
    // With group 2 removed only the grant from group 1 is left for this operation, so it is
    // allowed after the reload. The denial did not erase the grant, it only outweighed it.
    EXPECT_TRUE(Local->TemPermissao(105013001));
}
