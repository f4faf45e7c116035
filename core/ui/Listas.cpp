/*
 * Moves rows from queries into combos, lists and grids, and reads the user's choices back as keys.
 * The fillers open the query, walk it from the first row and store each key as item data beside a
 * trimmed text; the readers use that data and not the text, except where texts are asked for. List
 * views are sorted in two ways: one compares texts as dates, numbers or words and remembers
 * directions in the widget, the other leaves comparison to the items and the sort state to the
 * caller.
 */
#include "core/ui/Listas.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/DataGrid.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Strips characters with codes up to 32 from both ends, control characters included, and keeps
// those inside. Unlike trimmed(), it leaves a non-breaking space (160) in place.
QString trimControl(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

int keyOf(const db::Query *q, const QString &campo)
{
    const db::Field f = q->fieldByName(campo);
    if (f.isNull())
        return 0;
    bool ok = false;
    const int k = f.value().toInt(&ok);
    // A failed toInt yields 0, which would pass for the default entry's key, so the failure is
    // raised instead.
    if (!ok)
        throw db::DbError(QStringLiteral("O valor de %1 não é um número inteiro.").arg(campo));
    return k;
}

} // namespace

namespace ui {

void MontaCbb(const QString &TextoPadrao, const QString &CampoChave, const QString &CampoTexto,
              QComboBox *CBB, db::Query *QRY, bool FecharQuery)
{
    // The query is opened before the combo is touched, so an exception here leaves the old items
    // in place.
    QRY->open();
    // Clearing and inserting can change the current index; listeners are not told of these passing
    // states.
    QSignalBlocker block(CBB);
    CBB->clear();
    if (!TextoPadrao.isEmpty())
        CBB->addItem(TextoPadrao, 0);
    for (QRY->first(); !QRY->eof(); QRY->next())
        CBB->addItem(trimControl(QRY->fieldByName(CampoTexto).asString()), keyOf(QRY, CampoChave));
    block.unblock();
    CBB->setCurrentIndex(CBB->count() > 0 ? 0 : -1);
    if (FecharQuery)
        QRY->close();
}

void PosicionaCbb(QComboBox *CBB, int chave)
{
    // The default entry is recognised by its key 0, not by its text, so a first row with a Null
    // key counts as one too.
    const bool temPadrao = CBB->count() > 0 && CBB->itemData(0).toInt() == 0;
    // With keys 0, 5 and 9, `chave` 9 gives index 2 and 7 falls back to index 0. With keys 5 and 9
    // only, 7 gives -1.
    int i = chave > 0 ? CbbIndiceDoObjeto(CBB, chave) : -1;
    if (i < 0)
        i = temPadrao ? 0 : -1;
    CBB->setCurrentIndex(i);
}

void MontaCbbNaChave(QComboBox *CBB, db::Query &QRY, const QString &CampoChave, const QString &CampoTexto,
                     const QString &TextoPadrao, int chave)
{
    MontaCbb(TextoPadrao, CampoChave, CampoTexto, CBB, &QRY, true);
    PosicionaCbb(CBB, chave);
}

void MontaCbbNaChave(QComboBox *CBB, const QString &sql, const QString &CampoChave, const QString &CampoTexto,
                     const QString &TextoPadrao, int chave, const QVariantMap &params)
{
    // A local query is enough, because the combo holds its own texts and keys once filled.
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    MontaCbbNaChave(CBB, q, CampoChave, CampoTexto, TextoPadrao, chave);
}

void MontaClb(const QString &CampoChave, const QString &CampoTexto, QListWidget *CLB, db::Query *QRY,
              bool LimpaCheckListAntesAdicionar, bool FecharQuery, bool Marcado)
{
    QRY->open();
    const QSignalBlocker block(CLB);
    CLB->setUpdatesEnabled(false);
    if (LimpaCheckListAntesAdicionar)
        CLB->clear();
    for (QRY->first(); !QRY->eof(); QRY->next()) {
        auto *it = new QListWidgetItem(trimControl(QRY->fieldByName(CampoTexto).asString()));
        it->setData(Qt::UserRole, keyOf(QRY, CampoChave));
        // The flag only lets the user toggle the item; the box is drawn because a check state is
        // set as well.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Marcado ? Qt::Checked : Qt::Unchecked);
        CLB->addItem(it);
    }
    CLB->setUpdatesEnabled(true);
    if (FecharQuery)
        QRY->close();
}

// Signals are not blocked here, unlike in MontaClb, so listeners can be called while the box is
// cleared and filled.
void MontaListBox(const QString &CampoChave, const QString &CampoTexto, QListWidget *LB, db::Query *QRY,
                  bool FecharQuery)
{
    QRY->open();
    LB->setUpdatesEnabled(false);
    LB->clear();
    for (QRY->first(); !QRY->eof(); QRY->next()) {
        auto *it = new QListWidgetItem(trimControl(QRY->fieldByName(CampoTexto).asString()));
        it->setData(Qt::UserRole, keyOf(QRY, CampoChave));
        LB->addItem(it);
    }
    LB->setUpdatesEnabled(true);
    if (FecharQuery)
        QRY->close();
}

int CbbChave(const QComboBox *CBB)
{
    if (!CBB || CBB->currentIndex() < 0)
        return -1;
    // An item without data gives -1, which keeps it apart from the default entry's key 0.
    const QVariant v = CBB->itemData(CBB->currentIndex());
    return v.isValid() ? v.toInt() : -1;
}

QString CbbChaveStr(const QComboBox *CBB) { return QString::number(CbbChave(CBB)); }

// Any negative key, not only the -1 of an empty choice, becomes 0.
int CbbChaveEscolhida(const QComboBox *CBB) { return qMax(0, CbbChave(CBB)); }

int CbbIndiceDoObjeto(const QComboBox *CBB, int ID)
{
    for (int i = 0; i < CBB->count(); ++i) {
        const QVariant v = CBB->itemData(i);
        // An invalid value also converts to 0, so without isValid an item with no data would match
        // ID 0. The first match wins when keys repeat.
        if (v.isValid() && v.toInt() == ID)
            return i;
    }
    return -1;
}

int RetornaIndexComboBox(const QComboBox *CBB, int ItemID)
{
    const int i = CbbIndiceDoObjeto(CBB, ItemID);
    // A result of 0 means either the first item or an absent key; use CbbIndiceDoObjeto to tell
    // them apart.
    return i < 0 ? 0 : i;
}

QList<int> MarcadosClb(const QListWidget *CLB)
{
    QList<int> keys;
    for (int i = 0; i < CLB->count(); ++i)
        if (CLB->item(i)->checkState() == Qt::Checked)
            keys << CLB->item(i)->data(Qt::UserRole).toInt();
    return keys;
}

// Gives an empty string when nothing is checked, so a caller building an SQL "in" list must handle
// that case.
QString ChavesClb(const QListWidget *CLB)
{
    QStringList keys;
    for (int k : MarcadosClb(CLB))
        keys << QString::number(k);
    return keys.join(QStringLiteral(", "));
}

// With A, B and C under keys 4, 7 and 9, and A and C checked, the result is "4, 9", "A, C", "0"
// and "'A', 'C'". A negative Indice counts as 0.
QStringList RetornaValoresCheckList(const QListWidget *clb, int Indice)
{
    QStringList keys, texts, quoted;
    for (int i = qMax(0, Indice); i < clb->count(); ++i) {
        QListWidgetItem *it = clb->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        keys << QString::number(it->data(Qt::UserRole).toInt());
        texts << it->text();
        quoted << QLatin1Char('\'') + it->text() + QLatin1Char('\'');
    }
    // The count is compared with the whole box: with 3 items and Indice 1, at most 2 are
    // collected, so only an empty selection gives "1".
    const bool todos = keys.isEmpty() || keys.size() == clb->count();
    return QStringList{keys.join(QStringLiteral(", ")), texts.join(QStringLiteral(", ")),
                       todos ? QStringLiteral("1") : QStringLiteral("0"), quoted.join(QStringLiteral(", "))};
}

// Looks at top-level items only; checked children are not collected.
QList<QTreeWidgetItem *> MarcadosLsv(const QTreeWidget *LSV)
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < LSV->topLevelItemCount(); ++i)
        if (LSV->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << LSV->topLevelItem(i);
    return out;
}

