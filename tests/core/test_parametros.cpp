/*
 * Checks how named parameters are read and written in cntParametro. The fixture seeds two users
 * and logs in as user 55, then each test inserts rows with raw SQL or through ParametroStore.
 * Results are checked both through the store's own reads and by looking at the table directly, so
 * columns a write should have left alone are visible too. Two kinds of write are compared: a typed
 * one that changes a single value column, and a whole-row one that replaces them together.
 */
#include "tests/support/PgFixture.h"
#include "admin/parametros/Parametros.h"
#include "core/Local.h"
#include "core/db/Query.h"

using testsupport::DbTest;

class Parametros : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // the users the rows record
        sql("insert into tbgPessoa (idPessoa, nmPessoa) values (33, 'Usuário 33'), (55, 'Usuário 55');"
            "insert into segUsuario (idPessoa, nmLogin) values (33, 'U33'), (55, 'U55')");
        // The general parameters screen's code lets its writes through.
        entraComo(55, "U55", {101020000});
    }
    // The column name is spliced into the text because SQL can't bind an identifier, so pass only
    // fixed names; the id is bound.
    QVariant col(int id, const char *c)
    {
        return Local->Volte(QStringLiteral("select %1 as v from cntParametro where idParametro = :id").arg(c), "v",
                            QVariantMap{{"id", id}});
    }
    int count(const QString &nome)
    {
        return Local->Volte("select count(*) as n from cntParametro where nmParametro = :n", "n",
                            QVariantMap{{"n", nome}}).toInt();
    }
    ParametroStore p;
};

TEST_F(Parametros, PlainReadsTrimAndDefault)
{
    // "overriding system value" lets the insert choose idParametro itself. The text is padded on
    // both sides to exercise trimming, and the other two values are Null to exercise the defaults.
    sql("insert into cntParametro (idParametro, nmParametro, vlTexto, vlInteger, vlBoolean) overriding system value values"
        " (1, 'BOLETOADM - Local de Pagamento', '  Pagável em qualquer banco  ', null, null)");
    EXPECT_EQ(p.LeParametro("BOLETOADM - Local de Pagamento", QVariant(), "x", tpString).toString(),
              QStringLiteral("Pagável em qualquer banco"));
    EXPECT_EQ(p.LeParametro("Nome ausente", QVariant(), 99, tpInteger).toInt(), 99);
    EXPECT_EQ(p.LeParametro("BOLETOADM - Local de Pagamento", QVariant(), true, tpBoolean).toBool(), true)
        << "a Null column gives the default";
    EXPECT_EQ(Local->VolteParametro("BOLETOADM - Local de Pagamento", "vlTexto").toString().trimmed(),
              QStringLiteral("Pagável em qualquer banco"));
    // Spliced unescaped into the statement, this apostrophe would end the SQL literal early; the
    // lookup must simply find no row and return Null.
    EXPECT_TRUE(Local->VolteParametro("Nome com ' aspas", "vlTexto").isNull());
}

TEST_F(Parametros, KeyedRowsByCompanyOrBranch)
{
    // The third argument is a key: the same name under keys 1 and 2 gives two separate rows.
    p.GravaParametro("CARNE - Texto", "", 1, "Empresa um", tpString);
    p.GravaParametro("CARNE - Texto", "", 2, "Empresa dois", tpString);
    // Key 2 is read first, so a lookup that ignored the key and took the first row would fail
    // here.
    EXPECT_EQ(p.LeParametro("CARNE - Texto", 2, "", tpString).toString(), "Empresa dois");
    EXPECT_EQ(p.LeParametro("CARNE - Texto", 1, "", tpString).toString(), "Empresa um");
    EXPECT_EQ(p.LeParametro("CARNE - Texto", 3, "padrão", tpString).toString(), "padrão");
    // Writing again under an existing key must update that row, so the count below stays at 2
    // instead of reaching 3.
    p.GravaParametro("CARNE - Texto", "", 2, "Dois revisto", tpString);
    EXPECT_EQ(count("CARNE - Texto"), 2);
    EXPECT_EQ(p.LeParametro("CARNE - Texto", 2, "", tpString).toString(), "Dois revisto");
}

