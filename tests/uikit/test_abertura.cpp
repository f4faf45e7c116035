/*
 * Opens screens by class name and by typed pointer through Local->CriaForm, with a real QMdiArea
 * handed to Telas for the length of each test. The returned number tells what happened: -1 for a
 * window newly shown without a modal loop, 0 for an open one brought back, and the modal result
 * once a modal loop ends. Tests that check the release of a closed window hold it in a QPointer
 * and flush the deferred deletions first. The last test turns to typing at a field's length limit.
 */
#include "tests/uikit/Fixture.h"
#include "core/Telas.h"
#include "core/ui/TamanhoDaColuna.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolTip>
#include <stdexcept>

namespace {
int g_criadas = 0;

class TfrmQueFalha : public TfrmSimples {
    Q_OBJECT
public:
    TfrmQueFalha()
    {
        // Gives the half-built form something to free: when the constructor throws, the finished
        // base part is still destroyed, and it deletes this child.
        new QWidget(this);
        ++g_criadas;
        throw std::runtime_error("construtor falhou");
    }
};

class TfrmDialogoSimples : public TfrmSimples {
    Q_OBJECT
};
}

QV_REGISTRA_TELA(TfrmCadItem);
QV_REGISTRA_TELA(TfrmCadItemDerivado);
QV_REGISTRA_TELA(TfrmQueFalha);

class Abertura : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Telas::setAreaMdi(&area);
    }
    void TearDown() override
    {
        // Telas lets go of the area before its windows are deleted. The loop walks a list returned
        // by value, so deleting a window does not disturb it.
        Telas::setAreaMdi(nullptr);
        for (QMdiSubWindow *s : area.subWindowList())
            delete s;
        FormTest::TearDown();
    }
    QMdiArea area;
};

TEST_F(Abertura, UmaJanelaPorClasseExata)
{
    EXPECT_EQ(Local->CriaForm(QStringLiteral("TfrmCadItem"), false), -1);
    ASSERT_EQ(area.subWindowList().size(), 1);
    area.subWindowList().first()->showMinimized();
    EXPECT_EQ(Local->CriaForm(QStringLiteral("TfrmCadItem"), false), 0);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_FALSE(area.subWindowList().first()->isMinimized());

    // A descendant's window is not an open instance of its base, nor the reverse.
    TfrmCadItemDerivado *d = nullptr;
    // The typed overload fills the pointer it is given when it creates the window, and finds the
    // class from the pointer's type.
    EXPECT_EQ(Local->CriaForm(d, false), -1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(area.subWindowList().size(), 2);
    TfrmCadItemDerivado *outro = nullptr;
    EXPECT_EQ(Local->CriaForm(outro, false), 0);
    EXPECT_EQ(outro, nullptr) << "the open window is brought back, frm untouched";
    EXPECT_EQ(area.subWindowList().size(), 2);

    // Closing an MDI screen releases it.
    QPointer<QWidget> janela = d;
    area.subWindowList().last()->close();
    // No event loop runs here, so the deferred deletion is delivered by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(Abertura, JanelaMdiRestauradaEFechadaComEsc)
{
    TfrmCadItem *f = nullptr;
    EXPECT_EQ(Local->CriaForm(f, false), -1);
    ASSERT_NE(f, nullptr);
    QPointer<TfrmCadItem> janela = f;
    // Leaves the screen in include mode, a state that the check after the restore can recognise.
    f->tbtIncluiClick();
    f->JanelaMdi()->showMinimized();
    EXPECT_EQ(Local->CriaForm(f, false), 0);
    EXPECT_EQ(f->GetOp(), TOperacao::i) << "bringing the window back does not show it anew";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the edit, not to the form, so this also covers Esc being passed up from a
    // field.
    QCoreApplication::sendEvent(f->edtNome, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty()) << "Esc closes the MDI frame too";
}

TEST_F(Abertura, ConstrutorQueFalhaNaoDeixaNada)
{
    // A non-null marker, never dereferenced: it proves that CriaForm itself sets the pointer to
    // null when the constructor throws.
    TfrmQueFalha *f = reinterpret_cast<TfrmQueFalha *>(0x1);
    EXPECT_THROW(Local->CriaForm(f, false), std::runtime_error);
    EXPECT_EQ(f, nullptr);
    EXPECT_THROW(Local->CriaForm(QStringLiteral("TfrmQueFalha"), false), std::runtime_error);
    // One run for the typed call and one for the call by name; the counter goes up before the
    // throw.
    EXPECT_EQ(g_criadas, 2);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(Abertura, ModalLiberadoAoFechar)
{
    QPointer<QWidget> aberto;
    // Must be armed before CriaForm, which does not return until the modal window closes. Closing
    // it without a choice gives mrCancel.
    QuandoModal([&aberto](QWidget *w) {
        aberto = w;
        w->close();
    });
    TfrmDialogoSimples *d = nullptr;
    EXPECT_EQ(Local->CriaForm(d, true), int(mrCancel));
    EXPECT_EQ(aberto.data(), d);
    EXPECT_TRUE(area.subWindowList().isEmpty()) << "a modal form is never an MDI child";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberto.isNull()) << "the plain dialog was released after its modal loop";

    // An open MDI window of the class comes back instead of a modal loop.
    EXPECT_EQ(Local->CriaForm(QStringLiteral("TfrmCadItem"), false), -1);
    // No QuandoModal is armed for this call, so a modal loop started here would have nobody to
    // close it.
    EXPECT_EQ(Local->CriaForm(QStringLiteral("TfrmCadItem"), true), 0);
}

TEST_F(Abertura, SeletorMestreDetalheNuncaEhFilhaMdi)
{
    TfrmCadItemMD *md = nullptr;
    EXPECT_EQ(Local->CriaFormSP_MestreDetalhe(md, false, false, 10, 20), -1);
    ASSERT_NE(md, nullptr);
    EXPECT_TRUE(md->Secundaria);
    EXPECT_FALSE(md->Consulta);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(md->isVisible());
    // The picker is outside the MDI area, so TearDown would not delete it.
    delete md;
}

#include "test_abertura.moc"

// A field at its length limit says so instead of swallowing the key; a masked field stops at its mask.
TEST_F(Abertura, CampoNoLimiteAvisaEmVezDeCalar)
{
    TfrmDialogoSimples f;
    auto *nome = new QLineEdit(&f);
    nome->setMaxLength(5);
    auto *data = new QLineEdit(&f);
    data->setInputMask(QStringLiteral("99/99/9999;_"));
    f.show();
    const auto digita = [](QLineEdit *e, const QString &texto) {
        for (const QChar c : texto) {
            QKeyEvent k(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(e, &k);
        }
    };
    // The mask has eight digit slots, so 01022024 fills it and the ninth digit, 9, is dropped
    // without a hint.
    digita(data, QStringLiteral("010220249"));
    digita(nome, QStringLiteral("abcde"));
    EXPECT_TRUE(QToolTip::text().isEmpty()) << QToolTip::text().toStdString();
    // Five letters only reach the limit and show nothing; the sixth is the one refused and
    // explained.
    digita(nome, QStringLiteral("f"));
    EXPECT_EQ(nome->text(), QStringLiteral("abcde"));
    EXPECT_EQ(QToolTip::text(), ui::TextoDoLimite(5));
}
