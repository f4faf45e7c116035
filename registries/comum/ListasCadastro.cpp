/*
 * Fills combo boxes from a query and reads back the key of the chosen item.
 */
#include "registries/comum/ListasCadastro.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QComboBox>

void TListasCadastro::Preenche(QComboBox *cbb, const QString &sql, const QString &campoChave, const QString &campoTexto,
                               const QString &textoPadrao, int idSelecionar, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    Local->MontaCbb(textoPadrao, campoChave, campoTexto, cbb, &q, true);
    if (idSelecionar >= 1) {
        // findData answers -1 for a key that is not listed, and that index clears the selection.
        const int i = cbb->findData(idSelecionar);
        cbb->setCurrentIndex(i);
    }
}

int TListasCadastro::Chave(const QComboBox *cbb)
{
    if (!cbb || cbb->currentIndex() < 0)
        return 0;
    // Negative or non-numeric item data also becomes 0, so callers need only test for a positive
    // key.
    return qMax(0, cbb->currentData().toInt());
}
