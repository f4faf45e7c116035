#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/frmCad_SP.h"
#include "core/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Screens the generic drive cannot open by themselves, and why.
const QHash<QString, QString> &NaoDirigiveis()
{
    static const QHash<QString, QString> n{
        {QStringLiteral("TfrmEscolherFiliais"), QStringLiteral("picker dialog filled by its caller with the branches to offer")},
        {QStringLiteral("TfrmGerarArqRemessa_Boleto_Ondrela"), QStringLiteral("needs its files' folder in the settings file (driven in test_boletos_ondrela)")},
        {QStringLiteral("TfrmGerarArquivoRemessaTavoroNegocio"), QStringLiteral("needs its files' folder in the settings file (driven in test_boletos_ondrela)")},
        {QStringLiteral("TfrmProcessarArqRetorno_Boleto_Ondrela"), QStringLiteral("needs its files' folder in the settings file (driven in test_boletos_ondrela)")},
        {QStringLiteral("TfrmProcessarArqRetornoItau"), QStringLiteral("needs its files' folder in the settings file (driven in test_boletos_ondrela)")},
        {QStringLiteral("TfrmConfigurarNegociacaoPAI"), QStringLiteral("opens the contract finder when shown (driven in test_negociacao)")},
        {QStringLiteral("TfrmNegociacao"), QStringLiteral("opens the contract finder when shown (driven in test_negociacao)")},
        {QStringLiteral("TfrmImpExtratoFinanceiroDeDebitos"), QStringLiteral("opens the contract picker as it is shown")},
        {QStringLiteral("TfrmSolicitacaoCPD"), QStringLiteral("opens the contract finder when shown (driven in test_backoffice)")},
        {QStringLiteral("TfrmAtualizaFonesClientes"), QStringLiteral("opens the contract picker when shown (driven in test_aftersales_monitor)")},
        {QStringLiteral("TfrmSolicitacaoPosVenda"), QStringLiteral("greets the operator in a modal box when shown (driven in test_aftersales_lista)")},
        {QStringLiteral("TfrmImpExtratoDePagamento"), QStringLiteral("opens the contract picker when shown (driven in test_relatorios_gerenciais)")},
        {QStringLiteral("TfrmConsultaInadimplencia"), QStringLiteral("opens the contract picker when shown (driven in test_relatorios_gerenciais)")},
        {QStringLiteral("TfrmCadRecargasRvHub"), QStringLiteral("tells a user whose branch has no provider credentials and closes (driven in test_recargas_rv)")},
        {QStringLiteral("TfrmRecargasVendasRVHub"), QStringLiteral("asks the top-up provider when shown (driven in test_recargas_rv)")},
        {QStringLiteral("TfrmStatusRecargaPendentesRvHub"), QStringLiteral("asks the top-up provider when shown (driven in test_recargas_rv)")},
    };
    return n;
}

// Every code a screen carries: the form's, its controls' and its actions'.
QSet<int> CodigosDaTela(QWidget *w)
{
    QSet<int> c{Tag(w)};
    for (QWidget *f : w->findChildren<QWidget *>())
        c << Tag(f);
    for (QAction *a : w->findChildren<QAction *>())
        c << Tag(a);
    c.remove(0);
    return c;
}

} // namespace

// Every registered screen, opened as a user holding every code it carries: it shows without an error,
// a registration screen lists, searches, includes and cancels, alters and saves a row (demo rows are
// loaded), answers as a picker, and a denied code stops its button.
class TodasAsTelas : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        Local->dtServidor = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
        // Modal boxes a screen opens by itself are closed and reported, so nothing blocks.
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != tela) {
                modaisInesperados << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        vigia.start(50);
    }
    void TearDown() override
    {
        vigia.stop();
        DbTest::TearDown();
    }
    // What went wrong while driving a screen, for the test's report.
    QString Falhas() const
    {
        QStringList f;
        for (const auto &m : msgs.messages)
            f << m.text;
        for (const QString &m : modaisInesperados)
            f << QStringLiteral("janela modal %1").arg(m);
        return f.join(QStringLiteral(" | "));
    }

    MessageRecorder msgs;
    QTimer vigia;
    QPointer<QWidget> tela;
    QStringList modaisInesperados;
};

