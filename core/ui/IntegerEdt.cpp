/*
 * Stores the last whole number read: text accepted by VazioOuNan gives 0, and text that toInt
 * refuses, overflow included, brings back the previous number.
 */
#include "core/ui/IntegerEdt.h"

TIntegerEdt::TIntegerEdt(QWidget *parent) : TEdtNumerico(parent) { setText(QStringLiteral("0")); }

QString TIntegerEdt::Normaliza(const QString &texto)
{
    if (VazioOuNan(texto)) {
        FValor = 0;
    } else {
        bool ok = false;
        const int v = texto.toInt(&ok);
        if (ok)
            FValor = v;
    }
    return QString::number(FValor);
}

void TIntegerEdt::setValor(int v)
{
    if (v == FValor)
        return;
    FValor = v;
    setText(QString::number(v));
}
