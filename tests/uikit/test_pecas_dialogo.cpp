// The small pieces dialogs repeat: the closing row, the flat list, the row the user must pick first and
// the named widget.
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/PecasDialogo.h"
#include "tests/support/MessageRecorder.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Builds the row twice, without and with the default-on-Enter flag, so that the layout is shown to
// stay the same and only the buttons' autoDefault to follow the flag.
TEST(PecasDialogo, LinhaDeFechoAlinhaADireitaSemBotaoPadrao)
{
    for (const bool padraoNoEnter : {false, true}) {
        QDialog dono;   // a dialog's buttons are default buttons unless told otherwise
        TLinhaDeBotoes *linha = LinhaDeFecho(&dono, {{QStringLiteral("btnOK"), QStringLiteral("OK")},
                                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}},
                                             padraoNoEnter);
        dono.setLayout(linha);
        ASSERT_EQ(linha->Quantidade(), 2);
        // Three layout items for two buttons: the stretch is an item too, while Quantidade counts
        // buttons only.
        ASSERT_EQ(linha->count(), 3);
        EXPECT_NE(linha->itemAt(0)->spacerItem(), nullptr) << "the stretch comes first";
        EXPECT_EQ(linha->itemAt(1)->widget(), linha->Botao(QStringLiteral("btnOK")));
        EXPECT_EQ(linha->itemAt(2)->widget(), linha->Botao(QStringLiteral("btnCancelar")));
        // The row's own index skips the stretch, so button 0 here is layout item 1 above.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ((*linha)[i]->autoDefault(), padraoNoEnter) << "button " << i;
    }
}

TEST(PecasDialogo, ItemAtualOuAvisoAvisaQuandoNadaFoiEscolhido)
{
    testsupport::MessageRecorder msgs;
    QWidget dono;
    QTreeWidget *lista = ui::ListaSomenteLeitura(&dono, "lsvTeste", {QStringLiteral("Nome"), QStringLiteral("Valor")});
    EXPECT_EQ(dono.findChild<QTreeWidget *>(QStringLiteral("lsvTeste")), lista);
    EXPECT_FALSE(lista->rootIsDecorated());
    EXPECT_EQ(lista->columnCount(), 2);
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Valor"));

    EXPECT_EQ(ItemAtualOuAviso(lista, QStringLiteral("Selecione uma linha.")), nullptr) << "an empty list";
    // Giving the tree as parent adds the row and hands over its ownership, but does not make it
    // current; the next call must therefore still warn.
    auto *linha = new QTreeWidgetItem(lista, {QStringLiteral("A"), QStringLiteral("1")});
    EXPECT_EQ(ItemAtualOuAviso(lista, QStringLiteral("Selecione uma linha.")), nullptr) << "rows, none current";
    // One message from each of the two refused calls. It has to be an ASSERT, because at(0) on an
    // empty list would abort the run.
    ASSERT_EQ(msgs.messages.size(), 2);
    EXPECT_EQ(msgs.messages.at(0).kind, MessageSink::Kind::Error);
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione uma linha."));

    // With a current row the helper returns that very item and records nothing, so the count below
    // stays at 2.
    lista->setCurrentItem(linha);
    EXPECT_EQ(ItemAtualOuAviso(lista, QStringLiteral("Selecione uma linha.")), linha);
    EXPECT_EQ(msgs.messages.size(), 2) << "no box when a row is current";
}

TEST(PecasDialogo, NomeadoCriaOFilhoComNomeELegenda)
{
    QWidget dono;
    auto *caixa = Nomeado<QCheckBox>(&dono, "chkTodos", QStringLiteral("Marcar todos"));
    // The caption may be left out, as for a tree, which has no text of its own.
    auto *lista = Nomeado<QTreeWidget>(&dono, "lsvSemLegenda");
    EXPECT_EQ(caixa->parent(), &dono);
    EXPECT_EQ(caixa->text(), QStringLiteral("Marcar todos"));
    EXPECT_EQ(dono.findChild<QCheckBox *>(QStringLiteral("chkTodos")), caixa);
    EXPECT_EQ(dono.findChild<QTreeWidget *>(QStringLiteral("lsvSemLegenda")), lista);
}
