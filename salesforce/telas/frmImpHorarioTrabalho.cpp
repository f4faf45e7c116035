/*
 * Lists work schedules with their job titles in a report, filtered by schedule, job title and
 * active state. The combos are filled each time the form is shown, and the button copies their
 * keys into a FiltroHorarios that drives the query. The report then receives the rows through QRY
 * and the texts of the filters through variables, so the printed header matches what was chosen.
 */
#include "salesforce/telas/frmImpHorarioTrabalho.h"

#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "salesforce/expediente/RelatoriosExpediente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpHorarioTrabalho);

TfrmImpHorarioTrabalho::TfrmImpHorarioTrabalho(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Horário de Expediente"), parent)
{
    setObjectName(QStringLiteral("frmImpHorarioTrabalho"));
    cmbHorarioTrabalho = NovaLista("cmbHorarioTrabalho", QStringLiteral("Horário:"));
    cmbCargo = NovaLista("cmbCargo", QStringLiteral("Cargo:"));
    chbAtivo = new QCheckBox(QStringLiteral("Apenas Horários Ativos"), this);
    chbAtivo->setObjectName(QStringLiteral("chbAtivo"));
    // Starts checked, so inactive schedules appear only when the user asks for them.
    chbAtivo->setChecked(true);
    filtros->addRow(chbAtivo);
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
}

void TfrmImpHorarioTrabalho::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Inactive schedules are listed here too, whatever the state of the check box, which acts only
    // on the report's query.
    Preenche(cmbHorarioTrabalho,
             QStringLiteral("select H.idHorarioDeTrabalho, H.dsHorarioDeTrabalho from tbgHorarioDeTrabalho H order by H.dsHorarioDeTrabalho"),
             QStringLiteral("idHorarioDeTrabalho"), QStringLiteral("dsHorarioDeTrabalho"), QStringLiteral("--TODOS OS HORÁRIOS"));
    // The usual name wins over the formal one when it exists, and "order by 2" sorts by the name
    // actually shown.
    Preenche(cmbCargo, QStringLiteral("select C.idCargo, coalesce(C.nmUsual, C.nmCargo) as nmUsual from dbFolha.folCargo C order by 2"),
             QStringLiteral("idCargo"), QStringLiteral("nmUsual"), QStringLiteral("--TODOS OS CARGOS"));
    cmbHorarioTrabalho->setFocus();
}

void TfrmImpHorarioTrabalho::btnVisualizaClick()
{
    Carregando c(QStringLiteral("Gerando visualização...\rAguarde..."));
    expediente::FiltroHorarios f;
    f.idHorario = ui::CbbChaveEscolhida(cmbHorarioTrabalho);
    f.idCargo = ui::CbbChaveEscolhida(cmbCargo);
    f.somenteAtivos = chbAtivo->isChecked();
    expediente::AbreHorarios(QRY, f);
    report::Report r;
    // The query must be open before this call, since the template takes its rows from it.
    if (!CarregaModelo(r, QStringLiteral("HorarioTrabalho"), QStringLiteral("HorarioTrabalho"), QRY))
        return;
    r.setVariable(QStringLiteral("Horario"), QStringLiteral("Horário: ") + cmbHorarioTrabalho->currentText());
    r.setVariable(QStringLiteral("Cargo"), QStringLiteral("Cargo: ") + cmbCargo->currentText());
    r.setVariable(QStringLiteral("Ativo"), QStringLiteral("Somente Ativos: ") +
                                               (chbAtivo->isChecked() ? QStringLiteral("SIM") : QStringLiteral("NÃO")));
    Mostra(r);
}
