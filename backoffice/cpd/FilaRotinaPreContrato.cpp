// The review of a sale request, with the contract window prepared from the sale.
#include "backoffice/atendimento/ConversaoVenda.h"
#include "backoffice/cpd/ContratoDaVendaJanela.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"

#include <QMdiSubWindow>

void TfrmSolicitacoesDasFiliais::VisualizaPreContrato(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> l = LinhaSelecionada();
    if (!l)
        return;
    // The refusal is decided from the row alone, before a viewer exists or the request is handed
    // over, so returning here leaves nothing to release.
    atendimento::TSituacaoVendaFila s;
    s.AdesaoPaga = l->AdesaoPaga;
    s.PEAPaga = l->PEAPaga;
    s.nmOperacao = l->nmOperacao;
    s.QtdFaturaAtualizar = l->QtdFaturaAtualizar;
    s.flExigeBaixaEfetivacao = l->flExigeBaixaEfetivacao;
    s.QtdEfetivacaoPaga = l->QtdEfetivacaoPaga.trimmed().toInt();
    const QString recusa = atendimento::RecusaAtendimentoVenda(s);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    const int idOperacao = l->idOperacao.trimmed().toInt();
    // The row carries "0" when the sale has no contract yet; the viewer's idContrato is then left
    // alone further down.
    const int idContratoVenda = l->idContratoVenda.trimmed().toInt();
    const int idSolicitacao = l->idSolicitacao;

    auto *visor = new TfrmVisualizaPreContrato();
    // A refused mark stops the attendance before the viewer shows.
    if (!EntregaAoVisor(visor, RemarcaAtendida)) {
        delete visor;
        return;
    }
    Local->MostraForm(visor, false);
    visor->MontaQry();
    if (!visor->TemVenda()) {
        // A request whose sale is gone: nothing to review; the request is released as it was.
        AtendimentoSolicitacao(idSolicitacao, false);
        // Set before close(), so that the viewer already carries it while closing. The queue
        // itself stays open on this path.
        visor->flGerenciamentoDeDocumento = true;
        visor->close();
        Local->MSG_OK(QStringLiteral("Venda da solicitação não encontrada!"), true);
        return;
    }
    // A null flag counts as a natural person; only an explicit false gives the labels of a
    // company.
    const QVariant pf = visor->Campo(QStringLiteral("flPessoaFisica"));
    visor->RotulosDaPessoa(pf.isNull() || pf.toBool());
    if (idContratoVenda > 0)
        visor->idContrato = idContratoVenda;
    // Inside the MDI area the subwindow is what must be sized, and a maximized one is restored
    // first so that the geometry takes hold. The height of 328 is also the top given to the
    // contract window, which puts it right below.
    if (QMdiSubWindow *sub = visor->JanelaMdi()) {
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(0, 0, 788, 328);
        mdi::DentroDaArea(sub);
    } else {
        visor->setGeometry(0, 0, 788, 328);
    }
    if (atendimento::AvisaConvenioEmpresa(idOperacao, visor->Campo(QStringLiteral("idConvenioEmpresa")).toInt()))
        Local->MSG_OK(atendimento::TextoConvenioEmpresa());
    cpd::AbreContratoDaVenda(328, *visor, idOperacao, idContratoVenda);
    close();
}
