/*
 * Shows the production of the CPD users over a period, per user, per day or both. The button
 * checks dates and, when asked for, times, turns them into one FiltroProducaoCPD and opens only
 * the queries that the chosen report type needs. The page left without data is hidden in the
 * model. The queries are members and are handed to the report by pointer, so they have to stay
 * open while it is shown.
 */
#include "backoffice/cpd/frmRelProducaoCPD.h"

#include "backoffice/relatorios/RelatorioProducaoCPD.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmRelProducaoCPD);

TfrmRelProducaoCPD::TfrmRelProducaoCPD(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Produção CPD"), parent)
{
    setObjectName(QStringLiteral("frmRelProducaoCPD"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Atendidas/Rejeitadas - Do dia:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até o dia:"));
    chbFiltrarPorHora = new QCheckBox(QStringLiteral("Filtrar por Hora"), this);
    chbFiltrarPorHora->setObjectName(QStringLiteral("chbFiltrarPorHora"));
    filtros->addRow(chbFiltrarPorHora);
    EdtHrInicio = NovaData("EdtHrInicio", QStringLiteral("Hora Inicial"), QStringLiteral("90:00"));
    EdtHrFim = NovaData("EdtHrFim", QStringLiteral("Hora Final"), QStringLiteral("90:00"));
    clbUsuarios = NovaCheckList("clbUsuarios", QStringLiteral("Usuários:"), "chkUsuarios", &chkUsuarios,
                                QStringLiteral("Marca/desmarca todos"));

    rgTipoRelatorio = new QGroupBox(QStringLiteral("Tipo  de Relatório"), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    auto *h = new QHBoxLayout(rgTipoRelatorio);
    // The buttons share the group box as parent, which makes them exclude one another. With rbTudo
    // checked below, exactly one type is chosen at any time, and btnVisualizaClick relies on that.
    const auto radio = [&](const char *nome, const QString &texto) {
        auto *b = new QRadioButton(texto, rgTipoRelatorio);
        b->setObjectName(QString::fromLatin1(nome));
        h->addWidget(b);
        return b;
    };
    rbTudo = radio("rbTudo", QStringLiteral("Tudo"));
    rbResumoUsuario = radio("rbResumoUsuario", QStringLiteral("Resumo Usuário"));
    rbResumoDiario = radio("rbResumoDiario", QStringLiteral("Resumo Diário"));
    rbTudo->setChecked(true);
    filtros->addRow(rgTipoRelatorio);
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });

    connect(chbFiltrarPorHora, &QCheckBox::clicked, this, [this] { chbFiltrarPorHoraClick(); });
    connect(chkUsuarios, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbUsuarios, b); });
    // No click has happened yet, so the handler is called once by hand to put the two time fields
    // into the state that matches the unchecked box.
    chbFiltrarPorHoraClick();
}

// Proposes the stored date as both ends of the period, that is, a single day, and reloads the user
// list, which drops earlier check marks along with the old items.
void TfrmRelProducaoCPD::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDtIni->setText(hoje);
    EdtDtFim->setText(hoje);
    MontaUsuarios();
}

void TfrmRelProducaoCPD::MontaUsuarios()
{
    PreencheClb(clbUsuarios, backoffice::SqlUsuariosProducao(), QStringLiteral("id"), QStringLiteral("nome"));
}

// Brings both time fields in line with the box. Their background is taken from the form's own
// palette, so a locked field blends into the window and an unlocked one gets the normal input
// colour back.
void TfrmRelProducaoCPD::chbFiltrarPorHoraClick()
{
    const bool ligado = chbFiltrarPorHora->isChecked();
    for (QLineEdit *e : {EdtHrInicio, EdtHrFim}) {
        e->setEnabled(ligado);
        e->setReadOnly(!ligado);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(ligado ? QPalette::Base : QPalette::Window));
        e->setPalette(p);
    }
}

// This and the three methods after it each open one member query for a filter. They show nothing
// themselves; btnVisualizaClick decides which of them run and binds their results to the report.
void TfrmRelProducaoCPD::MontaRelatorio(const backoffice::FiltroProducaoCPD &f) { backoffice::AbreProducaoPorUsuario(qryRelatorio, f); }

