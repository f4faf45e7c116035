/*
 * Turns chosen branches and quantities into the rows of a sticker report. The query supplies the
 * branches, the formatters prepare the texts, AdesivosDaLista repeats each item, and
 * LinhasDeAdesivos serves the result by row and column.
 */
#include "cashdesk/baixa/AdesivosPlantao.h"

#include <algorithm>

namespace cashdesk {

QString SqlFiliaisPlantao()
{
    // The left join keeps branches that have no on-call branch.
    return QStringLiteral(
        "select F.idFilial, F.nmFilial, coalesce(X.nmFilial, '') as nmFilialPlantao,"
        "       left(F.cdTelefonesFilialPlantao, 34) as cdTelefonesFilialPlantao, F.cdTelefoneGratuito"
        "  from tbgFilial F left join tbgFilial X on X.idFilial = F.idFilialPlantao"
        " where F.flDesativada = false"
        " order by F.nmFilial, F.idFilial");
}

QString FormataTelefoneGratuito(const QString &numero)
{
    if (numero.size() <= 10)
        return numero;
    QString r = numero;
    r.insert(4, QLatin1Char(' '));
    // Position 8 counts the blank just inserted: "0800 1234567" becomes "0800 123 4567".
    r.insert(8, QLatin1Char(' '));
    return r;
}

QString TelefonesDoAdesivo(const QString &telefones)
{
    QString t = telefones;
    return QStringLiteral("Fixo: ") + t.replace(QLatin1Char('|'), QStringLiteral(" Cel.:"));
}

QList<Adesivo> AdesivosDaLista(const QList<ItemDeAdesivos> &itens)
{
    QList<Adesivo> r;
    for (const ItemDeAdesivos &i : itens)
        for (int n = 0; n < i.quantidade; ++n)
            r << Adesivo{i.nmFilial, TelefonesDoAdesivo(i.telefones), i.telefoneGratuito};
    // Sorting by the user's locale puts accented names where a reader expects them.
    std::stable_sort(r.begin(), r.end(), [](const Adesivo &a, const Adesivo &b) {
        return a.nmFilialPlantao.localeAwareCompare(b.nmFilialPlantao) < 0;
    });
    return r;
}

namespace adesivos {
// A name's place here is the column number that value() switches on, so both must change together.
const char *const kCampos[] = {"nmFilialPlantao", "cdTelefonesFilialPlantao", "cdTelefoneGratuito"};
}

int LinhasDeAdesivos::fieldIndex(const QString &name)
{
    for (int i = 0; i < 3; ++i)
        if (name.compare(QLatin1String(adesivos::kCampos[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool LinhasDeAdesivos::seek(int row)
{
    if (row < 0 || row >= m_adesivos.size())
        return false;
    // A refused seek leaves the current row as it was.
    m_row = row;
    return true;
}

QVariant LinhasDeAdesivos::value(int col) const
{
    if (m_row < 0 || m_row >= m_adesivos.size())
        return QVariant();
    const Adesivo &a = m_adesivos[m_row];
    switch (col) {
    case 0: return a.nmFilialPlantao;
    case 1: return a.cdTelefonesFilialPlantao;
    case 2: return a.cdTelefoneGratuito;
    default: return QVariant();
    }
}

} // namespace cashdesk
