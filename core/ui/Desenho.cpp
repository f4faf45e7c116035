/*
 * Paints gradient pictures and provides a wait that still lets windows repaint.
 */
#include "core/ui/Desenho.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>

QPixmap ImagemGradiente(const QSize &tamanho, const QColor &de, const QColor &ate, const QString &titulo)
{
    QPixmap p(tamanho);
    // With a title the gradient runs straight down; without one it runs from corner to corner.
    QLinearGradient g(0, 0, titulo.isEmpty() ? tamanho.width() : 0, tamanho.height());
    g.setColorAt(0, de);
    g.setColorAt(1, ate);
    QPainter pt(&p);
    pt.fillRect(p.rect(), g);
    if (!titulo.isEmpty()) {
        pt.setPen(Qt::white);
        QFont f(QStringLiteral("Calibri"));
        f.setPixelSize(44);
        f.setBold(true);
        pt.setFont(f);
        pt.drawText(p.rect(), Qt::AlignCenter, titulo);
    }
    return p;
}

void AguardaMostrando(int ms)
{
    QDeadlineTimer fim(ms);
    while (!fim.hasExpired()) {
        // User input is held back, so no click or key is handled during the wait. An ms of -1
        // would never expire.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(20);
    }
}
