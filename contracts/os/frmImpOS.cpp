/*
 * Previews the printed form of a service order, either from a code typed by the user or directly
 * from an id given by another screen. Both routes run Prepara, which fills the form's queries and
 * the two chapel flags, and then Visualizar, which hands them to a report loaded from the template
 * "OS". Prepara must come first, because the report reads the form's own queries and flags.
 */
#include "contracts/os/frmImpOS.h"
#include "contracts/os/ImpressaoOS.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmImpOS);

TfrmImpOS::TfrmImpOS(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);
    auto *v = IniciaDialogo(QStringLiteral("frmImpOS"), QStringLiteral("Impressão de OS"), {520, 120});
    auto *h = new QHBoxLayout;
    edtLocaliza = new QLineEdit(this);
    h->addWidget(new QLabel(QStringLiteral("Código da OS:"), this));
    h->addWidget(edtLocaliza, 1);
    v->addLayout(h);
    chbNaoExibirValores = new QCheckBox(QStringLiteral("Não Exibir Valores"), this);
    v->addWidget(chbNaoExibirValores);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    v->addWidget(btnVisualizar);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

void TfrmImpOS::MontaQryPrincipal(int idOS) { os::MontaQryPrincipal(qryPrincipal, idOS); }
void TfrmImpOS::MontaQryComponentes(int idOS) { os::MontaQryComponentes(qryComponentes, idOS); }
// Loads the same query object as the catalogue version, so the later of the two calls decides what
// the report shows.
void TfrmImpOS::MontaQryComponentesForaAtuacao(int idOS) { os::MontaQryComponentesForaAtuacao(qryComponentes, idOS); }
void TfrmImpOS::MontaQryProcedimento(int idOS) { os::MontaQryProcedimento(qryProcedimentos, idOS); }
void TfrmImpOS::MontaQryObsDetalhamento(int idOS) { os::MontaQryObsDetalhamento(qryObsDetalhamento, idOS); }
void TfrmImpOS::VerificaServicoSalaVelorio(int idOS) { MensagemCafe = os::VerificaServicoSalaVelorio(idOS); }
void TfrmImpOS::VerificaServicoSalaVelorioAmberlo(int idOS)
{
    MensagemCafeAmberlo = os::VerificaServicoSalaVelorioAmberlo(idOS);
}

void TfrmImpOS::Prepara(int idOS)
{
    MontaQryPrincipal(idOS);
    // Tested before any field is read, since the next step needs a row to choose the source of
    // components. The exception reaches ExecutaAcao on the button's route and the caller on
    // VisualizaOS's route.
    if (qryPrincipal.isEmpty())
        throw std::runtime_error("Ordem de serviço não encontrada.");
    if (qryPrincipal.fieldByName(QStringLiteral("flOsForaAtuacao")).asBoolean())
        MontaQryComponentesForaAtuacao(idOS);
    else
        MontaQryComponentes(idOS);
    MontaQryProcedimento(idOS);
    MontaQryObsDetalhamento(idOS);
    VerificaServicoSalaVelorio(idOS);
    VerificaServicoSalaVelorioAmberlo(idOS);
}

void TfrmImpOS::MontaRelatorio(report::Report &rpt)
{
    if (!Local->CarregaRelatorio(QStringLiteral("OS"), rpt))
        throw std::runtime_error("Modelo de relatório não encontrado: OS");
    // The report receives pointers to the form's queries, so the form must outlive it; in
    // Visualizar the report is a local variable and ends first.
    rpt.setDataset(QStringLiteral("Principal"), &qryPrincipal);
    rpt.setDataset(QStringLiteral("Componentes"), &qryComponentes);
    rpt.setDataset(QStringLiteral("Procedimentos"), &qryProcedimentos);
    rpt.setDataset(QStringLiteral("ObsDetalhamento"), &qryObsDetalhamento);
    // ExibeValor is set only to hide values; otherwise the template's own setting stands.
    if (chbNaoExibirValores->isChecked())
        rpt.setVariable(QStringLiteral("ExibeValor"), QStringLiteral("0"));
    rpt.setVariable(QStringLiteral("Usuario"), QString());
    // The flags are passed as text, "-1" for true and "0" for false.
    rpt.setVariable(QStringLiteral("MensagemCafe"), MensagemCafe ? QStringLiteral("-1") : QStringLiteral("0"));
    rpt.setVariable(QStringLiteral("MensagemCafeAmberlo"), MensagemCafeAmberlo ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TfrmImpOS::Visualizar()
{
    report::Report rpt;
    MontaRelatorio(rpt);
    rpt.prepare();
    rpt.preview(this);
}

void TfrmImpOS::btnVisualizarClick()
{
    bool ok = false;
    // Surrounding spaces are accepted, but empty text, letters and numbers too large for an int
    // clear ok and lead to the request for a code.
    const int cdOS = edtLocaliza->text().trimmed().toInt(&ok);
    if (!ok) {
        Local->MSG_OK(QStringLiteral("Informe o código da OS."));
        edtLocaliza->setFocus();
        return;
    }
    // A code may belong to more than one order, and the highest id is taken: code 500 on ids 12
    // and 40 opens 40. With no match, max gives null, which converts to 0 and is reported as not
    // found.
    const int idOS = Local->Volte(QStringLiteral("select max(idOS) as id from funOS where cdOS = :cd"), QStringLiteral("id"),
                                  {{QStringLiteral("cd"), cdOS}}, 0)
                         .toInt();
    if (!idOS) {
        Local->MSG_OK(QStringLiteral("Ordem de serviço não encontrada."));
        return;
    }
    Prepara(idOS);
    Visualizar();
}

// Takes the internal idOS, not the code a user types, and skips the lookup. The form itself is not
// shown, so the box that hides values stays unticked.
void TfrmImpOS::VisualizaOS(QWidget *parent, int idOS)
{
    TfrmImpOS f(parent);
    f.Prepara(idOS);
    f.Visualizar();
}
