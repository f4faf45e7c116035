// The viewers of contractual changes, add-ons and attachments.
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/Local.h"

void TfrmSolicitacoesDasFiliais::VisualizaAlteracaoContratual(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

void TfrmSolicitacoesDasFiliais::VisualizaAditivo(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

void TfrmSolicitacoesDasFiliais::VisualizaAnexoArquivo(bool RemarcaAtendida)
{
    Q_UNUSED(RemarcaAtendida);
    Local->MSG_OK(QStringLiteral("Em construção."));
}