QList<int> ChavesMarcadasLsv(const QTreeWidget *LSV)
{
    QList<int> out;
    for (const QTreeWidgetItem *it : MarcadosLsv(LSV))
        out << it->data(0, Qt::UserRole).toInt();
    return out;
}

void MarcaClb(QListWidget *CLB, bool Marcado)
{
    // Without the blocker each changed item would emit itemChanged; MarcaLsv has none, so its
    // listeners do hear of each change.
    const QSignalBlocker b(CLB);
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(Marcado ? Qt::Checked : Qt::Unchecked);
}

void MarcaLsv(QTreeWidget *LSV, bool Marcado)
{
    for (int i = 0; i < LSV->topLevelItemCount(); ++i)
        LSV->topLevelItem(i)->setCheckState(0, Marcado ? Qt::Checked : Qt::Unchecked);
}

QString ChavesLsv(const QTreeWidget *LSV) { return RetornaValoresListView(LSV, 0, true, QStringLiteral(", ")); }

QString RetornaValoresListView(const QTreeWidget *lsv, int Indice, bool flVerificaSeMarcado, const QString &Delimitador)
{
    QString out;
    for (int i = qMax(0, Indice); i < lsv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lsv->topLevelItem(i);
        if (flVerificaSeMarcado && it->checkState(0) != Qt::Checked)
            continue;
        // Each key is preceded by the delimiter and the leading one is cut at the end: keys 3 and
        // 8 build ", 3, 8", returned as "3, 8". An empty result stays empty.
        out += Delimitador + QString::number(it->data(0, Qt::UserRole).toInt());
    }
    return out.mid(Delimitador.size());
}

