/*
 * Runs the filter form for the CPD rejections and turns its choices into either a report on screen
 * or a workbook. FormShow fills the lists and proposes the current month. Both buttons then take
 * the same path: Valida reads the controls into a FiltroRejeicoesCPD, AbreConsultas opens the
 * detail, summary and ranking queries with that one filter, and the button hands the open queries
 * to its output. The queries are members of the form, so they outlive the local report or workbook
 * that reads from them. The regional, administrative branch and branch lists form a chain and must
 * be rebuilt in that order.
 */
#include "backoffice/cpd/frmImpRejeicaoCPD.h"

#include "backoffice/relatorios/RelatorioRejeicoesCPD.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpRejeicaoCPD);

namespace {

// Adds the logged-in user's id to the parameters of the three place lists. The insert comes last,
// so a "usuario" key already present in the map would be replaced by the current user.
QVariantMap visiveisRejeicaoCPD(QVariantMap m = {})
{
    m.insert(QStringLiteral("usuario"), Local->idUsuario);
    return m;
}

} // namespace

// Only builds the controls and their connections. The lists stay empty until FormShow fills them,
// so nothing here may depend on a chosen item.
TfrmImpRejeicaoCPD::TfrmImpRejeicaoCPD(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Rejeições CPD"), parent)
{
    setObjectName(QStringLiteral("frmImpRejeicaoCPD"));
    edtInicio = NovaData("edtInicio", QStringLiteral("Rejeições De"));
    edtFim = NovaData("edtFim", QStringLiteral("Data Final"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    chklstTipo = NovaCheckList("chklstTipo", QStringLiteral("Tipos de Rejeicao"), "chkTodas", &chkTodas,
                               QStringLiteral("Marcar / Desmarcar Todas"));
    clbTipoSolicitacao = NovaCheckList("clbTipoSolicitacao", QStringLiteral("Tipo de Solicitação"), "chkSolicitacao",
                                       &chkSolicitacao, QStringLiteral("Marcar / Desmarcar Todas"));
    CmbGerentes = NovaLista("CmbGerentes", QStringLiteral("Considerar somente Filiais dos Gerentes Comercial"));
    CmbSupervisores = NovaLista("CmbSupervisores", QStringLiteral("Considerar somente Filiais dos Supervisores Vendas"));
    cbbTecnicoVenda = NovaLista("cbbTecnicoVenda", QStringLiteral("Considerar Somente Vendas do Técnico em Vendas"));
    chkAtentidas = new QCheckBox(QStringLiteral("Desconsiderar Solicitações Corrigidas"), this);
    chkAtentidas->setObjectName(QStringLiteral("chkAtentidas"));
    filtros->addRow(chkAtentidas);
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // Default way out for the finished workbook. btnExcelClick goes through this member instead of
    // calling Local directly, so replacing it redirects the workbook without touching the button's
    // code.
    AbrePlanilha = [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); };

    // The signal activated fires for a choice made by the user, not for an index set by code, so
    // refilling the lists does not set off this chain. The administrative branches are rebuilt
    // first because MontaFilial reads the item chosen there.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        MontaFilialAdm();
        MontaFilial();
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFilial(); });
    // Connected to clicked rather than to a state change, so only the user's own click on the box
    // marks or clears the whole list.
    connect(chkTodas, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(chklstTipo, b); });
    connect(chkSolicitacao, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbTipoSolicitacao, b); });
}

