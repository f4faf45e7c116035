/*
 * Checks how the parameter screens' settings are kept in the cntParametro table. Each test loads a
 * form's data, changes it, saves it through ParametrosGerais or BoletoBanco, and then reads the
 * table with plain SQL to see what was really written. Saves answer with an empty string on
 * success and with the message for the user on refusal, so one comparison covers both outcomes.
 * Saves look up rows by name, so repeating one must leave the row count as it was.
 */
#include "tests/admin/AdminFixture.h"
#include "admin/parametros/BoletoBanco.h"
#include "admin/parametros/ParametrosGerais.h"
#include "core/util/IniFile.h"

#include <QTemporaryDir>

class ParamGerais : public AdminTest {
protected:
    // Counts by a LIKE pattern, so "BOLETOADM%" takes in both the print data and the rates; a test
    // that needs an exact count must know what it has saved before.
    int linhas(const QString &like)
    {
        return conta("select count(*) as v from cntParametro where nmParametro like :n", {{"n", like}});
    }
    // The column name is put into the SQL text because a bound value cannot stand for a column; it
    // must therefore be a literal from the tests, while the parameter name is bound.
    QVariant param(const QString &nome, const char *coluna)
    {
        return valor(QStringLiteral("select %1 as v from cntParametro where nmParametro = :n").arg(coluna), {{"n", nome}});
    }
    ParametrosGerais pg;
};

TEST_F(ParamGerais, EmptyDatabaseDefaults)
{
    const auto b = pg.MontaBoleto();
    // Lists are compared by the text at the chosen position, so the check follows what the user
    // sees, not a bare index.
    EXPECT_EQ(ParametrosGerais::EspeciesDocCAIXA()[b.idxEspecieDoc].texto, QStringLiteral("DS  - Duplicata de Serviço"));
    EXPECT_EQ(ParametrosGerais::Carteiras()[b.idxCarteira].texto, QStringLiteral("RG"));
    EXPECT_EQ(b.idxAceite, -1) << "no acceptance selected";
    EXPECT_EQ(b.instrucoes, QStringList(6, QString()));

    const auto t = pg.MontaTaxas();
    EXPECT_EQ(ParametrosGerais::TiposJuros()[t.idxJuros].texto, QStringLiteral("Isento"));
    EXPECT_EQ(t.diasJuros, 0);
    EXPECT_EQ(t.vlJuros, 0.0);
    EXPECT_EQ(ParametrosGerais::TiposDesconto()[t.idxDesconto].texto, QStringLiteral("Sem desconto"));
    EXPECT_EQ(ParametrosGerais::Protestos()[t.idxProtesto].texto, QStringLiteral("Protestar"));
    EXPECT_EQ(t.diasProtesto, 2);
    EXPECT_EQ(ParametrosGerais::Devolucoes()[t.idxDevolucao].texto, QStringLiteral("Baixar / Devolver"));
    EXPECT_EQ(t.diasDevolucao, 5);

    // Saving before an acceptance is chosen writes nothing at all.
    EXPECT_EQ(pg.GravaBoleto(b), QStringLiteral("Selecione o Aceite."));
    // The refused save must come before the first row: a check made halfway through would leave
    // some of the print data behind.
    EXPECT_EQ(linhas("BOLETOADM%"), 0);
}

TEST_F(ParamGerais, CaixaPrintDataRoundTrip)
{
    auto b = pg.MontaBoleto();
    b.idxAceite = IndiceDoTexto(ParametrosGerais::Aceites(), "N");
    // Looked up by code, 5, and not by position. The save then splits the choice in two rows: the
    // abbreviation "DSI" as text and the 5 as an integer.
    b.idxEspecieDoc = IndiceDoCodigo(ParametrosGerais::EspeciesDocCAIXA(), 5);
    b.localPagamento = "Pagável em qualquer banco";
    b.instrucoes[2] = "Não receber após 30 dias";
    ASSERT_EQ(pg.GravaBoleto(b), QString());
    EXPECT_EQ(linhas("BOLETOADM%"), 13);
    EXPECT_EQ(param("BOLETOADM - Especie Doc.", "vlTexto").toString(), QStringLiteral("DSI"));
    EXPECT_EQ(param("BOLETOADM - NN Especie Doc.", "vlInteger").toInt(), 5);
    // The wallet was not touched, so this 14 is the code stored for the default "RG".
    EXPECT_EQ(param("BOLETOADM - NN Carteira", "vlInteger").toInt(), 14);
    // Saving twice updates the same rows.
    ASSERT_EQ(pg.GravaBoleto(b), QString());
    EXPECT_EQ(linhas("BOLETOADM%"), 13);
    const auto lido = pg.MontaBoleto();
    EXPECT_EQ(lido.idxEspecieDoc, b.idxEspecieDoc);
    EXPECT_EQ(lido.instrucoes[2], QStringLiteral("Não receber após 30 dias"));
    EXPECT_EQ(ParametrosGerais::EspecieDoc(77), QStringLiteral("OU"));
}

