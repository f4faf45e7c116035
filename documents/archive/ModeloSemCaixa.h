#pragma once
// The moving screen's left list, the contracts not yet in a box, as a list model that reads them from the
// server as the list is scrolled: it asks for the next page (canFetchMore / fetchMore) when the view reaches
// its end. Pages follow the contract number (ties by key) from the last line read, so no cursor stays open
// between them. The lines are kept in blocks, and only the blocks read last: a block dropped is read again,
// between the keys that bounded it, when the view shows it again, so the memory does not grow with the list.
#include "core/ui/LeituraEmPaginas.h"
#include "core/util/BlocosRecentes.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

namespace arquivo {

// A page of the unboxed contracts of a regional (:r) in the branches of the session's user, by contract number
// and key, past the contract :cd with key :id and up to the contract :cdAte with key :idAte, at most :n.
QString SqlSemCaixa();

class ModeloSemCaixa : public QAbstractListModel, public ui::LeituraEmPaginas {
    Q_OBJECT
public:
    // A line's contract key.
    enum Papel { papelContrato = Qt::UserRole };

    explicit ModeloSemCaixa(QObject *parent = nullptr);

    // The unboxed contracts of the regional that the session's user sees (adhesions from 01/07/2012 on), from
    // the first page on; the earlier lines go.
    void Abre(int idRegional);
    // A single line, the contract typed in, with nothing more to read.
    void Mostra(int idContrato, const QString &texto);
    // Every line goes, and the reading ends.
    void Limpa();
    // A line's contract key (0 when its block cannot be read).
    int idContrato(int row) const;
    // Lines per block and blocks kept (set before Abre).
    int LinhasPorBloco = 1000;
    size_t BlocosGuardados = 8;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Linha {
        int idContrato;
        int cdContrato;
        QString texto;
    };
    struct Chave {
        int cdContrato;
        int idContrato;
    };
    using Bloco = QList<Linha>;
    void lePagina();
    // The lines of the view's row (null when its block could not be read again: the contract left the list).
    const Linha *linha(int row) const;
    // Block n, read again between its bounds when it is not kept; the oldest block goes to make room.
    Bloco &bloco(int n) const;
    int porBloco() const { return qMax(1, LinhasPorBloco); }
    // At most n lines past the key `depois` (from the first when null) and up to the key `ate` (when not null).
    QList<Linha> le(const Chave *depois, const Chave *ate, int n) const;

    int m_total = 0;
    // The key of each block's last line: block n lies after block n - 1's and up to its own.
    std::vector<Chave> m_fins;
    mutable util::BlocosRecentes<Bloco> m_blocos;
    int m_idRegional = 0;
};

} // namespace arquivo
