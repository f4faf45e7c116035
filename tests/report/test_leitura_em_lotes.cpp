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

// Values read from a batch are those an opened query holds, type and nulls included, whether the batch is
// kept as the server sent it or, having blobs, converted when fetched (a blob column null on the first row
// still shares one copy of the later rows' identical blobs).
TEST_F(LeituraEmLotes, ValuesAreThoseOfAnOpenedQuery)
{
    const QString texto = QStringLiteral(
        "select g, g::bigint * 10000000000 as grande, g / 4.0 as valor, date '2026-03-01' + g as dia,"
        " timestamp '2026-03-01 10:00:00.25' + g * interval '1 hour' as quando, 'linha ' || g as nome, g % 2 = 0 as par,"
        " case when g > 1 then g end as talvez, case when g > 1 then 'x' end as talvezTexto%1"
        "  from generate_series(1, 5) g");
    const struct {
        const char *nome;
        QString sql;
        QVariantMap params;
    } casos[] = {
        {"as sent", texto.arg(QString()), {}},
        {"with a blob", texto.arg(QStringLiteral(", case when g > 1 then :logo::bytea end as logo")),
         {{QStringLiteral("logo"), QByteArray(100, 'z')}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        db::Query q;
        q.setSQL(caso.sql + QStringLiteral(" order by g"));
        q.bind(caso.params);
        q.open();
        report::QueryBatches rows(caso.sql, caso.params, {QStringLiteral("g")}, 2);
        int n = 0;
        for (; rows.seek(n); ++n) {
            for (int c = 0; c < q.fieldCount(); ++c) {
                SCOPED_TRACE(q.fieldNames().at(c).toStdString() + " row " + std::to_string(n));
                const QVariant esperado = q.cell(n, c), lido = rows.value(c);
                EXPECT_EQ(lido.typeId(), esperado.typeId());
                EXPECT_EQ(lido.isNull(), esperado.isNull());
                EXPECT_EQ(lido, esperado);
            }
        }
        EXPECT_EQ(n, 5);
    }
    report::QueryBatches blobs(casos[1].sql, casos[1].params, {QStringLiteral("g")}, 5);
    const int logo = blobs.fieldIndex(QStringLiteral("logo"));
    ASSERT_TRUE(blobs.seek(1));
    const QByteArray segundo = blobs.value(logo).toByteArray();
    ASSERT_TRUE(blobs.seek(4));
    EXPECT_EQ(blobs.value(logo).toByteArray().constData(), segundo.constData());
}

} // namespace