TEST_F(ParamGerais, ProtestAndReturnDayRanges)
{
    // protesto and devolucao are positions in the option lists, not bank codes; erro is empty when
    // the save must succeed.
    struct Caso { int protesto, diasProtesto, devolucao, diasDevolucao; const char *erro; };
    const char *msgP = "A quantidade de dias para Protesto deve ser de 2 a 90 dias";
    const char *msgD = "A quantidade de dias para Devolução deve ser de 5 a 120 dias";
    // Position 0 of each list has its days checked, with both ends allowed: 2 and 90 pass while 1
    // and 91 fail, 5 and 120 pass while 4 and 121 fail. Position 1 skips the check, so 500 days of
    // protest and 0 days of return are accepted.
    const Caso casos[] = {
        {0, 1, 0, 5, msgP},  {0, 91, 0, 5, msgP}, {0, 2, 0, 5, ""},   {0, 90, 0, 120, ""},
        {1, 1, 0, 5, ""},    {1, 500, 1, 0, ""},  {0, 30, 0, 4, msgD}, {0, 30, 0, 121, msgD},
    };
    for (const Caso &c : casos) {
        auto t = pg.MontaTaxas();
        t.idxProtesto = c.protesto;
        t.diasProtesto = c.diasProtesto;
        t.idxDevolucao = c.devolucao;
        t.diasDevolucao = c.diasDevolucao;
        // Empties the table first; otherwise a refused case would still count the ten rows of an
        // accepted one before it.
        sql("delete from cntParametro");
        EXPECT_EQ(pg.GravaTaxas(t), QString::fromUtf8(c.erro)) << c.diasProtesto << " " << c.diasDevolucao;
        // The first character of erro decides: a message means no row at all, an empty text means
        // the full set of ten.
        EXPECT_EQ(linhas("BOLETOADM%"), *c.erro ? 0 : 10);
    }
    // The last case was refused after the table was emptied, so this load starts from the defaults
    // again, including "Isento" for interest.
    auto t = pg.MontaTaxas();
    t.idxProtesto = 1;
    t.diasProtesto = 7;
    t.vlJuros = 0.33;
    ASSERT_EQ(pg.GravaTaxas(t), QString());
    // Position 1 is stored as code 3: the row holds the code of the option, not its position.
    EXPECT_EQ(param("BOLETOADM - Cod Protesto", "vlInteger").toInt(), 3);
    EXPECT_EQ(param("BOLETOADM - Cod Juros Mora", "vlInteger").toInt(), 3);
    // The rate is kept although the interest type is still "Isento"; the save does not blank
    // values that the chosen type leaves unused.
    EXPECT_DOUBLE_EQ(param("BOLETOADM - Vl Juros Mora", "vlReal").toDouble(), 0.33);
    EXPECT_EQ(pg.MontaTaxas().diasProtesto, 7);
}

