/*
 * Narrows streets through three linked lists and assigns the ticked ones to an attendance point,
 * or clears theirs. A tick on a city rebuilds the neighbourhoods, and a change there rebuilds the
 * streets, so a change always runs downwards. The ticked keys are kept as text in Cidades and
 * Bairros, which the next level reads back, so they must be refreshed before its list is built.
 * Nothing is stored until the button is pressed.
 */
#include "registries/filiais/frmAbrangenciaPontoDeAtendimento.h"
#include "registries/filiais/AbrangenciaPontoAtendimento.h"
#include "registries/comum/Rotinas.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmAbrangenciaPontoDeAtendimento);


TfrmAbrangenciaPontoDeAtendimento::TfrmAbrangenciaPontoDeAtendimento(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);
    resize(1000, 560);
    FechaComEsc = true;
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Selecione uma ou mais Cidades:"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione um ou mais Bairros:"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Selecione um ou mais Logradouros:"), this), 0, 2);
    chkCidades = new QCheckBox(QStringLiteral("Todas/nenhuma"), this);
    chkBairros = new QCheckBox(QStringLiteral("Todos/nenhum"), this);
    chkLogradouros = new QCheckBox(QStringLiteral("Todos/nenhum"), this);
    g->addWidget(chkCidades, 1, 0);
    g->addWidget(chkBairros, 1, 1);
    g->addWidget(chkLogradouros, 1, 2);
    clbCidades = new QListWidget(this);
    clbBairros = new QListWidget(this);
    lsvLogradouros = new QTreeWidget(this);
    lsvLogradouros->setHeaderLabels({QStringLiteral("Cidade"), QStringLiteral("Bairro"), QStringLiteral("Logradouro"),
                                     QStringLiteral("Ponto de Atendimento")});
    lsvLogradouros->setRootIsDecorated(false);
    g->addWidget(clbCidades, 2, 0);
    g->addWidget(clbBairros, 2, 1);
    g->addWidget(lsvLogradouros, 2, 2);
    g->setColumnStretch(2, 2);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Selecione um Ponto de Atendimento"), this));
    cmbPontoAtendimento = new QComboBox(this);
    h->addWidget(cmbPontoAtendimento, 1);
    btnDefinir = new QPushButton(QStringLiteral("&Definir"), this);
    h->addWidget(btnDefinir);
    g->addLayout(h, 3, 0, 1, 3);

    // This fires for a single tick by the user; the "all" boxes below block it and call the same
    // method once.
    connect(clbCidades, &QListWidget::itemChanged, this, [this] { CidadesMudaram(); });
    connect(clbBairros, &QListWidget::itemChanged, this, [this] { BairrosMudaram(); });
    connect(chkCidades, &QCheckBox::clicked, this, [this](bool b) {
        {
            // Without the blocker each item changed would run the neighbourhood and street queries
            // again: 200 cities would mean up to 200 rebuilds instead of one. The inner braces end
            // the blocking before CidadesMudaram. The view still repaints, because it listens to
            // its model and not to the blocked signals.
            const QSignalBlocker s(clbCidades);
            for (int i = 0; i < clbCidades->count(); ++i)
                clbCidades->item(i)->setCheckState(b ? Qt::Checked : Qt::Unchecked);
        }
        CidadesMudaram();
    });
    connect(chkBairros, &QCheckBox::clicked, this, [this](bool b) {
        {
            const QSignalBlocker s(clbBairros);
            for (int i = 0; i < clbBairros->count(); ++i)
                clbBairros->item(i)->setCheckState(b ? Qt::Checked : Qt::Unchecked);
        }
        BairrosMudaram();
    });
    // No blocker is needed here, as nothing is connected to the street tree's signals.
    connect(chkLogradouros, &QCheckBox::clicked, this, [this](bool b) {
        for (int i = 0; i < lsvLogradouros->topLevelItemCount(); ++i)
            lsvLogradouros->topLevelItem(i)->setCheckState(0, b ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnDefinir, &QPushButton::clicked, this, [this] { btnDefinirClick(); });
}

void TfrmAbrangenciaPontoDeAtendimento::FormShow()
{
    TfrmSimples::FormShow();
    MontaCidades();
    db::Query q;
    AbrangenciaPontoAtendimento::AbrePontos(q);
    // The first entry is a real choice, not a mere prompt: it takes the branch off the chosen
    // streets.
    ui::MontaCbb(QStringLiteral("-- LIMPAR FILIAL DO LOGRADOURO --"), QStringLiteral("idFilial"), QStringLiteral("dsPonto"),
                    cmbPontoAtendimento, &q, true);
    clbCidades->setFocus();
}

void TfrmAbrangenciaPontoDeAtendimento::MontaCidades()
{
    db::Query q;
    AbrangenciaPontoAtendimento::AbreCidades(q);
    ui::MontaClb(QStringLiteral("idCidade"), QStringLiteral("dsCidade"), clbCidades, &q, true, false, chkCidades->isChecked());
}

void TfrmAbrangenciaPontoDeAtendimento::MontaBairros()
{
    db::Query q;
    AbrangenciaPontoAtendimento::AbreBairros(q, registros::textoParaIds(Cidades));
    ui::MontaClb(QStringLiteral("idBairro"), QStringLiteral("dsBairro"), clbBairros, &q, true, false, chkBairros->isChecked());
}

void TfrmAbrangenciaPontoDeAtendimento::MontaLogradouros()
{
    // The items below are appended to the tree by their constructor, so the old ones must go
    // first.
    lsvLogradouros->clear();
    db::Query q;
    AbrangenciaPontoAtendimento::AbreLogradouros(q, registros::textoParaIds(Bairros));
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvLogradouros, {q.fieldByName(QStringLiteral("dsCidade")).asString(),
                                                        q.fieldByName(QStringLiteral("nmBairro")).asString(),
                                                        q.fieldByName(QStringLiteral("nmLogradouro")).asString(),
                                                        q.fieldByName(QStringLiteral("nmPontoAtendimento")).asString()});
        // The key sits in column 0 beside the check state; btnDefinirClick reads both from there.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idLogradouro")).asInteger());
        // A tree item shows a check box only once a state is set, so the unticked state is set
        // explicitly too. New streets follow the "all" box, not their earlier ticks.
        it->setCheckState(0, chkLogradouros->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmAbrangenciaPontoDeAtendimento::CidadesMudaram()
{
    // Cities 3 and 8 ticked give "3, 8", which MontaBairros turns back into keys.
    Cidades = registros::idsParaTexto(ui::MarcadosClb(clbCidades));
    if (Cidades.isEmpty()) {
        // With no city ticked the list is emptied without a query; BairrosMudaram then finds
        // nothing ticked and clears the streets as well.
        clbBairros->clear();
    } else {
        MontaBairros();
    }
    // the streets always follow the neighbourhoods now listed and ticked
    BairrosMudaram();
}

void TfrmAbrangenciaPontoDeAtendimento::BairrosMudaram()
{
    Bairros = registros::idsParaTexto(ui::MarcadosClb(clbBairros));
    if (Bairros.isEmpty())
        lsvLogradouros->clear();
    else
        MontaLogradouros();
}

void TfrmAbrangenciaPontoDeAtendimento::btnDefinirClick()
{
    // An empty tree is tested before the ticks, so that the message and the focus lead to the
    // neighbourhoods, where the user has to act first.
    if (lsvLogradouros->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um bairro."), true);
        clbBairros->setFocus();
        return;
    }
    QList<int> ids;
    for (int i = 0; i < lsvLogradouros->topLevelItemCount(); ++i)
        if (lsvLogradouros->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids << lsvLogradouros->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    Logradouros = registros::idsParaTexto(ids);
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um logradouro."), true);
        lsvLogradouros->setFocus();
        return;
    }
    // The choice is not checked here, because the clearing entry is as valid as a point; the same
    // key also goes to the success message.
    const int ponto = ui::CbbChaveEscolhida(cmbPontoAtendimento);
    AbrangenciaPontoAtendimento::Define(ids, ponto, Local->nmLogin);
    Local->MSG_OK(AbrangenciaPontoAtendimento::MensagemSucesso(ponto, cmbPontoAtendimento->currentText()));
    // Reads the streets again so that the last column shows the new point. It reuses Bairros from
    // the last change, and the ticks return to the state of the "all" box.
    MontaLogradouros();
}
