/*
 * Runs each text change through the subclass's Normaliza, then restores the cursor and emits
 * OnChange; leaving the control shows TextoDoValor.
 */
#include "core/ui/EdtNumerico.h"

#include <QFocusEvent>

TEdtNumerico::TEdtNumerico(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

bool TEdtNumerico::VazioOuNan(const QString &texto)
{
    return texto.isEmpty() || texto.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0;
}

int TEdtNumerico::CursorApos(const QString &novo, int cursor) const { return qMin(cursor, int(novo.size())); }

void TEdtNumerico::Change()
{
    if (m_ajustando || !parentWidget() || text() == QLatin1String("-"))
        return;
    const int cursor = cursorPosition();
    const QString t = text();
    const QString novo = Normaliza(t);
    if (novo != t) {
        // setText emits textChanged again; the flag stops that nested call, so one edit emits
        // OnChange once.
        m_ajustando = true;
        setText(novo);
        m_ajustando = false;
    }
    // With the default CursorApos, a cursor at 4 in a text cut to 3 characters lands at 3.
    setCursorPosition(CursorApos(novo, cursor));
    emit OnChange();
}

void TEdtNumerico::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    const QString t = TextoDoValor();
    if (text() != t)
        setText(t);
}
