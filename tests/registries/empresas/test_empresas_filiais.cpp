#include "tests/support/PgFixture.h"
#include "registries/empresas/CadastroEmpresa.h"
#include "registries/filiais/CadastroFilial.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

using testsupport::DbTest;

class Empresas : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        qputenv("QUORVANE_CHAVE_SEGREDOS", "chave-de-teste");
        entraComo(990, "cadastro", {102017001, 102017002});   // the company registry's include and alter
    }
    void TearDown() override
    {
        carteiro.reset();
        qunsetenv("QUORVANE_CHAVE_SEGREDOS");
        DbTest::TearDown();
    }
    QVariant col(const QString &c, int id)
    {
        return ownerValue(QString("select %1 as v from tbgEmpresa where idEmpresa = %2").arg(c).arg(id));
    }
    // As a user who may send the links screen's mail, on a connection of its own.
    QString senha(int id, const char *caixa)
    {
        if (!carteiro) {
            carteiro = std::make_unique<db::Connection>("carteiro");
            carteiro->setParams(database->params());
            carteiro->open();
            entraComo(801, "carteiro", {192500001}, carteiro.get());
        }
        db::Query q(carteiro.get());
        q.setSQL("select fnSenhaEmpresa(:id, :cx, :ch) as v");
        q.bind("id", id).bind("cx", QString::fromLatin1(caixa)).bind("ch", QStringLiteral("chave-de-teste"));
        q.open();
        return q.field(0).asString();
    }
    std::unique_ptr<db::Connection> carteiro;
};

// Passwords are stored encrypted, an empty field keeps the stored one, and the mail senders read them back.
TEST_F(Empresas, MailboxPasswordsEncryptedAndKept)
{
    TEmpresaDados d;
    d.nmRazaoSocial = "  Tessar Serviços Ltda ";
    d.cdCNPJBasico = "12.345.678";
    d.dsEmail = "pagamentos@tessar.example";
    d.dsSenha = "s3gredo!";
    d.dsSenhaPosVenda = "pos123";
    d.idLogomarca = 7;            // never written by an insert
    d.idEmpresaTrevalto = 0;
    const int id = CadastroEmpresa::Grava(Local->Ini.get(), d);
    ASSERT_GT(id, 0);
    EXPECT_EQ(col("nmRazaoSocial", id).toString(), "Tessar Serviços Ltda");
    EXPECT_EQ(col("nmEmpresa", id).toString(), "Tessar Serviços Ltda");
    EXPECT_TRUE(col("idLogomarca", id).isNull());
    EXPECT_TRUE(col("idEmpresaTrevalto", id).isNull());
    EXPECT_TRUE(col("dsSenhaAssinatura", id).isNull());
    const QString guardada = col("dsSenha", id).toString();
    EXPECT_FALSE(guardada.contains("s3gredo"));
    EXPECT_EQ(senha(id, "PAGAMENTOS"), "s3gredo!");
    EXPECT_EQ(senha(id, "POSVENDA"), "pos123");

    // alter: blank password fields keep the stored ones; logo number carried through
    sql(QString("update tbgEmpresa set idLogomarca = 3 where idEmpresa = %1").arg(id));
    TEmpresaDados u = d;
    u.idEmpresa = id;
    u.idLogomarca = 3;
    u.dsSenha.clear();
    u.dsSenhaPosVenda.clear();
    u.limpaSenhaPosVenda = true;
    u.nmFantasia = "Tessar";
    CadastroEmpresa::Grava(Local->Ini.get(), u);
    EXPECT_EQ(senha(id, "PAGAMENTOS"), "s3gredo!");
    EXPECT_TRUE(col("dsSenhaPosVenda", id).isNull());
    EXPECT_EQ(col("idLogomarca", id).toInt(), 3);

    // without a configured key a new password is refused and nothing is written
    qunsetenv("QUORVANE_CHAVE_SEGREDOS");
    u.dsSenha = "outra";
    EXPECT_THROW(CadastroEmpresa::Grava(Local->Ini.get(), u), db::DbError);
    qputenv("QUORVANE_CHAVE_SEGREDOS", "chave-de-teste");
    EXPECT_EQ(senha(id, "PAGAMENTOS"), "s3gredo!");
}

