#pragma once
// "Link Boletos" of the work list: the window of a contract's open fees whose boleto link is e-mailed or
// copied, and the contract history row of a delivered link.
#include <QString>

class QWidget;

namespace aftersales {

// Shows the window modally for the contract; when it returns OK, records the delivered link.
void AbreLinkBoletos(QWidget *parent, int idContrato, const QString &cdContrato, const QString &nmCliente, const QString &dsEmail);

} // namespace aftersales
