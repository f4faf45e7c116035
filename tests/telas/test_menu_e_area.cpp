// The main window as the demo administrator finds it: every entry of the menu, the toolbar and the popups
// whose screen the program builds shows and opens that screen; and every screen, opened in the main
// window's area on a 1366×768 screen, keeps its window, buttons, fields and page tabs inside that area.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "backoffice/cpd/frmVisualizaSolicitacaoBoleto.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "sales/telas/frmCadPreContrato.h"
#include "core/frmCad_SP.h"
#include "core/frmImpPAI.h"
#include "core/Local.h"
#include "core/MenuPrincipal.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/frmPrincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// The main window on a 1366×768 screen: the screen less the taskbar (40) and the window's title (30).
const QSize kJanelaPrincipal(1366, 768 - 40 - 30);

QString SemNamespace(const char *classe)
{
    const QString c = QString::fromLatin1(classe);
    return c.mid(c.lastIndexOf(QLatin1Char(':')) + 1);
}

// The screen classes the program's sources define (a class Tfrm... with a base).
QSet<QString> TelasDasFontes()
{
    static const QRegularExpression re(QStringLiteral(R"(\bclass\s+(Tfrm\w+)\s*(?:final\s*)?:[^:])"));
    QSet<QString> telas;
    const QString raiz = QStringLiteral(QV_FONTES_DIR);
    QDirIterator it(raiz, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = f.mid(raiz.size() + 1);
        if (rel.startsWith(QLatin1String("tests/")) || rel.startsWith(QLatin1String("build")) || rel.startsWith(QLatin1Char('.')))
            continue;
        QFile arq(f);
        if (!arq.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(arq.readAll());
        for (auto m = re.globalMatch(texto); m.hasNext();)
            telas << m.next().captured(1);
    }
    return telas;
}

// Records the class of every widget shown, so a test knows which screens an action opened.
class Abertas : public QObject {
public:
    QSet<QString> classes;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType())
            classes << SemNamespace(o->metaObject()->className());
        return false;
    }
};

} // namespace

class MenuEArea : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        Local->dtServidor = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
        // Modal windows are closed as they come (the screen itself when it opens modal), so nothing blocks.
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                modais << SemNamespace(m->metaObject()->className());
                m->close();
            }
        });
        vigia.start(30);
        qApp->installEventFilter(&abertas);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&abertas);
        vigia.stop();
        DbTest::TearDown();
    }
    // Closes every screen left open besides the main window.
    void FechaTudo(TfrmPrincipal &principal)
    {
        for (int i = 0; i < 3; ++i) {
            if (QMdiArea *area = Telas::areaMdi())
                area->closeAllSubWindows();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != &principal && w->isVisible() && !principal.isAncestorOf(w))
                    w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    MessageRecorder msgs;
    QTimer vigia;
    Abertas abertas;
    QStringList modais;
};

// Every entry of the menu tree, the toolbar and the popups whose screen is built shows and, triggered by
// the demo administrator, opens its screen.
TEST_F(MenuEArea, CadaItemDeTelaConstruidaApareceEAbreATela)
{
    const QSet<QString> fontes = TelasDasFontes();
    ASSERT_TRUE(fontes.contains(QStringLiteral("TfrmCadastroDeContrato"))) << "the sources are read";
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    principal.resize(kJanelaPrincipal);
    principal.show();
    Local->DesabilitaOperacoes(&principal);
    QApplication::processEvents();

    struct Item { QString caminho; QAction *acao; };
    QList<Item> itens;
    std::function<void(const QList<QAction *> &, const QString &)> percorre = [&](const QList<QAction *> &nivel,
                                                                                  const QString &caminho) {
        for (QAction *a : nivel) {
            if (a->isSeparator())
                continue;
            const QString nome = caminho + QString(a->text()).remove(QLatin1Char('&'));
            if (a->menu())
                percorre(a->menu()->actions(), nome + QStringLiteral(" -> "));
            else
                itens << Item{nome, a};
        }
    };
    percorre(principal.menuBar()->actions(), QString());
    for (QMenu *pop : {principal.popCPD, principal.popImpressao, principal.popConvenio, principal.popCaixaAnalitico})
        percorre(pop->actions(), pop->objectName() + QStringLiteral(" -> "));
    for (QAction *a : principal.TLB->actions())
        if (!a->isSeparator() && !a->menu())
            itens << Item{QStringLiteral("barra: ") + a->toolTip(), a};

    QStringList ocultos, semTela;
    int abertasPeloMenu = 0;
    bool baixaNaBarra = false;
    for (const Item &it : itens) {
        const QString destino = it.acao->property("destino").toString();
        const QString tela = destino.startsWith(QLatin1Char('@')) ? TelaDoComando(destino) : destino;
        // Commands that open no screen (log in, restart, close...) and screens not built yet.
        if (tela.isEmpty() || !fontes.contains(tela))
            continue;
        SCOPED_TRACE(it.caminho.toStdString());
        if (!it.acao->isVisible() || !it.acao->isEnabled()) {
            ocultos << QStringLiteral("%1 (%2)").arg(it.caminho, tela);
            continue;
        }
        abertas.classes.clear();
        modais.clear();
        it.acao->trigger();
        QApplication::processEvents();
        if (!abertas.classes.contains(tela))
            semTela << QStringLiteral("%1 (%2) %3").arg(it.caminho, tela, msgs.last());
        else
            ++abertasPeloMenu;
        baixaNaBarra = baixaNaBarra || (it.caminho.startsWith(QLatin1String("barra:")) && tela == QLatin1String("TfrmBaixaUnificada")
                                        && abertas.classes.contains(tela));
        FechaTudo(principal);
        msgs.clear();
    }
    EXPECT_TRUE(ocultos.isEmpty()) << "hidden or greyed: " << ocultos.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(semTela.isEmpty()) << "open nothing: " << semTela.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(abertasPeloMenu, 150);
    EXPECT_TRUE(baixaNaBarra) << "the toolbar's \"Baixa de Faturas\" opens the cash desk";
}

