/*
 * Drives the forms that let a user choose rows from a query: a tree picker opened through Local, a
 * list box with a search edit, and a check list. Each test fills its widget from tstItem, then
 * acts through the form's own click handlers and state. Confirming with nothing chosen leaves a
 * message in msgs and the form unconfirmed; a valid choice gives a result the caller can read.
 */
#include "tests/uikit/Fixture.h"
#include "core/frmEscolherItens.h"
#include "core/frmMontaCheckBox.h"
#include "core/frmMontaListBox.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

using Itens = QList<QPair<QString, int>>;

class Escolha : public FormTest {};

TEST_F(Escolha, EscolherItensMarcados)
{
    // Registered before the call below, because the modal picker holds that call until it closes.
    QuandoModal([this](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherItens *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Itens"));
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Escolha"));
        EXPECT_EQ(f->lsvItens->headerItem()->text(1), QStringLiteral("Código"));
        EXPECT_EQ(f->lsvItens->topLevelItemCount(), 3);
        f->btnOKClick();
        EXPECT_EQ(msgs.last(), QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista."));
        EXPECT_TRUE(f->isVisible());
        // setChecked does not emit clicked, so the handler is called directly. It checks the three
        // rows; unchecking row 1, BETA, leaves ALFA and GAMA.
        f->chbMarcarTodos->setChecked(true);
        f->chbMarcarTodosClick();
        f->lsvItens->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        f->btnOKClick();
    });
    Itens escolhidos;
    // The first query column is the key and the rest fill the captions in order. The result pairs
    // the first caption's text with the key, as in ("ALFA", 1).
    ASSERT_TRUE(Local->EscolherItensDoListView(
        QStringLiteral("Itens"), QStringLiteral("Escolha"), {QStringLiteral("Nome"), QStringLiteral("Código")}, {200, 80},
        QStringLiteral("select idItem, nmItem, idItem::varchar as cd from tstItem where idItem <= :max order by idItem"),
        escolhidos, true, {{QStringLiteral("max"), 10}}));
    ASSERT_EQ(escolhidos.size(), 2);
    EXPECT_EQ(escolhidos[0], qMakePair(QStringLiteral("ALFA"), 1));
    EXPECT_EQ(escolhidos[1], qMakePair(QStringLiteral("GAMA"), 3));
}

TEST_F(Escolha, EscolhaUnicaEEsc)
{
    QuandoModal([this](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherItens *>(w);
        EXPECT_TRUE(f->lsvItens->topLevelItemCount() == 0);
        f->btnOKClick();
        EXPECT_EQ(msgs.last(), QStringLiteral("Para continuar é necessário selecionar um item da lista."));
        // Escape goes to the list, not the form, and must still close the dialog, or the call that
        // opened it would not return.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(f->lsvItens, &esc);
    });
    Itens escolhidos;
    EXPECT_FALSE(Local->EscolherItensDoListView(QStringLiteral("Itens"), QString(), {QStringLiteral("Nome")}, {200},
                                                QStringLiteral("select idItem, nmItem from tstItem where false"),
                                                escolhidos, false));
    EXPECT_TRUE(escolhidos.isEmpty());
}

TEST_F(Escolha, ListaComFiltro)
{
    // On the heap because the form deletes itself after closing; the QPointer turns null when that
    // happens.
    auto *f = new TfrmMontaListBox;
    QPointer<TfrmMontaListBox> guarda(f);
    f->flFilterQry = true;
    f->CampoChave = QStringLiteral("idItem");
    f->CampoString = QStringLiteral("nmItem");
    f->qryDados.setSQL(QStringLiteral("select idItem, nmItem from tstItem order by nmItem"));
    ui::MontaListBox(f->CampoChave, f->CampoString, f->lsbLista, &f->qryDados, false);
    f->show();
    EXPECT_EQ(f->lsbLista->count(), 3);
    // "MA" stands inside GAMA only, so the filter matches anywhere in the text.
    f->edtLocaliza->setText(QStringLiteral("MA"));
    ASSERT_EQ(f->lsbLista->count(), 1);
    EXPECT_EQ(f->lsbLista->item(0)->text(), QStringLiteral("GAMA"));
    f->edtLocaliza->clear();
    EXPECT_EQ(f->lsbLista->count(), 3);
    f->btnCOnfirmaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não Foi selecionado Nenhum Item!"));
    // By name, row 1 is BETA. Confirming must leave qryDados on that same record, since callers
    // read its fields.
    f->lsbLista->setCurrentRow(1);
    f->btnCOnfirmaClick();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(f->qryDados.fieldByName(QStringLiteral("nmItem")).asString(), QStringLiteral("BETA"));
    // No event loop runs here, so the pending deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull()) << "the list frees itself when closed";
}

TEST_F(Escolha, ListaSemFiltroProcuraItemExato)
{
    TfrmMontaListBox f;
    f.CampoChave = QStringLiteral("idItem");
    f.CampoString = QStringLiteral("nmItem");
    f.qryDados.setSQL(QStringLiteral("select idItem, nmItem from tstItem order by nmItem"));
    ui::MontaListBox(f.CampoChave, f.CampoString, f.lsbLista, &f.qryDados, false);
    // Without flFilterQry the list keeps its three rows and typing only moves the current one, on
    // a full match: "BET" finds nothing.
    f.edtLocaliza->setText(QStringLiteral("BET"));
    EXPECT_EQ(f.lsbLista->currentRow(), -1);
    f.edtLocaliza->setText(QStringLiteral("BETA"));
    EXPECT_EQ(f.lsbLista->currentItem()->text(), QStringLiteral("BETA"));
    EXPECT_EQ(f.lsbLista->count(), 3);
}

TEST_F(Escolha, ListaDeMarcar)
{
    TfrmMontaCheckBox f;
    db::Query q;
    q.setSQL(QStringLiteral("select idItem, nmItem from tstItem order by idItem"));
    ui::MontaClb(QStringLiteral("idItem"), QStringLiteral("nmItem"), f.clbLista, &q, true, true);
    f.chkMarcar->setChecked(true);
    f.chkMarcarClick();
    // Keys are joined with a comma and a space, in list order.
    EXPECT_EQ(ui::ChavesClb(f.clbLista), QStringLiteral("1, 2, 3"));
    f.chkMarcar->setChecked(false);
    f.chkMarcarClick();
    f.btnConfirmaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não Foi selecionado Nenhum Item!"));
    EXPECT_NE(f.result(), int(mrOk));
    f.clbLista->item(2)->setCheckState(Qt::Checked);
    f.btnConfirmaClick();
    EXPECT_EQ(f.result(), int(mrOk));
}
