#include "registries/Rotinas.h"
#include "core/db/StoredProc.h"
#include "core/db/DbError.h"

#include <QStringList>

namespace registros {

void executaOuFalha(db::StoredProc &sp, const QString &falha)
{
    sp.execProc();
    if (sp.falhou())
        throw db::DbError(falha);
}

QString idsParaTexto(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.join(QStringLiteral(", "));
}

QString idsParaArray(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

QList<int> textoParaIds(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            out << id;
    }
    return out;
}

QVariant nuloSeZero(int id)
{
    return id == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(id);
}

QVariant nuloSeVazio(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

QString soNumeros(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

} // namespace registros
