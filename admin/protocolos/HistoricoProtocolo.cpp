/*
 * Empties the given list and refills it with one query on a protocol's history, left-joined to
 * equipment, user and person so that a missing match never drops a line.
 */
#include "admin/protocolos/HistoricoProtocolo.h"
#include "core/db/Query.h"

#include <QTreeWidget>

void MontaHistoricoProtocolo(QTreeWidget *lista, int idProtocolo)
{
    lista->clear();
    // The list is already cleared at this point, so an id of zero or less leaves it empty instead
    // of showing the previous protocol.
    if (idProtocolo <= 0)
        return;
    db::Query q;
    // Entries with the same dtHistorico are ordered by idHistorico, which keeps their order
    // stable. An entry without equipment gets the key 0.
    q.setSQL(QStringLiteral(
        "select H.idHistorico, H.dtHistorico, H.dsHistorico, H.idUsuario, P.nmPessoa,"
        "       coalesce(H.idEquipamento, 0) as idEquipamento, E.nnTombamentoQor"
        "  from proHistorico H"
        "  left join proEquipamento E on E.idEquipamento = H.idEquipamento"
        "  left join segUsuario U on U.idPessoa = H.idUsuario"
        "  left join vwPessoa P on P.idPessoa = U.idPessoa"
        " where H.idProtocolo = :idProtocolo order by H.dtHistorico, H.idHistorico"));
    q.bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.open();
    // Column 3 is filled only if it exists: a list with three columns uses 0 to 2, one with four
    // also gets the equipment.
    const bool comEquipamento = lista->columnCount() > 3;
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QTreeWidgetItem(lista);
        item->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idHistorico")).asInteger());
        item->setText(0, q.fieldByName(QStringLiteral("dtHistorico")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(1, q.fieldByName(QStringLiteral("dsHistorico")).asString());
        item->setText(2, q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
        item->setData(2, Qt::UserRole, q.fieldByName(QStringLiteral("idUsuario")).asInteger());
        if (comEquipamento) {
            item->setText(3, q.fieldByName(QStringLiteral("nnTombamentoQor")).asString().trimmed());
            item->setData(3, Qt::UserRole, q.fieldByName(QStringLiteral("idEquipamento")).asInteger());
        }
    }
    q.close();
}