TEST_F(ParamGerais, CompanyTextsAreKeyedAndSeparate)
{
    pg.GravaMensagensCarne(1, {"a1", "a2", "a3", "a4", "a5", "a6"});
    pg.GravaMensagensCarne(2, {"b1", "b2", "b3", "b4", "b5", "b6"});
    // Company 1 is written a second time with new texts, so two companies with six messages each
    // must still give 12 rows.
    pg.GravaMensagensCarne(1, {"x1", "x2", "x3", "x4", "x5", "x6"});
    EXPECT_EQ(linhas("CARNÊ - %"), 12);
    EXPECT_EQ(pg.LeMensagensCarne(2)[2], QStringLiteral("b3"));
    EXPECT_EQ(pg.LeMensagensCarne(1)[2], QStringLiteral("x3"));
    // The company number sits in vlInteger next to the text, which is what keeps equal message
    // names of different companies apart.
    EXPECT_EQ(conta("select vlInteger as v from cntParametro where vlTexto = 'b3'"), 2);
    pg.GravaMensagensCartao(1, {"slogan", "m1", "m2", "m3", "m4", "m5"});
    EXPECT_EQ(linhas("CARTÃO - %"), 6);
    EXPECT_EQ(pg.LeMensagensCartao(1)[0], QStringLiteral("slogan"));
    // A company with nothing saved still gets six empty texts, so callers can index the list
    // without checking its size.
    EXPECT_EQ(pg.LeMensagensCartao(3), QStringList(6, QString()));
    // The unique key keeps a second row of the same identity out.
    EXPECT_ANY_THROW(sql("insert into cntParametro (nmParametro, vlInteger) values ('CARNÊ - Mensagem 1', 1)"));
    // Neither row gives a vlInteger, so this shows that the key also stops repeated names that
    // carry no company number.
    EXPECT_ANY_THROW(sql("insert into cntParametro (nmParametro) values ('BOLETOADM - Aceite'),"
                         " ('BOLETOADM - Aceite')"));
}

TEST_F(ParamGerais, BooleanNullIsWrittenBackAsNull)
{
    // The row must exist before MontaTaxas, since the null has to travel through the loaded data
    // and come back as null, not as false.
    sql("insert into cntParametro (nmParametro, vlInteger, vlBoolean) values ('BOLETOADM - Cod Desc 1', 0, null)");
    auto t = pg.MontaTaxas();
    ASSERT_EQ(pg.GravaTaxas(t), QString());
    EXPECT_TRUE(param("BOLETOADM - Cod Desc 1", "vlBoolean").isNull());
}

TEST_F(ParamGerais, BranchListAddRemove)
{
    ASSERT_EQ(pg.IncluiFilial(2), QString());
    EXPECT_EQ(pg.IncluiFilial(2), QStringLiteral("Esta filial já foi adicionada à lista."));
    ASSERT_EQ(pg.IncluiFilial(3), QString());
    // The list holds the four branches whether added or not; adicionada marks those with a row in
    // the table.
    const auto f = pg.MontaFiliais();
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0].nmFilial, QStringLiteral("ALFA"));
    EXPECT_TRUE(f[1].adicionada);
    EXPECT_FALSE(f[0].adicionada);
    pg.ExcluiFilial(2);
    // Added branches share one parameter name and differ in vlInteger. The count is checked first
    // so that the next query surely reads the single row left, branch 3.
    EXPECT_EQ(conta("select count(*) as v from cntParametro where nmParametro = 'BOLETOADM - Filiais'"), 1);
    EXPECT_EQ(conta("select vlInteger as v from cntParametro where nmParametro = 'BOLETOADM - Filiais'"), 3);
}

TEST_F(ParamGerais, FoldersMustExist)
{
    QTemporaryDir dir;
    Local->Ini = std::make_unique<TIniFile>(dir.filePath("Config.ini"));
    // An earlier value is stored so that the refused save can be shown to leave it alone.
    Local->Ini->WriteString(ParametrosGerais::Secao, ParametrosGerais::ChaveRemessa, "/antes");
    QString campo;
    EXPECT_EQ(pg.GravaPastas(*Local->Ini, {dir.path() + "/nao-existe", dir.path()}, &campo),
              QStringLiteral("O diretório especificado para os arquivos de Remessa não existe!"));
    EXPECT_EQ(campo, QStringLiteral("EdtDirRemessa"));
    EXPECT_EQ(pg.LePastas(Local->Ini.get()).remessa, QStringLiteral("/antes"));
    // Now the first folder exists and the second does not, so campo must name the return field; it
    // tells the screen which edit box was wrong.
    EXPECT_FALSE(pg.GravaPastas(*Local->Ini, {dir.path(), dir.path() + "/x"}, &campo).isEmpty());
    EXPECT_EQ(campo, QStringLiteral("EdtDirRetorno"));
    ASSERT_EQ(pg.GravaPastas(*Local->Ini, {dir.path(), dir.path()}), QString());
    EXPECT_EQ(pg.LePastas(Local->Ini.get()).retorno, dir.path());
    EXPECT_TRUE(ParametrosGerais::ComBarraFinal("/tmp/x").endsWith('/'));
}

