/*
 * Copies the digits of a text; QChar::isDigit accepts decimal digits of other scripts too.
 */
#include "core/util/Digitos.h"

namespace util {

QString SoDigitos(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace util
