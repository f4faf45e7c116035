/*
 * Implements the check list shared by the assignment screens. Each row keeps its integer key in
 * the user data of column 0, and that key is what Marcados and Estados return. A changed check
 * reaches destaca through itemChanged, so the bold style follows both clicks and code; without
 * checks the current row takes that role. The last function is separate from the list and
 * refreshes the logged user's permissions.
 */
#include "admin/grupos/ListaMarcavel.h"
#include "core/Geral.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>

TListaMarcavel::TListaMarcavel(const QStringList &colunas, const QList<int> &larguras, const QColor &corDestaque,
                               QWidget *parent)
    : QTreeWidget(parent), m_corDestaque(corDestaque)
{
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderLabels(colunas);
    for (int i = 0; i < larguras.size(); ++i)
        setColumnWidth(i, larguras[i]);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *it, int col) {
        if (col == 0)
            destaca(it);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual, QTreeWidgetItem *antes) {
        if (m_comMarcas)
            return;
        // Both rows are restyled, the one left and the one entered; either is null when there is
        // no such row.
        for (QTreeWidgetItem *it : {antes, atual})
            if (it)
                destaca(it);
    });
}

// Call it before Adiciona: rows added earlier keep their check boxes.
void TListaMarcavel::SemMarcas() { m_comMarcas = false; }

void TListaMarcavel::destaca(QTreeWidgetItem *it)
{
    const bool forte = m_comMarcas ? it->checkState(0) == Qt::Checked : it == currentItem();
    // Changing the font or colour emits itemChanged too, which for column 0 would call this method
    // again without end.
    const QSignalBlocker b(this);
    for (int c = 0; c < columnCount(); ++c) {
        QFont f = it->font(c);
        f.setBold(forte);
        it->setFont(c, f);
        if (forte && m_corDestaque.isValid())
            it->setForeground(c, m_corDestaque);
        else
            it->setData(c, Qt::ForegroundRole, QVariant());
    }
}

QTreeWidgetItem *TListaMarcavel::Adiciona(int chave, const QStringList &textos, bool marcado)
{
    auto *it = new QTreeWidgetItem(this);
    for (int c = 0; c < textos.size(); ++c)
        it->setText(c, textos[c].trimmed());
    it->setData(0, Qt::UserRole, chave);
    const QSignalBlocker b(this);
    if (m_comMarcas)
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    // The check state was set with signals blocked, so the style has to be applied by hand.
    destaca(it);
    return it;
}

// Gives 0 for a null item, so a caller can pass currentItem() untested.
int TListaMarcavel::Chave(const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

QList<int> TListaMarcavel::Marcados() const
{
    QList<int> r;
    for (const QTreeWidgetItem *it : ui::MarcadosLsv(this))
        r << Chave(it);
    return r;
}

QList<QPair<int, bool>> TListaMarcavel::Estados() const
{
    QList<QPair<int, bool>> r;
    for (int i = 0; i < topLevelItemCount(); ++i)
        r << qMakePair(Chave(topLevelItem(i)), topLevelItem(i)->checkState(0) == Qt::Checked);
    return r;
}

void TListaMarcavel::MarcaTodos(bool marcado)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

bool TListaMarcavel::Marcado(int linha) const
{
    return topLevelItem(linha) && topLevelItem(linha)->checkState(0) == Qt::Checked;
}

void TListaMarcavel::Marca(int linha, bool marcado)
{
    if (QTreeWidgetItem *it = topLevelItem(linha))
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

void ReaplicaPermissoesDoUsuario(TGeral &contexto)
{
    // The codes are read again even when there is no MDI area, and only the update of the window
    // is skipped.
    contexto.SelecionaOperacoes();
    QMdiArea *area = Telas::areaMdi();
    if (!area)
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isAncestorOf(area)) {
            contexto.DesabilitaOperacoes(w);
            return;
        }
}
