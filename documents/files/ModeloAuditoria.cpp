/*
 * Feeds a table view with audit rows read from the server in batches. Abre starts a reading and
 * fetches the first batch; the view then calls canFetchMore and fetchMore as it scrolls, until the
 * reading ends or fails. m_leitura is the state that decides this: while it is null, no more rows
 * are asked for. data() works out the mark from the row on each call, so Auditado only has to
 * change the row and announce it.
 */
#include "documents/files/ModeloAuditoria.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace auditoria {

namespace {

QString dataOuBranco(const QDateTime &d, const QString &formato)
{
    return d.isValid() ? d.toString(formato) : QStringLiteral(" ");
}

} // namespace

QIcon IconeDaMarca(int marca)
{
    static const QColor cores[] = {QColor(160, 160, 160), QColor(240, 180, 0), QColor(0, 150, 60), QColor(200, 30, 30)};
    QPixmap p(12, 12);
    // Marks outside 1 to 4 are clamped before indexing: 0 takes the first colour, 9 becomes 4 and
    // takes the last.
    p.fill(cores[qBound(1, marca, 4) - 1]);
    return QIcon(p);
}

ModeloAuditoria::ModeloAuditoria(QObject *parent) : QAbstractTableModel(parent) {}

ModeloAuditoria::~ModeloAuditoria() = default;

void ModeloAuditoria::Abre(const FiltroAuditoria &f)
{
    beginResetModel();
    m_linhas.clear();
    m_leitura.reset();
    endResetModel();
    // Created after the reset is closed, so if the constructor throws, the model is left
    // consistent, empty and without a reading.
    m_leitura = std::make_unique<LeituraAuditoria>(f);
    fetchMore(QModelIndex());
}

void ModeloAuditoria::Limpa()
{
    beginResetModel();
    m_linhas.clear();
    m_leitura.reset();
    endResetModel();
}

void ModeloAuditoria::Auditado(int row, const TcntArquivoAnexoContrato &a, const QString &nmUsuarioAuditou)
{
    if (row < 0 || row >= m_linhas.size())
        return;
    LinhaAuditoria &l = m_linhas[row];
    l.anexo.dtAuditado = a.dtAuditado;
    l.anexo.idUsuarioAuditou = a.idUsuarioAuditou;
    l.anexo.flAprovado = a.flAprovado;
    l.nmUsuarioAuditou = nmUsuarioAuditou;
    // Covers the whole row because the mark's colour changes along with the audit columns.
    emit dataChanged(index(row, 0), index(row, kColunas - 1));
}

int ModeloAuditoria::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_linhas.size()); }

int ModeloAuditoria::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColunas; }

QVariant ModeloAuditoria::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size())
        return QVariant();
    const LinhaAuditoria &l = m_linhas.at(index.row());
    const int c = index.column();
    // The mark's column has no text; it carries the icon and the keys behind the custom roles,
    // which the other columns answer with an invalid QVariant.
    if (c == colMarca) {
        switch (role) {
        case Qt::DecorationRole:
            return IconeDaMarca(MarcaDoAnexo(l.anexo));
        case papelMarca:
            return MarcaDoAnexo(l.anexo);
        case papelAnexo:
            return l.anexo.idArquivoAnexoContrato;
        case papelContrato:
            return l.anexo.idContrato;
        case papelAuditor:
            return l.anexo.idUsuarioAuditou;
        default:
            return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole && c == colContrato)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (c) {
    case colContrato:
        return l.cdContrato;
    case colAssociado:
        return l.nmPessoa;
    case colTipo:
        return l.anexo.nmTipoArquivo;
    case colDtAnexado:
        return dataOuBranco(l.anexo.dtAnexado, QStringLiteral("dd/MM/yyyy"));
    case colUsuarioAnexou:
        return l.nmUsuarioAnexou;
    case colDtAuditado:
        return dataOuBranco(l.anexo.dtAuditado, QStringLiteral("dd/MM/yyyy hh:mm"));
    case colUsuarioAuditou:
        return l.nmUsuarioAuditou;
    case colFilial:
        return l.nmFilial + QLatin1Char(' ');
    case colFilialAdm:
        return l.nmFilialAdministrativa + QLatin1Char(' ');
    case colRegional:
        return l.nmRegional + QLatin1Char(' ');
    default:
        return QVariant();
    }
}

QVariant ModeloAuditoria::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by Coluna, so the titles must keep the order of that enum.
    static const char *const titulos[] = {"", "Contrato", "Associado", "Tipo de Arquivo", "Dt. Anexado", "Usuário que anexou",
                                          "Dt. Auditado", "Usuário que auditou", "Filial", "Filial Administrativa", "Regional"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColunas)
        return QVariant();
    return QString::fromUtf8(titulos[section]);
}

bool ModeloAuditoria::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_leitura && !m_leitura->fim();
}

void ModeloAuditoria::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const auto le = [this] {
        QList<LinhaAuditoria> novas;
        try {
            novas = m_leitura->proximas(kLote);
        } catch (...) {
            // Dropping the reading makes canFetchMore false, so the view does not repeat a failed
            // read; the rows already held stay.
            m_leitura.reset();
            throw;
        }
        // An empty batch would announce a range whose last row comes before its first.
        if (novas.isEmpty())
            return;
        // Announced only after the read succeeded, since an exception between begin and end would
        // leave the insertion open. With 200 rows held and 200 new ones, the range is 200 to 399.
        beginInsertRows(QModelIndex(), int(m_linhas.size()), int(m_linhas.size() + novas.size()) - 1);
        m_linhas.append(std::move(novas));
        endInsertRows();
    };
    if (Executa)
        Executa(le);
    else
        le();
}

} // namespace auditoria
