/*
 * Two screens that filter contracts by ticked companies, regionals, administrative branches and
 * branches, on a shared base that keeps these four lists in cascade. A tick reaches Cascata, which
 * rebuilds the lists below it from the ticks above. MontaEmpresas starts that chain and is called
 * from each FormShow. One screen previews transfers as a detail page, summaries or both; the other
 * writes the contracts of a competence to a workbook. Both read the ticked keys when the button is
 * clicked.
 */
#include "contracts/relatorios/frmImptransferenciaConcorrente.h"

#include "contracts/relatorios/PlanilhasContratos.h"
#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImptransferenciaConcorrente);
QV_REGISTRA_TELA(TfrmImpContratosPorMesVencimento);

TfrmImpContratoListasPai::TfrmImpContratoListasPai(const QString &titulo, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent)
{
    clbEmpresa = NovaCheckList("clbEmpresa", QStringLiteral("EMPRESA"), "chkEmpresa", &chkEmpresa);
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("REGIONAL"), "chkRegional", &chkRegional);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("FILIAL ADMINISTRATIVA"), "chkFilialAdm", &chkFilialAdm);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    // The position in this list is the level number given to Cascata: 0 company, 1 regional, 2
    // administrative branch, 3 branch. Changing the order would refill the wrong lists.
    const QList<QPair<QListWidget *, QCheckBox *>> pares{
        {clbEmpresa, chkEmpresa}, {clbRegional, chkRegional}, {clbFilialAdm, chkFilialAdm}, {clbFilial, chkFilial}};
    for (int nivel = 0; nivel < pares.size(); ++nivel) {
        QListWidget *l = pares[nivel].first;
        connect(l, &QListWidget::itemChanged, this, [this, nivel] { Cascata(nivel); });
        // The list is marked before the cascade because Cascata reads its ticks; the other way
        // round, the lower lists would be built from the old choice. clicked answers to the user
        // and not to setChecked.
        connect(pares[nivel].second, &QCheckBox::clicked, this, [this, l, nivel](bool b) {
            MarcaTodos(l, b);
            Cascata(nivel);
        });
    }
}

