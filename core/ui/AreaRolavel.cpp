/*
 * Wraps a whole window or a single part in a scroll area that asks for its contents' full size,
 * within the limits of the screen. AreaRolavel builds a new empty body for a window, while
 * RolaNoLugar moves an existing widget into the area.
 */
#include "core/ui/AreaRolavel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Opens at the size its contents ask for, as far as the screen allows; only a smaller window scrolls.
class TAreaRolavel : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Room for both bars, so that one appearing does not force the other.
        QSize s = widget()->sizeHint() + QSize(barra, barra);
        // On 1366 x 728 available, the hint stops at 1326 x 648.
        if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
            s = s.boundedTo(tela->availableSize() - QSize(40, 80));
        return s;
    }
};

} // namespace

QWidget *AreaRolavel(QWidget *janela)
{
    auto *fora = new QVBoxLayout(janela);
    fora->setContentsMargins(0, 0, 0, 0);
    auto *area = new TAreaRolavel(janela);
    area->setObjectName(QStringLiteral("areaRolavel"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *corpo = new QWidget(area);
    corpo->setObjectName(QStringLiteral("corpoRolavel"));
    area->setWidget(corpo);
    fora->addWidget(area);
    return corpo;
}

QWidget *RolaNoLugar(QWidget *parte)
{
    QWidget *pai = parte->parentWidget();
    if (!pai || !pai->layout())
        return nullptr;
    auto *area = new TAreaRolavel(pai);
    area->setObjectName(QStringLiteral("areaRolavel"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Must precede setWidget, which takes `parte` out of its parent. The deleted object is only
    // the old layout item.
    delete pai->layout()->replaceWidget(parte, area);
    area->setWidget(parte);
    return area;
}
