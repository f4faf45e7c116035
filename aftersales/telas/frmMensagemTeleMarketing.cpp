/*
 * Greets the operator with a message built from the name, the time and the goal, and holds the
 * window open for a moment. FormShow writes the text and starts the timer; the second tick stops
 * it and reveals the OK button. That button's visibility is the only state that decides whether
 * closing is allowed, and both done and FormClose consult it.
 */
#include "aftersales/telas/frmMensagemTeleMarketing.h"

#include "aftersales/posvenda/ListaPosVenda.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TfrmMensagemTeleMarketing::TfrmMensagemTeleMarketing(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmMensagemTeleMarketing"), QStringLiteral("Mensagem"), QSize(560, 240));
    // The form frees itself on closing, so it has to be created with new and its pointer not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    FechaComEsc = false;
    // With CustomizeWindowHint only the hints listed are given, so the title bar comes without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *h = new QHBoxLayout;
    imgFigura = new QLabel(this);
    imgFigura->setObjectName(QStringLiteral("imgFigura"));
    imgFigura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(96, 96));
    h->addWidget(imgFigura);
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    mmoMensagem->setReadOnly(true);
    mmoMensagem->setFrameShape(QFrame::NoFrame);
    h->addWidget(mmoMensagem, 1);
    v->addLayout(h, 1);
    auto *b = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setVisible(false);
    b->addStretch();
    b->addWidget(btnOK);
    v->addLayout(b);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Default clock, asking the server; a replacement must be set before the form is shown, as
    // FormShow calls it.
    Agora = [] { return Local->DataServidor(&DM->ADOConnection1); };
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Fecha(mrCancel); });
}

TfrmMensagemTeleMarketing::~TfrmMensagemTeleMarketing() = default;

void TfrmMensagemTeleMarketing::FormShow()
{
    TfrmSimples::FormShow();
    // Read once, so that the goal and the greeting refer to the same moment.
    const QDateTime agora = Agora();
    const int meta = aftersales::MetaDoUsuario(&DM->ADOConnection1, Local->idUsuario, agora);
    mmoMensagem->setPlainText(aftersales::MensagemTeleMarketing(Local->Nome, agora.time(), meta).join(QLatin1Char('\n')));
    contador = 0;
    Timer1->start();
}

void TfrmMensagemTeleMarketing::Timer1Timer()
{
    ++contador;
    // The first tick only counts. With an interval of 1000 ms, the button appears about two
    // seconds after the form is shown.
    if (contador < 2)
        return;
    Timer1->stop();
    imgFigura->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(96, 96));
    btnOK->setVisible(true);
    btnOK->setFocus();
}

void TfrmMensagemTeleMarketing::done(int r)
{
    // Until the "OK" shows, nothing closes the greeting.
    if (!btnOK->isVisible())
        return;
    TfrmSimples::done(r);
}

void TfrmMensagemTeleMarketing::FormClose(TCloseAction &Action)
{
    // The base class runs first, so that caNone has the last word over any action it chooses.
    TfrmSimples::FormClose(Action);
    if (!btnOK->isVisible())
        Action = caNone;
}
