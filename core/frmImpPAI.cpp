/*
 * Builds a dialog with two pages on a tab widget whose tab bar is hidden, so the two buttons take
 * the user from the filters to the result and back. No layout manager is used: showing or resizing
 * the dialog, or a page, ends in AjustaPaginas, which works out the positions again from the
 * current sizes. The virtual click handlers are the point where descendants join in.
 */
#include "core/frmImpPAI.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "core/Telas.h"
#include "core/report/Report.h"

TfrmImpPAI::TfrmImpPAI(QWidget *parent) : TfrmSimples(parent)
{
    // Closing deletes the object, so an instance must be created with new and its pointer not used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(756, 462);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    pgcPrincipal->tabBar()->hide();
    pgcPrincipal->setGeometry(0, 0, 756, 462);

    // Created without a parent: addTab hands the page to the tab widget, which then owns it.
    tbsFiltros = new QWidget;
    tbsFiltros->setObjectName(QStringLiteral("tbsFiltros"));
    lblTitulo = new QLabel(tbsFiltros);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPixelSize(16);
    lblTitulo->setFont(tf);
    lblTitulo->setStyleSheet(QStringLiteral("color: rgb(9, 102, 169);"));
    lblTitulo->move(8, 8);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), tbsFiltros);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setLayoutDirection(Qt::RightToLeft);   // glyph on the right
    btnVisualizar->resize(105, 25);
    pgcPrincipal->addTab(tbsFiltros, QString());

    tbsDados = new QWidget;
    tbsDados->setObjectName(QStringLiteral("tbsDados"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), tbsDados);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->resize(105, 25);
    pgcPrincipal->addTab(tbsDados, QString());

    pgcPrincipal->setCurrentIndex(0);
    // Installed last, because AjustaPaginas, which the filter calls, uses the title and both
    // buttons.
    tbsFiltros->installEventFilter(this);
    tbsDados->installEventFilter(this);
    // The lambda makes a virtual call, so a descendant's override runs on the click.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { btnVoltarClick(); });
}

void TfrmImpPAI::btnVisualizarClick() { pgcPrincipal->setCurrentIndex(1); }

void TfrmImpPAI::btnVoltarClick() { pgcPrincipal->setCurrentIndex(0); }

void TfrmImpPAI::FormShow()
{
    TfrmSimples::FormShow();
    // Centred over the main window's client area; a larger dialog starts above or left of it.
    // Inside the main window's area the frame places it.
    QMdiArea *area = Telas::areaMdi();
    if (area && isWindow()) {
        QWidget *main = area->window();
        const QPoint origin = main->mapToGlobal(QPoint(0, 0));
        // Half the difference on each axis: with a main window 1000 wide, a 756 dialog starts 122
        // pixels in; with one 600 wide it starts at -78.
        move(origin.x() + (main->width() - width()) / 2, origin.y() + (main->height() - height()) / 2);
    }
}

void TfrmImpPAI::showEvent(QShowEvent *e)
{
    AjustaPaginas();
    TfrmSimples::showEvent(e);
}

void TfrmImpPAI::resizeEvent(QResizeEvent *e)
{
    TfrmSimples::resizeEvent(e);
    AjustaPaginas();
}

bool TfrmImpPAI::eventFilter(QObject *o, QEvent *e)
{
    // Only watches the pages: the event still goes on to the base class and to the page.
    if ((o == tbsFiltros || o == tbsDados) && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        AjustaPaginas();
    return TfrmSimples::eventFilter(o, e);
}

void TfrmImpPAI::AjustaPaginas()
{
    pgcPrincipal->setGeometry(rect());
    // The page shown has its real size; the hidden one takes the same (it gets it again when shown).
    const QSize pagina = pgcPrincipal->currentWidget() ? pgcPrincipal->currentWidget()->size() : size();
    // The title takes the page's width, never less than its text.
    const QSize titulo = lblTitulo->sizeHint();
    // 16 is the 8-pixel margin on both sides: a page 756 wide gives a title of 740.
    lblTitulo->resize(qMax(titulo.width(), pagina.width() - 16), titulo.height());
    // 105 and 25 repeat the button size set in the constructor and must change with it. On a page
    // of 750 by 456 the button goes to 637, 423.
    btnVisualizar->move(pagina.width() - 105 - 8, pagina.height() - 25 - 8);
    btnVoltar->move(8, pagina.height() - 25 - 8);
    // Keeps the buttons above widgets that descendants add to the same pages.
    btnVoltar->raise();
    btnVisualizar->raise();
}

void TfrmImpPAI::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // The base class goes first; if it sets Key to 0, the dialog stays open.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
}
