#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class DataGrid;
namespace db { class Query; }

// Display formats of grid columns.
enum TFormatoColunaDbGrid {
    TSemFormato = 0,
    TFloatColumn = 1,
    TDateColumn = 2,
    TDateTimeColumn = 3,
    TTimeColumn = 4,
    TBooleanColumn = 5
};

// Filling and reading combos, check lists, list boxes, list views and grid columns. Keys travel as
// item data (Qt::UserRole); a Null key column gives key 0, a key that is no integer throws.
namespace ui {

// The one combo filler: opens QRY, clears CBB, adds TextoPadrao first with key 0 when it is not empty
// (none otherwise), then every row (trimmed text of CampoTexto, key CampoChave), and selects item 0.
void MontaCbb(const QString &TextoPadrao, const QString &CampoChave, const QString &CampoTexto, QComboBox *CBB,
              db::Query *QRY, bool FecharQuery);
// Positions a filled combo on the item of key `chave` (> 0). When that key is not listed, or `chave` is
// 0, the default-text item is chosen when there is one, and nothing otherwise: a list without a default
// text never proposes its first row.
void PosicionaCbb(QComboBox *CBB, int chave);
// MontaCbb (query closed afterwards) followed by PosicionaCbb on `chave`; the second form runs `sql`
// with the bound values `params`.
void MontaCbbNaChave(QComboBox *CBB, db::Query &QRY, const QString &CampoChave, const QString &CampoTexto,
                     const QString &TextoPadrao, int chave);
void MontaCbbNaChave(QComboBox *CBB, const QString &sql, const QString &CampoChave, const QString &CampoTexto,
                     const QString &TextoPadrao, int chave, const QVariantMap &params = {});

// A click on a list view's column header: sorts by that column, ascending, or reverses the order when
// it is the column already sorted by; the sorted column and direction are kept by the caller.
void OrdenaPelaColuna(QTreeWidget *lista, int coluna, int &colunaOrdenada, bool &descendente);
// The order such a click asks for, kept in the caller's sorted column and direction: the column, ascending,
// or the other direction when it is the column already sorted by.
void AlternaOrdem(int coluna, int &colunaOrdenada, bool &descendente);

// Key of the selected item; -1 when none is selected.
int CbbChave(const QComboBox *CBB);
QString CbbChaveStr(const QComboBox *CBB);
// Key of the chosen entry for saving: 0 for the default-text item or when nothing is chosen.
int CbbChaveEscolhida(const QComboBox *CBB);
// Index of the item of key ID, -1 when absent; RetornaIndexComboBox gives 0 when absent.
int CbbIndiceDoObjeto(const QComboBox *CBB, int ID);
int RetornaIndexComboBox(const QComboBox *CBB, int ItemID);

// The one check-list filler: the list is cleared first only when LimpaCheckListAntesAdicionar (so several
// queries can be appended); every item is checkable and starts checked only when Marcado.
void MontaClb(const QString &CampoChave, const QString &CampoTexto, QListWidget *CLB, db::Query *QRY,
              bool LimpaCheckListAntesAdicionar, bool FecharQuery, bool Marcado = false);
// The same for a plain list box, always cleared first.
void MontaListBox(const QString &CampoChave, const QString &CampoTexto, QListWidget *LB, db::Query *QRY,
                  bool FecharQuery);

// Keys of the checked items of a check list, in list order; ChavesClb joins them by ", ".
QList<int> MarcadosClb(const QListWidget *CLB);
QString ChavesClb(const QListWidget *CLB);
// Ticks or unticks every item, without an item signal per item.
void MarcaClb(QListWidget *CLB, bool Marcado);
// Four lines for the checked items from Indice on: keys joined by ", "; texts joined by ", "; "1" when
// none or every item of the box is checked, else "0"; the texts in single quotes joined by ", ".
QStringList RetornaValoresCheckList(const QListWidget *clb, int Indice);

// Checked rows of a list view (first column's check box), from the top.
QList<QTreeWidgetItem *> MarcadosLsv(const QTreeWidget *LSV);
// Keys (item data of column 0) of the checked items; ticks or unticks every item.
QList<int> ChavesMarcadasLsv(const QTreeWidget *LSV);
void MarcaLsv(QTreeWidget *LSV, bool Marcado);
QString ChavesLsv(const QTreeWidget *LSV);
QString RetornaValoresListView(const QTreeWidget *lsv, int Indice, bool flVerificaSeMarcado, const QString &Delimitador);
int ListView_GetColumnIndex(const QTreeWidget *LSV, const QString &ColumnCaption);
// Sorts by the column: the first click ascending, the next descending; each column keeps its direction.
void ListViewColumnClick(QTreeWidget *ListView, int Column);
// A read-only list view of whole rows (no tree branches) with its column captions and, when given,
// the first columns' widths.
QTreeWidget *NovaListaDeLinhas(QWidget *pai, const QStringList &colunas, const QList<int> &larguras = {});

// A grid column with the display format of the number (0 or unknown: none).
void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid, int TipoFormato);
void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid,
                    TFormatoColunaDbGrid Formato);

} // namespace ui

// Sort key comparison of two list-view texts (dates, then numbers, then text without case).
int CompareListViewTexts(const QString &a, const QString &b);
