/*
 * Exercises the application-wide objects Local and DM against a test database, along with the
 * connection settings parser, a shared record and the password digest. Tests built on Context
 * insert rows through sql() and read them back through Local's lookups. The postal code and
 * message box tests put a local HTTP server and a recorder in place of the outside world. The
 * three plain TEST cases use no fixture.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Senha.h"
#include "core/Conexoes.h"
#include "core/db/DbError.h"
#include "core/uClasses.h"

#include <QDomDocument>

using testsupport::DbTest;

class Context : public DbTest {};

TEST_F(Context, IdentityAndVersion)
{
    EXPECT_EQ(Local->Sistema, "Quorvane");
    EXPECT_EQ(Local->nmSistema, "Quorvane");
    EXPECT_EQ(Local->dsSistema, QStringLiteral("Gestão de Clientes"));
    EXPECT_EQ(Local->CorSistema, QColor(0, 97, 192));
    EXPECT_EQ(Local->Versao, QStringList({Local->nnVersao1, Local->nnVersao2, Local->nnVersao3, Local->nnVersao4}).join('.'));
    // Three dots also rule out a dot inside one of the four parts, which the join above would let
    // through.
    EXPECT_EQ(Local->Versao.count('.'), 3);
    // The year is taken from the clock at run time, so a fixed year in the text would fail once
    // the year turns.
    EXPECT_TRUE(Local->Copyright.contains(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(Local->DataBase, "dbTessar");
    EXPECT_EQ(Local->idUsuario, 0);
    EXPECT_FALSE(Local->Logado);
}

TEST_F(Context, ServerClockAndVolte)
{
    sql("set timezone = 'UTC'");
    const QDateTime srv = Local->DataServidor();
    EXPECT_TRUE(srv.isValid());
    // With no row and no default the result is null; the next two lines show that a default
    // replaces a missing row but never overrides a value found.
    EXPECT_TRUE(Local->Volte("select 1 as x where false", "x").isNull());
    EXPECT_EQ(Local->Volte("select 1 as x where false", "x", 7).toInt(), 7);
    EXPECT_EQ(Local->Volte("select 5 as x", "x", 7).toInt(), 5);
    // An unknown column throws even though the query returns a row.
    EXPECT_THROW(Local->Volte("select 5 as x", "y"), db::DbError);
}

TEST_F(Context, CompanyLookupsAndDeactivatedCompany)
{
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia, nmPlano, idLogomarca, flDesativado) values"
        " (1, 'Ativa', 'Fantasia A', 'Plano A', 3, false), (2, 'Inativa', 'Fantasia B', 'Plano B', 4, true);"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa) values (10, 'F1', 1), (20, 'F2', 2)");
    // The argument is a branch id, not a company id: branch 10 leads to company 1 and its logo 3.
    EXPECT_EQ(Local->LogomarcaDaEmpresa(10), 3);
    EXPECT_EQ(Local->PlanoDaEmpresa(10), "Plano A");
    EXPECT_EQ(Local->NomeFantasiaDaEmpresa(10), "Fantasia A");
    // Company 2 has logo 4 stored, but being deactivated it reads as 0, the same answer as for the
    // unknown branch 999 below.
    EXPECT_EQ(Local->LogomarcaDaEmpresa(20), 0);
    EXPECT_EQ(Local->PlanoDaEmpresa(20), "");
    EXPECT_EQ(Local->NomeFantasiaDaEmpresa(20), "");
    EXPECT_EQ(Local->LogomarcaDaEmpresa(999), 0);
}

TEST_F(Context, ContractLookups)
{
    sql("insert into cntContrato (idContrato, cdContrato) values (1, 1001), (2, 1002);"
        "insert into cntFatura (idFatura, idContrato, dtVencimento, dtPago, flExcluida) values"
        " (1, 1, localtimestamp - interval '10 days', localtimestamp, false),"
        " (2, 1, localtimestamp - interval '5 days', null, true),"
        " (3, 2, localtimestamp - interval '1 day', null, false),"
        " (4, 2, localtimestamp + interval '1 day', null, false);"
        "insert into comVenda (idVenda, cdContrato) values (7, 5555);"
        "insert into comFaturaVenda (idFatura, idVenda) values (4, 7);"
        "insert into promoCPTipoCupom (idTipoCupom, dsTipo) overriding system value values (4, 'BÔNUS ANUAL');"
        "insert into promoCPCupom (idTipoCupom, cdContrato, cdBaixa) values (4, 1001, 'Bônus ano 2025')");
    // Invoice 1 is ten days overdue but paid, and invoice 2 is unpaid but deleted, so neither
    // counts against the contract.
    EXPECT_TRUE(Local->ClienteAdimplente(1001)) << "only paid or deleted invoices";
    EXPECT_FALSE(Local->ClienteAdimplente(1002)) << "one unpaid invoice due yesterday";
    EXPECT_EQ(Local->CodigoContrato(1), 1001);
    // Invoice 4 belongs to contract 1002, yet comFaturaVenda ties it to sale 7, whose cdContrato
    // is 5555.
    EXPECT_EQ(Local->CodigoContrato(4), 5555) << "the sale's number wins";
    EXPECT_EQ(Local->CodigoContrato(999), 0) << "missing invoice gives an empty code";
    // The only coupon is for 1001 with "2025" in cdBaixa, so changing either the year or the
    // contract must give false.
    EXPECT_TRUE(Local->BonusAnualGerado(1001, "2025"));
    EXPECT_FALSE(Local->BonusAnualGerado(1001, "2024"));
    EXPECT_FALSE(Local->BonusAnualGerado(1002, "2025"));
}

TEST_F(Context, RegistraConexaoWritesTheSession)
{
    struct Probe : TLocal { using TGeral::RegistraConexao; };
    entraComo(12, "maria");
    static_cast<Probe *>(Local)->RegistraConexao();
    db::Query q;
    // The server compares nnProcesso with its own process id, so this query has to run on the same
    // connection that registered the session.
    q.setSQL("select idPessoa, nmLogin, nmSistema, nnVersao, nnProcesso = pg_backend_pid() as minha from segConexao");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("idPessoa").asInteger(), 12);
    EXPECT_EQ(q.fieldByName("nmLogin").asString(), "maria");
    EXPECT_EQ(q.fieldByName("nmSistema").asString(), "Quorvane");
    EXPECT_EQ(q.fieldByName("nnVersao").asString(), Local->Versao);
    EXPECT_TRUE(q.fieldByName("minha").asBoolean());
}

TEST_F(Context, PostalCodeLookupWithAndWithoutDash)
{
    testsupport::HttpTestServer server([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        resp.contentType = "application/xml";
        // Only the path without the dash gets an address, so a lookup that sent "01001-000"
        // unchanged would receive the erro document.
        if (r.path == "/ws/01001000/xml/")
            resp.body = "<?xml version=\"1.0\"?><xmlcep><cep>01001-000</cep><logradouro>Praça da Sé</logradouro>"
                        "<bairro>Sé</bairro><localidade>São Paulo</localidade><uf>SP</uf></xmlcep>";
        else
            resp.body = "<?xml version=\"1.0\"?><xmlcep><erro>true</erro></xmlcep>";
        return resp;
    });
    Local->Ini->WriteString("Quorvane", "EnderecoServicoCEP", server.baseUrl());
    auto a = Local->GetCEPXML("01001-000");
    auto b = Local->GetCEPXML("01001000");
    EXPECT_EQ(a->documentElement().firstChildElement("localidade").text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(a->toString(), b->toString());
    // Copied before the third lookup, which would otherwise raise the count to three.
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].path, reqs[1].path);
    auto none = Local->GetCEPXML("99999-999");
    EXPECT_EQ(none->documentElement().firstChildElement("erro").text(), "true");

    // nothing listens there: an error, not a hang
    Local->Ini->WriteString("Quorvane", "EnderecoServicoCEP", "http://127.0.0.1:1");
    EXPECT_THROW(Local->GetCEPXML("01001000"), std::exception);
}

TEST_F(Context, MessageBoxesGoThroughTheSink)
{
    testsupport::MessageRecorder rec;
    // Only the two boxes that offer a choice use up these answers, in order; MSG_OK returns mrOk
    // and leaves the queue alone.
    rec.answers = {mrCancel, mrNo};
    EXPECT_EQ(Local->MSG_OK("Olá"), mrOk);
    EXPECT_EQ(Local->MSG_OK_CANCELAR("Continuar?"), mrCancel);
    EXPECT_EQ(Local->MSG_SIM_NAO("Excluir?"), mrNo);
    EXPECT_EQ(Local->MSG_OK("Falhou", true), mrOk);
    ASSERT_EQ(rec.messages.size(), 4);
    EXPECT_EQ(rec.messages[3].kind, MessageSink::Kind::Error);
    EXPECT_EQ(rec.texts(), (QStringList{"Olá", "Continuar?", "Excluir?", "Falhou"}));
}

TEST(Conexoes, SectionsOfTheSettingsFile)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("Config.ini"));
    ini.WriteString("Conexao.Principal", "Servidor", "localhost:5433");
    ini.WriteString("Conexao.Principal", "Database", "dbTessar");
    ini.WriteString("Conexao.Filial 2", "Servidor", "/var/run/postgresql");
    // Has a Servidor key but lacks the "Conexao." prefix, so it must not be listed as a
    // connection.
    ini.WriteString("Outra", "Servidor", "x");
    const auto list = ConexoesDoIni(ini);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].NomeDaConexao, "Principal");
    EXPECT_EQ(list[1].NomeDaConexao, "Filial 2");
    const auto p = ParametrosDaConexao(ini, "Principal");
    EXPECT_EQ(p.host, "localhost");
    EXPECT_EQ(p.port, 5433);
    EXPECT_EQ(p.database, "dbTessar");
}

TEST(SharedRecords, ZeroValues)
{
    // Declared without an initializer, so the zeros below depend on the type setting its own
    // members.
    TproAtividade a;
    EXPECT_FALSE(a.FonteNegrito);
    EXPECT_EQ(a.IndiceCor, 0);
}

TEST(Senha, DigestIsUpperHexAndNonAsciiBecomesQuestionMark)
{
    EXPECT_EQ(GeraMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The replacement happens before hashing, so encoding the text as UTF-8 instead would change
    // the digest of accented passwords.
    EXPECT_EQ(GeraMD5(QStringLiteral("sé")), GeraMD5("s?"));
}

TEST_F(Context, DataModuleDeclaresSharedProcedures)
{
    EXPECT_EQ(DM->SPIFatura.procName(), "SPIcntFatura");
    // Position matters here and on the next line: the output parameter is declared first in one
    // procedure, and Retorno last in the other.
    EXPECT_EQ(DM->SPIFatura.params().first().dir, db::ParamDir::Out);
    EXPECT_EQ(DM->proc("SPUServicoFatura").params().last().name, "Retorno");
    EXPECT_FALSE(DM->hasProc("SPUbraBoleto"));
    EXPECT_EQ(DM->SPUBaixaFatura.procName(), "SPUcntFatura_BaixaUnificada");
}
