// The review of a sale request, with the contract window prepared from the sale.
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/Local.h"

void TfrmSolicitacoesDasFiliais::VisualizaPreContrato(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

