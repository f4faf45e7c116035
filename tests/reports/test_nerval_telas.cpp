// The NERVAL screens through their widgets: the group search and save, the group operations moved one by one
// and all at once, the business units; and their writers' own checks.
#include "reports/posting/frmCadVevevNerval.h"
#include "reports/posting/frmVkdUnidadeNegocio.h"
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::DbTest;

namespace {

// Runs the NERVAL screens and two stored procedures against a small seeded database, and compares
// what the widgets show with what the tables hold. SetUp seeds the rows first and then logs in a
// user with three access codes. The screen tests build a form, hand it a TAvisosGuardados that
// supplies the yes or no answer and keeps the error text, and drive it by clicks. Results are read
// from the lists through Textos and Itens and from the tables through ownerValue.
// EscritoresConferemNoServidor uses no form and calls the procedures itself.
class TelasNerval : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Explicit ids do not advance an identity sequence, so setval moves it to 10: the next
        // group saved by a screen gets 11 instead of colliding with 1 to 3. In vkdVevev,
        // flSeguranca splits the names between the regional lists (0) and the security lists (1).
        sql(QStringLiteral(R"(
insert into dbNERVAL.segVevev (idVevev, nmVevev, dsVevev) overriding system value values
  (1, 'FINANCEIRO', 'Equipe'), (2, 'D''ÁVILA CONTABILIDADE', 'Externo'), (3, 'AUDITORIA', null);
select setval(pg_get_serial_sequence('dbNERVAL.segVevev', 'idvevev'), 10);
insert into dbNERVAL.segOperacao (idOperacao, nmOperacao) values (1, 'A - INCLUIR'), (2, 'B - ALTERAR'), (3, 'C - EXCLUIR');
insert into dbNERVAL.segOperacaoVevev (idOperacao, idVevev) values (1, 1);
insert into dbNERVAL.vkdVevev (idVevev, nmVevev, flSeguranca) values (1, 'REGIONAL SUL', 0), (2, 'REGIONAL NORTE', 0),
  (3, 'SEG VISIBILIDADE', 1), (4, 'SEG GESTAO', 1);
insert into dbNERVAL.vkdUnidadeNegocio (idUNIDADENEGOCIO, nmUNIDADENEGOCIO, idVevev, idVevev2, idVevevSeguranca)
  overriding system value values (1, 'UNIDADE A', 1, 4, 3), (2, 'UNIDADE B', 2, null, null);
)"));
        entraComo(10, QStringLiteral("ADMNERVAL"), {99902, 99903, 99905});
    }
    static QStringList Textos(const QTreeWidget *t, int coluna = 0)
    {
        QStringList r;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            r << t->topLevelItem(i)->text(coluna);
        return r;
    }
    static QStringList Itens(const QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
};

TEST_F(TelasNerval, GruposBuscaEGravacao)
{
    TAvisosGuardados avisos(true);
    TfrmCadVevevNerval t;
    t.Avisos = &avisos;
    t.show();
    // The rows come by name, not by id: this order is ids 3, 2, 1.
    EXPECT_EQ(Textos(t.dbg, 1), (QStringList{QStringLiteral("AUDITORIA"), QStringLiteral("D'ÁVILA CONTABILIDADE"), QStringLiteral("FINANCEIRO")}));
    // The apostrophe matters: pasted unescaped into the SQL, it would end the string literal and
    // break the search.
    t.EdtTextoLocaliza->setText(QStringLiteral("D'Á"));
    t.BtnLocaliza->click();
    EXPECT_EQ(Textos(t.dbg, 1), QStringList{QStringLiteral("D'ÁVILA CONTABILIDADE")});

    // Include and save: only the saved group is listed.
    t.tbtInclui->click();
    t.edtNmVevev->setText(QStringLiteral("TESOURARIA"));
    t.tbtGrava->click();
    EXPECT_EQ(Textos(t.dbg, 1), QStringList{QStringLiteral("TESOURARIA")});

    // A row changed by someone else since it was loaded is not overwritten.
    t.EdtTextoLocaliza->setText(QStringLiteral("AUDITORIA"));
    t.BtnLocaliza->click();
    t.tbtAltera->click();
    // The other user changes the description while this edit changes only the name, so the
    // conflict check has to cover more than the edited field. The update must come after the
    // screen has loaded the row; run before BtnLocaliza, it would be loaded as the current value
    // and the save would succeed.
    sql(QStringLiteral("update dbNERVAL.segVevev set dsVevev = 'mudou' where idVevev = 3"));
    t.edtNmVevev->setText(QStringLiteral("AUDITORIA INTERNA"));
    t.tbtGrava->click();
    EXPECT_TRUE(avisos.erro.contains(QStringLiteral("alterado ou excluído por outro usuário"))) << avisos.erro.toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select nmVevev from dbNERVAL.segVevev where idVevev = 3")).toString(), QStringLiteral("AUDITORIA"));
}

// The groups screen at its own size shows its five buttons on its toolbar (none left to an overflow menu),
// enabled by mode, and each works: include then cancel saves nothing; alter and save; delete asks, "Não"
// keeps the group and "Sim" deletes it.
TEST_F(TelasNerval, GruposCincoBotoesVisiveisEOperantes)
{
    auto conta = [this](const QString &onde) {
        return ownerValue(QStringLiteral("select count(*) from dbNERVAL.segVevev where ") + onde).toInt();
    };
    TAvisosGuardados sim(true), nao(false);
    TfrmCadVevevNerval t;
    t.Avisos = &sim;
    t.show();
    // Lets pending show and layout events run, so that the positions measured below are final.
    QApplication::processEvents();
    for (QToolButton *b : {t.tbtInclui, t.tbtAltera, t.tbtGrava, t.tbtCancela, t.tbtExclui}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isVisible());
        // A visible button can still be cut off by the form's edge, so its whole rectangle, mapped
        // to form coordinates, must lie inside the form.
        EXPECT_TRUE(t.rect().contains(QRect(b->mapTo(&t, QPoint(0, 0)), b->size())));
    }
    // Names are collected in this fixed button order, so the expected lists below must follow the
    // same order.
    auto ativos = [&t] {
        QStringList r;
        for (QToolButton *b : {t.tbtInclui, t.tbtAltera, t.tbtGrava, t.tbtCancela, t.tbtExclui})
            if (b->isEnabled())
                r << b->objectName();
        return r;
    };
    const QStringList navegando{QStringLiteral("tbtInclui"), QStringLiteral("tbtAltera"), QStringLiteral("tbtExclui")};
    const QStringList editando{QStringLiteral("tbtGrava"), QStringLiteral("tbtCancela")};
    EXPECT_EQ(ativos(), navegando);