namespace {

// A control a person reaches: buttons, fields, lists and tab bars. Parts of other controls (a combo's own
// edit, a tab bar's arrows, a spin box's buttons) go with their owner; what lies in a scrolled area is
// reached by scrolling it, so the scroll area itself is checked.
bool Alcancavel(QWidget *w, QWidget *janela)
{
    if (!(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
          || qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QTabBar *>(w)))
        return false;
    if (!w->isVisibleTo(janela) || w->inherits("QHeaderView"))
        return false;
    // A tab widget whose pages are switched by the screen itself keeps an empty tab bar.
    if (qobject_cast<QTabBar *>(w) && (w->size().isEmpty() || static_cast<QTabBar *>(w)->count() < 2))
        return false;
    for (QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QTabBar *>(p) || p->inherits("QAbstractSpinBox")
            || p->inherits("QCalendarWidget"))
            return false;
        if (auto *rolagem = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); rolagem && rolagem->viewport() == p)
            return false;
    }
    return true;
}

// The controls of a window that lie outside the area, on every page of its tab widgets.
QStringList ForaDaArea(QWidget *janela, QWidget *area)
{
    const QRect util = area->rect();
    QStringList fora;
    auto confere = [&](const QString &pagina) {
        QApplication::processEvents();
        for (QWidget *w : janela->findChildren<QWidget *>()) {
            if (!Alcancavel(w, janela))
                continue;
            const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
            if (!util.contains(r) || r.height() < 8)
                fora << QStringLiteral("%1%2 %3,%4 %5x%6")
                            .arg(pagina, w->objectName().isEmpty() ? SemNamespace(w->metaObject()->className()) : w->objectName())
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    };
    confere(QString());
    for (QTabWidget *t : janela->findChildren<QTabWidget *>()) {
        if (!t->isVisibleTo(janela))
            continue;
        const int atual = t->currentIndex();
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && t->isTabEnabled(i) && i != atual) {
                t->setCurrentIndex(i);
                confere(t->tabText(i) + QStringLiteral(": "));
            }
        t->setCurrentIndex(atual);
    }
    fora.removeDuplicates();
    return fora;
}

} // namespace

