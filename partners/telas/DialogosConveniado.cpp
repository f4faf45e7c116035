/*
 * Three dialogs that collect an agreement period, a visit and a priced service, leaving what was
 * typed in their public fields for the caller to read once the dialog is accepted. The agreement
 * and visit dialogs check their input in the confirm slot and stay open, with the focus on the
 * wrong field, until it passes. The visit and service dialogs fill their lists on the first show
 * event, so the caller must set idChaveRegistro, idServico and PodeCadastrarServico before showing
 * them.
 */
#include "partners/telas/DialogosConveniado.h"

#include "core/ui/Avisos.h"
#include "core/Seletor.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the button row shared by the dialogs and hands both buttons back through the reference
// parameters. Cancel is connected here; the confirm button is left to the caller, because each
// dialog does something different before it accepts.
QHBoxLayout *rodape(QDialog *d, QVBoxLayout *v, QPushButton *&ok, QPushButton *&cancelar, const QString &textoOk)
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    ok = Nomeado<QPushButton>(d, "btnOK", textoOk);
    cancelar = Nomeado<QPushButton>(d, "btnCancelar", QStringLiteral("Cancelar"));
    h->addWidget(ok);
    h->addWidget(cancelar);
    v->addLayout(h);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    return h;
}

} // namespace

