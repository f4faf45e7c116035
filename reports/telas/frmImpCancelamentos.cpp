/*
 * Lists cancelled, suspended or lost contracts, either as a report or as a spreadsheet, from one
 * set of filters. Region, administrative branch, branch and area form a chain in which each list
 * is loaded from the choices above it, so reloads run from top to bottom. LeFiltro turns the
 * screen into the filter for both buttons, and both outputs use the same contract query. The
 * search mode decides whether the first date field holds a month or a start date.
 */
#include "reports/telas/frmImpCancelamentos.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpCancelamentos);

namespace {
const QString kTodasFiliais = QStringLiteral("-- TODAS AS FILIAIS --");
}

// One function object serves all instances of the form. While it is empty, btnExcelClick passes
// the workbook to Local->AbreExcel; once assigned, the replacement receives it instead.
std::function<void(office::PastaDeTrabalho &)> &TfrmImpCancelamentos::AbrePlanilha()
{
    static std::function<void(office::PastaDeTrabalho &)> f;
    return f;
}

// The base class helpers create the widgets, and those with a caption also enter the filter form,
// where cmbBuscaPorChange later looks up the labels of the date fields.
TfrmImpCancelamentos::TfrmImpCancelamentos(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Cancelados, Suspensos ou Perdidos"), parent)
{
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    chkListArea = NovaCheckListComMarca("chkListArea", QStringLiteral("Área"), "chkMarcaDesmarcaArea",
                                        &chkMarcaDesmarcaArea, QStringLiteral("Marca/desmarca todos"));
    chkListStatus = NovaCheckListComMarca("chkListStatus", QStringLiteral("Status do Contrato"), "chkMarcaDesmarcaStatus",
                                          &chkMarcaDesmarcaStatus, QStringLiteral("Marca/desmarca todos"));
    chkListMotivoCancelamento = NovaCheckListComMarca("chkListMotivoCancelamento", QStringLiteral("Motivo"),
                                                      "chkMarcaDesmarcaMotivos", &chkMarcaDesmarcaMotivos,
                                                      QStringLiteral("Marca/desmarca todos"));
    cmbBuscaPor = NovaLista("cmbBuscaPor", QStringLiteral("Buscar Por:"));
    cmbBuscaPor->addItems({QStringLiteral("Competência"), QStringLiteral("Data")});
    cmbBuscaPor->setMinimumWidth(160);
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Competência"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final"));
    chkResumoDia = new QCheckBox(QStringLiteral("Incluir Resumo Por Dia"), this);
    chkResumoDia->setObjectName(QStringLiteral("chkResumoDia"));
    filtros->addRow(QString(), chkResumoDia);
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    btnExcel = NovoBotao("btnExcel", QStringLiteral("&Excel"), [this] { btnExcelClick(); });
    chkMarcaDesmarcaStatus->setChecked(true);

    // A new region invalidates all three lists below it. The order matters: each reload reads the
    // combos filled just before, so loading areas first would filter them by the old branch.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliaisAdministrativas();
            MontaFiliais();
            MontaArea();
        });
    });
    // Starts one level lower, since the region list does not depend on the administrative branch.
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaArea();
        });
    });
    connect(cbbFilial, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaArea(); }); });
    connect(cmbBuscaPor, QOverload<int>::of(&QComboBox::activated), this, [this] { cmbBuscaPorChange(); });
}

// Fills the chain from the region down, then the two independent check lists, and finally puts the
// search mode and status marks in their starting state.
void TfrmImpCancelamentos::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheRegionais(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaArea();
    PreencheClb(chkListMotivoCancelamento,
                QStringLiteral("select idMotivoCancelamento, nmMotivoCancelamento from tbgMotivoCancelamento"
                               " order by nmMotivoCancelamento"),
                QStringLiteral("idMotivoCancelamento"), QStringLiteral("nmMotivoCancelamento"));
    // Only these five statuses are offered, so the filter cannot contain a status outside this
    // set.
    PreencheClb(chkListStatus,
                QStringLiteral("select idStatus, nmStatus from cntStatus where idStatus in (2, 3, 6, 7, 8) order by nmStatus"),
                QStringLiteral("idStatus"), QStringLiteral("nmStatus"));
    cbbFilialAdm->setFocus();
    cmbBuscaPor->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, the signal connected in the constructor, so the
    // date fields have to be prepared by a direct call.
    cmbBuscaPorChange();
    chkMarcaDesmarcaStatus->setChecked(true);
    // The box may already be ticked, in which case setChecked changes nothing and emits no signal.
    // The freshly loaded rows therefore need marking explicitly.
    MarcaTodos(chkListStatus, true);
}

void TfrmImpCancelamentos::MontaFiliaisAdministrativas()
{
    PreencheFiliaisAdm(cbbFilialAdm, QStringLiteral("-- TODAS AS FILIAIS ADM --"), ui::CbbChaveEscolhida(cbbRegional), 0);
}

void TfrmImpCancelamentos::MontaFiliais()
{
    PreencheFiliaisVisiveis(cbbFilial, kTodasFiliais, ui::CbbChaveEscolhida(cbbRegional), ui::CbbChaveEscolhida(cbbFilialAdm));
}

