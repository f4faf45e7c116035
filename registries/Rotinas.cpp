/*
 * Turns id lists into text and back, and opens a window by class name as a picker that answers
 * with the chosen id, or 0.
 */
#include "registries/Rotinas.h"

#include <QStringList>

namespace registros {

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
    // The braces are added even without ids, so an empty list gives "{}", a valid empty array.
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

QList<int> textoParaIds(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        // toInt also fails on overflow, so "12,x,,40" gives 12 and 40.
        if (ok)
            out << id;
    }
    return out;
}

} // namespace registros

#include "core/Local.h"
#include "core/Telas.h"
#include "core/frmCad_SP.h"

namespace registros {

int abrePicker(const QString &classe, QWidget *origem, bool consulta)
{
    QWidget *w = Telas::cria(classe);
    if (!w) {
        Local->MSG_OK(QStringLiteral("A tela %1 não está disponível nesta versão.").arg(classe), true);
        return 0;
    }
    const QPoint p = origem ? origem->mapToGlobal(QPoint(25, 25)) : QPoint(25, 25);
    // Emptied first so the choice of an earlier picker is not read as this one.
    Local->Coringa.clear();
    if (Local->MostraFormSP(w, true, consulta, p.x(), p.y()) != 1)
        return 0;
    return Local->Coringa.toInt();
}

} // namespace registros
