/*
 * Exercises the numeric edits and the TLocal helpers for search fields, masked input, the loading
 * window and change history, on widgets built in the test and without the database fixture. The
 * numeric tests feed texts through digita and compare both the shown text and Valor(). Tests that
 * need the global Local point it at a TLocal of their own and set it back to null before that
 * object dies. Where a MessageRecorder is alive, messages and loading texts are read from it. The
 * history tests take a snapshot of a small form, change its controls and compare the sentence
 * built from the differences.
 */
#include "tests/support/MessageRecorder.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/frmCarregando.h"
#include "core/uClasses.h"
#include "tests/uikit/Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Typing in an edit: the new text as the user left it, with the caret at its end.
static void digita(QLineEdit &e, const QString &t)
{
    // setText raises textChanged but not textEdited, so the normalising checked here cannot depend
    // on key presses.
    e.setText(t);
}

TEST(NumerosInteiros, NormalizaOTexto)
{
    QWidget pai;
    TIntegerEdt e(&pai);
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_TRUE(e.alignment() & Qt::AlignRight);
    // The rows run in order on one edit. "15x" and "--7" expect the same text as the row before
    // them, so moving rows changes what they prove. A lone "-" stays, as the start of a negative
    // number, but counts as 0; 99999999999 is beyond a 32-bit int and becomes 0.
    const struct { const char *digitado; const char *texto; int valor; } casos[] = {
        {"15", "15", 15}, {"15x", "15", 15}, {"", "0", 0}, {"-", "-", 0}, {"-7", "-7", -7},
        {"--7", "-7", -7}, {"NAN", "0", 0}, {"99999999999", "0", 0}};
    for (const auto &c : casos) {
        digita(e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.texto)) << c.digitado;
        EXPECT_EQ(e.Valor(), c.valor) << c.digitado;
    }
    int mudou = 0;
    // Connected after the table, so only the calls below are counted. The edit holds 0 at this
    // point, which makes the first setValor(42) a real change.
    QObject::connect(&e, &TIntegerEdt::OnChange, [&mudou] { ++mudou; });
    e.setValor(42);
    EXPECT_EQ(e.text(), QStringLiteral("42"));
    EXPECT_EQ(mudou, 1);
    e.setValor(42);
    EXPECT_EQ(mudou, 1) << "the same value does not rewrite the text";
    e.clear();
    EXPECT_EQ(e.Valor(), 0);
}

TEST(NumerosDecimais, NormalizaOTexto)
{
    QWidget pai;
    TFloatEdt e(&pai);
    EXPECT_EQ(e.text(), QStringLiteral("0,00"));
    // Order matters here too: "12,5x" is refused and the edit goes back to "3,46", the text left
    // by the row before. A bare comma is filled up to "3,00", while "3" and "3,4" stay as typed. A
    // third decimal is rounded, so 3,456 gives 3,46. The decimal sign is the comma, and "1.5" ends
    // as 0.
    const struct { const char *digitado; const char *texto; double valor; } casos[] = {
        {"3", "3", 3}, {"3,", "3,00", 3}, {"3,4", "3,4", 3.4}, {"3,456", "3,46", 3.46}, {"12,5x", "3,46", 3.46},
        {"", "0", 0}, {"1.5", "0", 0}, {"-2,25", "-2,25", -2.25}};
    for (const auto &c : casos) {
        digita(e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.texto)) << c.digitado;
        EXPECT_DOUBLE_EQ(e.Valor(), c.valor) << c.digitado;
    }
    // Typing after the comma overwrites the zeros shown.
    digita(e, QStringLiteral("3,"));
    // Position 2 is just after the comma of "3,00". The insert makes "3,500", which is brought
    // back to two decimals as "3,50".
    e.setCursorPosition(2);
    e.insert(QStringLiteral("5"));
    EXPECT_EQ(e.text(), QStringLiteral("3,50"));
    EXPECT_DOUBLE_EQ(e.Valor(), 3.5);
    e.setValor(7.126);
    EXPECT_EQ(e.text(), QStringLiteral("7,13"));
    // The value is rounded along with the text: 7.126 is not kept behind the shown 7,13.
    EXPECT_DOUBLE_EQ(e.Valor(), 7.13);
}

