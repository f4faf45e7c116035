/*
 * Checks version numbers, the update decision and stored versions, from plain value functions up
 * to database rows. The NumeroVersao tests need no database: they pass literals to the number
 * type, to DecideAtualizacao and to the address masks. The Versoes tests run on a fixture that
 * inserts system 7; nova builds an unsaved version through NovaVersao, Inclui stores it, and Le
 * reads it back to show what the database really holds. The tests use idVersaoSistema only after
 * Inclui, and they read a version again after DefineMinima because that call takes just an id.
 */
#include "tests/support/PgFixture.h"
#include "admin/sistemas/VersaoSistema.h"
#include "core/db/DbError.h"

using testsupport::DbTest;

TEST(NumeroVersao, ComparableValueAndText)
{
    const TNumeroVersao v{1, 2, 13, 4};
    // Each part takes two decimal digits: 1*1000000 + 2*10000 + 13*100 + 4 = 1021304.
    EXPECT_EQ(v.comparavel(), 1021304);
    // The integer loses the leading zero of a one-digit first part, so fixed-width text needs the
    // padding to eight.
    EXPECT_EQ(QString::number(v.comparavel()).rightJustified(8, '0'), "01021304");
    EXPECT_EQ(v.texto(), "1.2.13.4");
    EXPECT_EQ(v.textoSublinhado(), "1_2_13_4");
    // Two-digit padding orders 1.10 above 1.9, which plain text order would not.
    EXPECT_GT((TNumeroVersao{1, 10, 0, 0}.comparavel()), (TNumeroVersao{1, 9, 99, 99}.comparavel()));
    EXPECT_EQ((TNumeroVersao{1, 100, 0, 0}.comparavel()), -1) << "a part of 100 cannot be compared";
    EXPECT_EQ((TNumeroVersao{0, -1, 0, 0}.comparavel()), -1);
    // Outer blanks are ignored, but four parts from 0 to 99 are required; otherwise the optional
    // comes back empty.
    EXPECT_EQ(TNumeroVersao::deTexto(" 3.4.5.6 ")->comparavel(), 3040506);
    EXPECT_FALSE(TNumeroVersao::deTexto("3.4.5"));
    EXPECT_FALSE(TNumeroVersao::deTexto("3.4.5.100"));
}

TEST(NumeroVersao, NextNumberCarriesAfter99)
{
    EXPECT_EQ((TNumeroVersao{1, 2, 3, 4}.proxima()), (TNumeroVersao{1, 2, 3, 5}));
    EXPECT_EQ((TNumeroVersao{1, 2, 3, 99}.proxima()), (TNumeroVersao{1, 2, 4, 0}));
    EXPECT_EQ((TNumeroVersao{1, 99, 99, 99}.proxima()), (TNumeroVersao{2, 0, 0, 0}));
}

TEST(NumeroVersao, MinimumVersionRules)
{
    using D = TDecisaoAtualizacao;
    // The running version weighs 1020304, the value to hold against the minimums in the table.
    const TNumeroVersao rodando{1, 2, 3, 4};
    struct Caso {
        const char *nome;
        std::optional<TNumeroVersao> encontrada;
        bool encontradaMinima;
        std::optional<TNumeroVersao> maiorMinima;
        D esperado;
    } casos[] = {
        {"newer optional, minimum already reached", TNumeroVersao{1, 2, 3, 5}, false, TNumeroVersao{1, 2, 3, 0}, D::Perguntar},
        {"running below the minimum", TNumeroVersao{1, 2, 5, 0}, false, TNumeroVersao{1, 2, 4, 0}, D::Obrigatoria},
        {"the newest is itself minimum", TNumeroVersao{1, 2, 5, 0}, true, TNumeroVersao{1, 2, 5, 0}, D::Obrigatoria},
        {"minimum equal to the running one", TNumeroVersao{1, 2, 5, 0}, false, TNumeroVersao{1, 2, 3, 4}, D::Perguntar},
        {"no minimum at all", TNumeroVersao{1, 3, 0, 0}, false, std::nullopt, D::Perguntar},
        {"running the newest", std::nullopt, false, TNumeroVersao{1, 0, 0, 0}, D::Nenhuma},
        {"found not above the running one", TNumeroVersao{1, 2, 3, 4}, true, std::nullopt, D::Nenhuma},
        {"part out of range", TNumeroVersao{1, 2, 100, 0}, true, std::nullopt, D::Nenhuma},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DecideAtualizacao(rodando, c.encontrada, c.encontradaMinima, c.maiorMinima), c.esperado) << c.nome;
}

