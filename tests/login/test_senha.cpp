/*
 * Checks the rules for changing a password: how a password's level is scored, how the old digest
 * is made, and in what order a change is refused or stored. SenhaTest enters as user 7 with
 * Segredo1 as the current password, and its tests call AlteracaoDeSenha through confirma. A return
 * of 0 means a refused check, 1 a stored change and 2 a failure while storing. The loaded
 * parameters must come first, since without them a valid change is refused too.
 */
#include "tests/login/LoginFixture.h"
#include "core/AlteracaoSenha.h"
#include "core/db/Query.h"

TEST(Senha, LevelsOfComplexity)
{
    // The levels follow the number of character kinds present: plain letters, digits and
    // everything else. Accented letters fall in the last kind, so "ação" scores 2 and "ÁÉÍÓÚü"
    // only 1, while "pão 1" reaches 3.
    const struct { const char *senha; int nivel; } casos[] = {
        {"", 0},         {"abcdef", 1},     {"123456", 1},   {"%%##", 1},     {"abc123", 2},
        {"abc12!", 3},   {"ação", 2},       {"ÁÉÍÓÚü", 1},   {"Çç", 1},       {"pão 1", 3},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VerificaComplexidade(QString::fromUtf8(c.senha)), c.nivel) << c.senha;
    EXPECT_EQ(NomeDoNivel(2).toStdString(), "MÉDIO");
    EXPECT_TRUE(NomeDoNivel(0).isEmpty());
}

TEST(Senha, DigestIsUpperHexOfAsciiWithQuestionMarks)
{
    EXPECT_EQ(GeraMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The letters ç and ã give one question mark each, counted by character; counting UTF-8 bytes
    // would give four.
    EXPECT_EQ(GeraMD5(QString::fromUtf8("senhaçã")), GeraMD5("senha??"));
}

class SenhaTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        sql("update segUsuario set dtVencimentoSenha = '2020-01-10'");
        entraComo(7, "maria");
        // The table gets the digest and Local the plain text of the same password, so both agree
        // on the current one until a change succeeds.
        sql("update segUsuario set dsSenha = '" + GeraMD5("Segredo1") + "'");
        Local->dsSenha = "Segredo1";
    }
    int confirma(AlteracaoDeSenha &a, const char *atual, const char *nova, const char *nova2)
    {
        AlteracaoDeSenha::Foco foco;
        return a.confirma(QString::fromUtf8(atual), QString::fromUtf8(nova), QString::fromUtf8(nova2), foco);
    }
};

TEST_F(SenhaTest, ChecksInOrder)
{
    AlteracaoDeSenha a(*Local, false);
    // Each row passes the checks of the rows before it and fails the next one. "ab1!x" has level 3
    // but 5 characters; "abcdefg" has 7 characters but level 1, below the required 2.
    const struct { const char *atual, *nova, *nova2, *mensagem; } casos[] = {
        {"", "x", "x", "Você deve digitar a senha atual!"},
        {"Outra", "x", "x", "A senha atual está incorreta!"},
        {"Segredo1", "", "", "Você deve digitar a nova senha!"},
        {"Segredo1", "abc123", "abc124", "As Novas Senhas que foram digitadas estão diferentes!"},
        {"Segredo1", "Segredo1", "Segredo1", "A Nova Senha não pode ser igual à senha atual."},
        // Length comes before the level, even when the level suffices.
        {"Segredo1", "ab1!x", "ab1!x", "ERRO: A senha deve conter no mínimo 6 caracteres."},
        {"Segredo1", "abcdefg", "abcdefg",
         "A senha deve ter no mínimo o nível MÉDIO de complexidade. Foi digitada uma senha de nível FÁCIL."},
    };
    // Must run before carregaParametros: the same passwords are accepted once the parameters are
    // loaded.
    EXPECT_EQ(confirma(a, "Segredo1", "abc123", "abc123"), 0);
    EXPECT_EQ(msgs.last().toStdString(),
              "ERRO: Não foi encontrado o parâmetro 'SENHA - Nivel de Complexidade' na tabela de parâmetros. Informe ao "
              "programador do sistema.");
    a.carregaParametros();
    EXPECT_EQ(a.NivelComplexidadeExigido, 2);
    EXPECT_EQ(a.MinCaracteresExigido, 6);
    for (const auto &c : casos) {
        EXPECT_EQ(confirma(a, c.atual, c.nova, c.nova2), 0) << c.mensagem;
        EXPECT_EQ(msgs.last().toStdString(), c.mensagem);
    }
    EXPECT_EQ(ownerValue("select dsSenha from segUsuario where idPessoa = 7").toString(), GeraMD5("Segredo1"));
}

TEST_F(SenhaTest, VoluntaryChangesKeepTheExpiryAndChain)
{
    AlteracaoDeSenha a(*Local, false);
    a.carregaParametros();
    ASSERT_EQ(confirma(a, "Segredo1", "abc123", "abc123"), 1);
    EXPECT_EQ(msgs.last().toStdString(), "A sua senha foi alterada com sucesso!");
    // The role holds the new password (also for the program's own reconnects); the table holds none.
    EXPECT_TRUE(ownerValue("select dsSenha from segUsuario where idPessoa = 7").isNull());
    EXPECT_EQ(DM->ADOConnection1.params().password, "abc123");
    // A second connection has to log in afresh, which proves the role's password on the server and
    // not just the copy in memory.
    db::Connection nova("nova");
    nova.setParams(database->userParams(ownerValue("select nmPapel from segUsuario where idPessoa = 7").toString(), "abc123"));
    EXPECT_NO_THROW(nova.open());
    EXPECT_EQ(valor("select dtVencimentoSenha from segUsuario where idPessoa = 7").toDate(), QDate(2020, 1, 10));
    // The second change asks for the password set by the first.
    EXPECT_EQ(confirma(a, "Segredo1", "xyz789", "xyz789"), 0);
    EXPECT_EQ(msgs.last().toStdString(), "A senha atual está incorreta!");
    EXPECT_EQ(confirma(a, "abc123", "xyz789", "xyz789"), 1);

    // A Null expiry stays Null.
    sql("update segUsuario set dtVencimentoSenha = null");
    EXPECT_EQ(confirma(a, "xyz789", "q1w2e3", "q1w2e3"), 1);
    EXPECT_TRUE(valor("select dtVencimentoSenha from segUsuario where idPessoa = 7").isNull());
}

TEST_F(SenhaTest, StoringFailureClosesWithCancel)
{
    AlteracaoDeSenha a(*Local, true);
    a.carregaParametros();
    // A connection that is no user's: the procedure refuses.
    DM->ADOConnection1.setParams(database->params());
    DM->ADOConnection1.open();
    // The same passwords return 1 in the test above, so the 2 comes from the storing step and not
    // from a check.
    EXPECT_EQ(confirma(a, "Segredo1", "abc123", "abc123"), 2);
    EXPECT_EQ(msgs.last().toStdString(), "Não foi possível alterar a sua senha!");
}
