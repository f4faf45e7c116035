#include "contracts/catalogo/frmAdicionarDocumento.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"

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
    cmbDocumento = new QComboBox(this);
    cmbDocumento->setObjectName(QStringLiteral("cmbDocumento"));
    f->addRow(QStringLiteral("Documento"), cmbDocumento);
    v->addLayout(f);
    auto *grupo = new QGroupBox(QStringLiteral(" Referente ao "), this);
    auto *hg = new QHBoxLayout(grupo);
    rdbAssegurado = new QRadioButton(QStringLiteral("Assegurado"), grupo);
    rdbAssegurado->setObjectName(QStringLiteral("rdbAssegurado"));
    rdbAssegurado->setChecked(true);
    rdbBeneficiario = new QRadioButton(QStringLiteral("Beneficiario"), grupo);
    rdbBeneficiario->setObjectName(QStringLiteral("rdbBeneficiario"));
    hg->addWidget(rdbAssegurado);
    hg->addWidget(rdbBeneficiario);
    v->addWidget(grupo);
    auto *f2 = new QFormLayout;
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    f2->addRow(QStringLiteral("Tipo da O.S."), cmbTipo);
    v->addLayout(f2);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    h->addWidget(btnOK);
    h->addWidget(btnSair);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAdicionarDocumento::btnOKClick);
    connect(btnSair, &QPushButton::clicked, this, [this] { Fecha(2); });
}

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
    if (cmbDocumento->count() > 0)
        cmbDocumento->setCurrentIndex(0);
}

void TfrmAdicionarDocumento::MontaComboTipos()
{
    cmbTipo->clear();
    cmbTipo->addItem(QStringLiteral("Morte Acidental"), 0);
    cmbTipo->addItem(QStringLiteral("Morte Natural"), 1);
    cmbTipo->setCurrentIndex(0);
}

void TfrmAdicionarDocumento::btnOKClick()
{
    if (ui::CbbChave(cmbDocumento) <= 0)
        return;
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
    cmbDocumento->setFocus();
}
