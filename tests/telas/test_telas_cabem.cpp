#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/frmCad_SP.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <vector>

namespace {

// A field that holds a value and the widest value it must show whole.
struct CampoQueCabe {
    const char *nome;
    const char *amostra;
};
struct TelaQueCabe {
    const char *classe;
    std::vector<CampoQueCabe> campos;
};

// The screens the branches found cut on their notebooks, with the fields that showed their values cut.
const std::vector<TelaQueCabe> &TelasMedidas()
{
    static const std::vector<TelaQueCabe> t{
        {"TfrmCadCobranca",
         {{"edtValorParcela", "55,00"}, {"edtVencimentoPrimeira", "10/04/2024"}, {"edtNascimento", "10/04/1980"},
          {"edtEmail", "maria@email.com"}, {"edtCelular", "(62)98888-7777"}, {"edtCPF", "529.982.247-25"}}},
    };
    return t;
}

} // namespace

// Opened at its own size, each screen fits a 1366×768 screen, nothing in it scrolls sideways, and each
// field that holds a value is wide enough to show it whole.
class TelasCabem : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(1, QStringLiteral("admin"));
    }
    testsupport::MessageRecorder msgs;
};

TEST_F(TelasCabem, NaAberturaNumaTelaDe1366x768)
{
    for (const TelaQueCabe &caso : TelasMedidas()) {
        const QString classe = QString::fromLatin1(caso.classe);
        SCOPED_TRACE(caso.classe);
        // Some screens delete themselves when closed: the guard sees it.
        QPointer<QWidget> tela(Telas::cria(classe));
        ASSERT_TRUE(tela);
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        QApplication::processEvents();
        // A registration screen's fields are on its data page.
        if (auto *cad = qobject_cast<TfrmCad_SP *>(tela.data())) {
            cad->PGC->setCurrentIndex(1);
            QApplication::processEvents();
        }
        EXPECT_LE(tela->frameGeometry().width(), 1366);
        EXPECT_LE(tela->frameGeometry().height(), 768);
        for (QScrollArea *area : tela->findChildren<QScrollArea *>())
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "sideways scroll in " << area->objectName().toStdString();
        for (const CampoQueCabe &c : caso.campos) {
            auto *e = tela->findChild<QLineEdit *>(QString::fromLatin1(c.nome));
            ASSERT_TRUE(e) << c.nome;
            const int preciso = e->fontMetrics().horizontalAdvance(QString::fromUtf8(c.amostra));
            EXPECT_GE(e->width(), preciso + 8) << c.nome << " is " << e->width() << " px for \"" << c.amostra << "\"";
        }
        tela->close();
        QApplication::processEvents();
        delete tela.data();
    }
}
