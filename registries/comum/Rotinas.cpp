/*
 * Converts id lists to comma-separated text and back.
 */
#include "registries/comum/Rotinas.h"

#include <QStringList>

namespace registros {

QString idsParaTexto(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.join(QStringLiteral(", "));
}

QList<int> textoParaIds(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        // Pieces that fail to convert are dropped without notice, so the result can be shorter
        // than the text suggests.
        if (ok)
            out << id;
    }
    return out;
}

} // namespace registros
