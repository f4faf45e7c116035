#pragma once
// The rows of "Auditar Anexos do Contrato" as a list model that reads them from the server as the list is
// scrolled: it holds the rows shown so far and asks for the next batch (canFetchMore / fetchMore) when the
// view reaches its end.
#include "documents/files/AuditoriaAnexos.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

namespace auditoria {

class ModeloAuditoria : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { colMarca, colContrato, colAssociado, colTipo, colDtAnexado, colUsuarioAnexou, colDtAuditado,
                  colUsuarioAuditou, colFilial, colFilialAdm, colRegional, kColunas };
    // The row's mark (MarcaDoAnexo), attachment, contract and auditor, in the mark's column.
    enum Papel { papelMarca = Qt::UserRole, papelAnexo, papelContrato, papelAuditor };
    static constexpr int kLote = 200;

    explicit ModeloAuditoria(QObject *parent = nullptr);
    ~ModeloAuditoria() override;

    // The rows of the filter from the first batch on; the earlier rows go.
    void Abre(const FiltroAuditoria &f);
    // Every row the list holds goes, and the reading ends.
    void Limpa();
    const LinhaAuditoria &Linha(int row) const { return m_linhas.at(row); }
    // The audit recorded for the attachment of a row, with its auditor's name.
    void Auditado(int row, const TcntArquivoAnexoContrato &a, const QString &nmUsuarioAuditou);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // How a batch read while the list scrolls runs (the screen shows its failure; by default it throws). A
    // failed reading ends: the rows read stay.
    std::function<void(const std::function<void()> &)> Executa;

private:
    std::unique_ptr<LeituraAuditoria> m_leitura;
    QList<LinhaAuditoria> m_linhas;
};

// The mark's colour square (1 not attached ... 4 rejected).
QIcon IconeDaMarca(int marca);

} // namespace auditoria
