/*
 * Builds the regional, branch and box combos as rows of a form and fills the regional one; the
 * branch and box combos get no items here.
 */
#include "documents/archive/ListasDaCaixa.h"

#include "core/ui/LinhaDoForm.h"
#include "core/ui/Listas.h"

#include <QComboBox>

namespace arquivo {

void ListasDaCaixa(QWidget *dono, QFormLayout *form, const QStringList &rotulos, QComboBox *&regional,
                   QComboBox *&filial, QComboBox *&caixa)
{
    // QStringList::value gives an empty string past the end, so a short `rotulos` leaves a caption
    // blank instead of failing.
    regional = NaLinhaDoForm<QComboBox>(form, rotulos.value(0), dono, "cbbRegional");
    filial = NaLinhaDoForm<QComboBox>(form, rotulos.value(1), dono, "cbbFilial");
    caixa = NaLinhaDoForm<QComboBox>(form, rotulos.value(2), dono, "cbbCaixa");
}

void MontaRegionaisAtivas(QComboBox *regional, const QString &primeiro)
{
    // A null flDesativada counts as active.
    ui::MontaCbbNaChave(regional, QStringLiteral("select idRegional, nmRegional from tbgRegional"
                                                 " where not coalesce(flDesativada, false) order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), primeiro, 0);
}

} // namespace arquivo