// Loads the areas reachable through the user's visible branches, narrowed by the three combos,
// where key 0 switches a condition off. Grouping leaves one row for an area that covers several
// streets or branches.
void TfrmImpCancelamentos::MontaArea()
{
    PreencheClb(chkListArea,
                // The areas mapped to the streets of the visible branches.
                QStringLiteral("select A.idArea, A.nmArea from vwAreaLogradouro A join tbgFilial F on F.idFilial = A.idFilial"
                               " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
                               " where (:reg = 0 or F.idRegional = :reg) and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                               " and (:fil = 0 or F.idFilial = :fil) group by A.idArea, A.nmArea order by A.nmArea"),
                QStringLiteral("idArea"), QStringLiteral("nmArea"),
                {{QStringLiteral("usuario"), Local->idUsuario},
                 {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
                 {QStringLiteral("fa"), ui::CbbChaveEscolhida(cbbFilialAdm)},
                 {QStringLiteral("fil"), ui::CbbChaveEscolhida(cbbFilial)}});
    // The mark-all box belonged to the previous rows, so it starts again unticked with the new
    // ones.
    chkMarcaDesmarcaArea->setChecked(false);
}

// Switches the first field between month and full date and shows the second only for a date range.
// Both modes overwrite what was typed: a stored date of 15/03/2024 becomes 03/2024 in month mode
// and 15/03/2024 in date mode.
void TfrmImpCancelamentos::cmbBuscaPorChange()
{
    auto *rotulo = qobject_cast<QLabel *>(filtros->labelForField(EdtDtIni));
    auto *rotuloFim = qobject_cast<QLabel *>(filtros->labelForField(EdtDtFim));
    const QDate hoje = DataGuardada();
    if (cmbBuscaPor->currentIndex() == 0) {
        if (rotulo)
            rotulo->setText(QStringLiteral("Competência"));
        // The mask goes in before the text because QLineEdit fits the text to the mask in force;
        // under the full-date mask a month and year would land in the wrong positions.
        EdtDtIni->setInputMask(QStringLiteral("99/9999;_"));
        EdtDtIni->setText(hoje.toString(QStringLiteral("MM/yyyy")));
        EdtDtFim->setVisible(false);
        if (rotuloFim)
            rotuloFim->setVisible(false);
    } else {
        if (rotulo)
            rotulo->setText(QStringLiteral("Data Inicial"));
        EdtDtIni->setInputMask(QStringLiteral("99/99/9999;_"));
        EdtDtIni->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        EdtDtFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        EdtDtFim->setVisible(true);
        if (rotuloFim)
            rotuloFim->setVisible(true);
    }
}

// Returns false at the first missing or invalid choice, leaving f partly filled, so callers must
// drop it. A status is required in both outputs and an area only when exigeArea is set. Reasons
// are copied without a check, so that list may be empty.
bool TfrmImpCancelamentos::LeFiltro(bool exigeArea, gerenciais::FiltroCancelamentos &f)
{
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.status = ui::MarcadosClb(chkListStatus);
    f.areas = ui::MarcadosClb(chkListArea);
    f.motivos = ui::MarcadosClb(chkListMotivoCancelamento);
    if (f.status.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um Status!"), true);
        chkListStatus->setFocus();
        return false;
    }
    if (exigeArea && f.areas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione uma Área!"), true);
        chkListArea->setFocus();
        return false;
    }
    f.porCompetencia = cmbBuscaPor->currentIndex() == 0;
    if (f.porCompetencia)
        return Competencia(EdtDtIni, QStringLiteral("A Competência Informada é inválida!"), f.competencia);
    // The && stops at the first invalid date, so the end date is not examined until the start date
    // is accepted.
    return Data(EdtDtIni, QStringLiteral("A Data Inicial Informada é inválida!"), f.inicio) &&
           Data(EdtDtFim, QStringLiteral("A Data Final Informada é inválida!"), f.fim);
}

void TfrmImpCancelamentos::btnVisualizaClick()
{
    gerenciais::FiltroCancelamentos f;
    if (!LeFiltro(false, f))
        return;
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    // The report is given a pointer to each query, so both are declared before it and outlive it.
    db::Query qry, qryResumoDia;
    AbreConsulta(qry, gerenciais::ConsultaCancelamentos(f));
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ContratosCanceladosOuSuspensos"), QStringLiteral("frxDBDataset1"), qry))
        return;
    // The daily summary reuses the same filter as the main list, so both cover the same contracts.
    // Without the option its query is not run and its page is hidden, leaving no page without
    // data.
    if (chkResumoDia->isChecked()) {
        AbreConsulta(qryResumoDia, gerenciais::ConsultaResumoDia(f));
        r.setDataset(QStringLiteral("ResumoDia"), &qryResumoDia);
    } else {
        r.hidePage(QStringLiteral("PageResumoDia"));
    }
    Mostra(r);
}

void TfrmImpCancelamentos::btnExcelClick()
{
    gerenciais::FiltroCancelamentos f;
    // Unlike the preview, the spreadsheet demands at least one ticked area.
    if (!LeFiltro(true, f))
        return;
    Carregando c(QStringLiteral("Gerando documento...\nAguarde..."));
    db::Query qry;
    AbreConsulta(qry, gerenciais::ConsultaCancelamentos(f));
    office::PastaDeTrabalho pasta;
    // The rows are read from the open query and written into the local workbook, which is then
    // passed on by reference and ends with this method.
    gerenciais::PlanilhaCancelamentos(pasta, gerenciais::LinhasCancelamento(qry));
    if (AbrePlanilha())
        AbrePlanilha()(pasta);
    else
        Local->AbreExcel(pasta);
}