TEST(Entrada, CampoDePesquisa)
{
    testsupport::MessageRecorder msgs;
    TLocal local;
    Local = &local;
    QWidget form;
    auto *edt = new QLineEdit(&form);
    // The edit starts at 10 and is 101 wide, so the button at 110 touches its end. The expected
    // 131 is the sum of the two widths, 101 + 30; the button is then moved inside the edit and
    // narrowed to 25.
    edt->setGeometry(10, 10, 101, 22);
    auto *btn = new QToolButton(&form);
    btn->setGeometry(110, 10, 30, 22);
    int cliques = 0;
    QObject::connect(btn, &QToolButton::clicked, [&] { ++cliques; });
    Local->BtnEdit(edt, btn);
    EXPECT_EQ(btn->parentWidget(), edt);
    EXPECT_EQ(edt->width(), 131) << "a button designed beside the edit widens it";
    EXPECT_EQ(btn->toolTip(), QStringLiteral("Pesquisar..."));
    EXPECT_EQ(btn->width(), 25);

    int key = Qt::Key_Return;
    Local->KeyD(edt, key, Qt::NoModifier);
    EXPECT_EQ(cliques, 1);
    btn->setEnabled(false);
    // Set again so that the second call does not depend on what the first left in key.
    key = Qt::Key_Return;
    Local->KeyD(edt, key, Qt::NoModifier);
    EXPECT_EQ(cliques, 1) << "a disabled button ignores Enter";

    Local->EditEnter(edt);
    // The hint is put in text() itself, not in a placeholder, so code that reads the field between
    // EditEnter and EditExit gets the hint. EditExit removes it but leaves typed text alone, as
    // "abc" shows below.
    EXPECT_EQ(edt->text(), QStringLiteral("Pressione Enter para pesquisar..."));
    Local->EditExit(edt);
    EXPECT_TRUE(edt->text().isEmpty());
    edt->setText(QStringLiteral("abc"));
    Local->EditEnter(edt);
    Local->EditExit(edt);
    EXPECT_EQ(edt->text(), QStringLiteral("abc"));
    // The global must not outlive the TLocal on this stack frame.
    Local = nullptr;
}

TEST(Entrada, InputComMascara)
{
    TLocal local;
    QString valor = QStringLiteral("x");
    // Each QuandoModal is armed before its call, because InputComMascara blocks until the dialog
    // closes.
    QuandoModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click(); });
    EXPECT_FALSE(local.InputComMascara(QStringLiteral("Título"), QStringLiteral("Data"), QStringLiteral("99/99/9999;_"), valor))
        << "an untouched empty field is not a value";
    QuandoModal([](QWidget *w) {
        // The mask spreads the eight digits over its slots, so the answer comes back with its
        // separators, as 01/02/2026.
        w->findChild<QLineEdit *>(QStringLiteral("edtValor"))->setText(QStringLiteral("01022026"));
        w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_TRUE(local.InputComMascara(QStringLiteral("Título"), QStringLiteral("Data"), QStringLiteral("99/99/9999;_"), valor));
    EXPECT_EQ(valor, QStringLiteral("01/02/2026"));
    QuandoModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); });
    EXPECT_FALSE(local.InputComMascara(QStringLiteral("Título"), QStringLiteral("Data"), QString(), valor));
    // Cancelling empties valor even though it held the date from the call before, so a caller
    // cannot count on its old content after a false result.
    EXPECT_TRUE(valor.isEmpty());
}

TEST(Carregando, JanelaDoPrograma)
{
    TLocal local;
    local.CarregandoAlteraTexto(QStringLiteral("nada"));
    local.CarregandoFechar();
    EXPECT_EQ(TfrmCarregando::Atual(), nullptr) << "nothing happens before a loading window was asked for";
    local.MSG_Carregando(QStringLiteral("Processando recargas...\rAguarde..."));
    TfrmCarregando *j = TfrmCarregando::Atual();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(local.LCarregando, j);
    EXPECT_TRUE(j->isVisible());
    // The carriage return in the message reaches the label as a line feed.
    EXPECT_EQ(j->lblMensagem->text(), QStringLiteral("Processando recargas...\nAguarde..."));
    local.CarregandoAlteraTexto(QStringLiteral("Quase pronto"));
    EXPECT_EQ(j->lblMensagem->text(), QStringLiteral("Quase pronto"));
    local.MSG_Carregando(QStringLiteral("Outra"));
    EXPECT_EQ(TfrmCarregando::Atual(), j) << "one window, retitled";
    local.CarregandoFechar();
    EXPECT_EQ(TfrmCarregando::Atual(), nullptr);
    // Closing has to clear both pointers to the window, Atual() and LCarregando. The repeated
    // close and the late text change below must then neither fail nor bring a window back.
    EXPECT_EQ(local.LCarregando, nullptr);
    local.CarregandoFechar();
    local.CarregandoAlteraTexto(QStringLiteral("depois de fechar"));
    EXPECT_EQ(TfrmCarregando::Atual(), nullptr);
}

TEST(Carregando, PeloReceptorDeMensagens)
{
    testsupport::MessageRecorder msgs;
    TLocal local;
    local.MSG_Carregando(QStringLiteral("Um"));
    local.CarregandoAlteraTexto(QStringLiteral("Dois"));
    EXPECT_TRUE(msgs.loadingOpen);
    local.CarregandoFechar();
    EXPECT_FALSE(msgs.loadingOpen);
    local.CarregandoAlteraTexto(QStringLiteral("Três"));
    // With a recorder alive the texts go to it. "Três" comes after the close, so it is dropped and
    // not recorded.
    EXPECT_EQ(msgs.loadingTexts, (QStringList{QStringLiteral("Um"), QStringLiteral("Dois")}));
}