TEST_F(TodasAsTelas, AbremListamIncluemAlteramEObedecemAosCodigos)
{
    const QStringList classes = Telas::classes();
    ASSERT_GT(classes.size(), 40) << "the subsystems' screens are linked in";

    // One user holding the codes of every screen.
    QSet<int> codigos;
    for (const QString &c : classes) {
        if (NaoDirigiveis().contains(c))
            continue;
        std::unique_ptr<QWidget> w(Telas::cria(c));
        codigos += CodigosDaTela(w.get());
        if (const MetadadosTela *m = MetadadosDaTela(c))
            codigos << m->menu;
    }
    codigos.remove(0);
    entraComo(990, QStringLiteral("GENERICO"), QList<int>(codigos.cbegin(), codigos.cend()));
    // A user of the registries that check the row's branch sees the branches of the demo rows.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) select 990, idFilial from tbgFilial"
                       " on conflict do nothing"));

    int alteradas = 0;
    for (const QString &classe : classes) {
        if (NaoDirigiveis().contains(classe))
            continue;
        SCOPED_TRACE(classe.toStdString());
        msgs.clear();
        modaisInesperados.clear();
        tela = Telas::cria(classe);
        ASSERT_TRUE(tela);
        tela->show();
        QApplication::processEvents();
        EXPECT_TRUE(msgs.messages.isEmpty() && modaisInesperados.isEmpty()) << "opening: " << Falhas().toStdString();

        if (auto *cad = qobject_cast<TfrmCad_SP *>(tela.data())) {
            EXPECT_TRUE(cad->QRY.active()) << "the list is open";
            msgs.clear();
            // Search: the typed text through the real button.
            if (cad->BtnLocaliza->isVisible() && cad->cmbLocalizaPor->count() > 0) {
                cad->EdtTextoLocaliza->setText(QStringLiteral("a"));
                cad->BtnLocaliza->click();
                EXPECT_TRUE(cad->QRY.active()) << "search: " << Falhas().toStdString();
                cad->EdtTextoLocaliza->clear();
                msgs.clear();
            }
            // Include, then cancel.
            cad->tbtInclui->click();
            EXPECT_EQ(cad->GetOp(), TOperacao::i) << "include: " << Falhas().toStdString();
            cad->tbtCancela->click();
            EXPECT_EQ(cad->GetOp(), TOperacao::b);
            msgs.clear();
            modaisInesperados.clear();

            // Alter a listed row and save it unchanged: written through the screen's procedure. A row the
            // screen refuses to alter (a fixed row of the system) says why; the next row is tried.
            cad->tbtCancela->click();
            for (int linha = 0; linha < std::min(cad->QRY.recordCount(), 5) && cad->GetOp() != TOperacao::u; ++linha) {
                msgs.clear();
                cad->dbg->selectRow(linha);
                cad->tbtAltera->click();
                if (cad->GetOp() != TOperacao::u)
                    EXPECT_FALSE(msgs.messages.isEmpty()) << "an alteration refused in silence";
            }
            if (cad->GetOp() == TOperacao::u) {
                msgs.clear();
                cad->tbtGrava->click();
                EXPECT_NE(cad->GetOp(), TOperacao::u) << "save: " << Falhas().toStdString();
                EXPECT_TRUE(msgs.messages.isEmpty()) << "save: " << Falhas().toStdString();
                ++alteradas;
            }
            msgs.clear();
            modaisInesperados.clear();

            // A denied include code stops the include button.
            const int inclui = Tag(cad->tbtInclui);
            if (inclui != 0) {
                Local->Negacoes << QString::number(inclui);
                const TOperacao antes = cad->GetOp();
                cad->tbtInclui->click();
                EXPECT_EQ(cad->GetOp(), antes) << "denied include";
                EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para Incluir nesta janela!"));
                Local->Negacoes.removeAll(QString::number(inclui));
                msgs.clear();
            }
        } else {
            // Any other coded control: a denied code disables it when the rights are applied.
            for (QWidget *w : tela->findChildren<QWidget *>()) {
                const int cd = Tag(w);
                if (cd == 0)
                    continue;
                Local->Negacoes << QString::number(cd);
                Local->DesabilitaOperacoes(tela);
                EXPECT_FALSE(w->isEnabled()) << "denied " << cd << " on " << w->objectName().toStdString();
                Local->Negacoes.removeAll(QString::number(cd));
            }
        }
        tela->close();
        delete tela.data();
        QApplication::processEvents();
        EXPECT_TRUE(modaisInesperados.isEmpty()) << Falhas().toStdString();
    }
    EXPECT_GT(alteradas, 20) << "most registration screens had a demo row to alter";
}