    t.tbtInclui->click();
    EXPECT_EQ(ativos(), editando);
    EXPECT_EQ(t.PGC->currentWidget(), t.tbsDados);
    t.edtNmVevev->setText(QStringLiteral("NOVO"));
    t.tbtCancela->click();
    EXPECT_EQ(ativos(), navegando);
    EXPECT_EQ(t.PGC->currentWidget(), t.tbsLista);
    EXPECT_EQ(conta(QStringLiteral("nmVevev = 'NOVO'")), 0);

    t.EdtTextoLocaliza->setText(QStringLiteral("FINANCEIRO"));
    t.BtnLocaliza->click();
    // The test selects no row itself: after a search with one match, the screen must take that row
    // as the current one.
    t.tbtAltera->click();
    EXPECT_EQ(t.edtNmVevev->text(), QStringLiteral("FINANCEIRO"));
    t.edtDsVevev->setText(QStringLiteral("Equipe financeira"));
    t.tbtGrava->click();
    EXPECT_TRUE(sim.erro.isEmpty()) << sim.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("idVevev = 1 and dsVevev = 'Equipe financeira'")), 1);
    EXPECT_EQ(Textos(t.dbg, 1), QStringList{QStringLiteral("FINANCEIRO")});

    t.EdtTextoLocaliza->setText(QStringLiteral("AUDITORIA"));
    t.BtnLocaliza->click();
    // Only the answer changes between the two clicks. After "Não" the row must still be current,
    // because the second click deletes it without a new search.
    t.Avisos = &nao;
    t.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("idVevev = 3")), 1);
    EXPECT_EQ(t.PGC->currentWidget(), t.tbsLista);
    t.Avisos = &sim;
    t.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("idVevev = 3")), 0);
    EXPECT_TRUE(sim.erro.isEmpty()) << sim.erro.toStdString();
}

