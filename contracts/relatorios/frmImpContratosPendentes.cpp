/*
 * Screen that previews pending contracts filtered by administrative branch, branch and user.
 * FormShow fills the three lists from the top down, a choice of administrative branch refills the
 * branches, and the button copies the selected keys into a filter, opens the query and shows it
 * through the report template. There are no dates to check, so the run stops early only when the
 * template cannot be loaded.
 */
#include "contracts/relatorios/frmImpContratosPendentes.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpContratosPendentes);

TfrmImpContratosPendentes::TfrmImpContratosPendentes(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Contratos Pendentes"), parent)
{
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    cmbUsuario = NovaLista("cmbUsuario", QStringLiteral("Usuário:"));
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Visualizar"), [this] { btnSinteticoClick(); });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
}

void TfrmImpContratosPendentes::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- Todas as Filiais Administrativas --"), 0, 0);
    MontaFiliais();
    // Runs after MontaFiliais because it reads the branch selection. Users are loaded here only; a
    // later choice of branch leaves this list as it is.
    PreencheUsuarios(cmbUsuario, QStringLiteral(" -- TODOS OS USUÁRIOS -- "),
                     ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), ui::CbbChaveEscolhida(cmbFiliais), 0);
}

void TfrmImpContratosPendentes::MontaFiliais()
{
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"),
                    ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), 0, 0);
}

void TfrmImpContratosPendentes::btnSinteticoClick()
{
    contratos::FiltroPendentes f;
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.idUsuario = ui::CbbChaveEscolhida(cmbUsuario);
    // Outlives the report, which is declared later and so destroyed first, because the report uses
    // it as its dataset.
    db::Query qry;
    contratos::AbrePendentes(qry, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ContratosPendentes"), QStringLiteral("Historico"), qry))
        return;
    Mostra(r);
}
