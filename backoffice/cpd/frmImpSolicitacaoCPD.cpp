/*
 * Asks for a period, request types and places, and shows the matching requests to the CPD as a
 * report. FormShow fills the lists and proposes the current month; changing a regional or an
 * administrative branch rebuilds the lists below it. The button does the rest in one pass: it
 * checks the dates, copies the controls into a FiltroSolicitacoesCPD, opens qryListagem and gives
 * it to the report model. That query is a member, so it stays open after the local report is gone.
 */
#include "backoffice/cpd/frmImpSolicitacaoCPD.h"

#include "backoffice/relatorios/RelatorioRejeicoesCPD.h"
#include "backoffice/relatorios/RelatorioSolicitacoesCPD.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpSolicitacaoCPD);

namespace {

// Every place list is filtered by the logged-in user. The id is inserted after the caller's own
// parameters and would replace a "usuario" among them.
QVariantMap visiveisSolicitacaoCPD(QVariantMap m = {})
{
    m.insert(QStringLiteral("usuario"), Local->idUsuario);
    return m;
}

} // namespace

TfrmImpSolicitacaoCPD::TfrmImpSolicitacaoCPD(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Solicitações Ao CPD"), parent)
{
    setObjectName(QStringLiteral("frmImpSolicitacaoCPD"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Do dia:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até o dia:"));
    clbTipoSolicitacao = NovaCheckList("clbTipoSolicitacao", QStringLiteral("Tipos de Solicitação"), "chkTodosTipos",
                                       &chkTodosTipos, QStringLiteral("Marca / Desmarca Todos"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    CmbGerentes = NovaLista("CmbGerentes", QStringLiteral("Considerar somente Filiais dos Gerentes Comercial"));
    CmbSupervisores = NovaLista("CmbSupervisores", QStringLiteral("Considerar somente Filiais dos Supervisores Vendas"));
    cbbTecnicoVenda = NovaLista("cbbTecnicoVenda", QStringLiteral("Considerar Somente Vendas do Técnico em Vendas"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualizar"), [this] { btnVisualizaClick(); });

    // A new regional makes both lower lists stale. They are rebuilt from top to bottom, since
    // MontaFilial reads the administrative branch as well as the regional.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        MontaFilialAdm();
        MontaFilial();
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFilial(); });
    connect(chkTodosTipos, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbTipoSolicitacao, b); });
}

// The three place lists must be filled in this order because each one takes the keys chosen above
// it. The other lists do not depend on one another.
void TfrmImpSolicitacaoCPD::FormShow()
{
    TfrmImpContratoPai::FormShow();
    MontaTiposSolicitacao();
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
    MontaGerentes();
    MontaSupervisores();
    MontaTecnicos();
    const QDate hoje = DataGuardada();
    // Proposes the full month of the stored date: 10/04/2024 gives 01/04/2024 up to 30/04/2024,
    // the end being the first day of the next month less one day.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    EdtDtIni->setText(primeiro.toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtFim->setText(primeiro.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpSolicitacaoCPD::MontaTiposSolicitacao()
{
    PreencheClb(clbTipoSolicitacao, backoffice::SqlTiposSolicitacao(), QStringLiteral("id"), QStringLiteral("nome"));
}

void TfrmImpSolicitacaoCPD::MontaRegional()
{
    Preenche(cbbRegional, backoffice::SqlRegionaisVisiveis(backoffice::SemDesativados::ProprioLocal), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), visiveisSolicitacaoCPD());
}

void TfrmImpSolicitacaoCPD::MontaFilialAdm()
{
    Preenche(cbbFilialAdm, backoffice::SqlFiliaisAdmVisiveis(backoffice::SemDesativados::ProprioLocal), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS FILIAIS ADM --"),
             visiveisSolicitacaoCPD({{QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}}));
}

// Takes both the regional and the administrative branch, so a regional alone already narrows the
// branches. It must run after those two lists are filled, otherwise it would filter by the keys of
// their former contents.
void TfrmImpSolicitacaoCPD::MontaFilial()
{
    // Deactivated branches stay listed: their requests are still counted.
    Preenche(cbbFilial, backoffice::SqlFiliaisVisiveis(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             visiveisSolicitacaoCPD({{QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
                        {QStringLiteral("fa"), ui::CbbChaveEscolhida(cbbFilialAdm)}}));
}

void TfrmImpSolicitacaoCPD::MontaGerentes()
{
    Preenche(CmbGerentes, backoffice::SqlGerentesComerciais(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS GECOM --"));
}

void TfrmImpSolicitacaoCPD::MontaSupervisores()
{
    Preenche(CmbSupervisores, backoffice::SqlSupervisoresVendas(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS SUCRE --"));
}

void TfrmImpSolicitacaoCPD::MontaTecnicos()
{
    Preenche(cbbTecnicoVenda, backoffice::SqlTecnicosVendas(), QStringLiteral("id"), QStringLiteral("nome"),
             QStringLiteral("-- TODOS OS TÉCNICOS--"));
}

// Nothing is queried until both dates are good. After that the filter is completed from the
// controls, the query is opened and its SQL saved, and only then is the report model loaded,
// because the model is handed the open query.
void TfrmImpSolicitacaoCPD::btnVisualizaClick()
{
    backoffice::FiltroSolicitacoesCPD f;
    // Pairs each field with its own message, so the user is told which end of the period is wrong.
    // The start date comes first and is the only one reported when both are bad.
    const QList<QPair<QLineEdit *, QString>> datas{{EdtDtIni, QStringLiteral("Data Inicial inválida, verifique")},
                                                   {EdtDtFim, QStringLiteral("Data Final inválida, verifique")}};
    for (const auto &[e, mensagem] : datas) {
        const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
        // Both tests are needed: the shared check judges the typed text, and isValid guards the
        // QDate that is stored in the filter.
        if (!util::ValidaData(e->text(), true) || !d.isValid()) {
            Local->MSG_OK(mensagem);
            e->setFocus();
            return;
        }
        (e == EdtDtIni ? f.inicio : f.fim) = d;
    }
    f.idUsuario = Local->idUsuario;
    // No type has to be checked here; an empty list is passed on to the query builder as it is.
    f.operacoes = ui::MarcadosClb(clbTipoSolicitacao);
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idGecom = ui::CbbChaveEscolhida(CmbGerentes);
    f.idSucre = ui::CbbChaveEscolhida(CmbSupervisores);
    f.idTecnico = ui::CbbChaveEscolhida(cbbTecnicoVenda);

    backoffice::AbreSolicitacoesCPD(qryListagem, f);
    Local->SalvaTextoSQL(&qryListagem, QStringLiteral("frmImpSolicitacaoCPD_Listagem.sql"));
    report::Report r;
    // Loads the model and binds the query under the name "Listagem", which the model has to use as
    // well. When it fails the method simply ends, with the query left open until the next run.
    if (!CarregaModelo(r, QStringLiteral("SolicitacoesCPD"), QStringLiteral("Listagem"), qryListagem))
        return;
    // The values carry their own labels, so the model prints them as they come, for example
    // "Regional: " followed by the chosen name. With no particular place chosen, the text of the
    // "all" item is what appears.
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período De: ") + EdtDtIni->text() + QStringLiteral(" até ") + EdtDtFim->text());
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial ADM: ") + cbbFilialAdm->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    Mostra(r);
}