// Fills the lists from the widest place to the narrowest, since each query takes the key chosen in
// the list before it. The dates are set last and replace whatever was typed before.
void TfrmImpRejeicaoCPD::FormShow()
{
    TfrmImpContratoPai::FormShow();
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
    MontaTiposRejeicao();
    MontaTiposSolicitacao();
    MontaGerentes();
    MontaSupervisores();
    MontaTecnicos();
    const QDate hoje = DataGuardada();
    // The period is the whole month of the stored date. For 15/02/2024 the first day is
    // 01/02/2024; one month later is 01/03/2024, and one day less gives 29/02/2024, so month
    // lengths and leap years need no table.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    edtInicio->setText(primeiro.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(primeiro.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpRejeicaoCPD::MontaRegional()
{
    Preenche(cbbRegional, backoffice::SqlRegionaisVisiveis(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), visiveisRejeicaoCPD());
}

void TfrmImpRejeicaoCPD::MontaFilialAdm()
{
    Preenche(cbbFilialAdm, backoffice::SqlFiliaisAdmVisiveis(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS FILIAIS ADM --"),
             visiveisRejeicaoCPD({{QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}}));
}

// The regional goes in as a fixed 0, so the key that narrows this list is the administrative
// branch. The regional chosen acts only on the administrative branches offered.
void TfrmImpRejeicaoCPD::MontaFilial()
{
    Preenche(cbbFilial, backoffice::SqlFiliaisVisiveis(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             visiveisRejeicaoCPD({{QStringLiteral("reg"), 0}, {QStringLiteral("fa"), ui::CbbChaveEscolhida(cbbFilialAdm)}}));
}

void TfrmImpRejeicaoCPD::MontaTiposRejeicao()
{
    PreencheClb(chklstTipo, backoffice::SqlTiposRejeicao(), QStringLiteral("id"), QStringLiteral("nome"));
}

void TfrmImpRejeicaoCPD::MontaTiposSolicitacao()
{
    PreencheClb(clbTipoSolicitacao, backoffice::SqlTiposSolicitacao(), QStringLiteral("id"), QStringLiteral("nome"));
}

void TfrmImpRejeicaoCPD::MontaGerentes()
{
    Preenche(CmbGerentes, backoffice::SqlGerentesComerciais(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS GECOM --"));
}

void TfrmImpRejeicaoCPD::MontaSupervisores()
{
    Preenche(CmbSupervisores, backoffice::SqlSupervisoresVendas(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS SUCRE --"));
}

void TfrmImpRejeicaoCPD::MontaTecnicos()
{
    Preenche(cbbTecnicoVenda, backoffice::SqlTecnicosVendas(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS TÉCNICOS--"));
}

// Fills the filter while it checks, so after a false return it may be half filled and must be
// dropped, as both buttons do by returning at once. The rejection types are looked at first, then
// the start date, then the end date, and the first problem ends the check with one message.
bool TfrmImpRejeicaoCPD::Valida(backoffice::FiltroRejeicoesCPD &f)
{
    const QList<int> tipos = ui::MarcadosClb(chklstTipo);
    if (tipos.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um tipo de rejeição!"));
        return false;
    }
    for (QLineEdit *e : {edtInicio, edtFim}) {
        const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
        // The text must pass both the shared date check and the strict dd/MM/yyyy reading, because
        // it is the QDate from that reading that goes into the filter.
        if (!util::ValidaData(e->text(), true) || !d.isValid()) {
            Local->MSG_OK(QStringLiteral("Data inválida, verifique"));
            e->setFocus();
            return false;
        }
        (e == edtInicio ? f.inicio : f.fim) = d;
    }
    f.idUsuario = Local->idUsuario;
    f.somentePendentes = chkAtentidas->isChecked();
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    // Every type checked is no restriction at all.
    if (tipos.size() < chklstTipo->count())
        f.tiposRejeicao = tipos;
    // Unlike the rejection types, an empty choice here does not stop the run: with no request type
    // checked, the empty list goes into the filter as it is.
    f.operacoes = ui::MarcadosClb(clbTipoSolicitacao);
    f.idGecom = ui::CbbChaveEscolhida(CmbGerentes);
    f.idSucre = ui::CbbChaveEscolhida(CmbSupervisores);
    f.idTecnico = ui::CbbChaveEscolhida(cbbTecnicoVenda);
    return true;
}

// Opens the three result sets with the same filter so that detail, summary and ranking speak of
// the same period and places. Each query's SQL is saved right after it is opened, under a file
// name of its own.
void TfrmImpRejeicaoCPD::AbreConsultas(const backoffice::FiltroRejeicoesCPD &f)
{
    backoffice::AbreDetalheRejeicoes(qryRelatorio, f);
    Local->SalvaTextoSQL(&qryRelatorio, QStringLiteral("frmImpRejeicaoCPD_Relatorio.sql"));
    backoffice::AbreResumoRejeicoes(qryResumo, f);
    Local->SalvaTextoSQL(&qryResumo, QStringLiteral("frmImpRejeicaoCPD_Resumo.sql"));
    backoffice::AbreRankingRejeicoes(qryRanking, f);
    Local->SalvaTextoSQL(&qryRanking, QStringLiteral("frmImpRejeicaoCPD_RankingFuncionario.sql"));
}

void TfrmImpRejeicaoCPD::btnVisualizarClick()
{
    backoffice::FiltroRejeicoesCPD f;
    if (!Valida(f))
        return;
    // Declared outside the block so that the report survives it, while the waiting message ends
    // with the block, before Mostra puts the report on screen.
    report::Report r;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        AbreConsultas(f);
        if (!Local->CarregaRelatorio(QStringLiteral("RejeicoesCPD"), r))
            return;
        // The report receives pointers to the form's queries, not rows. They must stay open until
        // Mostra has finished with them, which is why they are not locals of this method.
        r.setDataset(QStringLiteral("Relatorio"), &qryRelatorio);
        r.setDataset(QStringLiteral("Resumo"), &qryResumo);
        r.setDataset(QStringLiteral("Ranking"), &qryRanking);
        r.setVariable(QStringLiteral("periodo"), QStringLiteral("De: ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text());
        r.setVariable(QStringLiteral("nmRegional"), cbbRegional->currentText());
        r.setVariable(QStringLiteral("nmFilialAdm"), cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("nmFilial"), cbbFilial->currentText());
    }
    Mostra(r);
}

// Same checks and queries as the preview, but the result goes into a workbook. The four texts
// passed along describe the period and the places chosen, taken from the controls as they read at
// that moment.
void TfrmImpRejeicaoCPD::btnExcelClick()
{
    backoffice::FiltroRejeicoesCPD f;
    if (!Valida(f))
        return;
    AbreConsultas(f);
    office::PastaDeTrabalho pasta;
    backoffice::MontaPlanilhaRejeicoesCPD(
        qryRelatorio, qryResumo, qryRanking,
        {QStringLiteral("De ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text(),
         QStringLiteral("Regional: ") + cbbRegional->currentText(),
         QStringLiteral("Filial Administrativa: ") + cbbFilialAdm->currentText(),
         QStringLiteral("Filial ") + cbbFilial->currentText()},
        pasta);
    AbrePlanilha(pasta);
}
