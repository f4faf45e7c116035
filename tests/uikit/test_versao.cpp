#include "tests/uikit/Fixture.h"
#include "core/ui/DataGrid.h"
#include "core/VersaoRegistro.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using Kind = MessageSink::Kind;

// A save never overwrites a row that another connection changed or removed after it was loaded.
class FormVersao : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        outra.setParams(database->ownerParams());
        outra.open();
    }
    void TearDown() override
    {
        outra.close();
        FormTest::TearDown();
    }
    QString nome(int id)
    {
        db::Query q;
        q.setSQL(QStringLiteral("select nmItem from tstItem where idItem = :id"));
        q.bind(QStringLiteral("id"), id);
        q.open();
        return q.isEmpty() ? QStringLiteral("(removido)") : q.fieldByName(QStringLiteral("nmItem")).asString();
    }
    // Loads the row named de for alteration, lets the other connection run its SQL (":id" is the row),
    // types "DIGITADO" and clicks "Grava". Answers the row's key.
    template <class Form> int altera(Form &frm, const QString &de, const QString &deFora)
    {
        EXPECT_TRUE(frm.QRY.locate(QStringLiteral("nmItem"), de));
        frm.dbg->selectRow(frm.QRY.recNo());
        frm.tbtAltera->click();
        EXPECT_EQ(frm.GetOp(), TOperacao::u);
        EXPECT_EQ(frm.edtNome->text(), de);
        const int id = frm.ChaveID;
        if (!deFora.isEmpty())
            outra.exec(QString(deFora).replace(QStringLiteral(":id"), QString::number(id)));
        frm.edtNome->setText(QStringLiteral("DIGITADO"));
        frm.tbtGrava->click();
        return id;
    }
    template <class Form> void verifica(const char *tela)
    {
        const struct {
            const char *caso, *deFora, *resta;
        } casos[] = {
            {"nobody else", "", "DIGITADO"},
            {"changed", "update tstItem set nmItem = 'OUTRO' where idItem = :id", "OUTRO"},
            {"deleted", "delete from tstItem where idItem = :id", "(removido)"},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(tela) + ", " + c.caso);
            msgs.clear();
            Form frm;
            frm.show();
            const int id = altera(frm, QStringLiteral("BETA"), QString::fromLatin1(c.deFora));
            EXPECT_EQ(nome(id), QString::fromLatin1(c.resta));
            if (qstrcmp(c.resta, "DIGITADO") == 0) {
                EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
                EXPECT_EQ(frm.GetOp(), TOperacao::b);
            } else {
                ASSERT_EQ(msgs.messages.size(), 1);
                EXPECT_EQ(msgs.last(), QStringLiteral("O registro foi alterado por outro usuário. Carregue-o novamente."));
                EXPECT_EQ(msgs.messages.last().kind, Kind::Error);
                EXPECT_EQ(frm.GetOp(), TOperacao::u) << "the mode is kept";
                EXPECT_EQ(frm.edtNome->text(), QStringLiteral("DIGITADO")) << "the typed data is kept";
                EXPECT_TRUE(frm.edtNome->isEnabled());
                EXPECT_TRUE(frm.tbtGrava->isEnabled());
            }
            sql("delete from tstItem; insert into tstItem (nmItem) values ('ALFA'), ('BETA'), ('GAMA')");
        }
    }
    db::Connection outra{QStringLiteral("qv_test_outra")};
};

TEST_F(FormVersao, ListaEDados) { verifica<TfrmCadItem>("list and data"); }

TEST_F(FormVersao, MestreDetalheConfereOMestre) { verifica<TfrmCadItemMD>("master-detail"); }

// The version is the one read with the list: a row changed after the list was read and altered
// afterwards (the form showing the old values) is refused; loaded again, it saves.
TEST_F(FormVersao, ListaAntigaEhRecusada)
{
    TfrmCadItem frm;
    frm.show();
    outra.exec(QStringLiteral("update tstItem set nmItem = 'BETA NOVO' where nmItem = 'BETA'"));
    altera(frm, QStringLiteral("BETA"), QString());
    EXPECT_EQ(msgs.last(), TVersaoRegistro::Mensagem());
    EXPECT_EQ(conta("where nmItem = 'BETA NOVO'"), 1);

    frm.tbtCancela->click();
    frm.EdtTextoLocaliza->setText(QStringLiteral("BETA"));
    frm.BtnLocaliza->click();
    msgs.clear();
    const int id = altera(frm, QStringLiteral("BETA NOVO"), QString());
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(nome(id), QStringLiteral("DIGITADO"));
}

// A check the server refuses is told by its own reason, not as a row someone else changed.
TEST_F(FormVersao, RecusaDoServidorDizOMotivo)
{
    TfrmCadItem frm;
    frm.show();
    sql("delete from segVersaoTabela where nmTabela = 'tstItem'");
    const int id = altera(frm, QStringLiteral("BETA"), QString());
    EXPECT_EQ(msgs.last(), QStringLiteral("Esta tabela não pode ser alterada por esta janela."));
    EXPECT_EQ(nome(id), QStringLiteral("BETA"));
    EXPECT_EQ(frm.GetOp(), TOperacao::u);
}

// The check holds the row until the save's transaction ends, so nobody changes it in between.
TEST_F(FormVersao, ConferenciaTravaALinha)
{
    TVersaoRegistro v;
    v.Define(QStringLiteral("tstItem"), QStringLiteral("idItem"));
    db::Query lista;
    v.LeLista(lista, [&] {
        lista.setSQL(QStringLiteral("select idItem, nmItem from tstItem where nmItem = 'BETA'"));
        lista.open();
    });
    const int id = lista.fieldByName(QStringLiteral("idItem")).asInteger();
    v.Guarda(id);
    outra.exec(QStringLiteral("set lock_timeout = '200ms'"));
    const QString muda = QStringLiteral("update tstItem set nmItem = 'OUTRO' where idItem = %1").arg(id);
    {
        db::Transaction t(*db::mainConnection());
        EXPECT_TRUE(v.Confere(*db::mainConnection(), id));
        EXPECT_THROW(outra.exec(muda), std::exception) << "the row is locked while the save runs";
    }
    outra.exec(muda);
    EXPECT_EQ(nome(id), QStringLiteral("OUTRO"));
}

// Only one-column keys of the program's own tables; the key is a value, never SQL.
TEST_F(FormVersao, ProcedimentoRecusaTabelasForaDoPrograma)
{
    sql("create table tstSemChave (a integer); create table tstDupla (a integer, b integer, primary key (a, b));"
        "create view tstVisao as select * from tstItem");
    const struct {
        const char *tabela, *chave;
    } recusadas[] = {
        {"pg_catalog.pg_authid", "10"}, {"information_schema.sql_features", "1"}, {"tstVisao", "1"},
        {"tstSemChave", "1"}, {"tstDupla", "1"}, {"tstItem", "1 or true"},
    };
    for (const auto &r : recusadas) {
        db::Query q;
        q.setSQL(QStringLiteral("select * from SPVerificaVersaoRegistro(:t, :c, 1)"));
        q.bind(QStringLiteral("t"), QString::fromLatin1(r.tabela));
        q.bind(QStringLiteral("c"), QString::fromLatin1(r.chave));
        EXPECT_THROW(q.open(), std::exception) << r.tabela << " " << r.chave;
    }
    EXPECT_EQ(conta(), 3);
}
