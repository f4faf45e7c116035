#pragma once
// The moving screen's left list, the contracts not yet in a box, as a list model that reads them from the
// server as the list is scrolled: it holds the lines shown so far and asks for the next page (canFetchMore /
// fetchMore) when the view reaches its end. Pages follow the contract number (ties by key) from the last
// line held, so no cursor stays open between them.
#include "core/ui/LeituraEmPaginas.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace arquivo {

// A page of the unboxed contracts of a regional (:r) in the user's (:usu) branches, by contract number and
// key, at most :n; `depois`: only those past the contract :cd with key :id.
QString SqlSemCaixa(bool depois);

class ModeloSemCaixa : public QAbstractListModel, public ui::LeituraEmPaginas {
    Q_OBJECT
public:
    // A line's contract key.
    enum Papel { papelContrato = Qt::UserRole };

    explicit ModeloSemCaixa(QObject *parent = nullptr);

    // The unboxed contracts of the regional that the user sees (adhesions from 01/07/2012 on), from the first
    // page on; the earlier lines go.
    void Abre(int idRegional, int idUsuario);
    // A single line, the contract typed in, with nothing more to read.
    void Mostra(int idContrato, const QString &texto);
    // Every line goes, and the reading ends.
    void Limpa();
    int idContrato(int row) const { return m_linhas.at(row).idContrato; }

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
    void lePagina();

    QList<Linha> m_linhas;
    int m_idRegional = 0;
    int m_idUsuario = 0;
};

} // namespace arquivo
