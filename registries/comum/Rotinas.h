#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Small helpers shared by the registries' logic classes.
namespace registros {

// Ids joined by ", " (the form the procedures and filters take).
QString idsParaTexto(const QList<int> &ids);
// Ids as a PostgreSQL array literal "{1,2,3}", bound as text and cast with ::integer[].
QString idsParaArray(const QList<int> &ids);
// Whole numbers of a text such as "12,15,40" or "1, 2"; pieces that are not numbers are skipped.
QList<int> textoParaIds(const QString &texto);


} // namespace registros

class QComboBox;
namespace db { class Query; }

namespace registros {

// Fills a combo from the query (optional prompt entry with key 0) and positions it on `chave`. When
// the key is not listed (or is 0) the prompt is chosen, or nothing at all when there is no prompt:
// a list without a "none" entry never proposes its first row.
void montaCombo(QComboBox *cbb, db::Query &q, const QString &campoChave, const QString &campoTexto,
                const QString &textoPadrao, int chave);
// Key of the chosen entry; 0 for the prompt or when nothing is chosen.
int chaveCombo(const QComboBox *cbb);
// Positions a filled combo on a key (see montaCombo).
void posicionaCombo(QComboBox *cbb, int chave);

} // namespace registros

class QWidget;

namespace registros {

// Opens a registered registration screen by class name as a modal picker (Secundaria, editing allowed
// unless `consulta`), 25 pixels right of and below the origin window's client area; returns the
// chosen key, or 0 when cancelled. A screen not built in this program is reported and gives 0.
int abrePicker(const QString &classe, QWidget *origem, bool consulta = false);

} // namespace registros

namespace registros {

// The usual list query of a registration screen: `select` (ending in a where clause) restricted to
// the key when `soChave`, or to the rows whose `colunaBusca` contains the text (when searching),
// ordered, and limited outside searches (0 = no limit). The query is not opened.
void montaLista(db::Query &q, const QString &select, const QString &colunaChave, int chave, bool soChave,
                const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem, int limite);

} // namespace registros

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace registros {

// Check lists: filled from a query (key kept in Qt::UserRole, every item ticked or not), and the keys
// of the ticked items in list order.
void encheLista(QListWidget *l, db::Query &q, const QString &campoChave, const QString &campoTexto, bool marcado);
QList<int> marcadosLista(const QListWidget *l);
// The ticked items of a list view (first column's check box).
QList<QTreeWidgetItem *> marcadosArvore(const QTreeWidget *l);

} // namespace registros