// Starting at level 0 also fills the three lists below, so a screen needs only this call to load
// its places.
void TfrmImpContratoListasPai::MontaEmpresas()
{
    PreencheClb(clbEmpresa, contratos::SqlEmpresasDosRamos(), QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"));
    Cascata(0);
}

// Rebuilds every list below `nivel`, from the top down. Level 0 rebuilds regionals, administrative
// branches and branches, level 1 the last two, level 2 the branches and level 3 nothing. Ticks in
// a rebuilt list are lost.
void TfrmImpContratoListasPai::Cascata(int nivel)
{
    // Each list is refilled from the ticks of the lists above it as they are then (a refilled list has none).
    auto chaves = [this] {
        // Evaluated again at each step, not once, because an earlier step may have emptied a list
        // of its ticks. If company 7 is ticked at level 0, the branches are asked for with 7 under
        // `emp` and no keys under `reg` and `fa`.
        return QVariantMap{{QStringLiteral("emp"), db::ArrayDeChaves(ui::MarcadosClb(clbEmpresa))},
                           {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                           {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}};
    };
    if (nivel < 1) {
        // Regionals depend on the companies alone, so the keys of their own level and of the one
        // below are not bound.
        QVariantMap m = chaves();
        m.remove(QStringLiteral("reg"));
        m.remove(QStringLiteral("fa"));
        PreencheClb(clbRegional, contratos::SqlRegionaisDosRamos(), QStringLiteral("idRegional"),
                    QStringLiteral("nmRegional"), m);
    }
    if (nivel < 2) {
        // Administrative branches depend on companies and regionals; their own keys are left out.
        QVariantMap m = chaves();
        m.remove(QStringLiteral("fa"));
        PreencheClb(clbFilialAdm, contratos::SqlFiliaisAdmDosRamos(), QStringLiteral("idFilialAdministrativa"),
                    QStringLiteral("nmFilialAdministrativa"), m);
    }
    if (nivel < 3)
        PreencheClb(clbFilial, contratos::SqlFiliaisDosRamos(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                    chaves());
}

// Builds a row of exclusive options and adds it to the filters. The buttons are appended to
// `botoes`, so that list must arrive empty for Escolhido to return positions matching `itens`, and
// `itens` must hold at least one text because the first button is checked.
QGroupBox *TfrmImpContratoListasPai::NovoGrupoRadio(const char *nome, const QString &titulo, const QStringList &itens,
                                                    QList<QRadioButton *> &botoes)
{
    auto *g = Nomeado<QGroupBox>(this, nome, titulo);
    auto *h = new QHBoxLayout(g);
    for (const QString &t : itens) {
        auto *rb = new QRadioButton(t, g);
        h->addWidget(rb);
        botoes << rb;
    }
    botoes.first()->setChecked(true);
    filtros->addRow(g);
    return g;
}

// Position of the checked button in the order the options were created. With none checked it gives
// 0, the same as the first option.
int TfrmImpContratoListasPai::Escolhido(const QList<QRadioButton *> &botoes)
{
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked())
            return i;
    return 0;
}

TfrmImptransferenciaConcorrente::TfrmImptransferenciaConcorrente(QWidget *parent)
    : TfrmImpContratoListasPai(QStringLiteral("Contratos Transferência"), parent)
{
    clbConcorrentes = NovaCheckList("clbConcorrentes", QStringLiteral("CONCORRENTES"), "chkConcorrente", &chkConcorrente);
    // Competitors are outside the place cascade, so their box marks its own list and refills
    // nothing.
    connect(chkConcorrente, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbConcorrentes, b); });
    edtIni = NovaData("edtIni", QStringLiteral("Data Inicial:"));
    edtFim = NovaData("edtFim", QStringLiteral("Data Final:"));
    rgTipoRelatorio = NovoGrupoRadio("rgTipoRelatorio", QStringLiteral("Tipo Relatório"),
                                     {QStringLiteral("Tudo"), QStringLiteral("Analítico"), QStringLiteral("Sintético")},
                                     rbTipoRelatorio);
    rgFiltroConcorrente = NovoGrupoRadio("rgFiltroConcorrente", QStringLiteral("Contrato com Concorrente Informado"),
                                         {QStringLiteral("Tudo"), QStringLiteral("Sim"), QStringLiteral("Não")},
                                         rbFiltroConcorrente);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImptransferenciaConcorrente::FormShow()
{
    TfrmImpContratoListasPai::FormShow();
    const QDate hoje = DataGuardada();
    // Proposes the whole current month. The last day is found by going to the first of the next
    // month and one day back, which copes with any month length: 15/02/2024 gives 01/02/2024 to
    // 29/02/2024.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    MontaEmpresas();
    PreencheClb(clbConcorrentes, QStringLiteral("select idConcorrente, nmConcorrente from tbgConcorrente order by nmConcorrente"),
                QStringLiteral("idConcorrente"), QStringLiteral("nmConcorrente"));
}

void TfrmImptransferenciaConcorrente::btnVisualizarClick()
{
    contratos::FiltroTransferencias f;
    if (!Data(edtIni, QStringLiteral("Informe a Data Inicial"), f.inicio) ||
        !Data(edtFim, QStringLiteral("Informe a Data Final"), f.fim))
        return;
    LeLocais(f);
    f.concorrentes = ui::MarcadosClb(clbConcorrentes);
    // The option's position is cast straight to the enum, so the order of the texts in the
    // constructor (Tudo 0, Sim 1, Não 2) must follow the enum's values.
    f.comConcorrente = contratos::FiltroTransferencias::Concorrente(Escolhido(rbFiltroConcorrente));
    const int tipo = Escolhido(rbTipoRelatorio);   // 0 everything, 1 analytic, 2 summaries
    report::Report r;
    // The template is loaded before any query runs, so a failure here costs no database work.
    if (!Local->CarregaRelatorio(QStringLiteral("ContratosTransferenciasConcorrente"), r))
        return;
    db::Query analitico, porConcorrente, porAdimplencia, porServico;
    // The detail query is opened for every report type, even for type 2, where its page is hidden.
    contratos::AbreTransferencias(analitico, f);
    r.setDataset(QStringLiteral("Analitico"), &analitico);
    // The three summaries share the filter and differ in the field named. An analytic run skips
    // them and their datasets stay unset, which is why the "Resumos" page has to be hidden for
    // type 1.
    if (tipo != 1) {
        contratos::AbreResumoTransferencias(porConcorrente, QStringLiteral("nmConcorrente"), f);
        contratos::AbreResumoTransferencias(porAdimplencia, QStringLiteral("nmStatusAdimplencia"), f);
        contratos::AbreResumoTransferencias(porServico, QStringLiteral("dsServico"), f);
        r.setDataset(QStringLiteral("ResumoConcorrente"), &porConcorrente);
        r.setDataset(QStringLiteral("ResumoAdimplencia"), &porAdimplencia);
        r.setDataset(QStringLiteral("ResumoServico"), &porServico);
    }
    if (tipo == 1)
        r.hidePage(QStringLiteral("Resumos"));
    if (tipo == 2)
        r.hidePage(QStringLiteral("Analitico"));
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Perído: ") + edtIni->text() + QStringLiteral(" Até ") + edtFim->text());
    Mostra(r);
}

TfrmImpContratosPorMesVencimento::TfrmImpContratosPorMesVencimento(QWidget *parent)
    : TfrmImpContratoListasPai(QStringLiteral("Impressão Contratos por Mês Vencimento"), parent)
{
    clbArea = NovaCheckList("clbArea", QStringLiteral("ÁREA"), "chkArea", &chkArea);
    connect(chkArea, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbArea, b); });
    clbMes = NovaCheckList("clbMes", QStringLiteral("Mês Adesão"), "chkMes", &chkMes);
    clbMes->setViewMode(QListView::ListMode);
    connect(chkMes, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbMes, b); });
    edtCompetencia = NovaData("edtCompetencia", QStringLiteral("Competência"), QStringLiteral("99/9999"));
    cbbVencimento = NovaLista("cbbVencimento", QStringLiteral("Dia Vencimento"));
    // The item's data is the day itself, with 0 for all days, and btnExcelClick passes it on as
    // the filter's due day. The choices are fixed, so they are added here and not in FormShow.
    cbbVencimento->addItem(QStringLiteral("--TODOS"), 0);
    for (int d = 1; d <= 31; ++d)
        cbbVencimento->addItem(QString::number(d), d);
    chkReajusteAniversario = Nomeado<QCheckBox>(this, "chkReajusteAniversario", QStringLiteral("Somente Reajuste Aniversário"));
    filtros->addRow(chkReajusteAniversario);
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });
}