TEST_F(Parametros, TypedWriteInsertsThenKeepsOtherColumns)
{
    p.GravaParametro("Novo - Texto", "", QVariant(), "abc", tpString);
    const int id = Local->Volte("select idParametro from cntParametro where nmParametro = 'Novo - Texto'", "idParametro").toInt();
    EXPECT_TRUE(col(id, "vlInteger").isNull());
    EXPECT_EQ(col(id, "vlBoolean").toBool(), false);
    // A typed write doesn't record who made it, even though user 55 is logged in; compare
    // WholeRowWriteRecordsTheUser.
    EXPECT_TRUE(col(id, "idUsuario").isNull());

    // These values differ from what the insert left, so the next typed write would show up if it
    // reset any column besides vlTexto.
    sql(QStringLiteral("update cntParametro set vlInteger = 7, vlBoolean = null, idUsuario = 33 where idParametro = %1").arg(id));
    p.GravaParametro("Novo - Texto", "", QVariant(), "def", tpString);
    EXPECT_EQ(col(id, "vlTexto").toString(), "def");
    EXPECT_EQ(col(id, "vlInteger").toInt(), 7);
    EXPECT_TRUE(col(id, "vlBoolean").isNull()) << "a Null flag is written back as Null";
    EXPECT_EQ(col(id, "idUsuario").toInt(), 33);

    // An integer 1 written as tpBoolean must read back as true; the default passed is false, so
    // true can only come from the stored row.
    p.GravaParametro("Novo - Flag", "", QVariant(), 1, tpBoolean);
    EXPECT_TRUE(p.LeParametro("Novo - Flag", QVariant(), false, tpBoolean).toBool());
    p.GravaParametro("Novo - Data", "", QVariant(), QDateTime(QDate(2024, 5, 6), QTime(0, 0)), tpDateTime);
    EXPECT_EQ(p.LeParametro("Novo - Data", QVariant(), QVariant(), tpDateTime).toDateTime().date(), QDate(2024, 5, 6));
    p.GravaParametro("Novo - Real", "", QVariant(), 2.75, tpFloat);
    EXPECT_DOUBLE_EQ(p.LeParametro("Novo - Real", QVariant(), 0, tpFloat).toDouble(), 2.75);
}

// Names aren't unique in the table. With rows 10 and 11 both called 'Dup', a write without a key
// changes row 10 and leaves row 11 alone.
TEST_F(Parametros, DuplicateNamesUpdateOnlyTheFirst)
{
    sql("insert into cntParametro (idParametro, nmParametro, vlTexto) overriding system value values"
        " (10, 'Dup', 'um'), (11, 'Dup', 'dois')");
    p.GravaParametro("Dup", "", QVariant(), "novo", tpString);
    EXPECT_EQ(col(10, "vlTexto").toString(), "novo");
    EXPECT_EQ(col(11, "vlTexto").toString(), "dois");
}

TEST_F(Parametros, WholeRowWriteRecordsTheUser)
{
    Local->idUsuario = 55;
    // Text, integer and memo start filled so the Null arguments below can be seen clearing them,
    // where a typed write would have kept them.
    sql("insert into cntParametro (idParametro, nmParametro, vlTexto, vlInteger, vlMemo) overriding system value values"
        " (20, 'Linha', 'x', 3, 'memo')");
    // The user recorded in the row comes with the Local object passed here, hence the 55 expected
    // below.
    p.SalvaParametro(*Local, "Linha", "desc", QVariant(), 1.5, QVariant(), QVariant(), true, QVariant());
    EXPECT_TRUE(col(20, "vlTexto").isNull());
    EXPECT_TRUE(col(20, "vlInteger").isNull());
    EXPECT_TRUE(col(20, "vlMemo").isNull());
    EXPECT_DOUBLE_EQ(col(20, "vlReal").toDouble(), 1.5);
    EXPECT_EQ(col(20, "idUsuario").toInt(), 55);
    EXPECT_EQ(col(20, "dsParametro").toString(), "desc");

    // a keyed whole-row write locates by the key as well
    p.SalvaParametro(*Local, "Limite", "", QVariant(), 100.0, 4, QVariant(), false, QVariant(), 4);
    p.SalvaParametro(*Local, "Limite", "", QVariant(), 200.0, 5, QVariant(), false, QVariant(), 5);
    // Keys 4 and 5 already have rows, so this call turns key 4's 100 into 150 without adding a
    // third row.
    p.SalvaParametro(*Local, "Limite", "", QVariant(), 150.0, 4, QVariant(), false, QVariant(), 4);
    EXPECT_EQ(count("Limite"), 2);
    EXPECT_DOUBLE_EQ(p.LeParametro("Limite", 4, 0, tpFloat).toDouble(), 150.0);
}

TEST_F(Parametros, ListRowsAndDeletes)
{
    for (int filial : {3, 4, 5})
        sql(QStringLiteral("insert into cntParametro (nmParametro, vlInteger) values ('BOLETOADM - Filiais', %1)").arg(filial));
    // MontaQry returns the number of rows found and leaves them in QRYParametros; a Null key lists
    // every row of the name, while key 4 narrows the list to the one whose vlInteger is 4.
    EXPECT_EQ(p.MontaQry("BOLETOADM - Filiais", QVariant()), 3);
    EXPECT_EQ(p.MontaQry("BOLETOADM - Filiais", 4), 1);
    // Deletes the current row of the query left by the call just above, the one for 4, so the
    // order of these calls matters. Three rows become two.
    p.ExcluiParametro(p.QRYParametros.fieldByName("idParametro").asInteger());
    EXPECT_EQ(count("BOLETOADM - Filiais"), 2);

    sql("insert into cntParametro (nmParametro, dsParametro) values ('X', 'a'), ('X', 'b')");
    p.ExcluiParametro("X", "b");
    // A description that matches nothing must remove nothing: 'b' went in the previous call and
    // 'a' stays.
    p.ExcluiParametro("X", "nada");
    EXPECT_EQ(count("X"), 1);
}
