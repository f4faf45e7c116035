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
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Visualizar"));
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
    connect(btnSintetico, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSinteticoClick(); }); });
}

void TfrmImpContratosPendentes::FormShow()
{
    TfrmImpContratoPai::FormShow();
    Preenche(cmbFiliaisAdministrativas, contratos::SqlFiliaisAdm(), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- Todas as Filiais Administrativas --"),
             {{QStringLiteral("reg"), 0}, {QStringLiteral("emp"), 0}});
    MontaFiliais();
    Preenche(cmbUsuario, contratos::SqlUsuarios(), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"),
             QStringLiteral(" -- TODOS OS USUÁRIOS -- "),
             {{QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)},
              {QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliais)}, {QStringLiteral("reg"), 0}});
}

void TfrmImpContratosPendentes::MontaFiliais()
{
    Preenche(cmbFiliais, contratos::SqlFiliais(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)}, {QStringLiteral("reg"), 0},
              {QStringLiteral("emp"), 0}});
}

void TfrmImpContratosPendentes::btnSinteticoClick()
{
    contratos::FiltroPendentes f;
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f.idUsuario = ui::CbbChaveEscolhida(cmbUsuario);
    db::Query qry;
    contratos::AbrePendentes(qry, f);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ContratosPendentes"), r))
        return;
    r.setDataset(QStringLiteral("Historico"), &qry);
    Mostra(r);
}