// Every screen can be laid out on a 1366×768 screen: the smallest size its layout allows fits it, so no
// button or field lies out of reach on the branches' notebooks.
TEST_F(TodasAsTelas, CabemNumaTelaDe1366x768)
{
    entraComo(990, QStringLiteral("GENERICO"));
    QStringList grandes;
    for (const QString &classe : Telas::classes()) {
        std::unique_ptr<QWidget> w(Telas::cria(classe));
        const QSize minimo = w->minimumSizeHint().expandedTo(w->minimumSize());
        if (minimo.width() > 1366 || minimo.height() > 768)
            grandes << QStringLiteral("%1 %2x%3").arg(classe).arg(minimo.width()).arg(minimo.height());
    }
    EXPECT_TRUE(grandes.isEmpty()) << grandes.join(QStringLiteral("; ")).toStdString();
}

// As a picker, a registration screen answers the chosen row's key.
TEST_F(TodasAsTelas, PickerAnswersTheChosenKey)
{
    entraComo(990, QStringLiteral("GENERICO"));
    for (const QString &classe : Telas::classes()) {
        if (NaoDirigiveis().contains(classe))
            continue;
        std::unique_ptr<QWidget> w(Telas::cria(classe));
        auto *cad = qobject_cast<TfrmCad_SP *>(w.get());
        if (!cad)
            continue;
        SCOPED_TRACE(classe.toStdString());
        cad->Secundaria = true;
        cad->show();
        if (cad->QRY.isEmpty())
            continue;
        Local->Coringa.clear();
        cad->dbg->selectRow(0);
        cad->btnOK->click();
        EXPECT_FALSE(Local->Coringa.isEmpty());
        EXPECT_EQ(Local->Coringa, QString::number(cad->ChaveID));
    }
}

// The demo administrator, logged in on the demo data, finds every entry of the main menu, its toolbar and
// its popups enabled: the demo reaches every screen the program has.
TEST_F(TodasAsTelas, AdministradorDemoTemTodoOMenuPrincipal)
{
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    Local->DesabilitaOperacoes(&principal);
    QStringList cinzas;
    int itens = 0;
    std::function<void(const QList<QAction *> &, const QString &)> percorre = [&](const QList<QAction *> &nivel,
                                                                                  const QString &caminho) {
        for (QAction *a : nivel) {
            if (a->isSeparator())
                continue;
            const QString nome = caminho + QString(a->text()).remove(QLatin1Char('&'));
            if (a->menu()) {
                percorre(a->menu()->actions(), nome + QStringLiteral(" -> "));
                continue;
            }
            if (!a->isVisible())
                continue;
            ++itens;
            if (!a->isEnabled())
                cinzas << QStringLiteral("%1 (%2)").arg(nome).arg(Tag(a));
        }
    };
    percorre(principal.menuBar()->actions(), QString());
    EXPECT_GT(itens, 100) << "the subsystems' screens are in the menu";
    for (QMenu *pop : {principal.popCPD, principal.popImpressao, principal.popConvenio, principal.popCaixaAnalitico})
        percorre(pop->actions(), pop->objectName() + QStringLiteral(" -> "));
    for (QAction *a : principal.TLB->actions())
        if (a->isVisible() && !a->isSeparator() && !a->isEnabled())
            cinzas << QStringLiteral("barra: %1 (%2)").arg(a->text()).arg(Tag(a));
    EXPECT_TRUE(cinzas.isEmpty()) << "greyed for the demo administrator: " << cinzas.join(QStringLiteral("; ")).toStdString();
}

// Captions whose odd spelling is the system's own stay as they are.
TEST_F(TodasAsTelas, TextosComAGrafiaDoSistema)
{
    entraComo(990, QStringLiteral("GENERICO"));
    std::unique_ptr<QWidget> contrato(Telas::cria(QStringLiteral("TfrmCadastroDeContrato")));
    ASSERT_TRUE(contrato);
    auto *paginas = contrato->findChild<QTabWidget *>(QStringLiteral("PgcDetalhes"));
    ASSERT_TRUE(paginas);
    QStringList abas;
    for (int i = 0; i < paginas->count(); ++i)
        abas << paginas->tabText(i);
    EXPECT_TRUE(abas.contains(QStringLiteral("&Servicos"))) << abas.join(", ").toStdString();

    std::unique_ptr<QWidget> adesoes(Telas::cria(QStringLiteral("TfrmImpAdesoes1e2Mensalidade")));
    ASSERT_TRUE(adesoes);
    adesoes->show();
    auto *filiais = adesoes->findChild<QComboBox *>(QStringLiteral("cmbFiliaisAdministrativas"));
    ASSERT_TRUE(filiais);
    EXPECT_EQ(filiais->itemText(0), QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATRIVAS --"));
    adesoes->close();
}
