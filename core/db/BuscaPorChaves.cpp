/*
 * Small helpers for search screens: the row limit, the count label and the formatting of rows
 * already fetched.
 */
#include "core/db/BuscaPorChaves.h"
#include "core/db/Query.h"

namespace db::busca {

void bindLimite(Query &q, int limite) { q.bind(QStringLiteral("limite"), limite); }

QString textoQuantidade(int linhas, int limite)
{
    // With a limit of 100, 99 rows give the plain count; 100 add the hint, even when exactly 100
    // match.
    if (linhas >= limite)
        return QStringLiteral("Qtd.: %1 (limite da pesquisa; refine o texto para ver outros)").arg(linhas);
    return QStringLiteral("Qtd.: %1").arg(linhas);
}

void formataColuna(Query &q, const QString &origem, const QString &destino,
                   const std::function<QString(const QString &)> &formata)
{
    const int de = q.fieldIndex(origem);
    const int para = q.fieldIndex(destino);
    if (de < 0 || para < 0)
        return;
    for (int linha = 0; linha < q.recordCount(); ++linha) {
        const QVariant v = q.cell(linha, de);
        // A null stays null, and formata is not called for it.
        q.setCell(linha, para, v.isNull() ? QVariant() : QVariant(formata(v.toString())));
    }
}

} // namespace db::busca
