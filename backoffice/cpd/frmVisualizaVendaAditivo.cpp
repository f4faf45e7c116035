#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "core/ui/AreaRolavel.h"

#include "backoffice/cpd/PainelVendaAditivo.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The request entry's files live under this folder of the group's bucket (or at a web address).
const QString kPastaArquivosAditivo = QStringLiteral("solicitacao-cpd/");
} // namespace

TfrmVisualizaVendaAditivo::TfrmVisualizaVendaAditivo(QWidget *parent)
    : TfrmVisualizadorCPD(QStringLiteral("frmVisualizaVendaAditivo"), QStringLiteral("Visualiza Aditivo"), true, parent)
{
    Painel = new cpd::TPainelVendaAditivo(this);
    Area->addWidget(Painel, 1);
    // The request's data scroll inside the room the viewer has above the contract window.
    RolaNoLugar(Painel);
    for (QTreeWidget *l : {Painel->lvServicos, Painel->LSVBeneficiarioAditivo, Painel->LVDependentesPlanoIndividual,
                           Painel->lsvAnexos})
        cpd::TfrmVisualizadorCPD::PreparaLista(l);
    resize(1000, 341);
    connect(Painel, &cpd::TPainelVendaAditivo::BaixarAnexo, this, [this](QTreeWidgetItem *it) {
        if (it)
            BaixaArquivo(it->text(0), it->text(cpd::TPainelVendaAditivo::ColunaCaminho), kPastaArquivosAditivo);
    });
    connect(Painel, &cpd::TPainelVendaAditivo::AbrirVisualizador, this, [this] {
        QList<QPair<QString, QString>> arquivos;
        for (int i = 0; i < Painel->lsvAnexos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = Painel->lsvAnexos->topLevelItem(i);
            arquivos.append({it->text(0), it->text(cpd::TPainelVendaAditivo::ColunaCaminho)});
        }
        AbreVisualizadorDeArquivos(arquivos, kPastaArquivosAditivo);
    });
}

void TfrmVisualizaVendaAditivo::MontaSolicitacao()
{
    Painel->MontaSolicitacao(idSolicitacao);
}
