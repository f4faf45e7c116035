/*
 * Keeps a number and its displayed text in step, reading and writing both through one shared
 * Brazilian locale. Normaliza turns typed text into the stored value and returns the text to show.
 * The comma typed decides how many decimals appear, while the stored value is rounded to two.
 */
#include "core/ui/FloatEdt.h"

#include <QLocale>
#include <cmath>

static const QLocale &brasil()
{
    static const QLocale l = [] {
        QLocale x(QLocale::Portuguese, QLocale::Brazil);
        // A dot is refused on reading, so "1.234" fails to parse instead of becoming 1234.
        x.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return x;
    }();
    return l;
}

QString FormataDecimal(double v, int casas) { return brasil().toString(v, 'f', casas); }

// The shortest decimal form: an integral value shows no decimals.
static QString formaCurta(double v)
{
    QString s = brasil().toString(v, 'f', 6);
    // Without this test "100" would lose its zeros and show as "1".
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    return s;
}

TFloatEdt::TFloatEdt(QWidget *parent) : TEdtNumerico(parent) { setText(FormataDecimal(0, 2)); }

QString TFloatEdt::Normaliza(const QString &texto)
{
    if (VazioOuNan(texto)) {
        FValor = 0;
    } else {
        bool ok = false;
        const double v = brasil().toDouble(texto, &ok);
        // Unreadable or infinite input leaves the previous value, which is then shown again.
        if (ok && std::isfinite(v))
            FValor = v;
    }
    QString novo;
    const int virgula = texto.indexOf(QLatin1Char(','));
    // One typed decimal keeps one: "3,4" stays "3,4" instead of turning into "3,40" under the
    // cursor.
    if (virgula < 0)
        novo = formaCurta(FValor);
    else if (texto.size() - virgula - 1 == 1)
        novo = FormataDecimal(FValor, 1);
    else
        novo = FormataDecimal(FValor, 2);
    // The value keeps two decimals at most.
    FValor = brasil().toDouble(FormataDecimal(FValor, 2));
    return novo;
}

QString TFloatEdt::TextoDoValor() const { return FormataDecimal(FValor, 2); }

int TFloatEdt::CursorApos(const QString &novo, int cursor) const
{
    return novo == QLatin1String("0") ? 1 : TEdtNumerico::CursorApos(novo, cursor);
}

void TFloatEdt::setValor(double v)
{
    if (v == FValor)
        return;
    FValor = v;
    setText(FormataDecimal(v, 2));
}