// ---------------------------------------------------------------- agreement
TfrmEditaConvenio::TfrmEditaConvenio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditaConvenio"));
    setWindowTitle(QStringLiteral("Editar Convenio"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Editar Convênio"), this));
    auto *f = new QFormLayout;
    edtDtInicio = Nomeado<TDataEdt>(this, "edtDtInicio");
    edtDtFim = Nomeado<TDataEdt>(this, "edtDtFim");
    edtObservacao = Nomeado<QPlainTextEdit>(this, "edtObservacao");
    f->addRow(QStringLiteral("Data Início"), edtDtInicio);
    f->addRow(QStringLiteral("Data Fim"), edtDtFim);
    f->addRow(QStringLiteral("Observações"), edtObservacao);
    v->addLayout(f);
    rodape(this, v, btnOK, btnCancelar, QStringLiteral("OK"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaConvenio::btnOKClick);
    edtDtInicio->setFocus();
}

// Meant to be read after acceptance: btnOKClick has by then refused an empty or invalid start
// date.
QVariant TfrmEditaConvenio::Inicio() const { return edtDtInicio->Data(); }
// An empty end date becomes a null variant, which keeps "no end" apart from a typed date.
QVariant TfrmEditaConvenio::Fim() const { return edtDtFim->Vazia() ? QVariant() : QVariant(edtDtFim->Data()); }

// The start date is required. The end date may stay empty, but once something is typed it must be
// a valid date.
void TfrmEditaConvenio::btnOKClick()
{
    if (edtDtInicio->Vazia() || !edtDtInicio->Data().isValid()) {
        TAvisos::Programa().Erro(QStringLiteral("A data inicial digitada é inválida."));
        edtDtInicio->setFocus();
        return;
    }
    if (!edtDtFim->Vazia() && !edtDtFim->Data().isValid()) {
        TAvisos::Programa().Erro(QStringLiteral("A data final digitada é inválida."));
        edtDtFim->setFocus();
        return;
    }
    // The text is cut in the editor itself, so a caller reading edtObservacao after acceptance
    // gets at most 250 characters: of 260 typed, the last 10 are dropped.
    if (edtObservacao->toPlainText().size() > 250)
        edtObservacao->setPlainText(edtObservacao->toPlainText().left(250));
    accept();
}

// ---------------------------------------------------------------- visit
TfrmIncluirVisitaConveniado::TfrmIncluirVisitaConveniado(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIncluirVisitaConveniado"));
    setWindowTitle(QStringLiteral("Incluir Histórico de Visita Conveniado"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edtDtInicio = Nomeado<TDataEdt>(this, "edtDtInicio");
    cbbUsuarioVisita = Nomeado<QComboBox>(this, "cbbUsuarioVisita");
    edtObservacao = Nomeado<QPlainTextEdit>(this, "edtObservacao");
    f->addRow(QStringLiteral("Data da Visita"), edtDtInicio);
    f->addRow(QStringLiteral("Usuário Visita"), cbbUsuarioVisita);
    f->addRow(QStringLiteral("Observação"), edtObservacao);
    v->addLayout(f);
    rodape(this, v, btnSalvar, btnCancelar, QStringLiteral("Salvar"));
    // rodape named this button "btnOK"; the object name is replaced so that it matches the member.
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmIncluirVisitaConveniado::btnSalvarClick);
}

void TfrmIncluirVisitaConveniado::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt can send further show events, for instance when a hidden dialog is shown again. Filling
    // the list a second time would throw away the user's choice.
    if (Mostrado)
        return;
    Mostrado = true;
    // The list has to be filled before CarregaVisita, which looks the visit's user up in it.
    MontaComboUsuarios();
    if (idChaveRegistro > 0)
        CarregaVisita();
    edtDtInicio->setFocus();
}

void TfrmIncluirVisitaConveniado::MontaComboUsuarios()
{
    cbbUsuarioVisita->clear();
    // The prompt entry carries key 0, which btnSalvarClick takes as no user chosen.
    cbbUsuarioVisita->addItem(QStringLiteral("--ESCOLHA UM USUÁRIO--"), 0);
    db::Query q;
    // Only active users can be chosen for a new visit; CarregaVisita copes with a recorded visit
    // whose user is no longer among them.
    q.setSQL(QStringLiteral("select idUsuario, Usuario from vwUsuario where dtInativo is null order by Usuario"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbUsuarioVisita->addItem(q.fieldByName(QStringLiteral("Usuario")).asString().trimmed(),
                                  q.fieldByName(QStringLiteral("idUsuario")).asInteger());
}

// Shows a recorded visit for reading only: it fills the fields, locks them, hides the save button
// and turns "Cancelar" into "Voltar".
void TfrmIncluirVisitaConveniado::CarregaVisita()
{
    db::Query q;
    // The left join keeps the visit even when its user is not found in vwUsuario.
    q.setSQL(QStringLiteral("select H.dtVisita, H.dsObservacao, H.idUsuarioVisita, trim(U.Usuario) as Usuario"
                            "  from conConveniadoVisita H left join vwUsuario U on U.idUsuario = H.idUsuarioVisita"
                            " where H.idHistoricoVisita = :id"));
    q.bind(QStringLiteral("id"), idChaveRegistro);
    q.open();
    if (q.isEmpty())
        return;
    edtDtInicio->setText(q.fieldByName(QStringLiteral("dtVisita")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtObservacao->setPlainText(q.fieldByName(QStringLiteral("dsObservacao")).asString());
    const int usuario = q.fieldByName(QStringLiteral("idUsuarioVisita")).asInteger();
    int i = cbbUsuarioVisita->findData(usuario);
    // The visit's user may have been deactivated since and so be absent from the list. He is
    // appended with his name from the query, so that the visit still shows who made it.
    if (i < 0) {
        cbbUsuarioVisita->addItem(q.fieldByName(QStringLiteral("Usuario")).asString(), usuario);
        i = cbbUsuarioVisita->count() - 1;
    }
    cbbUsuarioVisita->setCurrentIndex(i);
    edtDtInicio->setEnabled(false);
    cbbUsuarioVisita->setEnabled(false);
    edtObservacao->setReadOnly(true);
    btnSalvar->hide();
    btnCancelar->setText(QStringLiteral("Voltar"));
}

// Checks run in the order of the fields, and the first failure warns, moves the focus there and
// leaves the dialog open.
void TfrmIncluirVisitaConveniado::btnSalvarClick()
{
    // A recorded visit is never accepted, even if the slot is called while its button is hidden.
    if (idChaveRegistro > 0)
        return;
    if (edtDtInicio->Vazia() || !edtDtInicio->Data().isValid()) {
        TAvisos::Programa().Aviso(QStringLiteral("ATENÇÃO! A data da Visita é inválida!"));
        edtDtInicio->setFocus();
        return;
    }
    if (cbbUsuarioVisita->currentData().toInt() <= 0) {
        TAvisos::Programa().Aviso(QStringLiteral("ATENÇÃO! O Usuário da Visita é Obrigatório!"));
        cbbUsuarioVisita->setFocus();
        return;
    }
    // Blanks alone do not count as an observation, but the trimming is only for this test: the
    // text itself keeps its outer blanks.
    if (edtObservacao->toPlainText().trimmed().isEmpty()) {
        TAvisos::Programa().Aviso(QStringLiteral("ATENÇÃO! Informe a Observação!"));
        edtObservacao->setFocus();
        return;
    }
    // As with the agreement, the cut happens in the editor so that the caller reads the shortened
    // text; here the limit is 500 characters.
    if (edtObservacao->toPlainText().size() > 500)
        edtObservacao->setPlainText(edtObservacao->toPlainText().left(500));
    accept();
}

// ---------------------------------------------------------------- priced service
TfrmEditaServico_Convenios::TfrmEditaServico_Convenios(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditaServico_Convenios"));
    setWindowTitle(QStringLiteral("Editar Serviço"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Editar Serviço"), this));
    auto *f = new QFormLayout;
    auto *linha = new QHBoxLayout;
    cmbServico = Nomeado<QComboBox>(this, "cmbServico");
    btnServico = Nomeado<QToolButton>(this, "btnServico");
    btnServico->setText(QStringLiteral("..."));
    SetTag(btnServico, 102031021);
    linha->addWidget(cmbServico, 1);
    linha->addWidget(btnServico);
    f->addRow(QStringLiteral("Serviço"), linha);
    edtVlServico = Nomeado<TFloatEdt>(this, "edtVlServico");
    edtVlSemDesconto = Nomeado<TFloatEdt>(this, "edtVlSemDesconto");
    edtVlServico->setValor(0);
    edtVlSemDesconto->setValor(0);
    f->addRow(QStringLiteral("Valor"), edtVlServico);
    f->addRow(QStringLiteral("Valor sem desconto"), edtVlSemDesconto);
    chkDesativado = Nomeado<QCheckBox>(this, "chkDesativado", QStringLiteral("Desativar Serviço"));
    f->addRow(chkDesativado);
    v->addLayout(f);
    rodape(this, v, btnOK, btnCancelar, QStringLiteral("OK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnServico, &QToolButton::clicked, this, &TfrmEditaServico_Convenios::btnServicoClick);
}

// Sets the dialog up once, as a new row or an altered one depending on idServico.
void TfrmEditaServico_Convenios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (Mostrado)
        return;
    Mostrado = true;
    // A new row cannot start out deactivated, so the box is cleared and locked.
    if (idServico == 0) {
        chkDesativado->setChecked(false);
        chkDesativado->setEnabled(false);
        cmbServico->setFocus();
    } else {
        // An altered row keeps its service.
        cmbServico->setEnabled(false);
        btnServico->hide();
        edtVlServico->setFocus();
    }
    // Qt has already shown the child widgets when the show event arrives, so isVisible is false
    // here only if the button was hidden. The button thus works only for a new row and only when
    // the caller granted the right.
    btnServico->setEnabled(btnServico->isVisible() && PodeCadastrarServico);
    MontaServico();
}

// Rereads the catalogue and selects idServico. Changing idServico after the dialog is shown has no
// effect until this runs again.
void TfrmEditaServico_Convenios::MontaServico()
{
    cmbServico->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select idServico, trim(nmServico) as nmServico from conServico order by nmServico"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cmbServico->addItem(q.fieldByName(QStringLiteral("nmServico")).asString(), q.fieldByName(QStringLiteral("idServico")).asInteger());
    // findData gives -1 for an unknown key, and qMax turns that into the first entry: a new row,
    // with idServico 0, starts on the first service by name. With an empty catalogue nothing is
    // selected and currentData is an invalid variant.
    cmbServico->setCurrentIndex(qMax(0, cmbServico->findData(idServico)));
}

void TfrmEditaServico_Convenios::btnServicoClick()
{
    // The list is reread only when the register returns a positive key, so that a service just
    // added there can be chosen. Otherwise the list and the current choice stay untouched.
    if (AbreSeletor(QStringLiteral("TfrmCadServico_Convenios"), this, false) > 0)
        MontaServico();
}
