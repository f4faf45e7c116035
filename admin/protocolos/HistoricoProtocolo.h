#pragma once

class QTreeWidget;

// Fills a protocol's history list, oldest first: date and time, text and user (keys of the line and of the
// user as their columns' data) and, when the list has a fourth column, the equipment's asset number (its
// key as data). A line whose user is gone is still listed.
void MontaHistoricoProtocolo(QTreeWidget *lista, int idProtocolo);
