// The promotion coupons look-up and the on-call stickers, through their widgets; the stickers checked in
// the PDF of their template.
#include "cashdesk/baixa/AdesivosPlantao.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmCupomPromocao.h"
#include "cashdesk/telas/frmImpAdesivosPlantao.h"
#include "core/Local.h"
#include "core/report/Report.h"
#include "core/ui/DataGrid.h"
#include "core/ui/IntegerEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Plain text functions, so these checks need neither the database nor a login.
TEST(Adesivos, TextsOfASticker)
{
    // Grouping starts at 11 digits and splits them 4, 3 and the rest: 08001234567 becomes 0800 123
    // 4567, and a twelfth digit simply lengthens the last group. Ten digits or an empty text come
    // back unchanged.
    const std::pair<const char *, const char *> gratuitos[] = {
        {"08001234567", "0800 123 4567"}, {"0800123456", "0800123456"}, {"", ""}, {"080012345678", "0800 123 45678"}};
    for (auto [numero, esperado] : gratuitos)
        EXPECT_EQ(cashdesk::FormataTelefoneGratuito(QString::fromLatin1(numero)), QString::fromLatin1(esperado)) << numero;
    // The bar separates the numbers. The first one is labelled Fixo and each later one Cel., so
    // "1|2|3" gives one Fixo and two Cel. entries; without a bar there is only the Fixo part.
    const std::pair<const char *, const char *> telefones[] = {
        {"a|b", "Fixo: a Cel.:b"}, {"3000-0000", "Fixo: 3000-0000"}, {"1|2|3", "Fixo: 1 Cel.:2 Cel.:3"}};
    for (auto [t, esperado] : telefones)
        EXPECT_EQ(cashdesk::TelefonesDoAdesivo(QString::fromLatin1(t)), QString::fromLatin1(esperado)) << t;
}

// Gives the coupon and sticker tests a fresh database and a logged-in cashier; each test inserts
// its own rows.
class CuponsAdesivos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(950, QStringLiteral("CAIXA5"), {103010000});
    }
    // Sends the key straight to the widget whether or not it has the focus. The delivery is
    // synchronous, so its effects can be checked on the next line.
    static void tecla(QWidget *w, int key)
    {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    }
};