TEST(NumeroVersao, MasksIgnoreCaseAndModelsWithoutMasksStay)
{
    const TNumeroVersao v{2, 0, 14, 3};
    // Parts are written without padding, so 14 and 3 go in as they are, whichever case the mask
    // letter has.
    EXPECT_EQ(AplicaMascaraVersao("http://x/qor/downloads/Quorvane_<v1>_<V2>_<v3>_<V4>.exe", v),
              "http://x/qor/downloads/Quorvane_2_0_14_3.exe");
    EXPECT_EQ(AplicaMascaraVersao("Atualizações/<v1><v1>.exe", v), "Atualizações/22.exe");
    EXPECT_EQ(AplicaMascaraVersao("/SILENT", v), "/SILENT");
}

class Versoes : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The override lets the row take the fixed id 7, which nova and the tests then pass as the
        // system.
        sql("insert into segSistema (idSistema, nmSistema, dsParametros) overriding system value values (7, 'Quorvane', '/SILENT')");
        entraComo(990, QStringLiteral("TI"), {105011000});
    }
    // Returns a version that is not stored yet, with the masks already replaced by the parts of n.
    TDadosVersao nova(TNumeroVersao n)
    {
        TModelosSistema m;
        m.dsArquivoOrigem1 = "http://a/Quorvane_<v1>_<v2>_<v3>_<v4>.exe";
        m.dsArquivoDestino = "Atualizações/Q<v1><v2><v3><v4>.exe";
        m.dsParametros = "/SILENT";
        return TVersaoSistema::NovaVersao(7, m, n, QDate(2026, 12, 1));
    }
};

TEST_F(Versoes, ProposalIsHighestPlusOneAndNewVersionIsInactiveOptional)
{
    EXPECT_EQ(TVersaoSistema::PropoeNumero(7), (TNumeroVersao{1, 0, 0, 0}));
    TDadosVersao v = nova({1, 2, 13, 4});
    EXPECT_FALSE(v.flAtiva);
    EXPECT_FALSE(v.flVersaoMinima);
    EXPECT_EQ(v.dsArquivoOrigem1, "http://a/Quorvane_1_2_13_4.exe");
    // The destination masks have no separators, so the parts 1, 2, 13 and 4 run together as 12134.
    EXPECT_EQ(v.dsArquivoDestino, "Atualizações/Q12134.exe");
    TVersaoSistema::Inclui(v);
    // Stored second but lower: 1020900 against 1021304, so the proposal must still follow
    // 1.2.13.4.
    TDadosVersao baixa = nova({1, 2, 9, 0});
    TVersaoSistema::Inclui(baixa);
    EXPECT_EQ(TVersaoSistema::PropoeNumero(7), (TNumeroVersao{1, 2, 13, 5})) << "highest number, not the last inserted";
    const auto lida = TVersaoSistema::Le(v.idVersaoSistema);
    ASSERT_TRUE(lida);
    EXPECT_FALSE(lida->flAtiva);
    EXPECT_EQ(TVersaoSistema::Lista(7).first().numero, (TNumeroVersao{1, 2, 13, 4}));
}

TEST_F(Versoes, EditingKeepsStoredAddressesAndLongNotesStayWhole)
{
    TDadosVersao v = nova({3, 0, 0, 1});
    TVersaoSistema::Inclui(v);
    // These values differ from what the models in nova produce, so an Altera that rebuilt them
    // would be noticed.
    sql(QString("update segVersaoSistema set dsParametros = '/VERYSILENT /NORESTART', dsArquivoOrigem2 = 'http://b/manual.exe'"
                " where idVersaoSistema = %1").arg(v.idVersaoSistema));
    TDadosVersao e = *TVersaoSistema::Le(v.idVersaoSistema);
    e.dsVersao = QString(1500, 'x');
    e.numero.v4 = 2;   // changing the number of a stored version does not rebuild its addresses
    TVersaoSistema::Altera(e);
    const auto r = *TVersaoSistema::Le(v.idVersaoSistema);
    EXPECT_EQ(r.dsParametros, "/VERYSILENT /NORESTART");
    EXPECT_EQ(r.dsArquivoOrigem2, "http://b/manual.exe");
    EXPECT_EQ(r.dsArquivoOrigem1, "http://a/Quorvane_3_0_0_1.exe");
    EXPECT_EQ(r.dsVersao.size(), 1500);
    EXPECT_EQ(r.numero, (TNumeroVersao{3, 0, 0, 2}));
}

