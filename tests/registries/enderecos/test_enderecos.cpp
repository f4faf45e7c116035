/*
 * Checks the address rules in two layers. The first tests call static helpers of TEnderecos and
 * TNomesSemelhantes with plain text and need no fixture; the later ones use the Enderecos fixture
 * and go through queries and stored functions on the rows it inserts. Those tests name rows by id
 * and count matches, so adding or renaming a fixture row can change what several of them expect.
 * The similar-name tests set Nome and Pais, call VerificaSemelhantes and then read Lista, in that
 * order.
 */
#include "tests/support/PgFixture.h"
#include "registries/enderecos/Enderecos.h"
#include "registries/pessoas/NomesSemelhantes.h"
#include "core/Local.h"

using testsupport::DbTest;

TEST(Cep, Rule)
{
    // An untouched input mask (five blanks, dash, three blanks) and an empty text both mean "no
    // CEP" and pass, because the CEP is optional.
    for (const char *ok : {"74010-010", "     -   ", ""})
        EXPECT_TRUE(TEnderecos::CEPValido(QString::fromLatin1(ok))) << ok;
    // Each sample breaks one part of the rule: all zeros, digits or blanks out of place around the
    // dash, a half-filled suffix, the dash one position early, and letters.
    for (const char *ruim : {"00000-000", "740100-  ", "74010-0  ", "7401-0010", "abcde-fgh"})
        EXPECT_FALSE(TEnderecos::CEPValido(QString::fromLatin1(ruim))) << ruim;
    // With the first argument true the name counts as changed even when both texts are equal.
    EXPECT_TRUE(TEnderecos::NomeMudou(true, "Rua A", "Rua A"));
    // Case alone is no change, but an accent is: "Á" against "A" on the next line counts as a new
    // name.
    EXPECT_FALSE(TEnderecos::NomeMudou(false, "RUA A", "Rua a"));
    EXPECT_TRUE(TEnderecos::NomeMudou(false, "Rua Á", "Rua A"));
}

TEST(Cep, ContractEntryNeedsNeighbourhoodCity)
{
    // The arguments are street, neighbourhood, district and city. A name of one blank counts as
    // missing.
    EXPECT_EQ(TEnderecos::ValidaCadastroContrato(" ", "B", "", "C"), QStringLiteral("O Nome do Logradouro é Obrigatório"));
    // Neighbourhood and city are both missing here, and only the neighbourhood is reported: the
    // checks stop at the first failure.
    EXPECT_EQ(TEnderecos::ValidaCadastroContrato("Rua", "", "", ""), QStringLiteral("O Bairro Ou Distrito é Obrigatório"));
    // A district alone satisfies the neighbourhood check, so the complaint moves on to the city.
    EXPECT_EQ(TEnderecos::ValidaCadastroContrato("Rua", "", "Distrito", ""), QStringLiteral("A Cidade é Obrigatória"));
    EXPECT_TRUE(TEnderecos::ValidaCadastroContrato("Rua", "Centro", "", "Goiânia").isEmpty());
}

TEST(Semelhantes, Terms)
{
    using T = TNomesSemelhantes;
    // Sequences from the first word come first, longest to shortest, each with its word count;
    // then come single words with 1. "Rua" and "de" appear inside sequences but not as terms of
    // their own.
    const QVector<TTermo> esperado = {{"Rua Sete de Setembro", 4}, {"Rua Sete de", 3}, {"Rua Sete", 2},
                                      {"Sete", 1}, {"Setembro", 1}};
    EXPECT_EQ(T::MontaTermos("  Rua   Sete de Setembro ", T::PalavrasIgnoradas(T::Tipo::Logradouro)), esperado);
    // Five words give sequences of 5, 4, 3 and 2. "da" occurs twice in the name and once among the
    // single words, after "Paz".
    const QVector<TTermo> paz = {{"Rua da Paz da Vila", 5}, {"Rua da Paz da", 4}, {"Rua da Paz", 3}, {"Rua da", 2},
                                 {"Paz", 1}, {"da", 1}, {"Vila", 1}};
    EXPECT_EQ(T::MontaTermos("Rua da Paz da Vila", T::PalavrasIgnoradas(T::Tipo::Logradouro)), paz);
    EXPECT_EQ(T::MontaTermos("Goiânia", T::PalavrasIgnoradas(T::Tipo::Cidade)), (QVector<TTermo>{{"Goiânia", 1}}));
    // A name made only of ignored words, or of blanks, gives no term at all.
    // SimilarStreetsWorkedExample relies on this for "Avenida".
    EXPECT_TRUE(T::MontaTermos("De", T::PalavrasIgnoradas(T::Tipo::Cidade)).isEmpty());
    EXPECT_TRUE(T::MontaTermos("Avenida", T::PalavrasIgnoradas(T::Tipo::Logradouro)).isEmpty());
    EXPECT_TRUE(T::MontaTermos("   ", T::PalavrasIgnoradas(T::Tipo::Logradouro)).isEmpty());
}