void TfrmRelProducaoCPD::MontaRejeicoes(const backoffice::FiltroProducaoCPD &f) { backoffice::AbreRejeicoesPorUsuario(qryRejeicao, f); }

void TfrmRelProducaoCPD::MontaResumoDia(const backoffice::FiltroProducaoCPD &f) { backoffice::AbreProducaoPorDia(qryResumoDia, f); }

void TfrmRelProducaoCPD::MontaResumoDiaRejeicoes(const backoffice::FiltroProducaoCPD &f)
{
    backoffice::AbreRejeicoesPorDia(qryResumoDiaRejeicao, f);
}

// All input is checked before the report model is loaded or a query is opened, so a typing mistake
// costs no database work. Each failed check returns at once.
void TfrmRelProducaoCPD::btnVisualizaClick()
{
    Usuarios = ui::ChavesClb(clbUsuarios);
    QDate de, ate;
    // The second check runs only if the first one passed, so a bad start date is reported alone.
    // On success the parsed dates are left in de and ate.
    if (!Data(EdtDtIni, QStringLiteral("A data inicial digitada é inválida."), de) ||
        !Data(EdtDtFim, QStringLiteral("A data final digitada é inválida."), ate))
        return;
    porHora = chbFiltrarPorHora->isChecked();
    // Both times stay invalid when the hour filter is off. JanelaProducao is told so through
    // porHora, and the texts in the locked fields are not read.
    QTime hrIni, hrFim;
    if (porHora) {
        // The typed times are checked here, before they reach a query.
        hrIni = backoffice::HoraDigitada(EdtHrInicio->text());
        if (!hrIni.isValid()) {
            Local->MSG_OK(QStringLiteral("A hora inicial digitada é inválida."), true);
            EdtHrInicio->setFocus();
            return;
        }
        hrFim = backoffice::HoraDigitada(EdtHrFim->text());
        if (!hrFim.isValid()) {
            Local->MSG_OK(QStringLiteral("A hora final digitada é inválida."), true);
            EdtHrFim->setFocus();
            return;
        }
    }
    // Dates and times are joined into one window here, so that every query below works with the
    // same limits.
    backoffice::FiltroProducaoCPD f = backoffice::JanelaProducao(de, ate, porHora, hrIni, hrFim);
    f.usuarios = ui::MarcadosClb(clbUsuarios);

    report::Report r;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        if (!Local->CarregaRelatorio(QStringLiteral("ProducaoCPD"), r))
            return;
        // Both conditions are written as "not the other type" so that Tudo passes both and opens
        // four queries. Resumo Usuário opens only this pair, and Resumo Diário only the pair
        // below.
        if (!rbResumoDiario->isChecked()) {
            MontaRelatorio(f);
            MontaRejeicoes(f);
            r.setDataset(QStringLiteral("Relatorio"), &qryRelatorio);
            r.setDataset(QStringLiteral("Rejeicao"), &qryRejeicao);
        }
        if (!rbResumoUsuario->isChecked()) {
            MontaResumoDia(f);
            MontaResumoDiaRejeicoes(f);
            r.setDataset(QStringLiteral("ResumoDia"), &qryResumoDia);
            r.setDataset(QStringLiteral("ResumoDiaRejeicao"), &qryResumoDiaRejeicao);
        }
        // A page is hidden exactly when its queries were skipped above, so these tests must change
        // together with those conditions. With Tudo neither page is hidden.
        if (rbResumoUsuario->isChecked())
            r.hidePage(QStringLiteral("Diario"));
        if (rbResumoDiario->isChecked())
            r.hidePage(QStringLiteral("Usuario"));
        // With the hour filter the text reads like "01/03/2024 08:00 até 02/03/2024 18:00";
        // without it the times are left out.
        const QString periodo = porHora ? EdtDtIni->text() + QLatin1Char(' ') + EdtHrInicio->text() + QStringLiteral(" até ") +
                                              EdtDtFim->text() + QLatin1Char(' ') + EdtHrFim->text()
                                        : EdtDtIni->text() + QStringLiteral(" até ") + EdtDtFim->text();
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período: de ") + periodo);
    }
    Mostra(r);
}
