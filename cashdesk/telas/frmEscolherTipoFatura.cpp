/*
 * Asks which of two kinds an invoice is, each offered as a radio button under a drawn picture.
 * Clicking a picture toggles its radio, and the radios' toggled signals keep at most one of them
 * marked. OK closes with 1 once one is marked; the answer is not copied anywhere, so it is read
 * from the radios.
 */
#include "cashdesk/telas/frmEscolherTipoFatura.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cashdesk {

namespace escolherTipoFatura {

// A small picture of a kind: a rounded tile in the kind's colour with its initial.
QPixmap Figura(const QColor &cor, const QString &letra)
{
    QPixmap p(64, 64);
    // A new pixmap holds undefined pixels, so it is cleared before painting; the corners outside
    // the rounded tile stay transparent.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor);
    g.setPen(Qt::NoPen);
    // A 60-pixel tile starting at 2 ends at 62, which leaves a margin of 2 on each side of the
    // 64-pixel picture.
    g.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(36);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, letra);
    return p;
}

} // namespace escolherTipoFatura

TfrmEscolherTipoFatura::TfrmEscolherTipoFatura(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherTipoFatura"), QStringLiteral("Tipo de fatura"));
    v->addWidget(new QLabel(QStringLiteral("Por favor identifique o tipo desta fatura:"), this));
    auto *g = new QGridLayout;
    imgQuorvane = Nomeado<QLabel>(this, "imgQuorvane");
    imgQuorvane->setPixmap(escolherTipoFatura::Figura(QColor(0, 97, 192), QStringLiteral("Q")));
    imgCemiterio = Nomeado<QLabel>(this, "imgCemiterio");
    imgCemiterio->setPixmap(escolherTipoFatura::Figura(QColor(0, 128, 128), QStringLiteral("C")));
    rdbQuorvane = Nomeado<QRadioButton>(this, "rdbQuorvane", QStringLiteral("Quorvane"));
    rdbCemiterio = Nomeado<QRadioButton>(this, "rdbCemiterio", QStringLiteral("Cemitério"));
    int coluna = 0;
    for (auto [img, rdb] : {std::pair{imgQuorvane, rdbQuorvane}, std::pair{imgCemiterio, rdbCemiterio}}) {
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
        // Marking one clears the other; none is marked at first.
        rdb->setAutoExclusive(false);
        g->addWidget(img, 0, coluna, Qt::AlignCenter);
        g->addWidget(rdb, 1, coluna, Qt::AlignCenter);
        ++coluna;
    }
    // Clearing the other radio makes it emit toggled(false), which its own handler ignores, so the
    // two handlers do not call each other endlessly.
    connect(rdbQuorvane, &QRadioButton::toggled, this, [this](bool on) { if (on) rdbCemiterio->setChecked(false); });
    connect(rdbCemiterio, &QRadioButton::toggled, this, [this](bool on) { if (on) rdbQuorvane->setChecked(false); });
    v->addLayout(g);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }}}));
}

// Makes a picture act like its radio. With the first kind marked, a click on the second picture
// marks the second radio, and its handler clears the first. A click on the picture of a marked
// radio unmarks it and leaves none chosen, a state btnOKClick refuses. Returning true ends the
// event here; other events go on to the base class.
bool TfrmEscolherTipoFatura::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == imgQuorvane || watched == imgCemiterio)) {
        QRadioButton *rdb = watched == imgQuorvane ? rdbQuorvane : rdbCemiterio;
        rdb->setChecked(!rdb->isChecked());
        return true;
    }
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmEscolherTipoFatura::btnOKClick()
{
    if (!rdbQuorvane->isChecked() && !rdbCemiterio->isChecked()) {
        Local->MSG_OK(QStringLiteral("Marque uma das duas opções."), true);
        return;
    }
    Fecha(1);
}

} // namespace cashdesk
