#include "documents/archive/ModeloSemCaixa.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <limits>

namespace arquivo {

QString SqlSemCaixa()
{
    return QStringLiteral("select idContrato, cdContrato, texto from fnContratosSemCaixa(:r, :cd, :id, :cdAte, :idAte, :n)");
}

ModeloSemCaixa::ModeloSemCaixa(QObject *parent) : QAbstractListModel(parent) {}

void ModeloSemCaixa::Abre(int idRegional)
{
    Limpa();
    m_idRegional = idRegional;
    comecaLeitura();
    lePaginaPor([this] { lePagina(); });
}

void ModeloSemCaixa::Mostra(int idContrato, const QString &texto)
{
    beginResetModel();
    m_blocos.limpa();
    m_blocos.guarda(0, {{idContrato, 0, texto}}, BlocosGuardados);
    m_fins = {{0, idContrato}};
    m_total = 1;
    terminaLeitura();
    endResetModel();
}

void ModeloSemCaixa::Limpa()
{
    beginResetModel();
    m_blocos.limpa();
    m_fins.clear();
    m_total = 0;
    terminaLeitura();
    endResetModel();
}

int ModeloSemCaixa::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_total; }

QList<ModeloSemCaixa::Linha> ModeloSemCaixa::le(const Chave *depois, const Chave *ate, int n) const
{
    // No bound: the lowest key before the first line, the highest after the last.
    constexpr int menor = std::numeric_limits<int>::min(), maior = std::numeric_limits<int>::max();
    db::Query q(db::mainConnection());
    q.setSQL(SqlSemCaixa());
    q.bind(QStringLiteral("r"), m_idRegional);
    q.bind(QStringLiteral("cd"), depois ? depois->cdContrato : menor);
    q.bind(QStringLiteral("id"), depois ? depois->idContrato : menor);
    q.bind(QStringLiteral("cdAte"), ate ? ate->cdContrato : maior);
    q.bind(QStringLiteral("idAte"), ate ? ate->idContrato : maior);
    q.bind(QStringLiteral("n"), n);
    q.open();
    // A refusal (the user may not move contracts) comes as the server's message and no lines: it is said.
    if (!q.mensagemServidor().isEmpty())
        throw db::DbError(q.mensagemServidor());
    QList<Linha> linhas;
    linhas.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        linhas.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString()});
    return linhas;
}

ModeloSemCaixa::Bloco &ModeloSemCaixa::bloco(int n) const
{
    if (Bloco *b = m_blocos.acha(n))
        return *b;
    // Read first, so that a failure leaves the kept blocks as they were. A contract that left the list since
    // leaves a blank line at the block's end, so the lines after it keep their rows.
    Bloco linhas = le(n > 0 ? &m_fins[size_t(n) - 1] : nullptr, &m_fins[size_t(n)], porBloco());
    linhas.resize(qMin(porBloco(), m_total - n * porBloco()), Linha{0, 0, QString()});
    return m_blocos.guarda(n, std::move(linhas), BlocosGuardados);
}

const ModeloSemCaixa::Linha *ModeloSemCaixa::linha(int row) const
{
    if (row < 0 || row >= m_total)
        return nullptr;
    const Bloco *b = nullptr;
    try {
        b = &bloco(row / porBloco());
    } catch (const std::exception &) {
        // The view asks while it paints: a block that cannot be read shows blank lines.
        return nullptr;
    }
    const Linha &l = b->at(row % porBloco());
    return l.idContrato ? &l : nullptr;
}

int ModeloSemCaixa::idContrato(int row) const
{
    const Linha *l = linha(row);
    return l ? l->idContrato : 0;
}

QVariant ModeloSemCaixa::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != papelContrato))
        return QVariant();
    const Linha *l = linha(index.row());
    if (!l)
        return QVariant();
    return role == Qt::DisplayRole ? QVariant(l->texto) : QVariant(l->idContrato);
}

bool ModeloSemCaixa::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && lendo(); }

void ModeloSemCaixa::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        lePaginaPor([this] { lePagina(); });
}

void ModeloSemCaixa::lePagina()
{
    QList<Linha> linhas = le(m_fins.empty() ? nullptr : &m_fins.back(), nullptr, pagina());
    const int n = int(linhas.size());
    paginaLida(n);
    if (n == 0)
        return;
    // The last block, when it has room, is filled first (read again if it was dropped).
    Bloco *ultimo = m_total % porBloco() ? &bloco(m_total / porBloco()) : nullptr;
    beginInsertRows(QModelIndex(), m_total, m_total + n - 1);
    for (Linha &l : linhas) {
        if (m_total % porBloco() == 0) {
            ultimo = &m_blocos.guarda(m_total / porBloco(), {}, BlocosGuardados);
            ultimo->reserve(porBloco());
            m_fins.push_back({});
        }
        m_fins.back() = {l.cdContrato, l.idContrato};
        ultimo->append(std::move(l));
        ++m_total;
    }
    endInsertRows();
}

} // namespace arquivo
