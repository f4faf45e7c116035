#pragma once
// The box screens' choice of a box: the regional, branch and box lists, one row each.
#include "core/ui/WidgetsQt.h"

#include <QStringList>

namespace arquivo {

// The three lists named "cbbRegional", "cbbFilial" and "cbbCaixa" in rows of `form` captioned by `rotulos`.
void ListasDaCaixa(QWidget *dono, QFormLayout *form, const QStringList &rotulos, QComboBox *&regional,
                   QComboBox *&filial, QComboBox *&caixa);
// The active regionals by name, after `primeiro` (key 0) when it is not empty.
void MontaRegionaisAtivas(QComboBox *regional, const QString &primeiro);

} // namespace arquivo
