#include "admin/grupos/ChamadaProc.h"
#include "core/Local.h"

#include <QStringList>

QString LoginConectado()
{
    return Local ? Local->nmLogin : QString();
}

QString ListaDeInteiros(const QList<int> &ids)
{
    QStringList t;
    for (int i : ids)
        t << QString::number(i);
    return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}

void GravaAtribuicao(const QString &lista, int idDono, const QList<int> &inclui, const QList<int> &exclui)
{
    if (inclui.isEmpty() && exclui.isEmpty())
        return;
    db::executaProc(QStringLiteral("SPAtribuicao_Lote"),
                    {{QStringLiteral("nmLista"), lista}, {QStringLiteral("idDono"), idDono},
                     {QStringLiteral("idsInclui"), ListaDeInteiros(inclui)},
                     {QStringLiteral("idsExclui"), ListaDeInteiros(exclui)},
                     {QStringLiteral("qtIncluidos"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("qtExcluidos"), QVariant(), db::ParamDir::Out}});
}