class Enderecos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The explicit ids let the tests refer to rows by number; "overriding system value" admits
        // them into identity columns.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Goiás', 'GO'), (2, 'Distrito Federal', 'DF')");
        // The two "Aguas" cities lie in different states to prove the state filter, and 'Anápolis
        // ' carries two trailing blanks for the duplicate test.
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values"
            " (1, 'Goiânia', 1), (2, 'Águas Claras', 2), (3, 'Aguas Lindas', 1), (4, 'Anápolis  ', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values"
            " (1, 'Jardim América', 1), (2, 'Setor Bueno', 1), (3, 'Bairro Sem Rua', 1), (4, 'Centro', 4)");
        sql("insert into tbgDistrito (idDistrito, nmDistrito, idCidade) overriding system value values (1, 'Vila Rica', 4)");
        // Streets 1 and 2 share a neighbourhood, 4 is the homonym in another one, and 5 has no
        // parent. CEPs cover a real value, a blank mask and null.
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro, idDistrito) overriding system value values"
            " (1, 'Av. Brasil', '74555-000', 1, null), (2, 'AVENIDA BRASIL NORTE', '     -   ', 1, null),"
            " (3, 'Rua Brasília', null, 2, null), (4, 'Avenida Brasil', null, 2, null), (5, 'Rua Sem Bairro', null, null, null)");
        // Explicit ids do not advance the sequence. Without this the first insert by
        // SPItbgLogradouro3 would draw an id already taken; now it gets 6.
        sql("select setval(pg_get_serial_sequence('tbglogradouro', 'idlogradouro'), 5)");
        // The street registry's inclusion; "Gerar Boletos" of the contract window, which sets a street's CEP.
        entraComo(990, QStringLiteral("CADASTRO"), {102014001, 109000012});
    }
};

TEST_F(Enderecos, CityDuplicatesPerStateWithoutCaseAccentOrTrailingBlanks)
{
    const QString inclui = QStringLiteral(
        "Não é permitido incluir esta cidade pois já existe uma cidade com este nome no mesmo estado.\r\r"
        "Clique no botão 'Cancelar' e depois localize a cidade desejada ao invés de incluir.");
    EXPECT_EQ(TEnderecos::CidadeDuplicada(true, "GOIANIA", "Goiás", "GO"), inclui);
    // Matches the stored 'Anápolis  ' in spite of case, accent and the two trailing blanks.
    EXPECT_EQ(TEnderecos::CidadeDuplicada(true, "anapolis", "Goiás", "GO"), inclui);
    EXPECT_TRUE(TEnderecos::CidadeDuplicada(true, "Goiânia", "Distrito Federal", "DF").isEmpty()) << "other state";
    // With false the same match is worded as a refused alteration instead of a refused inclusion.
    EXPECT_TRUE(TEnderecos::CidadeDuplicada(false, "Goiânia", "Goiás", "GO").startsWith("Não é permitido alterar esta cidade"));
}

TEST_F(Enderecos, NeighbourhoodAndStreetDuplicates)
{
    EXPECT_FALSE(TEnderecos::BairroDuplicado(true, "JARDIM AMERICA", "Goiânia", "Goiás", "GO").isEmpty());
    EXPECT_TRUE(TEnderecos::BairroDuplicado(true, "Bairro Sem Rua", "Goiânia", "Goiás", "GO").isEmpty())
        << "a neighbourhood without streets is not in vwEndereco";
    const QString msg = TEnderecos::LogradouroDuplicado(true, "av. brasil", "Jardim América", "Goiânia", "Goiás", "GO");
    EXPECT_EQ(msg, QStringLiteral("Não é permitido incluir este logradouro pois já existe um logradouro com este nome no mesmo "
                                  "bairro da mesma cidade.\r\rClique no botão 'Cancelar' e depois localize o logradouro "
                                  "desejado ao invés de incluir."));
    // Setor Bueno does hold "Avenida Brasil" (street 4), so the empty answer also shows that "Av."
    // is not expanded to "Avenida" in this check.
    EXPECT_TRUE(TEnderecos::LogradouroDuplicado(true, "Av. Brasil", "Setor Bueno", "Goiânia", "Goiás", "GO").isEmpty())
        << "other neighbourhood of the same city";
    EXPECT_FALSE(TEnderecos::LogradouroDuplicado(true, "RUA SEM BAIRRO", "", "", "", "").isEmpty())
        << "streets without neighbourhood compare against empty parents";
}

