// The widget kit's pieces that screens repeat, and the registry field kinds a declaration can hold:
// date, money, key picked in another registry, the system's fixed-row flag.
#include "tests/uikit/Fixture.h"
#include "core/ui/ArvoreMarcavel.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/EdicaoRotulada.h"
#include "core/ui/EscolhaCadastro.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/RotuloNegrito.h"
#include "core/ui/Tag.h"
#include "core/db/Query.h"
#include "core/MetadadosTelas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::NoSeletor;

namespace {

// A key pressed and released on the widget, as the keyboard sends it.
void tecla(QWidget *w, int key, const QString &texto = QString())
{
    // sendEvent delivers at once, so the effect is in place when the helper returns. The text
    // matters for edits: they insert it, and a key code alone types nothing.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

// Typing a text one key at a time.
void teclas(QWidget *w, const QString &texto)
{
    // Digits become Key_0 plus their value, so '7' gives Key_7. Qt's letter keys equal the
    // upper-case codes, so 'b' gives Key_B, while the text passed along keeps the case as typed.
    for (const QChar c : texto)
        tecla(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode(), QString(c));
}

} // namespace

TEST(LinhaDeBotoes, CriaOsBotoesNaOrdemComNomesECodigos)
{
    QWidget dono;
    auto *linha = new TLinhaDeBotoes(&dono, {{QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar"), 105012104},
                                             {QStringLiteral("btnRemover"), QStringLiteral("Remover")}});
    // From here the widget owns the layout, so nothing is deleted by hand.
    dono.setLayout(linha);
    // Added after the layout is in place, to show that a late button is placed and found by name
    // like the first ones.
    linha->Adiciona({QStringLiteral("btnExcel"), QStringLiteral("Enviar p/ Excel")});
    ASSERT_EQ(linha->Quantidade(), 3);
    EXPECT_EQ((*linha)[0]->text(), QStringLiteral("Adicionar"));
    EXPECT_EQ(linha->itemAt(2)->widget(), (*linha)[2]) << "laid out in the order given";
    EXPECT_EQ(dono.findChild<QPushButton *>(QStringLiteral("btnRemover")), linha->Botao(QStringLiteral("btnRemover")));
    EXPECT_EQ(Tag(linha->Botao(QStringLiteral("btnAdicionar"))), 105012104);
    EXPECT_EQ(Tag(linha->Botao(QStringLiteral("btnRemover"))), 0) << "no code, no tag";
    // An unknown name gives null, so a caller that is not sure of the name must check before using
    // the button.
    EXPECT_EQ(linha->Botao(QStringLiteral("btnNenhum")), nullptr);
    int cliques = 0;
    QObject::connect(linha->Botao(QStringLiteral("btnExcel")), &QPushButton::clicked, [&cliques] { ++cliques; });
    dono.show();
    linha->Botao(QStringLiteral("btnExcel"))->click();
    EXPECT_EQ(cliques, 1);
}

// A screen that checks another's code names it by class: the code comes from that screen's row.
TEST(Metadados, CodigoDaTelaPelaClasse)
{
    EXPECT_EQ(CodigoDaTela(QStringLiteral("TfrmCadNivelRegional")), 102035000);
    EXPECT_EQ(CodigoDaTela(QStringLiteral("TfrmCadRegional")), 0) << "a screen without a form code of its own";
    // An unknown class also gives 0, so 0 alone does not tell a missing screen from one without a
    // code.
    EXPECT_EQ(CodigoDaTela(QStringLiteral("TfrmQueNaoExiste")), 0);
}

TEST(EdicaoRotulada, RotuloEEdicaoComoUmaPeca)
{
    QWidget tela;
    auto *e = new TEdicaoRotulada(QStringLiteral("edtNome"), QStringLiteral("&Nome"), &tela, 5,
                                  QString(), Qt::Vertical);
    EXPECT_EQ(tela.findChild<QLineEdit *>(QStringLiteral("edtNome")), e->Edit) << "tests find the edit by its name";
    // The buddy link makes the caption's shortcut, Alt+N here, move the focus to the edit.
    EXPECT_EQ(e->Rotulo->buddy(), e->Edit);
    tela.show();
    // Seven letters against a limit of 5: the last two are dropped as they are typed.
    teclas(e->Edit, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(e->text(), QStringLiteral("ABCDE")) << "the longest text is kept";
    e->setText(QStringLiteral("X"));
    EXPECT_EQ(e->Edit->text(), QStringLiteral("X"));
    // Positions are only meaningful after show, when the layout has been applied.
    EXPECT_LT(e->Rotulo->geometry().bottom(), e->Edit->geometry().top()) << "caption above the edit";

    // A length of 0 sets no limit of its own. Each 9 in the mask takes a digit and the separators
    // are filled in, so 11 typed digits read back as 14 characters.
    auto *cpf = new TEdicaoRotulada(QStringLiteral("edtCPF"), QStringLiteral("CPF"), &tela, 0,
                                    QStringLiteral("999.999.999-99;_"));
    cpf->Edit->setFocus();
    teclas(cpf->Edit, QStringLiteral("12345678901"));
    EXPECT_EQ(cpf->text(), QStringLiteral("123.456.789-01"));
}

TEST(DataEdt, VaziaValidaOuInvalida)
{
    QWidget tela;
    auto *d = new TDataEdt(&tela);
    tela.show();
    // An empty field counts as valid and gives a null date, so a caller that requires a date must
    // also ask Vazia.
    EXPECT_TRUE(d->Vazia());
    EXPECT_TRUE(d->Valida());
    EXPECT_TRUE(d->Data().isNull());
    // 29 February exists in 2024 but not in 2023. "3112" stops after the month: an unfinished date
    // is invalid, not empty, and gives a null date just as an impossible one does.
    const struct { const char *digitado; bool vazia, valida; QDate data; } casos[] = {
        {"29022024", false, true, QDate(2024, 2, 29)},
        {"29022023", false, false, QDate()},
        {"3112", false, false, QDate()},
        {"", true, true, QDate()},
    };
    for (const auto &c : casos) {
        // One widget serves each case, so it is emptied and the cursor goes back to the first
        // place; otherwise the digits could land in the wrong part of the date.
        d->clear();
        d->setFocus();
        d->home(false);
        teclas(d, QString::fromLatin1(c.digitado));
        EXPECT_EQ(d->Vazia(), c.vazia) << c.digitado;
        EXPECT_EQ(d->Valida(), c.valida) << c.digitado;
        EXPECT_EQ(d->Data(), c.data) << c.digitado;
    }
    d->setData(QDate(2025, 12, 31));
    EXPECT_EQ(d->text(), QStringLiteral("31/12/2025"));
    d->setData(QDate());
    EXPECT_TRUE(d->Vazia());
}

TEST(EscolhaCadastro, ChaveTextoEBotao)
{
    QWidget tela;
    auto *e = new TEscolhaCadastro(QStringLiteral("Item"), &tela);
    int pedidos = 0, mudancas = 0;
    QObject::connect(e, &TEscolhaCadastro::EscolhaPedida, [&pedidos] { ++pedidos; });
    QObject::connect(e, &TEscolhaCadastro::Mudou, [&mudancas] { ++mudancas; });
    tela.show();
    EXPECT_TRUE(e->Texto->isReadOnly());
    EXPECT_EQ(tela.findChild<QToolButton *>(QStringLiteral("btnItem")), e->Botao);
    // The button only signals that a choice is wanted. The key changes later, through
    // DefineEscolha, so this click adds nothing to mudancas.
    e->Botao->click();
    EXPECT_EQ(pedidos, 1);
    e->DefineEscolha(7, QStringLiteral("SETE"));
    EXPECT_EQ(e->Chave(), 7);
    EXPECT_EQ(e->Texto->text(), QStringLiteral("SETE"));
    e->DefineEscolha(7, QStringLiteral("SETE"));
    EXPECT_EQ(mudancas, 1) << "the same key is no change";
    e->Texto->clear();   // what a screen's Limpa does
    EXPECT_EQ(e->Chave(), 0) << "emptying the text drops the key";
    EXPECT_EQ(mudancas, 2);
    // Keys of zero or less mean nothing chosen. The text passed with one is dropped as well, so
    // the edit never shows a name without a key behind it.
    e->DefineEscolha(-3, QStringLiteral("X"));
    EXPECT_EQ(e->Chave(), 0);
    EXPECT_TRUE(e->Texto->text().isEmpty()) << "no key, no text";
}

class Kit : public FormTest {};

TEST_F(Kit, ArvoreMarcavelPreencheEDevolveAsChaves)
{
    QWidget tela;
    auto *a = new TArvoreMarcavel(&tela, {QStringLiteral("Nome"), QStringLiteral("Código")});
    // A row with a null name and a key out of sequence: it must still be listed, and later be
    // found by key 10 and not by position.
    sql("insert into tstItem (idItem, nmItem) overriding system value values (10, null)");
    // Binding 3 to :fora leaves out GAMA, so the rows have keys 1, 2 and 10. The query brings fl,
    // but no check column is named here, which is why the rows start unchecked.
    a->Preenche(QStringLiteral("select idItem, nmItem, idItem::varchar as cd, idItem > 1 as fl from tstItem"
                               " where idItem <> :fora order by idItem"),
                {{QStringLiteral("fora"), 3}}, QStringLiteral("idItem"), {QStringLiteral("nmItem"), QStringLiteral("cd")});
    tela.show();
    ASSERT_EQ(a->topLevelItemCount(), 3);
    EXPECT_EQ(a->topLevelItem(1)->text(0), QStringLiteral("BETA"));
    EXPECT_EQ(a->topLevelItem(1)->text(1), QStringLiteral("2"));
    EXPECT_TRUE(a->ChavesMarcadas().isEmpty()) << "rows start unchecked";

    // The space bar on a row ticks its box.
    a->setFocus();
    // Row 2 is the one with key 10.
    a->setCurrentItem(a->topLevelItem(2));
    tecla(a, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(a->ChavesMarcadas(), (QList<int>{10}));
    // 99 is not in the tree and is passed over without an error; 10 was already checked and comes
    // back once. The keys are returned in row order.
    a->MarcaChaves({1, 10, 99});
    EXPECT_EQ(a->ChavesMarcadas(), (QList<int>{1, 10}));
    a->MarcaTodos(true);
    EXPECT_EQ(a->ChavesMarcadas(), (QList<int>{1, 2, 10}));
    EXPECT_EQ(a->ItemDaChave(2), a->topLevelItem(1));
    // Key 3 was excluded by the query, so there is no row for it.
    EXPECT_EQ(a->ItemDaChave(3), nullptr);

    // Filled again, checked as a column says.
    db::Query q;
    q.setSQL(QStringLiteral("select idItem, nmItem, idItem > 1 as fl from tstItem order by idItem"));
    q.open();
    // This form takes a query that is already open. The last argument names the column that
    // decides each box: idItem > 1 holds for 2, 3 and 10, and the earlier checks and rows are
    // gone.
    a->Preenche(q, QStringLiteral("idItem"), {QStringLiteral("nmItem")}, false, QStringLiteral("fl"));
    EXPECT_EQ(a->ChavesMarcadas(), (QList<int>{2, 3, 10}));
}

namespace {

// A described screen over tstFicha with every newer field kind.
class TfrmCadFicha : public TfrmCad_SP {
public:
    // Declares the table with its key and procedures, then one field per column. The form builds
    // widgets, loading, checks and procedure parameters from this, so no test class overrides a
    // method.
    TfrmCadFicha()
    {
        DescreveTabela(QStringLiteral("tstFicha"), QStringLiteral("idFicha"), QStringLiteral("SPItstFicha"),
                       QStringLiteral("SPUtstFicha"), QStringLiteral("SPDtstFicha"));
        edtNome = CampoTexto(QStringLiteral("nmFicha"), QStringLiteral("Nome"));
        edtData = CampoData(QStringLiteral("dtFicha"), QStringLiteral("Data"));
        edtValor = CampoDinheiro(QStringLiteral("vlFicha"), QStringLiteral("Valor"));
        // The class name says which registry opens as the picker. The query turns a stored key,
        // bound as :chave, back into the text to show.
        escItem = CampoEscolha(QStringLiteral("idItem"), QStringLiteral("Item"), QStringLiteral("TfrmCadItem"),
                               QStringLiteral("select nmItem as texto from tstItem where idItem = :chave"));
        // Looks up a field already declared, so it must follow CampoEscolha. The text is the
        // message shown when a save finds nothing picked.
        CampoDescrito(QStringLiteral("idItem")).obrigatorio = QStringLiteral("Escolha o item.");
        // A column without a widget: its value travels with the record, and the two texts are the
        // refusals for altering and for deleting a fixed row.
        CampoSistema(QStringLiteral("flSistema"), QStringLiteral("Fixo: não se altera."),
                     QStringLiteral("Fixo: não se exclui."));
        // The only grid column, and so the column 0 that NaLinha reads on this form.
        AdicionaColunaGrade(QStringLiteral("nmFicha"), QStringLiteral("Nome"), 200);
        OrdemDescrita = QStringLiteral("idFicha");
    }
    QLineEdit *edtNome;
    TDataEdt *edtData;
    TFloatEdt *edtValor;
    TEscolhaCadastro *escItem;
};

// Looks down column 0 for the exact text, ignoring blanks around it, and makes the first match the
// current row, the one the buttons act on. Without a match it returns false and leaves the grid as
// it was.
bool NaLinha(TfrmCad_SP *p, const QString &texto)
{
    const QAbstractItemModel *m = p->dbg->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().trimmed() == texto) {
            p->dbg->setCurrentIndex(m->index(r, 0));
            return true;
        }
    return false;
}

// Types from the first position, which a masked date needs for its digits to fall in the right
// places. It does not empty the edit, so a caller replacing a value clears it first.
void digitaNoCampo(QLineEdit *e, const QString &t)
{
    e->setFocus();
    e->home(false);
    teclas(e, t);
}

} // namespace

// Adds tstFicha and its three procedures to the database that the base set-up prepares, so each
// test starts with an empty table.
class CamposNovos : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        sql("create table tstFicha (idFicha integer generated by default as identity primary key, nmFicha varchar(30),"
            " dtFicha date, vlFicha numeric(15,2), idItem integer, flSistema boolean not null default false)");
        // Parameters are named p_ plus the column. The new key comes back in p_idFicha, and
        // p_Retorno is never assigned, so it returns null, which the form takes as success.
        sql(R"(create function SPItstFicha(p_nmFicha varchar, p_dtFicha date, p_vlFicha numeric, p_idItem integer,
              p_flSistema boolean, out p_idFicha integer, out p_Retorno integer) language plpgsql as $$ begin
              insert into tstFicha (nmFicha, dtFicha, vlFicha, idItem, flSistema)
                values (p_nmFicha, p_dtFicha, p_vlFicha, p_idItem, p_flSistema) returning idFicha into p_idFicha;
            end $$)");
        // Writes flSistema along with the rest, so the form must send back the loaded flag
        // although no widget shows it.
        sql(R"(create function SPUtstFicha(p_idFicha integer, p_nmFicha varchar, p_dtFicha date, p_vlFicha numeric,
              p_idItem integer, p_flSistema boolean, out p_Retorno integer) language plpgsql as $$ begin
              update tstFicha set nmFicha = p_nmFicha, dtFicha = p_dtFicha, vlFicha = p_vlFicha, idItem = p_idItem,
                flSistema = p_flSistema where idFicha = p_idFicha;
            end $$)");
        sql(R"(create function SPDtstFicha(p_idFicha integer, out p_Retorno integer) language plpgsql as $$ begin
              delete from tstFicha where idFicha = p_idFicha;
            end $$)");
    }
    // Reads one column as text, so that dates and amounts compare exactly. Null comes back empty,
    // while a missing row gives "<sem linha>", so the two cannot be confused. The column name goes
    // in through arg because a name cannot be bound as a value.
    QString ficha(const QString &coluna, int id)
    {
        db::Query q;
        q.setSQL(QStringLiteral("select %1::text as v from tstFicha where idFicha = :id").arg(coluna));
        q.bind(QStringLiteral("id"), id);
        q.open();
        return q.isEmpty() ? QStringLiteral("<sem linha>") : q.fieldByName(QStringLiteral("v")).asString();
    }
};

