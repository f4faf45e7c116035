// Recording the current request as attended, and undoing an attendance from the queue: the queue hands
// its values to the attendance classes, which run the work in one transaction each.
#include "backoffice/atendimento/DesfazAtendimento.h"
#include "backoffice/atendimento/MarcaAtendida.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/ui/Avisos.h"

namespace {

// The current-request values as the selected row carries them (the viewer's time is kept).
void CopiaLinha(const cpd::TLinhaFila &l, atendimento::TSolicitacaoAtual &a)
{
    a.idSolicitacao_Qry = QString::number(l.idSolicitacao);
    a.idContrato_Qry = l.idContrato;
    a.idFilial_Qry = l.idFilial;
    a.idUsuarioSolicita_Qry = l.idUsuarioSolicita;
    a.idOperacao_Qry = l.idOperacao;
    a.qtOperacao_Qry = l.qtOperacao;
    a.dtSolicitacao_Qry = l.dtSolicitacao;
    a.flInclusao_Qry = l.flInclusao;
    a.flMigracao_Qry = l.flMigracao;
    a.flSolicitacao_Qry = l.flSolicitacao;
    a.cdContrato_Qry = l.cdContrato;
    a.idVenda_Qry = l.idVenda;
    a.dtAdesao_Qry = l.dtAdesao;
    a.flAlteraPlano_Qry = l.flAlteraPlano;
}

} // namespace

void TfrmSolicitacoesDasFiliais::MarcarComoAtendida()
{
    if (Atual.idSolicitacao_Qry.trimmed().toInt() == 0) {
        const std::optional<cpd::TLinhaFila> l = LinhaSelecionada();
        if (!l) {
            TAvisos::Programa().Aviso(QStringLiteral("Nenhuma solicitação selecionada."));
            return;
        }
        CopiaLinha(*l, Atual);
    }
    atendimento::TMarcaAtendida(DM->ADOConnection1, *Local, TAvisos::Programa()).Executa(Atual);
}

void TfrmSolicitacoesDasFiliais::btnNaoAtendidaClick()
{
    const std::optional<cpd::TLinhaFila> l = LinhaSelecionada();
    if (!l) {
        TAvisos::Programa().Aviso(QStringLiteral("Nenhuma solicitação selecionada."));
        return;
    }
    atendimento::TSolicitacaoAtual a;
    CopiaLinha(*l, a);
    atendimento::TDesfazAtendimento(DM->ADOConnection1, *Local, TAvisos::Programa())
        .Executa(a, l->nmFilial, [this] { btnAtualizarClick(); });
}
