#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/frmCad_SP.h"
#include "partners/telas/frmEditaEnderecoConveniado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

// A field that holds a value and the widest value it must show whole.
struct CampoQueCabe {
    const char *nome;
    const char *amostra;
};
// A list that must show at least `linhas` rows and, with `inteiros`, every text of its rows whole.
struct ListaQueCabe {
    const char *nome;
    int linhas;
    bool inteiros;
};
struct TelaQueCabe {
    const char *classe;
    std::vector<CampoQueCabe> campos = {};
    std::vector<ListaQueCabe> listas = {};
    std::function<QWidget *()> cria = {};   // a dialog that is no screen of the menu
};

// The screens the branches found cut on their notebooks, with the fields and lists that showed their values
// cut.
const std::vector<TelaQueCabe> &TelasMedidas()
{
    static const std::vector<TelaQueCabe> t{
        {"TfrmCadCobranca",
         {{"edtValorParcela", "55,00"}, {"edtVencimentoPrimeira", "10/04/2024"}, {"edtNascimento", "10/04/1980"},
          {"edtEmail", "maria@email.com"}, {"edtCelular", "(62)98888-7777"}, {"edtCPF", "529.982.247-25"}}},
        {"TfrmImpCarneEmPDFParaGrafica", {{"EdtQtdPaginas", "99999"}, {"EdtQtdContratos", "99999"}}},
        {"TfrmImpBoletosRecebidos", {{"EdtDtIni", "10/04/2024"}, {"EdtDtFim", "10/04/2024"}}, {{"LsvUsuarios", 8, true}}},
        {"TfrmImpCaixaAnaliticoUnificadoNOVO", {{"EdtDtIni", "10/04/2024"}, {"EdtDtFim", "10/04/2024"}}, {{"LsvUsuarios", 5, true}}},
        {"TfrmImportaExportaServicos"},
        {"TfrmAuditaAnexosDoContrato"},
        {"TfrmGerenciamentoDeDocumentos"},
        {"TfrmCadMetaAppGerente"},
        {"TfrmHorarioFuncionario"},
        {"TfrmCadHorarioDeTrabalho"},
        {"TfrmEditaEnderecoConveniado", {{"edtCdCEP", "74000-000"}}, {}, [] { return static_cast<QWidget *>(new TfrmEditaEnderecoConveniado); }},
    };
    return t;
}

// A label cut by the room it was given: narrower than its text asks.
bool RotuloCortado(const QLabel *l)
{
    return l->isVisibleTo(l->window()) && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull() &&
           l->width() < l->sizeHint().width();
}

} // namespace

// Opened at its own size, each screen fits a 1366×768 screen, nothing in it scrolls sideways, no label is
// cut, each field that holds a value is wide enough to show it whole, and its lists show their rows.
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
        QPointer<QWidget> tela(caso.cria ? caso.cria() : Telas::cria(classe));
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
        for (const QLabel *l : tela->findChildren<QLabel *>())
            EXPECT_FALSE(RotuloCortado(l)) << "\"" << l->text().toStdString() << "\" is " << l->width() << " px of "
                                           << l->sizeHint().width();
        for (const CampoQueCabe &c : caso.campos) {
            auto *e = tela->findChild<QLineEdit *>(QString::fromLatin1(c.nome));
            ASSERT_TRUE(e) << c.nome;
            const int preciso = e->fontMetrics().horizontalAdvance(QString::fromUtf8(c.amostra));
            EXPECT_GE(e->width(), preciso + 8) << c.nome << " is " << e->width() << " px for \"" << c.amostra << "\"";
        }
        for (const ListaQueCabe &c : caso.listas) {
            auto *l = tela->findChild<QTreeWidget *>(QString::fromLatin1(c.nome));
            ASSERT_TRUE(l) << c.nome;
            const QAbstractItemView *vista = l;
            const int linha = vista->sizeHintForRow(0) > 0 ? vista->sizeHintForRow(0) : l->fontMetrics().height() + 4;
            EXPECT_GE(l->viewport()->height(), c.linhas * linha) << c.nome << " shows " << l->viewport()->height() / linha << " rows";
            if (!c.inteiros)
                continue;
            ASSERT_GT(l->topLevelItemCount(), 0) << c.nome << " lists nobody to measure";
            for (int col = 0; col < l->columnCount(); ++col)
                EXPECT_GE(l->header()->sectionSize(col), vista->sizeHintForColumn(col)) << c.nome << " cuts its column " << col;
        }
        tela->close();
        QApplication::processEvents();
        delete tela.data();
    }
}