// Date, money and picked key typed through the widgets are saved exactly; a date that is no date and a
// key not picked stop the save with their messages and nothing is written.
TEST_F(CamposNovos, DataDinheiroEEscolhaGravam)
{
    TfrmCadFicha f;
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    digitaNoCampo(f.edtNome, QStringLiteral("PRIMEIRA"));
    // 31 February: all digits are there, but there is no such day. The item is missing too, yet
    // the date is the one reported.
    digitaNoCampo(f.edtData, QStringLiteral("31022024"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data digitada no campo 'Data' é inválida!"));
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    f.edtData->clear();
    digitaNoCampo(f.edtData, QStringLiteral("29022024"));
    // A comma is the decimal separator on screen; the column must receive 1234.56.
    f.edtValor->setText(QStringLiteral("1234,56"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o item."));
    EXPECT_EQ(f.escItem->Texto->text(), QString());

    // The picker cancelled: nothing chosen; then BETA chosen with OK.
    NoSeletor<TfrmCadItem>([](TfrmCadItem *p) { EXPECT_TRUE(NaLinha(p, QStringLiteral("BETA"))); });
    // The row was selected but OK was not pressed, and selecting alone must not change the key.
    f.escItem->Botao->click();
    EXPECT_EQ(f.escItem->Chave(), 0);
    // Registered before the click, because the click opens the modal picker and returns only after
    // it has closed.
    NoSeletor<TfrmCadItem>([](TfrmCadItem *p) {
        ASSERT_TRUE(NaLinha(p, QStringLiteral("BETA")));
        p->btnOK->click();
    });
    f.escItem->Botao->click();
    EXPECT_EQ(f.escItem->Texto->text(), QStringLiteral("BETA"));
    EXPECT_EQ(f.escItem->Chave(), 2);
    // The earlier refusals are still recorded, and the check after the save requires that there be
    // none.
    msgs.clear();
    f.tbtGrava->click();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    const int id = f.ChaveID;
    EXPECT_EQ(ficha(QStringLiteral("dtFicha"), id), QStringLiteral("2024-02-29"));
    EXPECT_EQ(ficha(QStringLiteral("vlFicha"), id), QStringLiteral("1234.56"));
    EXPECT_EQ(ficha(QStringLiteral("idItem"), id), QStringLiteral("2"));
    EXPECT_EQ(ficha(QStringLiteral("flSistema"), id), QStringLiteral("false"));

    // Loaded again for alteration: each widget shows its column; an emptied date is written as null.
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.edtData->text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(f.escItem->Texto->text(), QStringLiteral("BETA"));
    f.edtData->clear();
    f.edtValor->setText(QStringLiteral("0,1"));
    f.tbtGrava->click();
    // Empty here means null: a lost row would have given "<sem linha>".
    EXPECT_EQ(ficha(QStringLiteral("dtFicha"), id), QString());
    // The column has two decimals, so 0,1 is stored as 0.10.
    EXPECT_EQ(ficha(QStringLiteral("vlFicha"), id), QStringLiteral("0.10"));

    // A new record starts with nothing picked.
    f.tbtInclui->click();
    EXPECT_EQ(f.escItem->Chave(), 0);
    EXPECT_TRUE(f.escItem->Texto->text().isEmpty());
}

// A row fixed by the system can be neither altered nor deleted, each refused with its own message;
// another row is altered and keeps its flag.
TEST_F(CamposNovos, LinhaFixaDoSistemaRecusada)
{
    sql("insert into tstFicha (idFicha, nmFicha, flSistema) overriding system value values (1, 'FIXA', true),"
        " (2, 'LIVRE', false)");
    TfrmCadFicha f;
    f.show();
    ASSERT_EQ(f.QRY.recordCount(), 2);
    ASSERT_TRUE(NaLinha(&f, QStringLiteral("FIXA")));
    f.tbtAltera->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Fixo: não se altera."));
    // Refused before the form enters mode u, so there is nothing to cancel.
    EXPECT_EQ(f.GetOp(), TOperacao::b);
    // Yes is supplied as the answer, so the row survives because of its flag and not because a
    // confirmation was declined.
    msgs.answers = {mrYes};
    f.tbtExclui->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Fixo: não se exclui."));
    EXPECT_EQ(ficha(QStringLiteral("nmFicha"), 1), QStringLiteral("FIXA"));

    ASSERT_TRUE(NaLinha(&f, QStringLiteral("LIVRE")));
    msgs.clear();
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    f.edtNome->setText(QStringLiteral("LIVRE 2"));
    // This row was inserted without an item, and the item is required, so the save would stop if
    // none were chosen.
    f.escItem->DefineEscolha(1, QStringLiteral("ALFA"));
    f.tbtGrava->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(ficha(QStringLiteral("nmFicha"), 2), QStringLiteral("LIVRE 2"));
    // The update writes this column too, so "false" shows that the loaded flag was sent back
    // unchanged.
    EXPECT_EQ(ficha(QStringLiteral("flSistema"), 2), QStringLiteral("false"));
    // An inserted row is never fixed.
    f.tbtInclui->click();
    f.edtNome->setText(QStringLiteral("NOVA"));
    f.escItem->DefineEscolha(1, QStringLiteral("ALFA"));
    f.tbtGrava->click();
    EXPECT_EQ(ficha(QStringLiteral("flSistema"), f.ChaveID), QStringLiteral("false"));
}

// A read-only list: found by its name, whole rows selected, nothing edited in place.
TEST(ListaSomenteLeitura, LinhasInteirasSemEdicao)
{
    QWidget tela;
    QTreeWidget *l = ui::ListaSomenteLeitura(&tela, "lsvItens", {QStringLiteral("Nome"), QStringLiteral("CPF")});
    EXPECT_EQ(tela.findChild<QTreeWidget *>(QStringLiteral("lsvItens")), l);
    EXPECT_EQ(l->columnCount(), 2);
    EXPECT_EQ(l->headerItem()->text(1), QStringLiteral("CPF"));
    // No expand markers: the rows are a flat table without children.
    EXPECT_FALSE(l->rootIsDecorated());
    EXPECT_EQ(l->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(l->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTreeWidget *semColunas = ui::ListaSomenteLeitura(&tela, "lsv");
    // A QTreeWidget has one column until it is given headers, so the caller still has to set its
    // own.
    EXPECT_EQ(semColunas->columnCount(), 1) << "captions left to the caller";
}

TEST(RotuloNegrito, NegritoEMaiorQuandoPedido)
{
    QWidget tela;
    // A plain label gives the size to compare with, so the test does not depend on the platform's
    // font: where that is 9 points, the title must have 13 and the label without an increase 9.
    QLabel comum(&tela);
    QLabel *titulo = ui::RotuloNegrito(&tela, QStringLiteral("Cadastro"), 4);
    QLabel *nome = ui::RotuloNegrito(&tela);
    EXPECT_EQ(titulo->parentWidget(), &tela);
    EXPECT_EQ(titulo->text(), QStringLiteral("Cadastro"));
    EXPECT_TRUE(titulo->font().bold());
    EXPECT_EQ(titulo->font().pointSize(), comum.font().pointSize() + 4);
    EXPECT_TRUE(nome->font().bold());
    EXPECT_EQ(nome->font().pointSize(), comum.font().pointSize());
    EXPECT_TRUE(nome->text().isEmpty());
}
