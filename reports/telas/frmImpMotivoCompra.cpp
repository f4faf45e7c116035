/*
 * Previews the contracts joined in a period by their reason for buying. FormShow sets both dates
 * to today and fills four combos, from company down to branch; a choice in any of the first three
 * reloads the branches through MontaFiliais. btnVisualizarClick copies the keys and the period
 * into a gerenciais::FiltroAdesao, opens the query and prints the chosen names in the report's
 * heading.
 */
#include "reports/telas/frmImpMotivoCompra.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpMotivoCompra);

TfrmImpMotivoCompra::TfrmImpMotivoCompra(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Motivos de Compra"), parent)
{
    cmbEmpresas = NovaLista("cmbEmpresas", QStringLiteral("Empresa:"));
    cmbRegionais = NovaLista("cmbRegionais", QStringLiteral("Regional:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Data Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // The three upper combos do not narrow one another: a choice in any of them reloads the
    // branches only, where the three keys are combined.
    for (QComboBox *c : {cmbEmpresas, cmbRegionais, cmbFiliaisAdministrativas})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmImpMotivoCompra::FormShow()
{
    TfrmImpContratoPai::FormShow();
    EdtDtIni->setText(Hoje());
    EdtDtFim->setText(EdtDtIni->text());
    EdtDtIni->setFocus();
    PreencheEmpresas(cmbEmpresas, QStringLiteral("-- TODAS AS EMPRESAS --"), true, true);
    PreencheRegionaisVisiveis(cmbRegionais, QStringLiteral("-- TODAS AS REGIONAIS --"));
    // Only the visibility switch is set, so the company and regional on screen play no part in
    // this list.
    Niveis todas;
    todas.soVisiveis = true;
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), todas);
    // Comes last because it reads the keys of the three combos filled above.
    MontaFiliais();
}

void TfrmImpMotivoCompra::MontaFiliais()
{
    // Built anew on each call from the current keys, so nothing remains from an earlier choice.
    // Company 2 with the other two combos on their "all" entry narrows by company alone.
    Niveis n;
    n.idEmpresa = ui::CbbChaveEscolhida(cmbEmpresas);
    n.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    n.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    n.soVisiveis = true;
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), n);
}

void TfrmImpMotivoCompra::btnVisualizarClick()
{
    gerenciais::FiltroAdesao f;
    // Nothing is queried until both dates are accepted; the first one refused ends the run.
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    // The logged user goes into the filter beside the chosen keys, because a combo left on "all"
    // does not say which branches this user may see.
    f.idUsuario = Local->idUsuario;
    f.idEmpresa = ui::CbbChaveEscolhida(cmbEmpresas);
    f.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    // Must outlive the report, which reads its rows from it; hence it is declared first.
    db::Query qryRelatorio;
    AbreConsulta(qryRelatorio, gerenciais::ConsultaMotivoCompra(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("MotivoDeCompra"), QStringLiteral("frxDBDataset1"), qryRelatorio))
        return;
    // The period is printed as typed in the fields, for example "Adesão: de 01/03/2024 a
    // 31/03/2024". The variables are set once the template is in r and before it is shown.
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Adesão: de %1 a %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Empresa"), QStringLiteral("Empresa: ") + cmbEmpresas->currentText());
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cmbRegionais->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFiliais->currentText());
    Mostra(r);
}
