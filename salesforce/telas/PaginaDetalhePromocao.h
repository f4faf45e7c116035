#pragma once
// A detail page of a promotion registry: a title, "Adicionar" and "Remover", a list with check boxes (a
// check list, or a list view when it has columns) whose items hold the detail rows' keys, and the box
// "Marcar  / Desmarcar Todos". The list is reloaded from its query for the current promotion.
#include "salesforce/promocoes/RegrasPromocao.h"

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

// Pieces the promotion registries share.
namespace promocaotela {

// The box "Somente Ativas" (checked) added to the search panel `pnl`.
QCheckBox *CriaSomenteAtivas(QWidget *pnl);
// The search's fixed filter: promotions in force today, while `somenteAtivas` is checked.
QString FiltroAtivas(const QCheckBox *somenteAtivas);
// The search by start date: a date typed whole is bound as :dtBusca; an incomplete one finds nothing.
QString CondicaoDataInicio(const QString &texto, QVariantMap &params);
// Shows a refusal and focuses its field (a child of `tela`); true when there was one.
bool MostraRecusa(QWidget *tela, const std::optional<promocoes::Recusa> &r);
// The active sales branches not yet in the promotion (`sqlFiliais`: idFilial, nmFilial, :promocao bound),
// offered in the check-box picker; false when it was cancelled, else the branches checked in `filiais`.
bool EscolheFiliais(QWidget *parent, const QString &sqlFiliais, int promocao, QList<int> *filiais);

} // namespace promocaotela