TEST_F(Enderecos, ProceduresRefuseBadCepAndReportFailure)
{
    // Runs the insert function with the CEP as a bound parameter and returns its p_Retorno: above
    // zero when the street was stored, -1 when the CEP was refused.
    auto retorno = [](const QString &cep) {
        return Local->Volte("select p_Retorno from SPItbgLogradouro3(p_nmLogradouro => 'Rua X', p_cdCEP => :cep,"
                            " p_idBairro => 1, p_flHomologado => false, p_nmLoginConectado => 'admin', p_idDistrito => null)",
                            "p_Retorno", QVariantMap{{"cep", cep}}).toInt();
    };
    // The function applies the CEP rule itself, so a caller that skips CEPValido still cannot
    // store all zeros or a short code.
    EXPECT_EQ(retorno("00000-000"), -1);
    EXPECT_EQ(retorno("7401"), -1);
    EXPECT_GT(retorno("     -   "), 0);
    EXPECT_GT(retorno("74010-010"), 0);
    // The postal-code lookup's write clears the homologation.
    sql("update tbgLogradouro set flHomologado = true where idLogradouro = 3");
    // Answers with the id of the altered street. The flag was set to true just before, so the
    // false checked below can only come from this call.
    EXPECT_EQ(Local->Volte("select p_Retorno from SPUtbgLogradouro2(p_idLogradouro => 3, p_nmLogradouro => 'Rua Brasília',"
                           " p_cdCEP => '74230-010', p_idBairro => 2, p_flHomologado => false, p_nmLoginConectado => 'admin')",
                           "p_Retorno").toInt(), 3);
    EXPECT_FALSE(Local->Volte("select flHomologado from tbgLogradouro where idLogradouro = 3", "flHomologado").toBool());
}

// Worked example: "Avenida Brasil" finds "AVENIDA BRASIL NORTE" (two-word sequence, first) and
// "Av. Brasil" (single word) of its neighbourhood, never the homonym of another neighbourhood.
TEST_F(Enderecos, SimilarStreetsWorkedExample)
{
    TNomesSemelhantes s(TNomesSemelhantes::Tipo::Logradouro);
    s.Nome = "Avenida Brasil";
    // Parents go from the nearest outwards: neighbourhood, city, state, state initials. Streets 3
    // and 4 are under Setor Bueno and drop out here.
    s.Pais = {"Jardim América", "Goiânia", "Goiás", "GO"};
    ASSERT_TRUE(s.VerificaSemelhantes());
    ASSERT_EQ(s.Lista().size(), 2);
    // The terms are "Avenida Brasil" (2) and "Brasil" (1). Street 2 matches both but is listed
    // once, with the longer match, ahead of street 1, which matches only the single word.
    EXPECT_EQ(s.Lista().at(0).id, 2);
    EXPECT_EQ(s.Lista().at(0).Tamanho, 2);
    EXPECT_EQ(s.Lista().at(1).id, 1);
    EXPECT_EQ(s.Lista().at(1).Tamanho, 1);
    EXPECT_EQ(s.Lista().at(1).Pais, (QStringList{"Jardim América", "Goiânia", "Goiás", "GO"}));

    TNomesSemelhantes vazio(TNomesSemelhantes::Tipo::Logradouro);
    vazio.Nome = "Avenida";
    vazio.Pais = s.Pais;
    EXPECT_FALSE(vazio.VerificaSemelhantes()) << "no term: nothing searched, no SQL error";
    EXPECT_TRUE(vazio.Lista().isEmpty());
}

TEST_F(Enderecos, SimilarCitiesAndNeighbourhoods)
{
    TNomesSemelhantes c(TNomesSemelhantes::Tipo::Cidade);
    c.Nome = "Aguas Claras";
    // A city has only the state name and its initials as parents.
    c.Pais = {"Distrito Federal", "DF"};
    ASSERT_TRUE(c.VerificaSemelhantes());
    ASSERT_EQ(c.Lista().size(), 1) << "accents and case ignored; Aguas Lindas is of another state";
    EXPECT_EQ(c.Lista().at(0).Nome, QStringLiteral("Águas Claras"));

    TNomesSemelhantes g(TNomesSemelhantes::Tipo::Cidade);
    // The one term "Aguas" fits both "Aguas" cities; the parent state leaves only city 3.
    g.Nome = "Aguas";
    g.Pais = {"Goiás", "GO"};
    ASSERT_TRUE(g.VerificaSemelhantes());
    ASSERT_EQ(g.Lista().size(), 1);
    EXPECT_EQ(g.Lista().at(0).id, 3);

    TNomesSemelhantes b(TNomesSemelhantes::Tipo::Bairro);
    b.Nome = "Bairro Sem Rua Nova";
    b.Pais = {"Goiânia", "Goiás", "GO"};
    // True means that there were terms to search, not that something was found: the list checked
    // next is empty.
    ASSERT_TRUE(b.VerificaSemelhantes());
    EXPECT_TRUE(b.Lista().isEmpty()) << "a neighbourhood without streets is not offered";
    // The same object can search again after Nome changes; Pais stays as set.
    b.Nome = "Jardim";
    ASSERT_TRUE(b.VerificaSemelhantes());
    ASSERT_EQ(b.Lista().size(), 1) << "listed once though it has two streets";
    EXPECT_EQ(b.Lista().at(0).id, 1);
}
