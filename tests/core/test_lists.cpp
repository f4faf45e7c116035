/*
 * Drives the helpers that fill combos, check lists and grids, sort tree lists and finish
 * registration queries. Database rows come from literal values in the SQL, so no table has to be
 * filled first. The fillers take a query and two field names, and store each row's key beside its
 * text in the widget; the tests then read keys, positions and display text back through the
 * companion functions.
 */
#include "tests/support/PgFixture.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"
#include "core/ui/ListaCadastro.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using testsupport::DbTest;

class Lists : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The rows carry the edge cases: blanks around "Cinco" show that texts are trimmed, and
        // the null key shows what is stored when a row has none.
        q.setSQL("select * from (values (5, '  Cinco '), (7, 'Sete'), (9, 'Nove'), (null, 'Sem chave')) v(id, nome)");
    }
    db::Query q;
};

TEST_F(Lists, ComboWithDefaultTextAndKeys)
{
    QComboBox cb;
    // The default text takes index 0 with key 0, so the four rows make five entries and key 7, the
    // second row, sits at index 2.
    ui::MontaCbb("-- TODAS AS FILIAIS --", "id", "nome", &cb, &q, true);
    ASSERT_EQ(cb.count(), 5);
    EXPECT_EQ(cb.currentIndex(), 0);
    EXPECT_EQ(ui::CbbChave(&cb), 0);
    EXPECT_EQ(cb.itemText(1), "Cinco");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(ui::CbbIndiceDoObjeto(&cb, 7), 2);
    EXPECT_EQ(ui::CbbIndiceDoObjeto(&cb, 42), -1);
    // The two lookups differ on an unlisted key: this one falls back to the first entry, while the
    // one above returns -1.
    EXPECT_EQ(ui::RetornaIndexComboBox(&cb, 42), 0);
    cb.setCurrentIndex(3);
    EXPECT_EQ(ui::CbbChaveStr(&cb), "9");
    QComboBox empty;
    // With nothing selected the key is -1, which tells an empty combo from the default text's 0.
    EXPECT_EQ(ui::CbbChave(&empty), -1);
    EXPECT_EQ(ui::CbbChave(&cb), 9);
    EXPECT_EQ(cb.itemData(4).toInt(), 0) << "a Null key becomes 0";
}

TEST_F(Lists, CheckListKeysAndValues)
{
    QListWidget clb;
    ui::MontaClb("id", "nome", &clb, &q, true, false);
    ASSERT_EQ(clb.count(), 4);
    // The result has four slots: keys, texts, a flag for "all", and quoted texts. With nothing
    // ticked the lists are empty but the flag is "1", so no choice counts as all; three of four
    // ticked gives "0".
    QStringList v = ui::RetornaValoresCheckList(&clb, 0);
    EXPECT_EQ(v, (QStringList{"", "", "1", ""}));
    EXPECT_EQ(ui::ChavesClb(&clb), "");
    for (int i = 0; i < 3; ++i)
        clb.item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(ui::ChavesClb(&clb), "5, 7, 9");
    v = ui::RetornaValoresCheckList(&clb, 0);
    EXPECT_EQ(v[0], "5, 7, 9");
    EXPECT_EQ(v[1], "Cinco, Sete, Nove");
    EXPECT_EQ(v[2], "0");
    EXPECT_EQ(v[3], "'Cinco', 'Sete', 'Nove'");
    clb.item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(ui::RetornaValoresCheckList(&clb, 0)[2], "1");
    // from index 1 on, all of those checked still compare with the whole box
    EXPECT_EQ(ui::RetornaValoresCheckList(&clb, 1)[2], "0");
    // appending a second query without clearing
    ui::MontaClb("id", "nome", &clb, &q, false, true);
    EXPECT_EQ(clb.count(), 8);
}

TEST_F(Lists, ListViewKeysSortingAndColumns)
{
    QTreeWidget lv;
    lv.setHeaderLabels({"Nome", "Data", "Valor"});
    const struct { int key; const char *nome, *data, *valor; } rows[] = {
        {1, "beta", "02/01/2024", "10,0"}, {2, "Alfa", "10/12/2023", "2,5"}, {3, "gama", "15/06/2024", "1.000,00"}};
    for (const auto &r : rows) {
        auto *it = new QTreeWidgetItem(QStringList{r.nome, r.data, r.valor});
        it->setData(0, Qt::UserRole, r.key);
        it->setCheckState(0, r.key == 2 ? Qt::Unchecked : Qt::Checked);
        lv.addTopLevelItem(it);
    }
    EXPECT_EQ(ui::RetornaValoresListView(&lv, 0, false, ", "), "1, 2, 3");
    // Unlike the call above, which returns each row's key, this one takes ticked rows alone, so
    // key 2 drops out.
    EXPECT_EQ(ui::ChavesLsv(&lv), "1, 3");
    EXPECT_EQ(ui::RetornaValoresListView(&lv, 5, false, ", "), "");
    EXPECT_EQ(ui::ListView_GetColumnIndex(&lv, "Valor"), 2);
    // Header titles are matched with case, and a title that is not found gives -1.
    EXPECT_EQ(ui::ListView_GetColumnIndex(&lv, "valor"), -1);

    // Joins the first letter of each row from top to bottom, so "Abg" means Alfa, beta, gama.
    auto order = [&](int col) {
        QString s;
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            s += lv.topLevelItem(i)->text(col).left(1);
        return s;
    };
    // As plain text "02/01/2024" would come before "10/12/2023" and put beta first; by date Alfa,
    // from 2023, leads.
    ui::ListViewColumnClick(&lv, 1);
    EXPECT_EQ(order(0), "Abg") << "dates sort as dates";
    ui::ListViewColumnClick(&lv, 1);
    EXPECT_EQ(order(0), "gbA") << "second click reverses";
    // Changing column starts ascending again. By value the order is 2,5, 10,0 and 1.000,00, while
    // plain text would put "1.000,00" first.
    ui::ListViewColumnClick(&lv, 2);
    EXPECT_EQ(order(0), "Abg") << "numbers sort as numbers";
    ui::ListViewColumnClick(&lv, 0);
    EXPECT_EQ(order(0), "Abg") << "names without case";
}

