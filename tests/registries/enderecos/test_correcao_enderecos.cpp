#include "tests/support/PgFixture.h"
#include "registries/filiais/AbrangenciaPontoAtendimento.h"
#include "registries/enderecos/CorrigeEnderecos.h"
#include "registries/enderecos/HomologaEndereco.h"
#include "registries/enderecos/MigracaoCastrelo.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

using testsupport::DbTest;

// A small address tree with duplicates, and rows of other subsystems that point into it.
class Enderecos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Homologation, the Castrelo migration, the four correction screens and the service points' coverage.
        entraComo(990, QStringLiteral("admin"),
                  {104272000, 109000040, 104276000, 104277000, 104278000, 104279000, 102018100});
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE'), (2, 'CEARA', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (10, 'FORTALEZA', 1), (11, 'FORTALEZZA', 1),"
            " (12, 'CRATO', 2);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (100, 'CENTRO', 10), (101, 'CENTRO ', 11),"
            " (102, 'ALDEOTA', 10);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values"
            " (1000, 'RUA A', '60000-000', 100), (1001, 'R. A', '60000000', 100), (1002, 'RUA  A', null, 100),"
            " (1003, 'RUA B', '60111-222', 102);"
            // rows of other subsystems
            "alter table cntContrato add column if not exists idLogradouroReside integer;"
            "alter table cntContrato add column if not exists idLogradouroCobra integer;"
            "create table if not exists tbgPessoaFisica (idPessoa integer primary key, idCidadeNascimento integer,"
            " idEstadoCivil integer);"
            "insert into cntContrato (idContrato, cdContrato, idLogradouroReside, idLogradouroCobra) values"
            " (1, 501, 1001, 1001), (2, 502, 1000, 1002), (3, 503, 1003, 1001);"
            "insert into tbgEstadoCivil (idEstadoCivil, dsEstadoCivil) overriding system value values (1, 'SOLTEIRO'),"
            " (2, 'CASADO');"
            "insert into tbgPessoa (idPessoa, nmPessoa) values (77, 'Pessoa Teste'), (78, 'Outra');"
            "insert into tbgPessoaFisica (idPessoa, idCidadeNascimento, idEstadoCivil) values (77, 11, 2), (78, 10, 1);"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa, idEnderecoMatriz) values (5, 'Empresa', 1001);"
            "insert into tbgFilial (idFilial, nmFilial, idLogradouro) values (40, 'FILIAL', 1002)");
    }
    int n(const QString &sqlText) { return Local->Volte(sqlText, "n", 0).toInt(); }
};

// A duplicate street is merged into the picked one: every reference moves, the duplicate disappears.
TEST_F(Enderecos, HomologationMergeMovesReferences)
{
    THomologacao h;
    h.nivel = NivelEndereco::Logradouro;
    h.idLista = 1001;
    h.idPaiLista = 100;
    h.idNovo = 1000;
    h.nome = "texto ignorado";
    EXPECT_EQ(HomologaEndereco::Homologa(h, "admin"), "Logradouro Homologado!");
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 0);
    EXPECT_EQ(n("select count(*) as n from cntContrato where idLogradouroReside = 1001 or idLogradouroCobra = 1001"), 0);
    EXPECT_EQ(n("select count(*) as n from cntContrato where idLogradouroCobra = 1000"), 2);
    EXPECT_EQ(n("select idEnderecoMatriz as n from tbgEmpresa where idEmpresa = 5"), 1000);
    EXPECT_EQ(n("select nmLogradouro = 'RUA A' as n from tbgLogradouro where idLogradouro = 1000"), 1);

    // a city merge moves neighbourhoods and the persons born there, never the marital status
    h = THomologacao{};
    h.nivel = NivelEndereco::Cidade;
    h.idLista = 11;
    h.idPaiLista = 1;
    h.idNovo = 10;
    HomologaEndereco::Homologa(h, "admin");
    EXPECT_EQ(n("select idCidadeNascimento as n from tbgPessoaFisica where idPessoa = 77"), 10);
    EXPECT_EQ(n("select idEstadoCivil as n from tbgPessoaFisica where idPessoa = 77"), 2);
    EXPECT_EQ(n("select idCidade as n from tbgBairro where idBairro = 101"), 10);
    EXPECT_EQ(n("select count(*) as n from tbgHistoricoUnificacaoEndereco where nmLoginConectado = 'admin'"), 2);
}

