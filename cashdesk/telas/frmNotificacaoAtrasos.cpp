/*
 * Builds a notice whose labels and memo start without text and are public for the caller to fill.
 * The button closes it with result 1, so the caller can tell a notice marked as read from one that
 * was merely closed.
 */
#include "cashdesk/telas/frmNotificacaoAtrasos.h"

#include "core/ui/PecasDialogo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNotificacaoAtrasos::TfrmNotificacaoAtrasos(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmNotificacaoAtrasos"), QStringLiteral("Mensagens de Atrasos"), QSize(640, 480));
    // Esc closes it without marking the notice as read.
    FechaComEsc = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnlCabecalho"));
    auto *pv = new QVBoxLayout(painel);
    auto *titulo = new QLabel(QStringLiteral("Prezado CAIXA"), painel);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    // Scales the inherited font instead of fixing a size: 10 points become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    pv->addWidget(titulo);
    lblTitular = Nomeado<QLabel>(painel, "lblTitular");
    lblContrato = Nomeado<QLabel>(painel, "lblContrato");
    pv->addWidget(lblTitular);
    pv->addWidget(lblContrato);
    auto *conselho = new QLabel(QStringLiteral("SE HOUVER TEMPO HÁBIL, IDENTIFIQUE VALORES E NEGOCIE COM O CLIENTE OU ENCAMINHE-O AO "
                                               "GERENTE PARA ESTE FIM \nINFORMANDO O CÓDIGO DO CONTRATO E/OU CÓDIGO DA VENDA ."),
                                painel);
    conselho->setAlignment(Qt::AlignCenter);
    conselho->setWordWrap(true);
    pv->addWidget(conselho);
    v->addWidget(painel);

    mmoMsgs = Nomeado<QPlainTextEdit>(this, "mmoMsgs");
    mmoMsgs->setReadOnly(true);
    v->addWidget(mmoMsgs, 1);

    btnMarcarComoLido = Nomeado<QPushButton>(this, "btnMarcarComoLido", QStringLiteral("Marcar Como Lido"));
    // Keeps Enter from pressing the button, so the notice is marked as read only on purpose.
    btnMarcarComoLido->setAutoDefault(false);
    v->addWidget(btnMarcarComoLido, 0, Qt::AlignHCenter);
    connect(btnMarcarComoLido, &QPushButton::clicked, this, [this] { Fecha(1); });
}

// Key is a reference, so the zero written for F4 also reaches the caller. The early return keeps
// F4 from the base form, while other keys, Esc among them, still go there.
void TfrmNotificacaoAtrasos::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F4) {
        Key = 0;
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}
