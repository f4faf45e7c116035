/*
 * Reports partner feedback for a period, filtered by regional, administrative branch and branch,
 * as a list or as charts. Showing the form puts the same day in both dates and fills the three
 * lists from the top down, since the lower queries take the ticks of the lists above. The button
 * collects dates and ticks into one filter, loads the template shared by both views, supplies the
 * datasets of the chosen view and hides the page of the other.
 */
#include "partners/telas/frmImpfeedbackConveniados.h"
#include "partners/convenios/FeedbackConveniados.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpfeedbackConveniados);

TfrmImpfeedbackConveniados::TfrmImpfeedbackConveniados(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório Feedback Conveniados"), parent)
{
    setObjectName(QStringLiteral("frmImpfeedbackConveniados"));
    SetTag(this, 109000152);
    const QString marca = QStringLiteral("Marcar / Desmarcar Todos");
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("Regional:"), "chkRegional", &chkRegional, marca);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("Filial Administrativa:"), "chkFilialAdm", &chkFilialAdm, marca);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("Filial:"), "chkFilial", &chkFilial, marca);
    edtDtInicial = NovaData("edtDtInicial", QStringLiteral("Notificações de:"));
    edtDtFinal = NovaData("edtDtFinal", QStringLiteral("Até:"));

    auto *grp = new QGroupBox(QStringLiteral("Exibição do Relatório"), this);
    grp->setObjectName(QStringLiteral("rgpExibicao"));
    auto *h = new QHBoxLayout(grp);
    rbAnalitico = new QRadioButton(QStringLiteral("Analítico"), grp);
    rbAnalitico->setObjectName(QStringLiteral("rbAnalitico"));
    rbGraficos = new QRadioButton(QStringLiteral("Gráficos"), grp);
    rbGraficos->setObjectName(QStringLiteral("rbGraficos"));
    rbAnalitico->setChecked(true);
    h->addWidget(rbAnalitico);
    h->addWidget(rbGraficos);
    h->addStretch(1);
    filtros->addRow(grp);
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });

    // The number in each entry equals how many place lists lie below that one: two under regional,
    // one under administrative branch, none under branch. A list added to the chain shifts these
    // numbers.
    LigaCascataDeLugares(clbRegional, clbFilialAdm, [this] { MontaFilialAdm(); }, [this] { MontaFilial(); },
                         {{chkRegional, clbRegional, 2}, {chkFilialAdm, clbFilialAdm, 1}, {chkFilial, clbFilial, 0}});
}

void TfrmImpfeedbackConveniados::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // The same day goes into both fields, so an untouched form reports on that single day.
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    edtDtInicial->setText(hoje);
    edtDtFinal->setText(hoje);
    {
        // Signals are off while the list is loaded so that the new items do not set off the
        // cascade; the two calls after this block fill the lower lists once, in order.
        const QSignalBlocker b(clbRegional);
        PreencheClb(clbRegional, conveniados::SqlRegionaisFeedback(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                    {{QStringLiteral("usu"), Local->idUsuario}});
    }
    MontaFilialAdm();
    MontaFilial();
}

// Filters by the regionals checked at the time of the call. MontaFilial has to follow it, because
// that query reads the ticks of the list refilled here.
void TfrmImpfeedbackConveniados::MontaFilialAdm()
{
    const QSignalBlocker b(clbFilialAdm);
    PreencheClb(clbFilialAdm, conveniados::SqlFiliaisAdmFeedback(), QStringLiteral("idFilialAdministrativa"),
                QStringLiteral("nmFilialAdministrativa"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

// Reads both lists above it, so it comes last whenever several lists are refilled.
void TfrmImpfeedbackConveniados::MontaFilial()
{
    const QSignalBlocker b(clbFilial);
    PreencheClb(clbFilial, conveniados::SqlFiliaisFeedback(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                 {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

void TfrmImpfeedbackConveniados::btnVisualizaClick()
{
    conveniados::FiltroFeedback f;
    // The || stops at the first date refused, so the user sees one message at a time and the final
    // date is not looked at until the initial one passes.
    if (!Data(edtDtInicial, QStringLiteral("A Data Inicial digitada é inválida!"), f.de)
        || !Data(edtDtFinal, QStringLiteral("A Data Final digitada é inválida!"), f.ate))
        return;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.idUsuarioLogado = Local->idUsuario;

    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("FeedbackConveniado"), r))
        return;
    // Declared outside the branches because the report is given their addresses and they must
    // still exist when Mostra runs. Those of the view not chosen are left unused.
    db::Query analitico, tipo, positivo, negativo;
    if (rbAnalitico->isChecked()) {
        conveniados::MontaRelatorioAnalitico(analitico, f);
        r.setDataset(QStringLiteral("Analitico"), &analitico);
        // Page 0 holds the list and page 1 the charts, so each branch hides the page whose
        // datasets it did not supply. Reordering the template's pages means changing both indexes.
        r.hidePage(1);
    } else {
        conveniados::MontaGraficos(tipo, positivo, negativo, f);
        r.setDataset(QStringLiteral("TipoFeed"), &tipo);
        r.setDataset(QStringLiteral("AssuntoPositivo"), &positivo);
        r.setDataset(QStringLiteral("AssuntoNegativo"), &negativo);
        r.hidePage(0);
    }
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Notificações Feitas entre ") + edtDtInicial->text() + QStringLiteral(" e ") + edtDtFinal->text());
    Mostra(r);
}