TEST_F(TelasNerval, OperacoesDosGrupos)
{
    TAvisosGuardados avisos(true);
    TfrmCadOperacaoVevevNerval t;
    t.Avisos = &avisos;
    t.show();
    t.CMB->setCurrentIndex(t.CMB->findData(1));
    // The handler is called directly, so the lists are loaded for group 1 without relying on a
    // signal from setCurrentIndex.
    t.CMBChange();
    EXPECT_EQ(Textos(t.dbgAdicionadas), QStringList{QStringLiteral("A - INCLUIR")});
    EXPECT_EQ(Textos(t.dbgRemovidas), (QStringList{QStringLiteral("B - ALTERAR"), QStringLiteral("C - EXCLUIR")}));

    // A single move needs a selected row.
    t.dbgRemovidas->clearSelection();
    t.btnAdd1->click();
    EXPECT_EQ(avisos.erro, QStringLiteral("Você deve primeiro selecionar uma linha!"));

    // "Adicionar Tudo" is one write: a failure on one operation leaves no grant.
    sql(QStringLiteral("create function pg_temp.falha() returns trigger language plpgsql as $$ begin"
                       " if new.idOperacao = 3 then raise exception 'falha forçada'; end if; return new; end $$;"
                       " create trigger tr_falha before insert on dbNERVAL.segOperacaoVevev for each row execute function pg_temp.falha()"));
    // Operations 2 and 3 are missing, and the trigger fails on 3. If each grant were committed
    // separately, 2 could stay behind and the count would be 2; the expected 1 is just the seeded
    // grant of operation 1.
    t.btnAddAll->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbNERVAL.segOperacaoVevev")).toInt(), 1);
    // While the trigger exists, operation 3 cannot be inserted, so it has to go before the second
    // attempt.
    sql(QStringLiteral("drop trigger tr_falha on dbNERVAL.segOperacaoVevev"));
    t.btnAddAll->click();
    EXPECT_EQ(Textos(t.dbgAdicionadas).size(), 3);
    // With all three operations granted there is nothing left to add, so the single move is
    // disabled; after "remove all" the same holds for btnDel1.
    EXPECT_FALSE(t.btnAdd1->isEnabled());
    t.btnDelAll->click();
    EXPECT_TRUE(Textos(t.dbgAdicionadas).isEmpty());
    EXPECT_FALSE(t.btnDel1->isEnabled());
}

