#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/MenuPrincipal.h"
#include "core/MetadadosTelas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "registries/filiais/frmCadCoordenacao.h"
#include "registries/empresas/frmCadDepartamento.h"
#include "registries/filiais/frmCadNivelRegional.h"
#include "registries/tabelas/frmCadReligiao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

using testsupport::DbTest;
using testsupport::MessageRecorder;

class Descricao : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("DESCRITO"), {102035000, 102032101});
    }
    QVariant v(const QString &s) { return ownerValue(s); }
    MessageRecorder msgs;
};

// A described screen runs the whole cycle from its declaration: include through the form's fields,
// the key back from the insert, the row listed, altered, and deleted.
TEST_F(Descricao, NivelRegionalIncluiAlteraExclui)
{
    TfrmCadNivelRegional f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Nível da Regional"));
    EXPECT_EQ(Tag(&f), 102035000);
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    f.edtNmNivelRegional->setText(QStringLiteral("OURO"));
    f.edtQtDispensa->setValue(7);
    f.tbtGrava->click();
    ASSERT_GT(f.ChaveID, 0) << msgs.texts().join('|').toStdString();
    const int id = f.ChaveID;
    EXPECT_EQ(v(QStringLiteral("select qtDispensa from audNivelRegional where idNivelRegional = %1 and nmNivelRegional = 'OURO'")
                    .arg(id)).toInt(), 7);
    ASSERT_EQ(f.QRY.recordCount(), 1);
    EXPECT_EQ(f.dbg->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nível da Regional"));

    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.edtNmNivelRegional->text(), QStringLiteral("OURO")) << "the data page loads the row";
    f.edtQtDispensa->setValue(9);
    f.tbtGrava->click();
    EXPECT_EQ(v(QStringLiteral("select qtDispensa from audNivelRegional where idNivelRegional = %1").arg(id)).toInt(), 9);

    f.tbtExclui->click();
    EXPECT_EQ(v(QStringLiteral("select count(*) from audNivelRegional where idNivelRegional = %1").arg(id)).toInt(), 0);
}

// A list field offers its entries and the "none" entry, and the search runs over the declared column.
TEST_F(Descricao, DepartamentoListaEBusca)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (71, 'Gerente Ativo');"
        "insert into segUsuario (idPessoa, nmLogin, flAtivo) values (71, 'gerente', true);"
        "insert into tbgDepartamento (nmDepartamento) values ('COMPRAS'), ('VENDAS')");
    TfrmCadDepartamento f;
    f.show();
    EXPECT_EQ(f.QRY.recordCount(), 2);
    f.cmbLocalizaPor->setCurrentIndex(0);
    f.EdtTextoLocaliza->setText(QStringLiteral("vend"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), 1);

    f.tbtInclui->click();
    EXPECT_EQ(f.cmbResponsavel->currentText(), QStringLiteral("- SEM USUÁRIO RESPONSÁVEL -"));
    f.edtNome->setText(QStringLiteral("LOGISTICA"));
    f.cmbResponsavel->setCurrentIndex(f.cmbResponsavel->findData(71));
    f.tbtGrava->click();
    EXPECT_EQ(v("select idResponsavel from tbgDepartamento where nmDepartamento = 'LOGISTICA'").toInt(), 71)
        << msgs.texts().join('|').toStdString();
}

// The edits take their length from the column: a longer text can be neither typed nor pasted, and a
// longer text put in by the program is refused at save with the field's name, never cut.
TEST_F(Descricao, TamanhoMaximoVemDaColuna)
{
    const struct {
        const char *tela;
        const char *coluna;
        int tamanho;
    } casos[] = {
        {"TfrmCadDepartamento", "nmDepartamento", 100},
        {"TfrmCadCoordenacao", "nmCoordenacao", 80},
        {"TfrmCadNivelRegional", "nmNivelRegional", 50},
        {"TfrmCadReligiao", "nmReligiao", 100},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tela);
        std::unique_ptr<QWidget> w(Telas::cria(QString::fromLatin1(c.tela)));
        auto *f = qobject_cast<TfrmCad_SP *>(w.get());
        ASSERT_NE(f, nullptr);
        Local->Permissoes << QString::number(Tag(f->tbtInclui));
        f->show();
        f->tbtInclui->click();
        ASSERT_EQ(f->GetOp(), TOperacao::i);
        auto *e = f->findChild<QLineEdit *>(QString::fromLatin1(c.coluna));
        if (!e)
            e = f->findChild<QLineEdit *>(QStringLiteral("EdtNome"));
        ASSERT_NE(e, nullptr);
        e->clear();
        e->insert(QString(c.tamanho, QLatin1Char('A')));
        EXPECT_EQ(e->text().size(), c.tamanho) << "as long as the column: accepted";
        e->insert(QStringLiteral("B"));
        EXPECT_EQ(e->text().size(), c.tamanho) << "one more letter is refused";
        e->clear();
        e->insert(QString(c.tamanho + 5, QLatin1Char('C')));
        EXPECT_TRUE(e->text().isEmpty()) << "a longer paste is refused whole, not cut";

        e->setText(QString(c.tamanho + 1, QLatin1Char('D')));
        msgs.clear();
        f->tbtGrava->click();
        EXPECT_TRUE(msgs.last().contains(QStringLiteral("aceita no máximo %1 caracteres").arg(c.tamanho)))
            << msgs.last().toStdString();
        EXPECT_EQ(f->GetOp(), TOperacao::i) << "nothing saved: the typing stays for another try";
        f->tbtCancela->click();
    }
}

// The screen table is the one source of the codes: every row is a screen of the program, the menu
// items of those screens carry the row's menu code, and the screens carry its form and button codes.
TEST_F(Descricao, TabelaDeTelasAlimentaMenuETelas)
{
    QHash<QString, int> doMenu;
    for (const ItemMenu &it : ArvoreMenuPrincipal())
        if (!it.destino.isEmpty() && !it.comando())
            doMenu.insert(it.destino, it.codigo);
    for (const MetadadosTela &m : TabelaDeTelas()) {
        SCOPED_TRACE(m.classe.toStdString());
        ASSERT_TRUE(Telas::existe(m.classe));
        ASSERT_TRUE(doMenu.contains(m.classe)) << "the screen has a menu item";
        EXPECT_EQ(doMenu.value(m.classe), m.menu);
        EXPECT_NE(m.menu, 0);
        std::unique_ptr<QWidget> w(Telas::cria(m.classe));
        EXPECT_EQ(Tag(w.get()), m.tela);
        if (!m.titulo.isEmpty())
            EXPECT_EQ(w->windowTitle(), m.titulo);
        if (auto *cad = qobject_cast<TfrmCad *>(w.get())) {
            EXPECT_EQ(Tag(cad->tbtInclui), m.inclui);
            EXPECT_EQ(Tag(cad->tbtAltera), m.altera);
            EXPECT_EQ(Tag(cad->tbtExclui), m.exclui);
        }
    }
}
