// Rows read in batches: the query runs once on the server, each row is read from it once and in the
// order of the keys, and the cursor survives what happens to the connection's transactions meanwhile.
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "tests/support/PgFixture.h"

#include <QSet>

namespace {

class LeituraEmLotes : public testsupport::DbTest {
protected:
    // Every run of the query draws a number for each of its rows, so the numbers drawn tell how many
    // times it ran.
    static QString consulta()
    {
        return QStringLiteral("select g, nextval('seqLeituraEmLotes') as sorteio, repeat('x', :largura) as texto"
                              "  from generate_series(1, 1200) g order by random()");
    }
    void novaSequencia()
    {
        sql(QStringLiteral("drop sequence if exists seqLeituraEmLotes; create sequence seqLeituraEmLotes"));
        sql(QStringLiteral("grant usage on sequence seqLeituraEmLotes to public"));
    }
    qint64 sorteados() { return ownerValue(QStringLiteral("select last_value from seqLeituraEmLotes")).toLongLong(); }
    int cursoresAbertos()
    {
        db::Query q;
        q.setSQL(QStringLiteral("select count(*) as n from pg_cursors"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }
};

TEST_F(LeituraEmLotes, TwelveHundredRowsComeOnceInKeyOrderFromOneRunOfTheQuery)
{
    novaSequencia();
    {
        report::QueryBatches rows(consulta(), {{QStringLiteral("largura"), 3}}, {QStringLiteral("g")}, 500);
        const int cG = rows.fieldIndex(QStringLiteral("g")), cSorteio = rows.fieldIndex(QStringLiteral("sorteio"));
        ASSERT_GE(cG, 0);
        QSet<qint64> numeros;
        int n = 0;
        for (; rows.seek(n); ++n) {
            ASSERT_EQ(rows.value(cG).toInt(), n + 1);
            numeros.insert(rows.value(cSorteio).toLongLong());
        }
        EXPECT_EQ(n, 1200);
        EXPECT_EQ(numeros.size(), 1200);
        EXPECT_EQ(rows.value(rows.fieldIndex(QStringLiteral("texto"))), QVariant());   // past the end
        EXPECT_EQ(rows.batchesRead(), 3);
        EXPECT_EQ(sorteados(), 1200) << "the query ran more than once";

        // Back to the start: the same rows again from the cursor, without running the query again.
        ASSERT_TRUE(rows.seek(0));
        EXPECT_EQ(rows.value(cG).toInt(), 1);
        ASSERT_TRUE(rows.seek(1199));
        EXPECT_EQ(rows.value(cG).toInt(), 1200);
        EXPECT_EQ(rows.value(rows.fieldIndex(QStringLiteral("texto"))).toString(), QStringLiteral("xxx"));
        EXPECT_EQ(sorteados(), 1200);
        EXPECT_EQ(cursoresAbertos(), 1);
    }
    EXPECT_EQ(cursoresAbertos(), 0);   // closed with the rows
}

TEST_F(LeituraEmLotes, TheReadGoesOnAfterTheConnectionsTransactionEnds)
{
    // A transaction of the connection begun before the first read and ended after it: a commit keeps the
    // cursor; a rollback drops it, and it is opened again where the read stopped.
    const struct {
        const char *nome;
        bool confirma;
    } casos[] = {{"commit", true}, {"rollback", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        novaSequencia();
        db::Connection &c = *db::mainConnection();
        report::QueryBatches rows(consulta(), {{QStringLiteral("largura"), 1}}, {QStringLiteral("g")}, 500);
        c.begin();
        ASSERT_TRUE(rows.seek(0));
        const int cG = rows.fieldIndex(QStringLiteral("g"));
        if (caso.confirma)
            c.commit();
        else
            c.rollback();
        int n = 0;
        for (; rows.seek(n); ++n)
            ASSERT_EQ(rows.value(cG).toInt(), n + 1);
        EXPECT_EQ(n, 1200);
        EXPECT_EQ(sorteados(), caso.confirma ? 1200 : 2400);
    }
}

} // namespace