TEST_F(TelasNerval, EscritoresConferemNoServidor)
{
    // Builds a new StoredProc for each call, so no parameter carries over, and returns the raw
    // Retorno code: 0 for success, -1 for a refusal.
    auto chama = [](const QList<db::ArgProc> &args) {
        db::StoredProc sp(QStringLiteral("SPUsegOperacaoVevevNerval"));
        for (const db::ArgProc &a : args)
            sp.addParam(a.nome, a.dir, a.valor);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        return sp.execProcRetornoBruto().toInt();
    };
    // The operations travel as one PostgreSQL array literal. Group 1 already holds operation 1, so
    // {1,2} mixes an existing grant with a new one: the call returns 0 and the group ends with 2
    // rows, not 3.
    const QList<db::ArgProc> concede = {{QStringLiteral("idVevev"), 1}, {QStringLiteral("idOperacoes"), QStringLiteral("{1,2}")},
                                        {QStringLiteral("flAdiciona"), true}};
    // A grant already present is not an error.
    EXPECT_EQ(chama(concede), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbNERVAL.segOperacaoVevev where idVevev = 1")).toInt(), 2);
    // Without the codes the server refuses, whatever the client.
    entraComo(20, QStringLiteral("SEMNERVAL"), {99902});
    EXPECT_EQ(chama({{QStringLiteral("idVevev"), 2}, {QStringLiteral("idOperacoes"), QStringLiteral("{1}")},
                     {QStringLiteral("flAdiciona"), true}}),
              -1);
    // Group 2 starts with no grants, so a single row here would mean the refused call had written.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbNERVAL.segOperacaoVevev where idVevev = 2")).toInt(), 0);
    db::StoredProc u(QStringLiteral("SPUvkdUnidadeNegocio"));
    u.addParam(QStringLiteral("idUnidadeNegocio"), db::ParamDir::In, 2);
    for (const char *n : {"idVevev", "idVevev2", "idVevevSeguranca", "idEmpresa", "idCoordenacao"})
        u.addParam(QString::fromLatin1(n), db::ParamDir::In, QVariant());
    // The array repeats, in the order of the five link parameters, the values read before the
    // edit. Its 2 matches the seeded idVevev of unit 2, so the first link gives no reason for a
    // conflict.
    u.addParam(QStringLiteral("lidos"), db::ParamDir::In, QStringLiteral("{2,NULL,NULL,NULL,NULL}"));
    u.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    EXPECT_EQ(u.execProcRetornoBruto().toInt(), -1);
    // The call asked for null in every link, so a write that went through would give 0 here
    // instead of 2.
    EXPECT_EQ(ownerValue(QStringLiteral("select idVevev from dbNERVAL.vkdUnidadeNegocio where idUNIDADENEGOCIO = 2")).toInt(), 2);
}

TEST_F(TelasNerval, UnidadesDeNegocio)
{
    TAvisosGuardados avisos(true);
    TfrmVkdUnidadeNegocio t;
    t.Avisos = &avisos;
    t.show();
    // Both lists start with a blank entry, which lets a link be empty, and continue by name.
    EXPECT_EQ(Itens(t.cmbRegional), (QStringList{QString(), QStringLiteral("REGIONAL NORTE"), QStringLiteral("REGIONAL SUL")}));
    EXPECT_EQ(Itens(t.cmbSeguranca1), (QStringList{QString(), QStringLiteral("SEG GESTAO"), QStringLiteral("SEG VISIBILIDADE")}));
    EXPECT_FALSE(t.cmbRegional->isEnabled());
    // The form opens on the first unit without being in edit mode; UNIDADE A has idVevev 1, which
    // is REGIONAL SUL.
    EXPECT_EQ(t.cmbRegional->currentText(), QStringLiteral("REGIONAL SUL"));

    // An edit left by moving to another unit is discarded.
    t.btnEdita->click();
    EXPECT_TRUE(t.cmbRegional->isEnabled());
    t.cmbRegional->setCurrentIndex(t.cmbRegional->findText(QStringLiteral("REGIONAL NORTE")));
    // Changing the current unit ends the edit without asking or saving. Going back must reload the
    // stored link, not the choice left in the combo.
    t.grdUnidades->setCurrentItem(t.grdUnidades->topLevelItem(1));
    EXPECT_FALSE(t.btnOK->isEnabled());
    t.grdUnidades->setCurrentItem(t.grdUnidades->topLevelItem(0));
    EXPECT_EQ(t.cmbRegional->currentText(), QStringLiteral("REGIONAL SUL"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idVevev from dbNERVAL.vkdUnidadeNegocio where idUNIDADENEGOCIO = 1")).toInt(), 1);

    // "Ok!" saves the links.
    t.btnEdita->click();
    t.cmbRegional->setCurrentIndex(t.cmbRegional->findText(QStringLiteral("REGIONAL NORTE")));
    t.btnOK->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select idVevev from dbNERVAL.vkdUnidadeNegocio where idUNIDADENEGOCIO = 1")).toInt(), 2);
    // Only the regional was changed. The security link must keep its 3, which shows that saving
    // does not blank the links left alone.
    EXPECT_EQ(ownerValue(QStringLiteral("select idVevevSeguranca from dbNERVAL.vkdUnidadeNegocio where idUNIDADENEGOCIO = 1")).toInt(), 3);
    EXPECT_FALSE(t.btnOK->isEnabled());
}

} // namespace
