#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

// Design-time pictures of the login and main windows: a gradient with an optional title.
QPixmap ImagemGradiente(const QSize &tamanho, const QColor &de, const QColor &ate, const QString &titulo = QString());

// Waits while the window keeps repainting (status lines shown before slow steps).
void AguardaMostrando(int ms);
