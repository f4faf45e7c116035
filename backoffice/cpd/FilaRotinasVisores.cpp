// The dispatch routines that hand a contractual change, an add-on or an attachment request to its viewer:
// the refusals of unpaid migrations and add-on inclusions, the viewer at the top left of the main window and
// the request's contract window below it; the queue closes (the viewer's close brings it back).
#include "backoffice/atendimento/LiberacaoVisores.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// A refusal of the request's viewer is shown; true when there was one.
bool recusado(const QString &recusa)
{
    if (recusa.isEmpty())
        return false;
    Local->MSG_OK(recusa, true);
    return true;
}

} // namespace

void TfrmSolicitacoesDasFiliais::AbreVisor(cpd::TfrmVisualizadorCPD *visor, bool RemarcaAtendida,
                                           const std::function<void()> &monta, int altura, int topoContrato)
{
    const int idContrato = LinhaSelecionada()->idContrato.trimmed().toInt();
    // A refused mark stops the attendance before the viewer shows.
    if (!EntregaAoVisor(visor, RemarcaAtendida)) {
        delete visor;
        return;
    }
    Local->MostraForm(visor, false);
    monta();
    QWidget *w = visor->JanelaMdi() ? static_cast<QWidget *>(visor->JanelaMdi()) : visor;
    if (w->isMaximized())
        w->showNormal();
    // The viewer fills the room above the contract window, as wide as its data ask within the area.
    const int largura = std::max(900, w->sizeHint().width());
    w->resize(Telas::areaMdi() ? std::min(largura, Telas::areaMdi()->viewport()->width()) : largura,
              altura > 0 ? altura : topoContrato);
    mdi::Posiciona(w, 0, 0);
    AbreCadastroDeContrato(topoContrato, idContrato);
    close();
}

void TfrmSolicitacoesDasFiliais::VisualizaAlteracaoContratual(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> l = LinhaSelecionada();
    if (!l || recusado(atendimento::RecusaAlteracaoContratual(l->idSolicitacao)))
        return;
    auto *v = new TfrmNovaVisualizacaoContratual;
    AbreVisor(v, RemarcaAtendida, [v] { v->MontaSolicitacaoContratual(); }, 460, 460);
}

void TfrmSolicitacoesDasFiliais::VisualizaAditivo(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> l = LinhaSelecionada();
    if (!l || recusado(atendimento::RecusaAditivo(l->idSolicitacao)))
        return;
    auto *v = new TfrmVisualizaVendaAditivo;
    AbreVisor(v, RemarcaAtendida, [v] { v->MontaSolicitacao(); }, 0, 341);
}

void TfrmSolicitacoesDasFiliais::VisualizaAnexoArquivo(bool RemarcaAtendida)
{
    if (!LinhaSelecionada())
        return;
    auto *v = new TfrmVisualizaAnexoArquivo;
    AbreVisor(v, RemarcaAtendida, [v] { v->MontaSolicitacao(); }, 0, 341);
}
