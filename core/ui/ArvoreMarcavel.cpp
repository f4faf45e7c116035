/*
 * A flat list of rows with check boxes, filled from a query. Each row keeps its integer key, and
 * optionally a second one, as hidden data on column 0, and the lookup and marking methods read
 * those instead of the visible text. They walk top-level items only, which suffices because
 * Preenche adds no nested ones.
 */
#include "core/ui/ArvoreMarcavel.h"
#include "core/db/Query.h"

#include <QAbstractButton>

TArvoreMarcavel::TArvoreMarcavel(QWidget *parent, const QStringList &titulos) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!titulos.isEmpty())
        setHeaderLabels(titulos);
}

// Replaces all rows and leaves the query open, positioned at its end. When colunaMarca is given,
// it decides each row's mark and `marcada` is ignored.
void TArvoreMarcavel::Preenche(db::Query &q, const QString &chave, const QStringList &colunas, bool marcada,
                               const QString &colunaMarca, const QString &chaveSecundaria)
{
    clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(this);
        for (int i = 0; i < colunas.size(); ++i) {
            const db::Field f = q.fieldByName(colunas.at(i));
            // Falls back to the raw value, trimmed, when the field has no display text.
            it->setText(i, f.displayText().isEmpty() ? f.asString().trimmed() : f.displayText());
        }
        const db::Field k = q.fieldByName(chave);
        // A null key is stored as 0, the same value Chave gives for a null item.
        it->setData(0, Qt::UserRole, k.isNull() ? 0 : k.asInteger());
        if (!chaveSecundaria.isEmpty())
            it->setData(0, Qt::UserRole + 1, q.fieldByName(chaveSecundaria).asInteger());
        const bool m = colunaMarca.isEmpty() ? marcada : q.fieldByName(colunaMarca).asBoolean();
        it->setCheckState(0, m ? Qt::Checked : Qt::Unchecked);
    }
}

void TArvoreMarcavel::Preenche(const QString &sql, const QVariantMap &params, const QString &chave,
                               const QStringList &colunas, bool marcada, const QString &colunaMarca)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    Preenche(q, chave, colunas, marcada, colunaMarca);
    q.close();
}

int TArvoreMarcavel::Chave(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

int TArvoreMarcavel::ChaveSecundaria(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, Qt::UserRole + 1).toInt() : 0;
}

QList<int> TArvoreMarcavel::ChavesSecundarias() const
{
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << ChaveSecundaria(topLevelItem(i));
    return out;
}

// Uses clicked, not toggled, so changing the box with setChecked leaves the rows alone.
void TArvoreMarcavel::LigaMarcarTodos(QAbstractButton *caixa)
{
    connect(caixa, &QAbstractButton::clicked, this, [this](bool marcado) { MarcaTodos(marcado); });
}

QList<int> TArvoreMarcavel::ChavesMarcadas() const
{
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->checkState(0) == Qt::Checked)
            out << Chave(topLevelItem(i));
    return out;
}

// Sets every row: those whose key is not in the set lose their mark.
void TArvoreMarcavel::MarcaChaves(const QSet<int> &chaves)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, chaves.contains(Chave(topLevelItem(i))) ? Qt::Checked : Qt::Unchecked);
}

void TArvoreMarcavel::MarcaTodos(bool marcado)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

// With duplicate keys the first row wins; null means no row has the key.
QTreeWidgetItem *TArvoreMarcavel::ItemDaChave(int chave) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (Chave(topLevelItem(i)) == chave)
            return topLevelItem(i);
    return nullptr;
}