// Every screen, as the main window opens it in its area on a 1366×768 screen, and maximised there: the
// window lies inside the area and so does every button, field, list and page tab, on every page. The
// screens other screens open (the request form, the queue's viewers) are held to the same.
TEST_F(MenuEArea, CadaTelaCabeNaAreaDaJanelaPrincipal)
{
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    principal.resize(kJanelaPrincipal);
    principal.show();
    QApplication::processEvents();
    QMdiArea *area = Telas::areaMdi();
    ASSERT_TRUE(area);
    ASSERT_GT(area->viewport()->height(), 500) << area->viewport()->width() << "x" << area->viewport()->height();

    QList<QPair<QString, std::function<QWidget *()>>> telas;
    for (const QString &c : Telas::classes())
        telas << qMakePair(c, std::function<QWidget *()>([c] { return Telas::cria(c); }));
    telas << qMakePair(QStringLiteral("TfrmCadSolicitacaoCPD"), std::function<QWidget *()>([] { return new TfrmCadSolicitacaoCPD; }))
          << qMakePair(QStringLiteral("TfrmNovaVisualizacaoContratual"),
                       std::function<QWidget *()>([] { return new TfrmNovaVisualizacaoContratual; }))
          << qMakePair(QStringLiteral("TfrmVisualizaVendaAditivo"), std::function<QWidget *()>([] { return new TfrmVisualizaVendaAditivo; }))
          << qMakePair(QStringLiteral("TfrmVisualizaAnexoArquivo"), std::function<QWidget *()>([] { return new TfrmVisualizaAnexoArquivo; }))
          << qMakePair(QStringLiteral("TfrmVisualizaPreContrato"), std::function<QWidget *()>([] { return new TfrmVisualizaPreContrato; }))
          << qMakePair(QStringLiteral("TfrmVisualizaSolicitacaoBoleto"),
                       std::function<QWidget *()>([] { return new TfrmVisualizaSolicitacaoBoleto; }));

    // Screens the menu opens modal come up as a dialog on the screen (less the taskbar and the dialog's
    // title), not in the area.
    QSet<QString> modais;
    for (const ItemMenu &it : ArvoreMenuPrincipal())
        if (it.modal)
            modais << it.destino;
    for (const Popup &p : PopupsPrincipal())
        for (const ItemMenu &it : p.itens)
            if (it.modal)
                modais << it.destino;
    modais << QStringLiteral("TfrmBaixaUnificada");   // the toolbar's "Baixa de Faturas"

    QStringList falhas;
    for (const auto &[classe, cria] : telas) {
        QPointer<QWidget> w = cria();
        ASSERT_TRUE(w) << classe.toStdString();
        if (modais.contains(classe)) {
            QDialog host;
            auto *v = new QVBoxLayout(&host);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(w);
            host.resize(host.sizeHint().boundedTo(kJanelaPrincipal).expandedTo(host.minimumSizeHint()));
            host.show();
            QApplication::processEvents();
            if (!QRect(QPoint(0, 0), kJanelaPrincipal).contains(QRect(QPoint(0, 0), host.size())))
                falhas << QStringLiteral("%1 modal: window %2x%3").arg(classe).arg(host.width()).arg(host.height());
            const QStringList fora = ForaDaArea(w, &host);
            if (!fora.isEmpty())
                falhas << QStringLiteral("%1 modal: %2").arg(classe, fora.mid(0, 6).join(QStringLiteral(", ")));
            host.close();
            FechaTudo(principal);
            continue;
        }
        Local->MostraForm(w, false);
        QApplication::processEvents();
        if (!w)
            continue;   // a screen that closes itself as it opens (a picker answered by nobody)
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (!sub) {
            falhas << classe + QStringLiteral(": not in the area");
            FechaTudo(principal);
            continue;
        }
        for (const char *estado : {"opened", "maximised"}) {
            if (!w)
                break;
            if (QByteArray(estado) == "maximised")
                sub->showMaximized();
            QApplication::processEvents();
            const QRect util = area->viewport()->rect();
            const QRect g = sub->geometry();
            if (!util.contains(g))
                falhas << QStringLiteral("%1 %2: window %3,%4 %5x%6").arg(classe, QString::fromLatin1(estado))
                              .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
            const QStringList fora = ForaDaArea(w, area->viewport());
            if (!fora.isEmpty())
                falhas << QStringLiteral("%1 %2: %3").arg(classe, QString::fromLatin1(estado), fora.mid(0, 6).join(QStringLiteral(", ")));
        }
        FechaTudo(principal);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QStringLiteral("\n")).toStdString();
}

// The back office's queue, opened from the menu on a 1366×768 screen, lists the requests of its filter at
// once, as "Atualizar Lista" would, and shows them all without maximising.
TEST_F(MenuEArea, FilaAbreListandoEMostraAsLinhas)
{
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    principal.resize(kJanelaPrincipal);
    principal.show();
    QApplication::processEvents();
    // The day's requests of the demo, dated on the server's day.
    sql(QStringLiteral("update cpdSolicitacao set dtSolicitacao = timestamp '2026-12-14 07:00', dtAtendida = null,"
                       " dtRetorno = null where idSolicitacao in (select idSolicitacao from cpdSolicitacao"
                       " order by idSolicitacao limit 18)"));
    Local->CriaForm(QStringLiteral("TfrmSolicitacoesDasFiliais"), false);
    QApplication::processEvents();
    auto *fila = Telas::areaMdi()->findChild<TfrmSolicitacoesDasFiliais *>();
    ASSERT_TRUE(fila);
    const int aoAbrir = fila->LSV->model()->rowCount();
    fila->btnAtualizar->click();
    const int atualizada = fila->LSV->model()->rowCount();
    ASSERT_GE(atualizada, 10);
    EXPECT_EQ(aoAbrir, atualizada) << "the list is loaded as the queue opens";
    // Every row listed shows without maximising (the screen opens at its own size, within the area).
    QApplication::processEvents();
    const QRect vista = fila->LSV->viewport()->rect();
    const QRect ultima = fila->LSV->visualRect(fila->LSV->model()->index(atualizada - 1, 0));
    EXPECT_TRUE(ultima.top() >= 0 && ultima.bottom() <= vista.bottom()) << "last row at " << ultima.y() << ", list " << vista.height() << " high";
}

