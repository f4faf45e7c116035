/*
 * Builds the screen for booklets requested in a period, filtered by region and branch, and feeds
 * its report. FormShow puts the same day in both date fields and fills the region list before the
 * branch list, which follows the chosen region from then on. btnVisualizarClick validates the
 * dates, builds a FiltroCarnesCPD, opens the query and passes it to the model.
 */
#include "reports/telas/frmSolicitacoesCarnesCPD.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmSolicitacoesCarnesCPD);

TfrmSolicitacoesCarnesCPD::TfrmSolicitacoesCarnesCPD(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Carnês Solicitados ao CPD"), parent)
{
    edtDtIni = NovaData("edtDtIni", QStringLiteral("Data Inicial:"));
    edtDtFim = NovaData("edtDtFim", QStringLiteral("Data Final:"));
    cmbRegional = NovaLista("cmbRegional", QStringLiteral("Filtrar Por Regional:"));
    cmbFilial = NovaLista("cmbFilial", QStringLiteral("Filtrar Por Filial:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    connect(cmbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

// Both fields start on the same day, so an untouched screen asks for a one-day period.
// MontaFiliais comes after the regions because it reads their selection.
void TfrmSolicitacoesCarnesCPD::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    edtDtIni->setText(hoje);
    edtDtFim->setText(hoje);
    PreencheRegionaisVisiveis(cmbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliais();
    cmbRegional->setFocus();
}

void TfrmSolicitacoesCarnesCPD::MontaFiliais()
{
    PreencheFiliaisVisiveis(cmbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cmbRegional), 0);
}

void TfrmSolicitacoesCarnesCPD::btnVisualizarClick()
{
    gerenciais::FiltroCarnesCPD f;
    // The second date is checked only if the first is good; either failure leaves before the
    // waiting notice and the query.
    if (!Data(edtDtIni, QStringLiteral("A Data Inicial é inválida!"), f.inicio) ||
        !Data(edtDtFim, QStringLiteral("A Data Final é inválida!"), f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    f.idRegional = ui::CbbChaveEscolhida(cmbRegional);
    f.idFilial = ui::CbbChaveEscolhida(cmbFilial);
    // Created after the date checks, so their messages appear without the notice; being a local
    // object, it also goes away on the early return below.
    Carregando c(QStringLiteral("Gerando carnês...\nAguarde..."));
    // Declared before r so that it is destroyed after the report using it.
    db::Query qryRelatorio;
    AbreConsulta(qryRelatorio, gerenciais::ConsultaCarnesCPD(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("SolicitacoesCarnesCPD"), QStringLiteral("frxDBDataset1"), qryRelatorio))
        return;
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Período: De %1 Até %2").arg(edtDtIni->text(), edtDtFim->text()));
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cmbRegional->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFilial->currentText());
    Mostra(r);
}