TEST_F(CuponsAdesivos, CouponsOfNaturalPersonHolders)
{
    // The company's contract 9600 has a coupon of its own, so its absence from the results comes
    // from the kind of holder and not from a lack of coupons. Contract 9700 belongs to a natural
    // person without coupons and serves the empty list at the end.
    sql(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values"
        " (9501, 'ANA SORTE', '11144477735', true), (9502, 'SORTE COMERCIO LTDA', null, false),"
        " (9503, 'BRUNO SORTE', '52998224725', true);"
        "insert into tbgPessoaFisica (idPessoa, cdCPF) values (9501, '11144477735'), (9503, '52998224725');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa) overriding system value values"
        " (95, 9500, 9501), (96, 9600, 9502), (97, 9700, 9503);"
        "insert into promoCPTipoCupom (idTipoCupom, dsTipo) overriding system value values (1, 'PAGAMENTO EM DIA');"
        "insert into promoCPCupom (idTipoCupom, cdContrato, cdBaixa, nnCupom) values"
        " (1, 9500, '03/2025', '041275'), (1, 9500, '04/2025', '118930'), (1, 9600, '03/2025', '999999')"));
    MessageRecorder rec;
    TfrmCupomPromocao frm;
    frm.show();
    QApplication::processEvents();
    // Checked after the form is shown, since a child of a window that is not shown is never
    // visible and the check would prove nothing.
    EXPECT_FALSE(frm.ToolBar1->isVisible());
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Cupons Promoção"));

    struct Caso {
        int opcao;
        const char *texto;
        QStringList titulares;
    };
    // "sorte" shows that the name is matched anywhere and in any case. The CPF is typed with
    // punctuation although it is stored as bare digits. The 9500 case must stay last: the step
    // after the loop opens whatever record that search left in the query.
    const Caso casos[] = {
        {1, "sorte", {QStringLiteral("ANA SORTE"), QStringLiteral("BRUNO SORTE")}},   // the company never
        {0, "9600", {}},
        {0, "abc", {}},
        {2, "529.982.247-25", {QStringLiteral("BRUNO SORTE")}},
        {0, "9500", {QStringLiteral("ANA SORTE")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        frm.cmbLocalizaPor->setCurrentIndex(c.opcao);
        frm.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        frm.BtnLocaliza->click();
        QStringList achados;
        for (frm.QRY.first(); !frm.QRY.eof(); frm.QRY.next())
            achados << frm.QRY.fieldByName(QStringLiteral("Titular")).asString();
        // Sorted so that the comparison does not depend on the order in which the query returns
        // the holders.
        achados.sort();
        EXPECT_EQ(achados, c.titulares);
    }
    // Enter on the row: the holder's data and coupons.
    frm.QRY.first();
    // Return opens the current record, which is why the query is moved to its first row
    // beforehand; the loop above had left it at the end.
    tecla(frm.dbg, Qt::Key_Return);
    EXPECT_EQ(frm.PGC->currentWidget(), frm.tbsDados);
    EXPECT_TRUE(frm.tbsDados->isEnabled());
    // The key is the contract code 9500, not the idContrato 95.
    EXPECT_EQ(frm.ChaveID, 9500);
    EXPECT_EQ(frm.lblNmTitular->text(), QStringLiteral("ANA SORTE"));
    EXPECT_EQ(frm.lblCdCpf->text(), QStringLiteral("11144477735"));
    // Two of the three coupons inserted; the third belongs to contract 9600.
    ASSERT_EQ(frm.lvCupom->topLevelItemCount(), 2);
    EXPECT_EQ(frm.lvCupom->topLevelItem(0)->text(0), QStringLiteral("03/2025"));
    EXPECT_EQ(frm.lvCupom->topLevelItem(0)->text(1), QStringLiteral("PAGAMENTO EM DIA"));
    EXPECT_EQ(frm.lvCupom->topLevelItem(0)->text(2), QStringLiteral("041275"));

    // A holder without coupons: an empty list.
    frm.PGC->setCurrentIndex(0);
    frm.cmbLocalizaPor->setCurrentIndex(0);
    frm.EdtTextoLocaliza->setText(QStringLiteral("9700"));
    frm.BtnLocaliza->click();
    frm.QRY.first();
    tecla(frm.dbg, Qt::Key_Return);
    EXPECT_EQ(frm.lblNmTitular->text(), QStringLiteral("BRUNO SORTE"));
    // The two coupons of the previous holder must be gone: loading a holder replaces the list and
    // does not add to it.
    EXPECT_EQ(frm.lvCupom->topLevelItemCount(), 0);
}

TEST_F(CuponsAdesivos, TheHiddenDeskLinkOpensTheCoupons)
{
    cashdesk::TfrmBaixaUnificada tela;
    tela.show();
    // isHidden is true only for a widget hidden explicitly, so this holds even though the window
    // around it is shown.
    ASSERT_TRUE(tela.lblNumerosDaSorte->isHidden());
    QString aberta;
    testsupport::QuandoModal([&](QWidget *w) {
        aberta = QString::fromLatin1(w->metaObject()->className());
        w->close();
    });
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The event goes directly to the label, which a real click could not reach while it is hidden.
    // The call returns once the dialog has been closed, so the handler above had to be armed
    // first.
    QApplication::sendEvent(tela.lblNumerosDaSorte, &solta);
    EXPECT_EQ(aberta, QStringLiteral("TfrmCupomPromocao"));
}

TEST_F(CuponsAdesivos, StickersOfTheListGroupedByBranch)
{
    // Existing branches are deactivated first, so the combo box holds only the ones inserted here.
    // ALFA has the lower place in the alphabet but the higher id, which tells name order from id
    // order. It also points to ZETA as its on-call branch while keeping its own telephones.
    sql(QStringLiteral(
        "update tbgFilial set flDesativada = true;"
        "insert into tbgFilial (idFilial, nmFilial, idFilialPlantao, cdTelefonesFilialPlantao, cdTelefoneGratuito)"
        " overriding system value values"
        " (9510, 'ZETA PLANTÃO', null, '(85) 3222-0000|(85) 98888-0000', '08001234567'),"
        " (9511, 'ALFA CENTRO', 9510, '(85) 3111-0000|(85) 97777-0000', '08007654321'),"
        " (9512, 'BETA DESATIVADA', null, null, null);"
        "update tbgFilial set flDesativada = true where idFilial = 9512"));
    MessageRecorder rec;
    TfrmImpAdesivosPlantao frm;
    frm.show();
    QApplication::processEvents();
    QStringList nomes;
    for (int i = 0; i < frm.cmbFilial->count(); ++i)
        nomes << frm.cmbFilial->itemText(i);
    // The prompt takes index 0, so in the rest of the test index 1 is ALFA and index 2 is ZETA.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("-- SELECIONE UMA FILIAL --"), QStringLiteral("ALFA CENTRO"),
                                  QStringLiteral("ZETA PLANTÃO")}));

    // Refusals: no branch chosen, no quantity; an empty list has nothing to print.
    frm.btnVisualizar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A lista está vazia. Não há o que imprimir."));
    // A valid quantity is set so that the missing branch is the only reason for the refusal; the
    // next attempt reverses the two.
    frm.edtQuantidade->setValor(3);
    frm.btnAdicionar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione uma filial"));
    frm.cmbFilial->setCurrentIndex(2);
    frm.edtQuantidade->setValor(0);
    frm.btnAdicionar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Digite a quantidade de etiquetas"));

    // ZETA with 3 and again with 2, ALFA with 1; ZETA's second item ticked only for removal.
    auto adiciona = [&](int indice, int qtd) {
        frm.cmbFilial->setCurrentIndex(indice);
        frm.edtQuantidade->setValor(qtd);
        frm.btnAdicionar->click();
    };
    adiciona(2, 3);
    adiciona(2, 2);
    adiciona(1, 1);
    // Adding ZETA twice gives two rows, not one with the quantities summed, so ALFA is at index 2.
    ASSERT_EQ(frm.lsvFiliais->topLevelItemCount(), 3);
    const QTreeWidgetItem *alfa = frm.lsvFiliais->topLevelItem(2);
    // Column 1 of ALFA's row names its on-call branch, while the toll-free number in column 4 is
    // ALFA's own.
    EXPECT_EQ(alfa->text(1), QStringLiteral("ZETA PLANTÃO"));
    EXPECT_EQ(alfa->text(4), QStringLiteral("0800 765 4321"));
    // The tick must not affect printing: all 3 + 2 + 1 = 6 stickers are still expected in the PDF.
    frm.lsvFiliais->topLevelItem(1)->setCheckState(0, Qt::Checked);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("adesivos.pdf"));
    // The preview is replaced by an export to a file whose text can be read back.
    TfrmImpAdesivosPlantao::Visualizador() = [&](report::Report &r) { r.exportPdf(pdf); };
    frm.btnVisualizar->click();
    // The hook is reset because its lambda refers to local variables of this test and must not
    // outlive them.
    TfrmImpAdesivosPlantao::Visualizador() = nullptr;
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_EQ(texto.count(QStringLiteral("CENTRAL DE ATENDIMENTO 24 HORAS")), 6) << texto.toStdString();
    // One group per branch, in name order; five stickers of ZETA in one group.
    const qsizetype posAlfa = texto.indexOf(QStringLiteral("ALFA CENTRO"));
    const qsizetype posZeta = texto.indexOf(QStringLiteral("ZETA PLANTÃO"));
    ASSERT_GE(posAlfa, 0);
    EXPECT_GT(posZeta, posAlfa);
    // The name is printed once as the group heading, although ZETA fills two rows; its telephones
    // appear 3 + 2 = 5 times.
    EXPECT_EQ(texto.count(QStringLiteral("ZETA PLANTÃO")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("Fixo: (85) 3222-0000 Cel.:(85) 98888-0000")), 5);
    EXPECT_EQ(texto.count(QStringLiteral("0800 123 4567")), 5);
    EXPECT_EQ(texto.count(QStringLiteral("Fixo: (85) 3111-0000 Cel.:(85) 97777-0000")), 1);

    // Removal: nothing ticked is refused; the ticked item goes after Yes.
    for (int i = 0; i < frm.lsvFiliais->topLevelItemCount(); ++i)
        frm.lsvFiliais->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    // The tick left from the printing step has just been taken off, otherwise this click would
    // remove a row instead of being refused.
    frm.btnRemover->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione um ou mais itens na lista para remover"));
    frm.lsvFiliais->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.btnRemover->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Deseja realmente remover os itens selecionados?"));
    // One row out of three is gone, so two remain.
    EXPECT_EQ(frm.lsvFiliais->topLevelItemCount(), 2);
    // "Marcar Todos" ticks every item and the ones added after it.
    frm.chbMarcarTodos->setChecked(true);
    // Added while the box is already ticked, so the loop below covers this new row as well as the
    // two older ones.
    adiciona(1, 4);
    for (int i = 0; i < frm.lsvFiliais->topLevelItemCount(); ++i)
        EXPECT_EQ(frm.lsvFiliais->topLevelItem(i)->checkState(0), Qt::Checked) << i;
}

} // namespace
