#pragma once
// A detail page of a promotion registry: a title, "Adicionar" and "Remover", a list with check boxes (a
// check list, or a list view when it has columns) whose items hold the detail rows' keys, and the box
// "Marcar  / Desmarcar Todos". The list is reloaded from its query for the current promotion.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

struct PaginaDetalhePromocao {
    QWidget *pagina = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QListWidget *clb = nullptr;    // check-list pages
    QTreeWidget *lsv = nullptr;    // list-view pages
    QCheckBox *chkTodos = nullptr; // null when the page has none
    QString sqlLista;              // :promocao bound; first column the row key, then the shown columns

    // Adds the page to `pgc`; the widgets are named after `prefixo` (tbs<prefixo>, btnAdicionar<prefixo>,
    // btnRemover<prefixo>, clb<prefixo> or lsv<prefixo>, chkTodos<prefixo>).
    static PaginaDetalhePromocao Nova(QTabWidget *pgc, const QString &prefixo, const QString &aba, const QString &titulo,
                                      const QStringList &colunas = {}, const QList<int> &larguras = {},
                                      bool marcaTodos = true);
    void Carrega(int idPromocao) const;
    // The keys of the checked rows, in list order.
    QList<int> Marcados() const;
    int Quantidade() const;
};
