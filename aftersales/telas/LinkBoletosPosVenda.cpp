/*
 * Fills the open-fees window for one contract, runs it modally and records the link when it
 * returns OK.
 */
#include "aftersales/telas/LinkBoletosPosVenda.h"

#include "core/ui/MessageSink.h"

#include "aftersales/telas/frmVisualizarFaturasEnvio.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace aftersales {

void AbreLinkBoletos(QWidget *parent, int idContrato, const QString &cdContrato, const QString &nmCliente, const QString &dsEmail)
{
    auto dlg = std::make_unique<TfrmVisualizarFaturasEnvio>(parent);
    // The unique_ptr owns the dialog; deletion on close as well would free it twice and leave the
    // later use dangling.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    dlg->lblCliente->setText(QStringLiteral("CLIENTE: ") + nmCliente);
    dlg->lblContrato->setText(QStringLiteral("CONTRATO: ") + cdContrato);
    dlg->edtEmail->setText(dsEmail);
    dlg->idTipoFatura = 2;
    dlg->MontaFaturas(idContrato, 2);
    if (dlg->exec() == mrOk)
        TfrmVisualizarFaturasEnvio::RegistraLinkEnviado(cdContrato.trimmed().toInt());
}

} // namespace aftersales