// The caption must match exactly, case included; the first such column is returned, or -1.
int ListView_GetColumnIndex(const QTreeWidget *LSV, const QString &ColumnCaption)
{
    const QTreeWidgetItem *h = LSV->headerItem();
    for (int i = 0; i < LSV->columnCount(); ++i)
        if (h->text(i) == ColumnCaption)
            return i;
    return -1;
}

void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid, int TipoFormato)
{
    Grid->addColumn(Campo, Titulo, Tamanho);
    db::Query *q = Grid->dataSet();
    // The column is already in the grid at this point; only its format is skipped. The format
    // belongs to the query's field, so the query must be open before this call for it to take
    // effect.
    if (!q || !q->active() || TipoFormato < 1 || TipoFormato > 5)
        return;
    db::Field f = q->fieldByName(Campo);
    switch (TipoFormato) {
    case TFloatColumn: f.setDisplayFormat(QStringLiteral("#,##0.00")); break;
    case TDateColumn: f.setDisplayFormat(QStringLiteral("dd/mm/yyyy")); break;
    case TDateTimeColumn: f.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn")); break;
    case TTimeColumn: f.setDisplayFormat(QStringLiteral("hh:nn")); break;
    case TBooleanColumn: f.setDisplayValues(QStringLiteral("Sim;Não")); break;
    }
}

void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid,
                    TFormatoColunaDbGrid Formato)
{
    AdicionaColuna(Campo, Titulo, Tamanho, Grid, static_cast<int>(Formato));
}

} // namespace ui

// ------------------------------------------------------------ list-view sorting