TEST_F(Lists, GridColumnsWithFormats)
{
    db::Query g;
    g.setSQL("select 1234.5::float8 as valor, date '2024-03-01' as dia, timestamp '2024-03-01 14:05' as quando,"
             " true as ativo");
    g.open();
    DataGrid grid;
    grid.setDataSet(&g);
    // Columns appear in the order of these calls, so model column 0 is the first one added. The
    // column type decides the display text: 1234.5 becomes "1.234,50" and true becomes "Sim".
    ui::AdicionaColuna("valor", "Valor", 80, &grid, TFloatColumn);
    ui::AdicionaColuna("dia", "Dia", 80, &grid, 2);
    ui::AdicionaColuna("quando", "Quando", 80, &grid, TDateTimeColumn);
    ui::AdicionaColuna("ativo", "Ativo", 40, &grid, TBooleanColumn);
    auto *m = grid.queryModel();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "1.234,50");
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "01/03/2024");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "01/03/2024 14:05");
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("Sim"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Quando");
}

// One combo filler for every screen: a default text is the first entry (key 0) only when given, and a
// key that is not listed falls back to it, or to no choice at all when there is none.
TEST_F(Lists, ComboPositionedOnKeyFallsBackToTheDefaultTextOnly)
{
    // Each case gives the default text, the key asked for, the expected index and the expected
    // chosen key. Without a default text, key 0 selects nothing even though the query has a row
    // with a null key. An index of -1 reads as chosen key 0 here, not as -1.
    const struct { const char *padrao; int chave; int indice; int escolhida; } casos[] = {
        {"-- NENHUM --", 7, 2, 7},   {"-- NENHUM --", 42, 0, 0}, {"-- NENHUM --", 0, 0, 0},
        {"", 7, 1, 7},               {"", 42, -1, 0},            {"", 0, -1, 0},
    };
    for (const auto &c : casos) {
        QComboBox cb;
        ui::MontaCbbNaChave(&cb, q, "id", "nome", c.padrao, c.chave);
        EXPECT_FALSE(q.active());
        EXPECT_EQ(cb.currentIndex(), c.indice) << c.padrao << " " << c.chave;
        EXPECT_EQ(ui::CbbChaveEscolhida(&cb), c.escolhida) << c.padrao << " " << c.chave;
    }
    QComboBox porSql;
    // This form takes the SQL and its named values directly: minimo = 2 removes the first row,
    // leaving one entry, which is selected by its key.
    ui::MontaCbbNaChave(&porSql, "select * from (values (1, 'Um'), (2, 'Dois')) v(id, nome) where id >= :minimo",
                        "id", "nome", "", 2, {{"minimo", 2}});
    ASSERT_EQ(porSql.count(), 1);
    EXPECT_EQ(ui::CbbChave(&porSql), 2);
}

TEST_F(Lists, CheckListStartsTickedOnRequestAndListsTheTickedKeys)
{
    QListWidget clb;
    ui::MontaClb("id", "nome", &clb, &q, true, true, true);
    // The row with a null key is ticked too and is listed as 0; unticking index 1 then removes key
    // 7.
    EXPECT_EQ(ui::MarcadosClb(&clb), (QList<int>{5, 7, 9, 0}));
    clb.item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ui::ChavesClb(&clb), "5, 9, 0");
}

// One way to finish a registration list: the typed text is trimmed, and a limit of 0 lists every row.
TEST_F(Lists, ListQueryOfARegistrationScreen)
{
    const QString select = "select * from (values (5, 'Cinco'), (7, 'Sete'), (9, 'Nove')) v(id, nome) where 1 = 1";
    // Rows are ordered by name, so a limit of 2 gives Cinco and Nove (5, 9) and no limit adds Sete
    // (7). The search "se" finds Sete regardless of case. A typed "%" is matched as a plain
    // character and not as a wildcard, so it finds no row.
    const struct { int chave; bool soChave; const char *texto; bool buscando; int limite; QList<int> ids; } casos[] = {
        {7, true, "", false, 100, {7}},
        {0, false, "  se  ", true, 1, {7}},
        {0, false, "", false, 2, {5, 9}},
        {0, false, "", false, 0, {5, 9, 7}},
        {0, false, "%", true, 0, {}},
    };
    for (const auto &c : casos) {
        db::Query l;
        ui::MontaListaCadastro(l, select, "id", c.chave, c.soChave, "nome", c.texto, c.buscando, "nome", c.limite);
        l.open();
        QList<int> ids;
        for (l.first(); !l.eof(); l.next())
            ids << l.fieldByName("id").asInteger();
        EXPECT_EQ(ids, c.ids) << c.texto << " " << c.limite;
    }
}
