#pragma once
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace ui {

// A list view whose rows are only read: no tree decoration, whole rows selected, no editing, and the
// given columns (none set when the list is empty). It carries the object name given, when one is.
QTreeWidget *ListaSomenteLeitura(QWidget *pai, const QString &nome, const QStringList &colunas = {});
inline QTreeWidget *ListaSomenteLeitura(QWidget *pai, const char *nome, const QStringList &colunas = {})
{
    return ListaSomenteLeitura(pai, QString::fromLatin1(nome), colunas);
}

} // namespace ui
