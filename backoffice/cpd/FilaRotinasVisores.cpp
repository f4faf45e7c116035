// The dispatch routines that hand a contractual change, an add-on or an attachment request to its viewer:
// the refusals of unpaid migrations and add-on inclusions, the viewer at the top left of the main window and
// the request's contract window below it; the queue closes (the viewer's close brings it back).
#include "backoffice/atendimento/LiberacaoVisores.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "core/Local.h"

#include <QMdiSubWindow>

namespace {

// The viewer at left 0, top 0; a height when one is given.
void posicionaVisor(cpd::TfrmVisualizadorCPD *v, int altura = 0)
{
    QWidget *w = v->JanelaMdi() ? static_cast<QWidget *>(v->JanelaMdi()) : v;
    w->move(0, 0);
    if (altura > 0)
        w->resize(w->width(), altura);
}

} // namespace

void TfrmSolicitacoesDasFiliais::VisualizaAlteracaoContratual(bool RemarcaAtendida)
{
    const cpd::TLinhaFila *l = LinhaSelecionada();
    if (!l)
        return;
    const QString recusa = atendimento::RecusaAlteracaoContratual(l->idSolicitacao);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    const int idContrato = l->idContrato.trimmed().toInt();
    auto *v = new TfrmNovaVisualizacaoContratual;
    Local->MostraForm(v, false);
    EntregaAoVisor(v, RemarcaAtendida);
    v->MontaSolicitacaoContratual();
    posicionaVisor(v, 460);
    AbreCadastroDeContrato(460, idContrato);
    close();
}

void TfrmSolicitacoesDasFiliais::VisualizaAditivo(bool RemarcaAtendida)
{
    const cpd::TLinhaFila *l = LinhaSelecionada();
    if (!l)
        return;
    const QString recusa = atendimento::RecusaAditivo(l->idSolicitacao);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    const int idContrato = l->idContrato.trimmed().toInt();
    auto *v = new TfrmVisualizaVendaAditivo;
    Local->MostraForm(v, false);
    EntregaAoVisor(v, RemarcaAtendida);
    v->MontaSolicitacao();
    posicionaVisor(v);
    AbreCadastroDeContrato(341, idContrato);
    close();
}

void TfrmSolicitacoesDasFiliais::VisualizaAnexoArquivo(bool RemarcaAtendida)
{
    const cpd::TLinhaFila *l = LinhaSelecionada();
    if (!l)
        return;
    const int idContrato = l->idContrato.trimmed().toInt();
    auto *v = new TfrmVisualizaAnexoArquivo;
    Local->MostraForm(v, false);
    EntregaAoVisor(v, RemarcaAtendida);
    v->MontaSolicitacao();
    posicionaVisor(v);
    AbreCadastroDeContrato(341, idContrato);
    close();
}
