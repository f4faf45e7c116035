/*
 * Shows one waiting window over the program while the GUI thread is busy. Abre creates the window
 * on first use and reuses it until Fecha destroys it, both through the single pointer held by
 * janela(). Texts are painted with repaint(), which does not wait for the event loop.
 */
#include "core/ui/frmCarregando.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace {
// The one loading window of the program, owned here.
std::unique_ptr<TfrmCarregando> &janela()
{
    static std::unique_ptr<TfrmCarregando> j;
    return j;
}
struct Liberador {
    ~Liberador()
    {
        // Past the application's end the window can no longer be destroyed safely.
        if (!qApp)
            (void)janela().release();
        else
            janela().reset();
    }
} liberador;
}

TfrmCarregando::TfrmCarregando(QWidget *sobre) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
{
    setWindowTitle(QStringLiteral("Carregando..."));
    // Lets the half-transparent grey of pnlBack blend with what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(220.0 / 255.0);
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);
    auto *fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    pnlBack = new QFrame(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    pnlBack->setStyleSheet(QStringLiteral("#pnlBack { background: rgba(128,128,128,160); }"));
    fora->addWidget(pnlBack);
    auto *centro = new QVBoxLayout(pnlBack);
    pnlMsg = new QFrame(pnlBack);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFixedSize(435, 172);
    pnlMsg->setFrameShape(QFrame::Box);
    pnlMsg->setStyleSheet(QStringLiteral("#pnlMsg { background: palette(window); }"));
    centro->addWidget(pnlMsg, 0, Qt::AlignCenter);
    auto *m = new QVBoxLayout(pnlMsg);
    lblMensagem = new QLabel(pnlMsg);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    QFont b = f;
    b.setBold(true);
    lblMensagem->setFont(b);
    m->addWidget(lblMensagem);

    // The geometry is taken once, here: the window of sobre, else the active window, else the
    // primary screen. Abre passes no sobre, so it covers the window that is active when it first
    // opens.
    QWidget *base = sobre ? sobre->window() : QApplication::activeWindow();
    if (base)
        setGeometry(base->frameGeometry());
    else if (QScreen *s = QApplication::primaryScreen())
        setGeometry(s->availableGeometry());
}

void TfrmCarregando::SetMensagem(const QString &PMsg)
{
    QString t = PMsg;
    // The pair goes first; otherwise "\r\n" would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMensagem->setText(t);
    // The caller keeps the event loop busy: paint now.
    if (isVisible())
        repaint();
}

void TfrmCarregando::Abre(const QString &texto)
{
    auto &j = janela();
    if (!j)
        j = std::make_unique<TfrmCarregando>();
    j->SetMensagem(texto);
    if (!j->isVisible()) {
        j->show();
        j->raise();
    }
    // SetMensagem skips painting while the window is hidden, so a window just shown is painted
    // here.
    j->repaint();
}

// Destroys the window at once, so a pointer obtained from Atual() must not be kept across this
// call.
void TfrmCarregando::Fecha() { janela().reset(); }

// Null while no loading window is open.
TfrmCarregando *TfrmCarregando::Atual() { return janela().get(); }