// Homologation in place stores the typed texts with the CEP in its stored form; picking the row itself
// as replacement homologates it in place.
TEST_F(Enderecos, HomologationInPlace)
{
    THomologacao h;
    h.nivel = NivelEndereco::Logradouro;
    h.idLista = 1002;
    h.idPaiLista = 100;
    h.idNovo = 1002;
    h.nome = "RUA A DE CIMA";
    h.cep = "60000-123";
    EXPECT_FALSE(HomologaEndereco::EhDuplicata(h));
    HomologaEndereco::Homologa(h, "admin");
    EXPECT_EQ(Local->Volte("select cdCEP from tbgLogradouro where idLogradouro = 1002", "cdCEP").toString(), "60000-123");
    EXPECT_EQ(n("select flHomologado::int as n from tbgLogradouro where idLogradouro = 1002"), 1);

    h = THomologacao{};
    h.nivel = NivelEndereco::Estado;
    h.idLista = 2;
    h.nome = "CEARÁ";
    h.sigla = "ce";
    EXPECT_EQ(HomologaEndereco::Homologa(h, "admin"), "Estado Homologado!");
    EXPECT_EQ(Local->Volte("select sgEstado from tbgEstado where idEstado = 2", "sgEstado").toString(), "CE");

    // the list of pending streets only holds those with a neighbourhood, not yet homologated
    db::Query q;
    q.setSQL(HomologaEndereco::SqlPendentes(NivelEndereco::Logradouro));
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// One state update for the registry (which sends the region) and the homologation (which does not):
// the same two-letter rule, the reason sent to the screen, and the homologation keeps the region.
TEST_F(Enderecos, OneStateRuleForEveryScreen)
{
    sql("insert into tbgRegiao (idRegiao, nmRegiao) values (5, 'NORDESTE'); update tbgEstado set idRegiao = 5");
    auto registro = [](const QString &sigla, int idRegiao) {
        db::executaProc("SPUtbgEstado2", {{"idEstado", 2}, {"nmEstado", "CEARÁ"}, {"sgEstado", sigla},
                                          {"flHomologado", false}, {"idRegiao", idRegiao}});
    };
    THomologacao h;
    h.nivel = NivelEndereco::Estado;
    h.idLista = 2;
    h.nome = "CEARÁ";
    for (const char *sigla : {"C", "CEA", "C1", "  "}) {
        h.sigla = sigla;
        try {
            HomologaEndereco::Homologa(h, "admin");
            ADD_FAILURE() << "homologation took " << sigla;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.message(), "Informe o nome do estado e a sigla com duas letras.");
        }
        EXPECT_THROW(registro(sigla, 5), db::ProcedimentoRecusado) << "registry took " << sigla;
    }
    EXPECT_EQ(Local->Volte("select sgEstado from tbgEstado where idEstado = 2", "sgEstado").toString(), "CE");

    h.sigla = " ce ";
    EXPECT_EQ(HomologaEndereco::Homologa(h, "admin"), "Estado Homologado!");
    EXPECT_EQ(n("select idRegiao as n from tbgEstado where idEstado = 2 and flHomologado"), 5) << "the region stays";
    registro("CE", 0);
    EXPECT_EQ(n("select count(*) as n from tbgEstado where idEstado = 2 and idRegiao is null"), 1) << "0 is no region";
    EXPECT_EQ(n("select count(*) as n from pg_proc where proname = 'sputbgestado2'"), 1);
}

