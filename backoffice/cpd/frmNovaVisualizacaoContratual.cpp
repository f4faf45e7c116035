#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "core/ui/AreaRolavel.h"

#include "backoffice/cpd/PainelAlteracaoContratual.h"

#include <QVBoxLayout>

namespace {
// The request entry's files live under this folder of the group's bucket.
const QString kPastaRenunciaAlteracao = QStringLiteral("solicitacao-cpd/");
} // namespace

TfrmNovaVisualizacaoContratual::TfrmNovaVisualizacaoContratual(QWidget *parent)
    : TfrmVisualizadorCPD(QStringLiteral("frmNovaVisualizacaoContratual"), QStringLiteral("Visualiza Alteração Contratual"), true,
                          parent)
{
    Painel = new cpd::TPainelAlteracaoContratual(this);
    Area->addWidget(Painel, 1);
    // The request's data scroll inside the room the viewer has above the contract window.
    RolaNoLugar(Painel);
    cpd::TfrmVisualizadorCPD::PreparaLista(Painel->lvDependentes);
    resize(1000, 460);
    // The insurance-renunciation term is a cloud object of the request entry.
    connect(Painel, &cpd::TPainelAlteracaoContratual::BaixarRenuncia, this, [this](const QString &nome) {
        BaixaArquivo(nome, nome, kPastaRenunciaAlteracao, QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
    });
    connect(Painel, &cpd::TPainelAlteracaoContratual::VisualizarRenuncia, this,
            [this](const QString &nome) { AbreVisualizadorDeArquivos({{nome, nome}}, kPastaRenunciaAlteracao); });
}

void TfrmNovaVisualizacaoContratual::MontaSolicitacaoContratual()
{
    Painel->MontaSolicitacaoContratual(idSolicitacao);
}
