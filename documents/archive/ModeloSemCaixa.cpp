#include "documents/archive/ModeloSemCaixa.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

namespace arquivo {

QString SqlSemCaixa(bool depois)
{
    return QStringLiteral("select C.idContrato, C.cdContrato, rtrim(C.cdContrato::text) || ' - ' || trim(P.nmPessoa) as texto"
                          " from cntContrato C join tbgFilial F on F.idFilial = C.idFilial"
                          " join tbgPessoa P on P.idPessoa = C.idPessoa"
                          " where C.idCaixa is null and C.dtAdesao >= '2012-07-01' and F.idRegional = :r"
                          " and exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = F.idFilial and VF.idUsuario = :usu)")
           + (depois ? QStringLiteral(" and (C.cdContrato, C.idContrato) > (:cd, :id)") : QString())
           + QStringLiteral(" order by C.cdContrato, C.idContrato limit :n");
}

ModeloSemCaixa::ModeloSemCaixa(QObject *parent) : QAbstractListModel(parent) {}

void ModeloSemCaixa::Abre(int idRegional, int idUsuario)
{
    Limpa();
    m_idRegional = idRegional;
    m_idUsuario = idUsuario;
    comecaLeitura();
    lePaginaPor([this] { lePagina(); });
}

void ModeloSemCaixa::Mostra(int idContrato, const QString &texto)
{
    beginResetModel();
    m_linhas = {{idContrato, 0, texto}};
    terminaLeitura();
    endResetModel();
}

void ModeloSemCaixa::Limpa()
{
    beginResetModel();
    m_linhas.clear();
    terminaLeitura();
    endResetModel();
}

int ModeloSemCaixa::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_linhas.size()); }

QVariant ModeloSemCaixa::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size())
        return QVariant();
    const Linha &l = m_linhas.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return l.texto;
    case papelContrato: return l.idContrato;
    default: return QVariant();
    }
}

bool ModeloSemCaixa::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && lendo(); }

void ModeloSemCaixa::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        lePaginaPor([this] { lePagina(); });
}

void ModeloSemCaixa::lePagina()
{
    const bool depois = !m_linhas.isEmpty();
    db::Query q(db::mainConnection());
    q.setSQL(SqlSemCaixa(depois));
    q.bind(QStringLiteral("r"), m_idRegional);
    q.bind(QStringLiteral("usu"), m_idUsuario);
    if (depois) {
        q.bind(QStringLiteral("cd"), m_linhas.constLast().cdContrato);
        q.bind(QStringLiteral("id"), m_linhas.constLast().idContrato);
    }
    q.bind(QStringLiteral("n"), pagina());
    q.open();
    const int n = q.recordCount();
    paginaLida(n);
    if (n == 0)
        return;
    beginInsertRows(QModelIndex(), int(m_linhas.size()), int(m_linhas.size()) + n - 1);
    for (q.first(); !q.eof(); q.next())
        m_linhas.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString()});
    endInsertRows();
}

} // namespace arquivo
