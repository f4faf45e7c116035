/*
 * Keeps a number and its text in step while the user types. Change() derives FValor from the text
 * and rewrites the text from the result, setValor() goes the opposite way, and losing focus
 * restores the two-decimal form. The m_ajustando flag stops the rewriting from starting another
 * round.
 */
#include "core/FloatEdt.h"

#include <QFocusEvent>
#include <QLocale>
#include <cmath>

static const QLocale &brasil()
{
    static const QLocale l = [] {
        QLocale x(QLocale::Portuguese, QLocale::Brazil);
        // Thousands separators are neither written nor accepted: "1.234,5" does not parse.
        x.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return x;
    }();
    return l;
}

QString FormataDecimal(double v, int casas) { return brasil().toString(v, 'f', casas); }

// The shortest decimal form: an integral value shows no decimals.
static QString formaCurta(double v)
{
    // 1500 passes through "1500,000000" to "1500", and 0.5 ends as "0,5".
    QString s = brasil().toString(v, 'f', 6);
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    return s;
}

TFloatEdt::TFloatEdt(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(FormataDecimal(0, 2));
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TFloatEdt::Change()
{
    // A lone "-" is left in place so that a negative number can be started.
    if (m_ajustando || !parentWidget() || text() == QLatin1String("-"))
        return;
    const int cursor = cursorPosition();
    const QString t = text();
    if (t.isEmpty() || t.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        FValor = 0;
    } else {
        bool ok = false;
        const double v = brasil().toDouble(t, &ok);
        // Text that does not parse keeps the previous value, from which the text is rebuilt: "12a"
        // returns to "12".
        if (ok && std::isfinite(v))
            FValor = v;
    }
    QString novo;
    const int virgula = t.indexOf(QLatin1Char(','));
    // The digits typed after the comma choose the form: "3,4" keeps one decimal.
    if (virgula < 0)
        novo = formaCurta(FValor);
    else if (t.size() - virgula - 1 == 1)
        novo = FormataDecimal(FValor, 1);
    else
        novo = FormataDecimal(FValor, 2);
    // The value keeps two decimals at most.
    FValor = brasil().toDouble(FormataDecimal(FValor, 2));
    if (novo != t) {
        m_ajustando = true;
        setText(novo);
        m_ajustando = false;
    }
    // Clearing the field shows "0" with the cursor after it, so typing 5 gives "05", which becomes
    // "5".
    setCursorPosition(novo == QLatin1String("0") ? 1 : qMin(cursor, int(novo.size())));
    emit OnChange();
}

void TFloatEdt::setValor(double v)
{
    if (v == FValor)
        return;
    FValor = v;
    // A changed text runs through Change(), so with a parent widget OnChange is emitted for values
    // set by code too.
    setText(FormataDecimal(v, 2));
}

void TFloatEdt::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    const QString t = FormataDecimal(FValor, 2);
    if (text() != t)
        setText(t);
}