TEST_F(ParamGerais, BankTabsRowCountsAndKindCodes)
{
    struct Caso { BoletoBanco::Banco banco; int linhas; int codigoDS; };
    const Caso casos[] = {{BoletoBanco::Bradesco, 17, 12}, {BoletoBanco::Itau, 17, 8},
                          {BoletoBanco::BB, 18, 8}, {BoletoBanco::Santander, 18, 6}};
    for (const Caso &c : casos) {
        const QString palavra = BoletoBanco::config(c.banco).palavra;
        // arg() replaces the %1 and leaves the last % as the LIKE wildcard: for Itaú the pattern
        // becomes "BOLETO ADM ITAU - %", which keeps the banks' rows apart.
        const QString prefixo = QStringLiteral("BOLETO ADM %1 - %").arg(palavra);
        BoletoBanco banco(c.banco);
        // An empty database: empty texts, company code 0, acceptance "N", no kind; a save writes nothing.
        auto d = banco.Le();
        EXPECT_EQ(d.cdEmpresa, 0);
        EXPECT_EQ(d.aceite, QStringLiteral("N"));
        EXPECT_EQ(d.idxEspecie, -1);
        EXPECT_EQ(banco.Grava(d), QStringLiteral("Selecione a Espécie Doc."));
        EXPECT_EQ(linhas(prefixo), 0);

        const auto &especies = BoletoBanco::config(c.banco).especies;
        // The banks' lists differ in order, so both positions are searched by text; -1 stops the
        // test below before it can be used as an index.
        int ds = -1, rec = -1;
        for (int i = 0; i < especies.size(); ++i) {
            if (especies[i].texto.startsWith("DS - ")) ds = i;
            if (especies[i].texto == "REC - Recibo") rec = i;
        }
        ASSERT_GE(ds, 0);
        ASSERT_GE(rec, 0);
        d.idxEspecie = ds;
        d.cdEmpresa = 4321;
        d.cnpj = "11.222.333/0001-81";
        ASSERT_EQ(banco.Grava(d), QString());
        EXPECT_EQ(linhas(prefixo), c.linhas) << palavra.toStdString();
        // These tabs keep the kind's code in vlReal, unlike the CAIXA data above, which uses
        // vlInteger. The code for "DS" depends on the bank, while the receipt's code below is 5
        // for the four of them.
        EXPECT_EQ(param(BoletoBanco::NomeParametro(c.banco, "Num. Espécie Doc."), "vlReal").toInt(), c.codigoDS);
        EXPECT_EQ(param(BoletoBanco::NomeParametro(c.banco, "Espécie Doc."), "vlTexto").toString(), QStringLiteral("DS"));

        d.idxEspecie = rec;
        ASSERT_EQ(banco.Grava(d), QString());
        EXPECT_EQ(linhas(prefixo), c.linhas) << "a second save updates the same rows";
        EXPECT_EQ(param(BoletoBanco::NomeParametro(c.banco, "Espécie Doc."), "vlTexto").toString(), QStringLiteral("REC"));
        EXPECT_EQ(param(BoletoBanco::NomeParametro(c.banco, "Num. Espécie Doc."), "vlReal").toInt(), 5);
        const auto lido = banco.Le();
        EXPECT_EQ(lido.idxEspecie, rec);
        EXPECT_EQ(lido.cdEmpresa, 4321);
        EXPECT_EQ(lido.cnpj, QStringLiteral("11.222.333/0001-81"));
    }
    // An acceptance that is no item reads as "N".
    sql("update cntParametro set vlTexto = 'X' where nmParametro = 'BOLETO ADM ITAU - Aceite'");
    // The loop left a saved Itaú acceptance row behind, which is what the update changes; without
    // it the default "N" would prove nothing.
    EXPECT_EQ(BoletoBanco(BoletoBanco::Itau).Le().aceite, QStringLiteral("N"));
    EXPECT_EQ(BoletoBanco::Abreviatura("REC - Recibo"), QStringLiteral("REC"));
    EXPECT_EQ(BoletoBanco::Abreviatura("BDP - Boleto de Proposta"), QStringLiteral("BDP"));
}
