/*
 * Previews the analytic production report for a period, a set of users and a set of request types.
 * FormShow fills the lists and proposes a whole month; the button reads the dates and checked ids
 * into a filter, opens a detail and a summary query from it, and binds both to the report. The
 * checked items are read twice, as ids for the queries and as texts for the heading, so both must
 * come from the same lists.
 */
#include "backoffice/cpd/frmImpProducaoCPDAnalitico.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpProducaoCPDAnalitico);

namespace {

// The checked items' texts joined by ", ", or `todos` when none or all are checked.
QString Escolhidos(const QListWidget *clb, const QString &todos)
{
    QStringList textos;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked)
            textos << clb->item(i)->text();
    return textos.isEmpty() || textos.size() == clb->count() ? todos : textos.join(QStringLiteral(", "));
}

} // namespace

TfrmImpProducaoCPDAnalitico::TfrmImpProducaoCPDAnalitico(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Produção CPD - Analítico"), parent)
{
    clbTipoSolicitacao = NovaCheckList("clbTipoSolicitacao", QStringLiteral("Tipos de Solicitação"), "chkTodosTipos",
                                       &chkTodosTipos, QStringLiteral("Marca/desmarca todos"));
    clbUsuarios = NovaCheckList("clbUsuarios", QStringLiteral("Usuários"), "chkTodosUsuarios", &chkTodosUsuarios,
                                QStringLiteral("Marca/desmarca todos"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Atendida Do dia:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até o dia:"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    connect(chkTodosTipos, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos(clbTipoSolicitacao, m); });
    connect(chkTodosUsuarios, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos(clbUsuarios, m); });
}

void TfrmImpProducaoCPDAnalitico::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheClb(clbUsuarios, cpdrel::SqlUsuariosAtendentes(), QStringLiteral("id"), QStringLiteral("texto"));
    PreencheClb(clbTipoSolicitacao, cpdrel::SqlTiposProducao(), QStringLiteral("id"), QStringLiteral("texto"));
    const QDate hoje = DataGuardada();
    // The period is the whole month of the stored date: its first day, then one month on and one
    // day back. From any day of a 30-day month this gives 01 to 30, and December rolls over the
    // year correctly.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    EdtDtIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpProducaoCPDAnalitico::btnVisualizaClick()
{
    cpdrel::FiltroProducaoCPD f;
    // The second date is not looked at when the first fails, and nothing has been opened yet on
    // this return.
    if (!Data(EdtDtIni, QStringLiteral("A data inicial digitada é inválida."), f.inicio)
        || !Data(EdtDtFim, QStringLiteral("A data Final digitada é inválida."), f.fim))
        return;
    f.usuarios = ui::MarcadosClb(clbUsuarios);
    f.tipos = ui::MarcadosClb(clbTipoSolicitacao);
    const QString usuarios = Escolhidos(clbUsuarios, QStringLiteral("Todos Os Usuários"));
    const QString operacoes = Escolhidos(clbTipoSolicitacao, QStringLiteral("Todas As Operações"));
    Carregando carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    report::Report r;
    // The layout is loaded before the queries are opened, so a failure here costs no database
    // work.
    if (!Local->CarregaRelatorio(QStringLiteral("ProducaoCPDAnalitico"), r))
        return;
    // The detail query is opened with an explicit order, the summary without one.
    cpdrel::ConsultaProducaoCPD(f).abre(qryRelatorio, cpdrel::OrdemProducaoCPD());
    cpdrel::ConsultaResumoProducaoCPD(f).abre(qryResumo);
    r.setDataset(QStringLiteral("Relatorio"), &qryRelatorio);
    r.setDataset(QStringLiteral("Resumo"), &qryResumo);
    // The heading repeats the dates as typed in the fields, which Data has already accepted.
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Período: de ") + EdtDtIni->text() + QStringLiteral(" até ") + EdtDtFim->text());
    r.setVariable(QStringLiteral("Usuarios"), QStringLiteral("Usuários: ") + usuarios);
    r.setVariable(QStringLiteral("Operacao"), QStringLiteral("Operações: ") + operacoes);
    // The wait notice is taken down before the preview, since its object lasts until the method
    // ends.
    Local->CarregandoFechar();
    Mostra(r);
}
