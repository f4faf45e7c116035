/*
 * Dialog that links one document after another to the service in idServico, which the opener must
 * set before OK is pressed. Showing the form fills both combos; OK passes the chosen document, the
 * person it refers to and the kind of death to SPIcntServicoDocumento. OK leaves the form open,
 * and the exit button closes it with result 2.
 */
#include "contracts/catalogo/frmAdicionarDocumento.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAdicionarDocumento::TfrmAdicionarDocumento(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAdicionarDocumento"));
    setWindowTitle(QStringLiteral("Adicionar Documento"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    cmbDocumento = Nomeado<QComboBox>(this, "cmbDocumento");
    f->addRow(QStringLiteral("Documento"), cmbDocumento);
    v->addLayout(f);
    auto *grupo = new QGroupBox(QStringLiteral(" Referente ao "), this);
    auto *hg = new QHBoxLayout(grupo);
    rdbAssegurado = Nomeado<QRadioButton>(grupo, "rdbAssegurado", QStringLiteral("Assegurado"));
    // Radio buttons under one parent exclude each other, so one of the two is always checked and
    // btnOKClick needs to read only rdbAssegurado: false means the beneficiary.
    rdbAssegurado->setChecked(true);
    rdbBeneficiario = Nomeado<QRadioButton>(grupo, "rdbBeneficiario", QStringLiteral("Beneficiario"));
    hg->addWidget(rdbAssegurado);
    hg->addWidget(rdbBeneficiario);
    v->addWidget(grupo);
    auto *f2 = new QFormLayout;
    cmbTipo = Nomeado<QComboBox>(this, "cmbTipo");
    f2->addRow(QStringLiteral("Tipo da O.S."), cmbTipo);
    v->addLayout(f2);
    auto *h = LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")}, {QStringLiteral("btnSair"), QStringLiteral("&Sair")}}, true);
    btnOK = (*h)[0];
    btnSair = (*h)[1];
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAdicionarDocumento::btnOKClick);
    connect(btnSair, &QPushButton::clicked, this, [this] { Fecha(2); });
}

// The document list is read again on each showing, so documents registered in the meantime appear.
void TfrmAdicionarDocumento::FormShow()
{
    TfrmSimples::FormShow();
    MontaComboDocumentos();
    MontaComboTipos();
}

void TfrmAdicionarDocumento::MontaComboDocumentos()
{
    ui::MontaCbbNaChave(cmbDocumento, QStringLiteral("select idDocumento, nmDocumento from tbgDocumento order by nmDocumento"),
                        QStringLiteral("idDocumento"), QStringLiteral("nmDocumento"), QString(), 0);
    // Preselects the first document by name. With an empty registry nothing is selected, and
    // btnOKClick then returns at its key check.
    if (cmbDocumento->count() > 0)
        cmbDocumento->setCurrentIndex(0);
}

void TfrmAdicionarDocumento::MontaComboTipos()
{
    cmbTipo->clear();
    // The number stored with each item is what btnOKClick tests: 0 sends flNatural as false, 1
    // sends it as true. The captions can change, the numbers cannot.
    cmbTipo->addItem(QStringLiteral("Morte Acidental"), 0);
    cmbTipo->addItem(QStringLiteral("Morte Natural"), 1);
    cmbTipo->setCurrentIndex(0);
}

void TfrmAdicionarDocumento::btnOKClick()
{
    // Without a chosen document there is no positive key, and the click is ignored without a
    // message.
    if (ui::CbbChave(cmbDocumento) <= 0)
        return;
    // The confirmation is part of the action, so it is skipped when the procedure call throws.
    ExecutaAcao([this] {
        TAcao::Proc(QStringLiteral("SPIcntServicoDocumento"),
                    {{QStringLiteral("idServico"), idServico},
                     {QStringLiteral("idDocumento"), ui::CbbChave(cmbDocumento)},
                     {QStringLiteral("flAssegurado"), rdbAssegurado->isChecked()},
                     {QStringLiteral("flNatural"), cmbTipo->currentData().toInt() == 1},
                     {QStringLiteral("idServicoDocumento"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        Local->MSG_OK(QStringLiteral("Documento Associado."));
    });
    // Returns to the document combo, ready for the next link; the other choices stay as they were.
    cmbDocumento->setFocus();
}
