/*
 * Screen that previews contract history for a required period, narrowed by contract, entry type,
 * place and user. The lists form a chain: regional, administrative branch, branch, user, where
 * each refill reads the selections above it and then passes the change down. MontaFiliais ends by
 * calling MontaUsuarios, so whoever refills the branches also gets matching users. The button
 * validates the dates, copies the choices into a filter and shows the report.
 */
#include "contracts/relatorios/frmImpHistoricoContrato.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpHistoricoContrato);

TfrmImpHistoricoContrato::TfrmImpHistoricoContrato(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Histórico de Contrato"), parent)
{
    edtContrato = Nomeado<TIntegerEdt>(this, "edtContrato");
    filtros->addRow(QStringLiteral("Contrato:"), edtContrato);
    edtRefInicial = NovaData("edtRefInicial", QStringLiteral("Data do Histórico:"));
    edtRefFinal = NovaData("edtRefFinal", QStringLiteral("até"));
    cmbTipo = NovaLista("cmbTipo", QStringLiteral("Tipo:"));
    cmbRegionais = NovaLista("cmbRegionais", QStringLiteral("Regional:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    cmbUsuario = NovaLista("cmbUsuario", QStringLiteral("Usuário:"));
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Visualizar"), [this] { btnSinteticoClick(); });
    // The administrative branches must be refilled first, since MontaFiliais reads their new
    // selection. Choosing regional 3 sets them back to key 0, then asks for branches with (0, 3,
    // 0) and users with (0, 0, 3).
    connect(cmbRegionais, QOverload<int>::of(&QComboBox::activated), this, [this] {
        MontaFiliaisAdministrativas();
        MontaFiliais();
    });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
    // Unlike activated, currentIndexChanged also fires when code changes the selection, which is
    // why MontaFiliais blocks it during its refill.
    connect(cmbFiliais, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { MontaUsuarios(); });
}

void TfrmImpHistoricoContrato::FormShow()
{
    TfrmImpContratoPai::FormShow();
    edtRefInicial->setText(Hoje());
    edtRefFinal->setText(Hoje());
    edtContrato->setFocus();
    Preenche(cmbTipo, QStringLiteral("select idTipoHistoricoContrato, dsTipoHistorico from cntTipoHistoricoContrato"
                                     " order by dsTipoHistorico"),
             QStringLiteral("idTipoHistoricoContrato"), QStringLiteral("dsTipoHistorico"),
             QStringLiteral(" -- TODOS OS TIPOS -- "));
    PreencheRegionais(cmbRegionais, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliaisAdministrativas();
    MontaFiliais();
}

void TfrmImpHistoricoContrato::MontaFiliaisAdministrativas()
{
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"),
                       ui::CbbChaveEscolhida(cmbRegionais), 0);
}

// Signals of the branch list stay blocked until the method ends. Without that, clearing and
// refilling the list would run MontaUsuarios on passing selections; the explicit call at the end
// runs it once, on the final one.
void TfrmImpHistoricoContrato::MontaFiliais()
{
    const QSignalBlocker b(cmbFiliais);
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"),
                    ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), ui::CbbChaveEscolhida(cmbRegionais), 0);
    MontaUsuarios();
}

void TfrmImpHistoricoContrato::MontaUsuarios()
{
    // The key order is administrative branch, branch, regional, which is not the order of the
    // levels on the screen.
    PreencheUsuarios(cmbUsuario, QStringLiteral(" -- TODOS OS USUÁRIOS -- "),
                     ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), ui::CbbChaveEscolhida(cmbFiliais), ui::CbbChaveEscolhida(cmbRegionais));
}

void TfrmImpHistoricoContrato::btnSinteticoClick()
{
    contratos::FiltroHistorico f;
    if (!Data(edtRefInicial, QStringLiteral("A data inicial é inválida!"), f.inicio) ||
        !Data(edtRefFinal, QStringLiteral("A data final é inválida!"), f.fim))
        return;
    f.cdContrato = edtContrato->Valor();
    f.idTipo = ui::CbbChaveEscolhida(cmbTipo);
    LeLocaisEscolhidos(f, cmbRegionais, cmbFiliaisAdministrativas, cmbFiliais);
    f.idUsuario = ui::CbbChaveEscolhida(cmbUsuario);
    // Starts once both dates have passed, so an error message is not shown together with the
    // loading window.
    Carregando carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    db::Query qry;
    contratos::AbreHistorico(qry, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("HistoricoContrato"), QStringLiteral("Historico"), qry))
        return;
    // Ends the loading window before the preview instead of at the end of the method.
    Local->CarregandoFechar();
    Mostra(r);
}
