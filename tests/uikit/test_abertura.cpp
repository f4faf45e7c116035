#include "tests/uikit/Fixture.h"
#include "core/Telas.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <stdexcept>

namespace {
int g_criadas = 0;

class TfrmQueFalha : public TfrmSimples {
    Q_OBJECT
public:
    TfrmQueFalha()
    {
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(Abertura, ConstrutorQueFalhaNaoDeixaNada)
{
    TfrmQueFalha *f = reinterpret_cast<TfrmQueFalha *>(0x1);
    EXPECT_THROW(Local->CriaForm(f, false), std::runtime_error);
    EXPECT_EQ(f, nullptr);
    EXPECT_THROW(Local->CriaForm(QStringLiteral("TfrmQueFalha"), false), std::runtime_error);
    EXPECT_EQ(g_criadas, 2);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(Abertura, ModalLiberadoAoFechar)
{
    QPointer<QWidget> aberto;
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
    delete md;
}

#include "test_abertura.moc"
