/*
 * Screen that sends the funeral services of the ticked companies to a workbook. FormShow lists the
 * active companies that have a service, each item carrying its company key, and the button gathers
 * the ticked keys and names, has the services read into three groups and passes them to the sheet
 * builder. No report template takes part.
 */
#include "contracts/relatorios/frmImpServicosFunerario.h"

#include "contracts/relatorios/PlanilhasContratos.h"
#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpServicosFunerario);

TfrmImpServicosFunerario::TfrmImpServicosFunerario(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Serviços Ligados ao Funerário"), parent)
{
    LsvEmpresas = Nomeado<QTreeWidget>(this, "LsvEmpresas");
    LsvEmpresas->setHeaderLabels({QStringLiteral("Razão Social")});
    LsvEmpresas->setRootIsDecorated(false);
    raiz->insertWidget(0, LsvEmpresas);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Enviar Excell"), [this] { btnVisualizarClick(); });
}

void TfrmImpServicosFunerario::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Empties the list first, so that showing the window again does not repeat the companies. The
    // query needs distinct because a company has one row per linked service.
    LsvEmpresas->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select distinct E.idEmpresa, E.nmRazaoSocial from cntServicoEmpresa SE"
                            " join tbgEmpresa E on E.idEmpresa = SE.idEmpresa where not E.flDesativado"
                            " order by E.nmRazaoSocial"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvEmpresas, {q.fieldByName(QStringLiteral("nmRazaoSocial")).asString().trimmed()});
        // The key travels with the item under UserRole, where btnVisualizarClick reads it back.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idEmpresa")).asInteger());
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmImpServicosFunerario::btnVisualizarClick()
{
    Carregando carregando(QStringLiteral("Gerando documento...\rAguarde..."));
    // Both lists are filled in the same pass, so position i of one belongs to position i of the
    // other. With nothing ticked both stay empty and the run still goes on.
    QList<int> empresas;
    QStringList nomes;
    for (QTreeWidgetItem *it : ui::MarcadosLsv(LsvEmpresas)) {
        empresas << it->data(0, Qt::UserRole).toInt();
        nomes << it->text(0);
    }
    QVector<contratos::ServicoFunerario> unicos, semEmpresa, repetidos;
    contratos::LeServicosFunerarios(empresas, unicos, semEmpresa, repetidos);
    office::PastaDeTrabalho pasta;
    contratos::PlanilhaServicosFunerarios(pasta, nomes, unicos, semEmpresa, repetidos);
    Local->CarregandoFechar();
    Local->AbreExcel(pasta);
}
