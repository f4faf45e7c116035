/*
 * Rebuilds the radio buttons of the request-kind group from the active operations in the database,
 * and returns the same items to the caller in button order.
 */
#include "backoffice/telas/OperacoesCPD.h"

#include "core/DM.h"
#include "core/db/Query.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace backoffice {

QList<QPair<int, QString>> MontaOperacoesCPD(QGroupBox *grupo, QButtonGroup *botoes, int colunas, bool idPorPosicao)
{
    // The old buttons go first, so their ids cannot clash with the new ones.
    for (QAbstractButton *b : botoes->buttons()) {
        botoes->removeButton(b);
        delete b;
    }
    // The group must already have a grid layout, as GrupoTipoSolicitacao gives it.
    auto *g = static_cast<QGridLayout *>(grupo->layout());
    QList<QPair<int, QString>> itens{{0, QStringLiteral("Todos")}};
    auto q = db::NovaQuery(QStringLiteral("select idOperacao, nmOperacao from cpdOperacao where not flDesativado order by idOperacao"),
                           &DM->ADOConnection1);
    for (; !q->eof(); q->next()) {
        const int id = q->fieldByName(QStringLiteral("idOperacao")).asInteger();
        itens.append({id, id == 1 ? QStringLiteral("Carnê / Boleto") : q->fieldByName(QStringLiteral("nmOperacao")).asString().trimmed()});
    }
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i].second, grupo);
        r->setProperty("idOperacao", itens[i].first);
        botoes->addButton(r, idPorPosicao ? i : itens[i].first);
        // Fills row by row: with 4 columns, item 5 lands in row 1, column 1.
        g->addWidget(r, i / colunas, i % colunas);
    }
    botoes->button(0)->setChecked(true);
    return itens;
}

} // namespace backoffice
