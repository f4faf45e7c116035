/*
 * Lets the user choose a sprint in a combo box and tick some of its protocols to import. Showing
 * the form fills the combo from idUnidadeFilial and idSprintAtual, so both must be set before
 * that. Picking a sprint rebuilds the protocol list, and OK closes the form with 1 only when a row
 * is ticked. The form itself imports nothing; the result is read through Marcados.
 */
#include "admin/sprints/frmImportarDoSprintAnterior.h"
#include "core/ui/LinhaDeBotoes.h"

#include "admin/sprints/Sprint.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmImportarDoSprintAnterior::TfrmImportarDoSprintAnterior(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmImportarDoSprintAnterior"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Importar do sprint anterior"));
    resize(900, 500);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Selecine um sprint"), this));
    cmbSprint = new QComboBox(this);
    v->addWidget(cmbSprint);
    v->addWidget(new QLabel(QStringLiteral("Selecione os protocolos na lista"), this));
    lsvProtocolos = new TArvoreMarcavel(this, {QStringLiteral("Nº"), QStringLiteral("Data"), QStringLiteral("Título"),
                                                QStringLiteral("Solicitante"), QStringLiteral("Responsável"),
                                                QStringLiteral("Status Produção"), QStringLiteral("Filial")});
    v->addWidget(lsvProtocolos, 1);
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")}});
    auto *ok = (*h)[0];
    // Inserted at index 0 so the check box sits left of OK; the stretch then goes in at index 1,
    // between them, and pushes OK to the right edge.
    h->insertWidget(0, chbMarcarTodos);
    h->insertStretch(1);
    v->addLayout(h);
    // QComboBox::activated fires only on a user's choice, so filling the combo in MontaSprints
    // does not trigger a query.
    connect(cmbSprint, &QComboBox::activated, this, [this] { MontaProtocolos(); });
    connect(chbMarcarTodos, &QCheckBox::toggled, lsvProtocolos, &TArvoreMarcavel::MarcaTodos);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfrmImportarDoSprintAnterior::FormShow()
{
    TfrmSimples::FormShow();
    MontaSprints();
    cmbSprint->setFocus();
}

void TfrmImportarDoSprintAnterior::MontaSprints()
{
    auto q = TSprint::OutrosSprintsDoDepartamento(idUnidadeFilial, idSprintAtual);
    ui::MontaCbb(QStringLiteral("-- Selecione um Sprint --"), QStringLiteral("idSprint"), QStringLiteral("dsSprint"), cmbSprint,
                    q.get(), true);
    // The combo has just been refilled, so rows belonging to an earlier choice must go.
    lsvProtocolos->clear();
}

void TfrmImportarDoSprintAnterior::MontaProtocolos()
{
    lsvProtocolos->clear();
    const int idSprint = ui::CbbChave(cmbSprint);
    // A key of 0 or less means no sprint is chosen; the list, already cleared above, stays empty.
    if (idSprint <= 0)
        return;
    auto q = TSprint::ProtocolosParaImportar(idSprint);
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvProtocolos, {QString::number(q->fieldByName(QStringLiteral("nnProtocolo")).asInteger()),
                                                       q->fieldByName(QStringLiteral("dtProtocolo")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                                       q->fieldByName(QStringLiteral("dsTitulo")).asString(),
                                                       q->fieldByName(QStringLiteral("nmSolicitante")).asString(),
                                                       q->fieldByName(QStringLiteral("nmResponsavel")).asString(),
                                                       q->fieldByName(QStringLiteral("nmStatusProducao")).asString(),
                                                       q->fieldByName(QStringLiteral("nmFilial")).asString()});
        // Column 0 carries the idProtocoloSprint key, because the visible number is nnProtocolo, a
        // different value.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idProtocoloSprint")).asInteger());
        // Qt draws a check box only once the item has a check state, so it is set explicitly even
        // for an unticked row.
        it->setCheckState(0, Qt::Unchecked);
    }
}

QList<int> TfrmImportarDoSprintAnterior::Marcados() const { return lsvProtocolos->ChavesMarcadas(); }

void TfrmImportarDoSprintAnterior::btnOKClick()
{
    if (Marcados().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista."), true);
        return;
    }
    Fecha(1);
}