// The report dialogs' base, on each screen built on it, opened in the area at its own size: the title shows
// whole and the result page's "Voltar" is in view, on top of the page.
TEST_F(MenuEArea, BaseDeRelatoriosTituloInteiroEVoltarVisivel)
{
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    principal.resize(kJanelaPrincipal);
    principal.show();
    QApplication::processEvents();
    for (const char *classe : {"TfrmImpCaixaAnaliticoUnificadoNOVO", "TfrmImportaExportaServicos", "TfrmAuditaAnexosDoContrato",
                               "TfrmGerenciamentoDeDocumentos"}) {
        SCOPED_TRACE(classe);
        QPointer<TfrmImpPAI> f = qobject_cast<TfrmImpPAI *>(Telas::cria(QString::fromLatin1(classe)));
        ASSERT_TRUE(f);
        Local->MostraForm(f, false);
        QApplication::processEvents();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->lblTitulo->text().isEmpty());
        EXPECT_GE(f->lblTitulo->width(), f->lblTitulo->sizeHint().width()) << f->lblTitulo->text().toStdString();
        f->pgcPrincipal->setCurrentWidget(f->tbsDados);
        QApplication::processEvents();
        EXPECT_TRUE(f->btnVoltar->isVisible());
        EXPECT_TRUE(f->tbsDados->rect().contains(f->btnVoltar->geometry()))
            << f->btnVoltar->y() << " in a page " << f->tbsDados->height() << " high";
        EXPECT_EQ(f->tbsDados->childAt(f->btnVoltar->geometry().center()), f->btnVoltar);
        FechaTudo(principal);
    }
}

// The pre-contract form, in the area: its page tabs are in view and Ctrl+PgDown / Ctrl+PgUp switch them,
// skipping pages not shown.
TEST_F(MenuEArea, PaginasDoPreContratoVisiveisETrocadasPorTecla)
{
    entraComo(1, QStringLiteral("admin"));
    TfrmPrincipal principal;
    principal.resize(kJanelaPrincipal);
    principal.show();
    QApplication::processEvents();
    Local->CriaForm(QStringLiteral("TfrmCadPreContrato"), false);
    QApplication::processEvents();
    auto *f = Telas::areaMdi()->findChild<TfrmCadPreContrato *>();
    ASSERT_TRUE(f);
    f->tbtInclui->click();
    QApplication::processEvents();
    ASSERT_EQ(f->PGC->currentWidget(), f->tbsDados);
    const QRect area = Telas::areaMdi()->viewport()->rect();
    QTabBar *abas = f->pgcDados->tabBar();
    EXPECT_TRUE(area.contains(QRect(abas->mapTo(Telas::areaMdi()->viewport(), QPoint(0, 0)), abas->size())));
    QList<int> visiveis;
    for (int i = 0; i < f->pgcDados->count(); ++i)
        if (f->pgcDados->isTabVisible(i))
            visiveis << i;
    ASSERT_GE(visiveis.size(), 3);
    f->medtDtVenda->setFocus();
    auto tecla = [&](int k) {
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(foco, Qt::Key(k), Qt::ControlModifier);
        QApplication::processEvents();
    };
    ASSERT_EQ(f->pgcDados->currentIndex(), visiveis[0]);
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(f->pgcDados->currentIndex(), visiveis[1]);
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(f->pgcDados->currentIndex(), visiveis[2]);
    tecla(Qt::Key_PageUp);
    EXPECT_EQ(f->pgcDados->currentIndex(), visiveis[1]);
    tecla(Qt::Key_PageUp);
    tecla(Qt::Key_PageUp);
    EXPECT_EQ(f->pgcDados->currentIndex(), visiveis.last()) << "round the end";
    tecla(Qt::Key_Tab);
    EXPECT_EQ(f->pgcDados->currentIndex(), visiveis[0]) << "Ctrl+Tab as Ctrl+PgDown";
    f->tbtCancela->click();
}