TEST_F(Versoes, MinimumVersionIsUniqueProtectedFromDeleteAndDeactivation)
{
    TDadosVersao a = nova({1, 0, 0, 0}), b = nova({1, 0, 0, 1});
    // Both start active so that the refused deactivation further down has a state to preserve.
    a.flAtiva = b.flAtiva = true;
    TVersaoSistema::Inclui(a);
    TVersaoSistema::Inclui(b);
    TVersaoSistema::DefineMinima(a.idVersaoSistema);
    TVersaoSistema::DefineMinima(b.idVersaoSistema);
    EXPECT_FALSE(TVersaoSistema::Le(a.idVersaoSistema)->flVersaoMinima) << "the mark moves to the new minimum";
    // Read again because DefineMinima changed the stored row, not the object b.
    const TDadosVersao mb = *TVersaoSistema::Le(b.idVersaoSistema);
    ASSERT_TRUE(mb.flVersaoMinima);

    // Exclui and Ativa answer with a message when they refuse and with empty text when they
    // succeed.
    EXPECT_TRUE(TVersaoSistema::Exclui(mb).startsWith("Esta é a versão mínima exigida e não pode ser excluída."));
    EXPECT_TRUE(TVersaoSistema::Ativa(mb, false).startsWith("Esta é a versão mínima exigida e não pode ser desativada."));
    EXPECT_TRUE(TVersaoSistema::Ativa(mb, true).isEmpty()) << "activation has no such test";

    // The server keeps the rule even when a stale client thinks otherwise, and the refusal is told.
    TDadosVersao velho = mb;
    // With the flag cleared, a test on the passed object would let it through, so the refusal has
    // to come from the stored row.
    velho.flVersaoMinima = false;
    EXPECT_TRUE(TVersaoSistema::Exclui(velho).startsWith("Esta é a versão mínima exigida e não pode ser excluída."));
    EXPECT_TRUE(TVersaoSistema::Ativa(velho, false).startsWith("Esta é a versão mínima exigida e não pode ser desativada."));
    const auto depois = TVersaoSistema::Le(b.idVersaoSistema);
    ASSERT_TRUE(depois) << "not deleted";
    EXPECT_TRUE(depois->flAtiva) << "not deactivated";

    const TDadosVersao ma = *TVersaoSistema::Le(a.idVersaoSistema);
    // Version a lost the mark when b received it, so it can be deleted; Le then gives an empty
    // optional.
    EXPECT_TRUE(TVersaoSistema::Exclui(ma).isEmpty());
    EXPECT_FALSE(TVersaoSistema::Le(a.idVersaoSistema));
}

TEST_F(Versoes, ValidationAndSha256)
{
    TDadosVersao v = nova({1, 0, 0, 0});
    EXPECT_TRUE(TVersaoSistema::Valida(v).isEmpty());
    v.dtLancamento = QDate();
    EXPECT_EQ(TVersaoSistema::Valida(v), "Informe uma data de lançamento válida.");
    // NovaVersao builds the number without complaint; the range is tested by Valida and again when
    // Inclui stores it.
    v = nova({1, 0, 100, 0});
    EXPECT_EQ(TVersaoSistema::Valida(v), "Cada parte do número da versão deve estar entre 0 e 99.");
    EXPECT_THROW(TVersaoSistema::Inclui(v), db::DbError) << "the server refuses the part too";

    v = nova({1, 0, 0, 0});
    TVersaoSistema::Inclui(v);
    const QString sha(64, 'a');
    // 64 bytes become 88 Base64 characters.
    const QString assinatura = QString::fromLatin1(QByteArray(64, '\x5a').toBase64());
    // The digest is given in upper case and must be stored in lower case, as the comparison with
    // sha shows.
    TVersaoSistema::RegistraInstalador(v.idVersaoSistema, sha.toUpper(), assinatura);
    EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsSha256Instalador, sha);
    EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsAssinaturaInstalador, assinatura);

    // The digest is never recorded without a signature of the right form; a refusal changes nothing.
    const struct {
        const char *caso;
        // The digest of b's differs from the stored one of a's, so a partial write would show. The
        // 88 asterisks have the right length but the wrong alphabet. 65 bytes also encode to 88
        // characters, so the text length alone cannot tell them from 64; the decoded size must
        // count.
        QString sha, assinatura;
    } recusados[] = {
        {"not a digest", "not-a-digest", assinatura},
        {"no signature", QString(64, 'b'), QString()},
        {"not base64", QString(64, 'b'), QString(88, '*')},
        {"too short", QString(64, 'b'), QString::fromLatin1(QByteArray(63, 'x').toBase64())},
        {"too long", QString(64, 'b'), QString::fromLatin1(QByteArray(65, 'x').toBase64())},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.caso);
        EXPECT_THROW(TVersaoSistema::RegistraInstalador(v.idVersaoSistema, c.sha, c.assinatura), db::DbError);
        EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsSha256Instalador, sha);
        EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsAssinaturaInstalador, assinatura);
    }
}
