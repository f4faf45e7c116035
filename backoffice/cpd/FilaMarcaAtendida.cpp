// Recording the current request as attended, and undoing an attendance from the queue.
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/Local.h"

void TfrmSolicitacoesDasFiliais::MarcarComoAtendida()
{
    Local->MSG_OK(QStringLiteral("Em construção."));
}

void TfrmSolicitacoesDasFiliais::btnNaoAtendidaClick()
{
    Local->MSG_OK(QStringLiteral("Em construção."));
}