namespace {

// The whole text must fit one of the formats, tried in order; "d/M/yyyy" takes days and months
// without a leading zero, such as "5/3/2024".
bool readDateTime(const QString &s, QDateTime &out)
{
    const QString t = s.trimmed();
    static const char *formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy",
                                    "HH:mm:ss", "HH:mm"};
    for (const char *f : formats) {
        const QString fmt = QString::fromLatin1(f);
        if (fmt.startsWith(QLatin1String("HH"))) {
            const QTime tm = QTime::fromString(t, fmt);
            // A time alone is put on one fixed day, so two times compare by the clock.
            if (tm.isValid()) { out = QDateTime(QDate(1899, 12, 30), tm); return true; }
        } else {
            const QDateTime dt = QDateTime::fromString(t, fmt);
            if (dt.isValid()) { out = dt; return true; }
        }
    }
    return false;
}

bool readNumber(const QString &s, double &out)
{
    QString t = s.trimmed();
    // Dots are taken as thousands separators and dropped: "1.234,50" reads as 1234.5.
    t.remove(QLatin1Char('.'));
    bool ok = false;
    out = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    return ok;
}

} // namespace

// A reading counts only when both texts allow it; otherwise the next one is tried. As numbers "9"
// comes before "10", while as text it would come after; "10" against "abc" is compared as text.
int CompareListViewTexts(const QString &a, const QString &b)
{
    QDateTime da, dbt;
    if (readDateTime(a, da) && readDateTime(b, dbt))
        return da < dbt ? -1 : (da > dbt ? 1 : 0);
    double na, nb;
    if (readNumber(a, na) && readNumber(b, nb))
        return na < nb ? -1 : (na > nb ? 1 : 0);
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace ui {

void ListViewColumnClick(QTreeWidget *ListView, int Column)
{
    // Each column keeps its own direction: 1 ascending next, -1 descending next.
    const char *prop = "qvSortDirections";
    // The directions live in a dynamic property of the widget, keyed by column number, so they
    // last as long as the list does.
    QVariantMap dirs = ListView->property(prop).toMap();
    const QString key = QString::number(Column);
    int dir = dirs.value(key, 0).toInt();
    if (dir == 0)
        dir = 1;
    QList<QTreeWidgetItem *> items;
    // Taking an item detaches it without deleting it; this function holds the items until they are
    // added back.
    while (ListView->topLevelItemCount() > 0)
        items << ListView->takeTopLevelItem(0);
    // Multiplying by `dir` reverses the order, while equal texts give 0 both ways, so the stable
    // sort keeps their current sequence even when descending.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *x, QTreeWidgetItem *y) {
        return CompareListViewTexts(x->text(Column), y->text(Column)) * dir < 0;
    });
    ListView->addTopLevelItems(items);
    // Stores the direction for the next click: the first sorts with 1 and leaves -1, the second
    // sorts with -1 and leaves 1.
    dirs.insert(key, -dir);
    ListView->setProperty(prop, dirs);
}

QTreeWidget *NovaListaDeLinhas(QWidget *pai, const QStringList &colunas, const QList<int> &larguras)
{
    QTreeWidget *l = ListaSomenteLeitura(pai, QString(), colunas);
    for (int i = 0; i < larguras.size(); ++i)
        l->setColumnWidth(i, larguras[i]);
    return l;
}

void AlternaOrdem(int coluna, int &colunaOrdenada, bool &descendente)
{
    // The direction must be worked out before the column is overwritten, or each click would look
    // like a repeat. Sorted by 2 ascending, a click on 2 gives descending, then one on 3 gives
    // ascending.
    descendente = coluna == colunaOrdenada ? !descendente : false;
    colunaOrdenada = coluna;
}

void OrdenaPelaColuna(QTreeWidget *lista, int coluna, int &colunaOrdenada, bool &descendente)
{
    AlternaOrdem(coluna, colunaOrdenada, descendente);
    // sortItems relies on the items' own comparison, not on CompareListViewTexts, so dates and
    // numbers held as text are not read as such.
    lista->sortItems(coluna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace ui