// ---- change history

class Historico : public ::testing::Test {
protected:
    // The tooltip serves as a control's description in the list-based history, which is why
    // semDica gets a name but no tooltip. The controls are created in the order in which the
    // expected sentences name them, so reordering these lines can break those texts.
    void SetUp() override
    {
        Local = &local;
        auto mk = [this](QWidget *w, const char *nome, const char *dica) {
            w->setObjectName(QString::fromLatin1(nome));
            w->setToolTip(QString::fromUtf8(dica));
        };
        telefone = new QLineEdit(QStringLiteral("1111-1111"), &form);
        mk(telefone, "edtTelefone", "Telefone");
        ativo = new QCheckBox(&form);
        mk(ativo, "chkAtivo", "Ativo");
        nome = new QLineEdit(QStringLiteral("Ana"), &form);
        mk(nome, "edtNome", "Nome");
        semDica = new QLineEdit(QStringLiteral("x"), &form);
        semDica->setObjectName(QStringLiteral("edtSemDica"));
        tipo = new QGroupBox(&form);
        mk(tipo, "rgTipo", "Tipo");
        new QRadioButton(QStringLiteral("Física"), tipo);
        juridica = new QRadioButton(QStringLiteral("Jurídica"), tipo);
    }
    void TearDown() override { Local = nullptr; }
    testsupport::MessageRecorder msgs;
    TLocal local;
    // Owns the controls behind the raw pointers below. It is declared after local, so it is
    // destroyed first.
    QWidget form;
    QLineEdit *telefone, *nome, *semDica;
    QCheckBox *ativo;
    QGroupBox *tipo;
    QRadioButton *juridica;
};

TEST_F(Historico, PelaLista)
{
    QList<THistoricoAlteracaoTela> lista;
    local.GravaInformacoesJanela(&form, lista);
    ASSERT_EQ(lista.size(), 4) << "a control without a description is not recorded";
    EXPECT_EQ(local.MontaDescricaoAlteracao(&form, true, true, &lista),
              QStringLiteral("Não foram detectadas informações alteradas."));
    telefone->setText(QStringLiteral("2222-2222"));
    // Outer spaces do not count as a change: Nome is missing from the sentence below.
    nome->setText(QStringLiteral("  Ana  "));
    ativo->setChecked(true);
    juridica->setChecked(true);
    // The first flag adds the old value ("de:") and the second the new one ("para:"). No radio
    // button was checked at the snapshot, so the old value of Tipo is empty and two spaces follow
    // "de:".
    EXPECT_EQ(local.MontaDescricaoAlteracao(&form, true, true, &lista),
              QStringLiteral("Alterações: Telefone de: 1111-1111 para: 2222-2222. Ativo de: Desmarcado para: Marcado. "
                             "Tipo de:  para: Jurídica. "));
    EXPECT_EQ(local.MontaDescricaoAlteracao(&form, false, false, &lista),
              QStringLiteral("Alterações: Telefone. Ativo. Tipo. "));
    // The list still holds an entry for this control, and a recorded control that can no longer be
    // found raises an exception instead of being skipped. Deleting a child also takes it off the
    // form, so it is not freed twice.
    delete telefone;
    EXPECT_THROW(local.MontaDescricaoAlteracao(&form, true, true, &lista), std::exception);
}

TEST_F(Historico, PeloDicionario)
{
    // The dictionary is still empty, so the call only gives a message and records nothing.
    local.GravaInformacoesAtuais(&form);
    EXPECT_EQ(msgs.last(),
              QStringLiteral("Verifique se está sendo atribuido o dicionário de mensagens ao mostrar o formulário."));
    EXPECT_TRUE(local.diHistoricoAtual.isEmpty());
    msgs.clear();
    // Keyed by object name; its text replaces the tooltip, so the sentence below says "Telefone do
    // cliente" and not "Telefone".
    local.diHistoricoMensagem = {{QStringLiteral("edtTelefone"), QStringLiteral("Telefone do cliente")}};
    local.GravaInformacoesAtuais(&form);
    EXPECT_TRUE(msgs.messages.isEmpty());
    telefone->setText(QStringLiteral("3333-3333"));
    // With a null list, the comparison uses the snapshot that GravaInformacoesAtuais took.
    EXPECT_EQ(local.MontaDescricaoAlteracao(&form, false, true, nullptr),
              QStringLiteral("Alterações: Telefone do cliente para: 3333-3333. "));
    // An entry that matches no control on the form produces one message.
    local.diHistoricoMensagem.insert(QStringLiteral("edtInexistente"), QStringLiteral("X"));
    local.GravaInformacoesAtuais(&form);
    EXPECT_EQ(msgs.messages.size(), 1);
}
