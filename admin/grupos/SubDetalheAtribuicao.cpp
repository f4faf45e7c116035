/*
 * Reads and writes what a group holds, be it users, movement types or item types, with m_tipo
 * choosing the tables. The usual path is SubDetalhes to show the items with their stored state,
 * Calcula to compare the checks with the keys stored before, and Grava to send the difference. The
 * object keeps no data between calls, so the caller holds the earlier keys.
 */
#include "admin/grupos/SubDetalheAtribuicao.h"
#include "admin/grupos/ChamadaProc.h"
#include "core/DM.h"
#include "core/db/Query.h"

QString SubDetalheAtribuicao::IdentificadorSubDetalhe() const
{
    switch (m_tipo) {
    case Usuarios: return QStringLiteral("idPessoa");
    case TiposMovimento: return QStringLiteral("idTipoMovimento");
    case TiposItem: return QStringLiteral("idTipoItem");
    }
    return QString();
}

QVector<GrupoSubDetalhe> SubDetalheAtribuicao::Grupos(int idFiltroTipo) const
{
    db::Query q;
    q.setSQL(QStringLiteral(" Select G.idVevev, RTRIM(G.nmVevev) as nmVevev From segVevev G"));
    if (idFiltroTipo > 0 && m_tipo == TiposMovimento)
        q.addSQL(QStringLiteral(" where G.idVevev in (select V.idVevev from segVisibilidadeTipoMovimento V"
                                " where V.idTipoMovimento = :tipo and V.idVevev is not null)"));
    else if (idFiltroTipo > 0 && m_tipo == TiposItem)
        q.addSQL(QStringLiteral(" where G.idVevev in (select V.idVevev from estVevevTipoItem V where V.idTipoItem = :tipo)"));
    // The bind follows the same condition as the two filters above, because for users the text has
    // no :tipo marker.
    if (idFiltroTipo > 0 && m_tipo != Usuarios)
        q.bind(QStringLiteral("tipo"), idFiltroTipo);
    q.addSQL(QStringLiteral(" Order by G.nmVevev, G.idVevev"));
    q.open();
    QVector<GrupoSubDetalhe> r;
    for (q.first(); !q.eof(); q.next())
        r.push_back({q.fieldByName(QStringLiteral("idVevev")).asInteger(),
                     q.fieldByName(QStringLiteral("nmVevev")).asString().trimmed()});
    return r;
}

QVector<ItemSubDetalhe> SubDetalheAtribuicao::SubDetalhes(int idVevev, bool somenteSelecionadas, int idFiltroTipo) const
{
    db::Query q;
    switch (m_tipo) {
    case Usuarios:
        // Presente is the key itself when the pair exists and null otherwise. The join leaves out
        // users without a row in vwPessoa. The type filter has no effect in this case.
        q.setSQL(QStringLiteral(
            " Select U.idPessoa as chave,"
            "        RTRIM(U.nmLogin) || ' - ' || RTRIM(P.nmPessoa) as texto,"
            "        TRIM(P.nmPessoa) as subItem,"
            "        (select UV.idPessoa from segUsuarioVevev UV"
            "          where UV.idPessoa = U.idPessoa and UV.idVevev = :idVevev) as Presente"
            " From segUsuario U join vwPessoa P on P.idPessoa = U.idPessoa"
            " Order by U.nmLogin, P.nmPessoa"));
        break;
    case TiposMovimento:
        // The max folds several visibility rows of one type and group into one value, since a
        // subquery used as a column may return one row at most.
        q.setSQL(QStringLiteral(
            " Select distinct T.idTipoMovimento as chave, TRIM(T.nmMovimento) as texto, '' as subItem,"
            "        (select max(V.idTipoMovimento) from segVisibilidadeTipoMovimento V"
            "          where V.idTipoMovimento = T.idTipoMovimento and V.idVevev = :idVevev) as Presente"
            " From estTipoMovimento T"
            " Where (:tipo = 0 or T.idTipoMovimento = :tipo)"
            " Order by texto, chave"));
        q.bind(QStringLiteral("tipo"), idFiltroTipo);
        break;
    case TiposItem:
        q.setSQL(QStringLiteral(
            " Select T.idTipoItem as chave, TRIM(T.nmTipoItem) as texto, '' as subItem,"
            "        (select V.idTipoItem from estVevevTipoItem V"
            "          where V.idTipoItem = T.idTipoItem and V.idVevev = :idVevev) as Presente"
            " From estTipoItem T"
            " Where (:tipo = 0 or T.idTipoItem = :tipo)"
            " Order by texto, chave"));
        q.bind(QStringLiteral("tipo"), idFiltroTipo);
        break;
    }
    q.bind(QStringLiteral("idVevev"), idVevev);
    q.open();
    QVector<ItemSubDetalhe> r;
    for (q.first(); !q.eof(); q.next()) {
        ItemSubDetalhe it;
        it.chave = q.fieldByName(QStringLiteral("chave")).asInteger();
        it.texto = q.fieldByName(QStringLiteral("texto")).asString();
        it.subItem = q.fieldByName(QStringLiteral("subItem")).asString();
        it.presente = !q.fieldByName(QStringLiteral("Presente")).isNull();
        // The unassigned items are dropped here and not in the SQL, so one query serves both uses.
        if (somenteSelecionadas && !it.presente)
            continue;
        r.push_back(it);
    }
    return r;
}

QList<int> SubDetalheAtribuicao::Selecionados(int idVevev) const
{
    QList<int> r;
    for (const ItemSubDetalhe &it : SubDetalhes(idVevev, true))
        r << it.chave;
    // The query orders by caption, so the keys are sorted here.
    std::sort(r.begin(), r.end());
    return r;
}

SubDetalheAtribuicao::Diferenca SubDetalheAtribuicao::Calcula(const QSet<int> &antes,
                                                               const QList<QPair<int, bool>> &marcados)
{
    // With 3 and 5 stored and the rows 3 unchecked, 5 checked, 8 checked, the result is insert 8
    // and remove 3. A stored key that is not in the list, such as one hidden by a filter, is left
    // alone.
    Diferenca d;
    for (const auto &m : marcados) {
        if (m.second && !antes.contains(m.first))
            d.inserir << m.first;
        else if (!m.second && antes.contains(m.first))
            d.excluir << m.first;
    }
    return d;
}

void SubDetalheAtribuicao::Grava(int idVevev, const Diferenca &d) const
{
    // The names are indexed by Tipo, so they must stay in the order of the enum.
    static const char *const listas[] = {"GrupoUsuarios", "GrupoTiposMovimento", "GrupoTiposItem"};
    GravaAtribuicao(QString::fromLatin1(listas[m_tipo]), idVevev, d.inserir, d.excluir);
}
