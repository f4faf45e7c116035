// The printing routines of the dispatch: booklets and boletos, cards, contract copies.
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/Local.h"

void TfrmSolicitacoesDasFiliais::ImprimeCarne(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

void TfrmSolicitacoesDasFiliais::ImprimeCartao(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

void TfrmSolicitacoesDasFiliais::ImprimeContrato(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

