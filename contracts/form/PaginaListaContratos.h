#pragma once
#include "contracts/form/PesquisasRecentes.h"
#include "core/ui/WidgetsQt.h"

#include <QWidget>

class DataGrid;
namespace db { class Query; }

// The contract window's "Lista" page: the search kind and text, the grid of the window's query (ordered
// by a click on a column title, the same column again the other way) and the menu of the recent searches,
// kept in the user's settings.
class TPaginaListaContratos : public QWidget {
    Q_OBJECT
public:
    TPaginaListaContratos(db::Query *qry, QWidget *parent);

    QComboBox *cmbLocalizaPor;
    QLineEdit *EdtTextoLocaliza;
    QPushButton *BtnLocaliza;
    QToolButton *btnPopPesquisa;
    QMenu *PopHistoricoPesquisa;
    DataGrid *dbg;
    QString Order = QStringLiteral(" CO.cdContrato ");
    int IndiceOrder = 0;
    TContractSearchList ContractSearchList;
    QString ArquivoPesquisas;   // "dados_pesquisa.txt" in the user's settings folder

    // The searched text: the digits alone under a document mask.
    QString TextoBuscado() const;
    // The opening order and the first kind.
    void Reinicia();
    // The grid's columns for the chosen kind (the dependant kinds show the dependant).
    void MostraColunas();
    // The recent-search menu's entries (title first), shown at the cursor when `exibe`.
    void MontaMenuPesquisas(bool exibe = true);
    void RepetePesquisa(int indice);
    void SalvaPesquisas();

signals:
    void pesquisa();   // "Localiza", Enter in the text, a recent search repeated
    void ordena();     // a column title clicked: Order changed
    void abre();       // a row double-clicked, or Enter on it
    void fimDaLista(); // the list scrolled to its end, or the cursor moved on past its last row

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmbLocalizaPorChange();
    void dbgTitleClick(int coluna);
};
