/*
 * Resizes each header section in turn: declared 80, cells 120 and title 60 give 120; a view
 * without a model hints -1, which loses.
 */
#include "core/ui/LarguraColunas.h"

#include <QAbstractItemView>
#include <QHeaderView>

void AjustaLarguraDasColunas(QAbstractItemView *view, QHeaderView *titulos, const std::function<int(int)> &declarada)
{
    for (int i = 0; i < titulos->count(); ++i) {
        const int conteudo = qMax(view->sizeHintForColumn(i), titulos->sectionSizeHint(i));
        titulos->resizeSection(i, qMax(declarada(i), conteudo));
    }
}