// Any failing step rolls the whole homologation back: references stay where they were.
TEST_F(Enderecos, HomologationFailureRollsBack)
{
    THomologacao h;
    h.nivel = NivelEndereco::Logradouro;
    h.idLista = 1001;
    h.idNovo = 999999;   // vanished replacement
    EXPECT_THROW(HomologaEndereco::Homologa(h, "admin"), db::DbError);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 1);
    EXPECT_EQ(n("select count(*) as n from cntContrato where idLogradouroCobra = 1001"), 2);

    // a street still referenced by a row that refuses the move (a foreign key to a missing target)
    sql("create table tmpRef (idLogradouroX integer references tbgLogradouro (idLogradouro));"
        "insert into tmpRef values (1001)");
    h.idNovo = 1000;
    sql("create or replace function tmp_falha() returns trigger language plpgsql as $$ begin"
        " raise exception 'falha simulada'; end $$;"
        "create trigger tmp_falha before delete on tbgLogradouro for each row execute function tmp_falha()");
    EXPECT_THROW(HomologaEndereco::Homologa(h, "admin"), db::DbError);
    EXPECT_EQ(n("select count(*) as n from cntContrato where idLogradouroCobra = 1001"), 2);
    EXPECT_EQ(n("select count(*) as n from tmpRef where idLogradouroX = 1001"), 1);
    EXPECT_EQ(DM->ADOConnection1.transactionDepth(), 0);
}

// The correction screens merge the selected rows into the oldest one, with the new name and CEP.
TEST_F(Enderecos, MergeStreets)
{
    TCorrecao c;
    c.nivel = NivelEndereco::Logradouro;
    c.idCidade = 10;
    c.idPai = 100;
    c.ids = {1002, 1000, 1001};   // alphabetical order of the selected list
    c.nome = "RUA A";
    c.cep = "60000321";
    EXPECT_EQ(CorrigeEnderecos::Valida(c), QString());
    EXPECT_EQ(CorrigeEnderecos::Corrige(c, "admin"), 1000);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idBairro = 100"), 1);
    EXPECT_EQ(Local->Volte("select cdCEP from tbgLogradouro where idLogradouro = 1000", "cdCEP").toString(), "60000-321");
    EXPECT_EQ(n("select flHomologado::int as n from tbgLogradouro where idLogradouro = 1000"), 0);
    EXPECT_EQ(n("select count(*) as n from cntContrato where idLogradouroReside = 1000 and idLogradouroCobra = 1000"), 2);
    EXPECT_EQ(n("select idLogradouro as n from tbgFilial where idFilial = 40"), 1000);

    // one row only: renamed; without CEP the street keeps its own
    c.ids = {1003};
    c.idPai = 102;
    c.nome = "RUA B NOVA";
    c.cep = "     -   ";
    EXPECT_EQ(CorrigeEnderecos::Corrige(c, "admin"), 1003);
    EXPECT_EQ(Local->Volte("select cdCEP from tbgLogradouro where idLogradouro = 1003", "cdCEP").toString(), "60111-222");

    // a row under another neighbourhood refuses the whole merge
    c.ids = {1000, 1003};
    c.idPai = 100;
    EXPECT_THROW(CorrigeEnderecos::Corrige(c, "admin"), db::ProcedimentoRecusado);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro in (1000, 1003)"), 2);
}

TEST_F(Enderecos, MergeChecksAndOtherLevels)
{
    TCorrecao c;
    c.nivel = NivelEndereco::Logradouro;
    EXPECT_EQ(CorrigeEnderecos::Valida(c), "Selecione uma cidade.");
    c.idCidade = 10;
    EXPECT_EQ(CorrigeEnderecos::Valida(c), "Selecione um bairro.");
    c.nivel = NivelEndereco::Estado;
    c.ids = {1, 2};
    c.nome = "   ";   // spaces pass and are sent as typed
    EXPECT_EQ(CorrigeEnderecos::Valida(c), "Digite a sigla do Estado.");
    c.nome = "CEARÁ";
    c.sigla = "CE";
    EXPECT_EQ(CorrigeEnderecos::Corrige(c, "admin"), 1);
    EXPECT_EQ(n("select count(*) as n from tbgEstado"), 1);
    EXPECT_EQ(n("select idEstado as n from tbgCidade where idCidade = 12"), 1);

    c = TCorrecao{};
    c.nivel = NivelEndereco::Bairro;
    c.idPai = 10;
    c.ids = {100, 102};
    c.nome = "CENTRO";
    EXPECT_EQ(CorrigeEnderecos::Corrige(c, "admin"), 100);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idBairro = 100"), 4);
}

