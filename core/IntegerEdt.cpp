/*
 * Keeps the text of an edit and its whole number in step, whether the change comes from typing,
 * from setValor() or from losing focus.
 */
#include "core/IntegerEdt.h"

#include <QFocusEvent>

TIntegerEdt::TIntegerEdt(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TIntegerEdt::Change()
{
    // setText() below fires textChanged again; the flag stops that nested call.
    if (m_ajustando || !parentWidget() || text() == QLatin1String("-"))
        return;
    const int cursor = cursorPosition();
    const QString t = text();
    if (t.isEmpty() || t.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        FValor = 0;
    } else {
        bool ok = false;
        const int v = t.toInt(&ok);
        // A failed or overflowing conversion keeps the old number: "12a" goes back to "12".
        if (ok)
            FValor = v;
    }
    const QString novo = QString::number(FValor);
    if (novo != t) {
        m_ajustando = true;
        setText(novo);
        m_ajustando = false;
        setCursorPosition(qMin(cursor, int(novo.size())));
    }
    emit OnChange();
}

void TIntegerEdt::setValor(int v)
{
    if (v == FValor)
        return;
    // Set before the text, so that Change() finds both equal.
    FValor = v;
    setText(QString::number(v));
}

void TIntegerEdt::focusOutEvent(QFocusEvent *e)
{
    // Replaces a "-" left alone.
    QLineEdit::focusOutEvent(e);
    const QString t = QString::number(FValor);
    if (text() != t)
        setText(t);
}