void TfrmImpContratosPorMesVencimento::FormShow()
{
    TfrmImpContratoListasPai::FormShow();
    const QDate hoje = DataGuardada();
    edtCompetencia->setText(hoje.toString(QStringLiteral("MM/yyyy")));
    MontaEmpresas();
    PreencheClb(clbArea, QStringLiteral("select idArea, nmArea from cntArea order by nmArea"), QStringLiteral("idArea"),
                QStringLiteral("nmArea"));
    const QSignalBlocker b(clbMes);
    // Cleared first, or showing the window again would add the twelve months a second time.
    clbMes->clear();
    const QStringList meses{"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                            "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 0; m < 12; ++m) {
        auto *it = new QListWidgetItem(meses[m], clbMes);
        // The key is the calendar month, one more than the row: Janeiro in row 0 gets 1 and
        // Dezembro in row 11 gets 12.
        it->setData(Qt::UserRole, m + 1);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

// Checks the competence, runs the query and opens the result as a workbook. The competence stays
// as typed text, trimmed, and the same text goes to the filter and to the sheet.
void TfrmImpContratosPorMesVencimento::btnExcelClick()
{
    contratos::FiltroCompetencia f;
    f.competencia = edtCompetencia->text().trimmed();
    if (!contratos::CompetenciaValida(f.competencia)) {
        Local->MSG_OK(QStringLiteral("Informe a Competência"), true);
        edtCompetencia->setFocus();
        return;
    }
    LeLocais(f);
    f.areas = ui::MarcadosClb(clbArea);
    f.meses = ui::MarcadosClb(clbMes);
    f.diaVencimento = cbbVencimento->currentData().toInt();
    f.somenteAniversario = chkReajusteAniversario->isChecked();
    Carregando carregando(QStringLiteral("Gerando Relatório e Excel!\rAguarde..."));
    db::Query qry;
    contratos::AbreCompetencia(qry, f);
    // Saved before the test for rows, so the query text can be examined even when it returns
    // nothing.
    Local->SalvaTextoSQL(&qry, QStringLiteral("ContratosPorMesVencimento.SQL"));
    if (qry.isEmpty()) {
        // The loading window is closed before the message; its object would otherwise keep it open
        // while the user reads.
        Local->CarregandoFechar();
        Local->MSG_OK(QStringLiteral("Não Há dados a serem Mostrados!"));
        return;
    }
    office::PastaDeTrabalho pasta;
    // The system colour is used when one is set, with a fixed blue as the fallback.
    contratos::PlanilhaCompetencia(pasta, f.competencia, contratos::LinhasDaCompetencia(qry),
                                   Local->CorSistema.isValid() ? Local->CorSistema : QColor(9, 102, 169));
    Local->CarregandoFechar();
    Local->AbreExcel(pasta);
}