// Setting and clearing attendance points runs in one transaction.
TEST_F(Enderecos, CoverageSetAndClearInOneTransaction)
{
    sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) values (1, 'ADM NORTE');"
        "insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa) values (41, 'PONTO 1', 1)");
    db::Query q;
    AbrangenciaPontoAtendimento::AbrePontos(q);
    ASSERT_EQ(q.recordCount(), 1);   // branch 40 has no administrative branch
    EXPECT_EQ(q.fieldByName("dsPonto").asString(), "ADM NORTE - PONTO 1");

    AbrangenciaPontoAtendimento::Define({1000, 1001}, 41, "admin");
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idPontoAtendimento = 41"), 2);
    AbrangenciaPontoAtendimento::AbreLogradouros(q, {100});
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.locate("idLogradouro", 1002));
    EXPECT_EQ(q.fieldByName("nmPontoAtendimento").asString(), " ");

    // a vanished street in the middle: no street keeps a change
    EXPECT_THROW(AbrangenciaPontoAtendimento::Define({1002, 424242, 1003}, 41, "admin"), db::DbError);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idPontoAtendimento = 41"), 2);

    AbrangenciaPontoAtendimento::Define({1000, 1001}, 0, "admin");
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idPontoAtendimento is not null"), 0);
    EXPECT_EQ(AbrangenciaPontoAtendimento::MensagemSucesso(0, ""),
              "O Ponto de Atendimento dos logradouros selecionados foram retirados.");
    EXPECT_EQ(AbrangenciaPontoAtendimento::MensagemSucesso(41, "ADM NORTE - PONTO 1"),
              "Os logradouros selecionados foram definidos no Ponto de Atendimento 'ADM NORTE - PONTO 1'");
}

// Castrelo town databases: mapping to existing rows and importing one new row for several places.
TEST_F(Enderecos, CastreloMigration)
{
    EXPECT_EQ(MigracaoCastrelo::Esquema(0), "dbDaduduro");
    EXPECT_THROW(MigracaoCastrelo::Esquema(4), std::out_of_range);
    sql("insert into dbIguatu.UF (cdUF, nmUF) values (1, 'CE'), (2, 'PE');"
        "insert into dbIguatu.Cidades (cdCidade, nmCidade, cdUF) values (1, 'IGUATU', 1), (2, 'IGUATÚ', 1), (3, 'IGUATU CE', 1),"
        " (4, 'RECIFE', 2)");
    MigracaoCastrelo m(1);
    db::Query q;
    m.AbreEstadosMigrados(q);
    EXPECT_EQ(q.recordCount(), 0);   // cities can only be worked for mapped states
    m.MigrarExistente(NivelEndereco::Estado, {1}, 1);
    m.AbreEstadosMigrados(q);
    EXPECT_EQ(q.recordCount(), 1);
    m.AbreFonte(q, NivelEndereco::Estado, 0);
    EXPECT_EQ(q.recordCount(), 1);   // PE remains

    const int nova = m.ImportarNovo(NivelEndereco::Cidade, {1, 2, 3}, "IGUATU", 1, "admin");
    EXPECT_GT(nova, 0);
    EXPECT_EQ(n(QString("select count(*) as n from dbIguatu.Cidades where idCidadeTessar = %1").arg(nova)), 3);
    EXPECT_EQ(n(QString("select idEstado as n from tbgCidade where idCidade = %1 and nmCidade = 'IGUATU'"
                        " and flHomologado").arg(nova)), 1);
    // the other town database is untouched
    EXPECT_EQ(n("select count(*) as n from dbDaduduro.Cidades"), 0);
    // importing under a source state not yet mapped is refused and creates nothing
    const int antes = n("select count(*) as n from tbgCidade");
    EXPECT_THROW(m.ImportarNovo(NivelEndereco::Cidade, {4}, "RECIFE", 2, "admin"), db::DbError);
    EXPECT_EQ(n("select count(*) as n from tbgCidade"), antes);

    // the mapping columns follow a merge of the group's cities
    THomologacao h;
    h.nivel = NivelEndereco::Cidade;
    h.idLista = nova;
    h.idNovo = 10;
    HomologaEndereco::Homologa(h, "admin");
    EXPECT_EQ(n("select count(*) as n from dbIguatu.Cidades where idCidadeTessar = 10"), 3);
}