class Filiais : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, cdCNPJBasico) values (50, 'Alfa Ltda', '12.345.678');"
            "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA')");
        entraComo(990, "cadastro", {102015001, 102015002});   // the branch registry's include and alter
    }
    TFilialDados base()
    {
        TFilialDados d;
        d.nmFilial = "FILIAL CENTRO";
        d.idEmpresa = 50;
        d.cdCNPJ = "12345678000299";
        d.idRamoDeAtividade = 1;
        d.dsAbreviacao = " ab ";
        return d;
    }
};

// The branch CNPJ must begin with the company's basic CNPJ; the screen checks it first, the database again.
TEST_F(Filiais, CnpjPrefixRule)
{
    const QString empresa = "Alfa Ltda / 12.345.678";
    EXPECT_EQ(CadastroFilial::CnpjBasicoDaEmpresa(empresa), "12345678");
    struct Caso { bool empresa; const char *cnpj; bool ramo; QString erro; };
    const Caso casos[] = {
        {true, "12345678000299", true, QString()},
        {true, "12345679000299", true, CadastroFilial::MsgCNPJ},
        {true, "12345679000299", false, CadastroFilial::MsgCNPJ},   // only the CNPJ message
        {true, "12345678000299", false, CadastroFilial::MsgRamo},
        {true, "", true, CadastroFilial::MsgCNPJ},
        {false, "12345678000299", true, CadastroFilial::MsgEmpresa},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CadastroFilial::ValidaGravacao(c.empresa, empresa, c.cnpj, c.ramo), c.erro) << c.cnpj;

    TFilialDados ok = base();
    const int id = CadastroFilial::Grava(ok);
    EXPECT_GT(id, 0);
    TFilialDados errado = base();
    errado.cdCNPJ = "12.345.679/0002-99";
    EXPECT_THROW(CadastroFilial::Grava(errado), db::DbError);
    EXPECT_EQ(Local->Volte("select count(*) as n from tbgFilial where idEmpresa = 50", "n").toInt(), 1);
}

// What a save stores for optional values, and the abbreviation warning.
TEST_F(Filiais, SavedValues)
{
    sql("insert into tbgFilial (idFilial, nmFilial, dsAbreviacao) values (900, 'OUTRA', 'XY')");
    TFilialDados d = base();
    d.cdTelefonesFilialPlantao = "85 3333-4444";   // no on-duty branch: stored as null
    d.cdTelefoneGratuito = "0800 123 4567";
    d.vlPisoCerimonial = 0;
    d.vlAliquotaISS = 0;
    const int id = CadastroFilial::Grava(d);
    db::Query q;
    q.setSQL("select * from tbgFilial where idFilial = :id");
    q.bind("id", id);
    q.open();
    EXPECT_EQ(q.fieldByName("dsAbreviacao").asString(), "AB");
    EXPECT_TRUE(q.fieldByName("cdTelefonesFilialPlantao").isNull());
    EXPECT_EQ(q.fieldByName("cdTelefoneGratuito").asString(), "08001234567");
    EXPECT_TRUE(q.fieldByName("vlPisoCerimonial").isNull());
    EXPECT_EQ(q.fieldByName("vlAliquotaISS").asFloat(), 0.0);
    // nothing chosen in a list without a "none" entry stores no reference
    EXPECT_TRUE(q.fieldByName("idCoordenacaoCOM").isNull());
    EXPECT_TRUE(q.fieldByName("idRegional").isNull());

    EXPECT_TRUE(CadastroFilial::AbreviacaoRepetida(" xy", id));
    EXPECT_FALSE(CadastroFilial::AbreviacaoRepetida("AB", id));

    // the invoice service's identifier survives an update from the screen
    sql(QString("update tbgFilial set idEmpresaENotas = 'EN-1' where idFilial = %1").arg(id));
    d.idFilial = id;
    d.nmFilial = "FILIAL CENTRO II";
    CadastroFilial::Grava(d);
    EXPECT_EQ(Local->Volte(QString("select idEmpresaENotas as v from tbgFilial where idFilial = %1").arg(id), "v").toString(),
              "EN-1");
}
