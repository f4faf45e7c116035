/*
 * Asks for a new sale type in a small dialog. The combo is filled when the dialog shows; Confirma
 * closes it with mrOk once a type is chosen, and Cancelar closes it with mrCancel. Nothing is
 * written to the database here: the caller reads the choice through Escolhido. Entry 0 of the
 * combo is the prompt, and both Escolhido and btnConfirmarClick rely on that.
 */
#include "backoffice/cpd/frmAlteraTipoVenda.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAlteraTipoVenda::TfrmAlteraTipoVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAlteraTipoVenda"), QStringLiteral("Atualiza Tipo De Venda"), QSize(380, 150));
    lblContrato = new QLabel(this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    v->addWidget(lblContrato);
    v->addWidget(new QLabel(QStringLiteral("Novo Tipo De Venda"), this));
    cbbTipoVenda = new QComboBox(this);
    cbbTipoVenda->setObjectName(QStringLiteral("cbbTipoVenda"));
    v->addWidget(cbbTipoVenda);
    v->addLayout(LinhaDeFecho(this,
                              {
                                  {QStringLiteral("btnConfirmar"), QStringLiteral("Confirma"), 0, &btnConfirmar, [this] { btnConfirmarClick(); }},
                                  {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(mrCancel); }}},
                              true));
}

TfrmAlteraTipoVenda::~TfrmAlteraTipoVenda() = default;

// Loading on show, not in the constructor, reads the sale types anew whenever the dialog opens.
void TfrmAlteraTipoVenda::FormShow()
{
    TfrmSimples::FormShow();
    MontaTipoVenda();
}

void TfrmAlteraTipoVenda::MontaTipoVenda()
{
    auto q = db::NovaQuery(QStringLiteral("select idTipoVenda, nmTipoVenda from comTipoVenda"
                                          " where flPreContrato and not flDesativado and idTipoVenda not in (114, 120)"
                                          " order by nmTipoVenda"));
    ui::MontaCbb(QStringLiteral("--ESCOLHA UM TIPO DE VENDA--"), QStringLiteral("idTipoVenda"), QStringLiteral("nmTipoVenda"),
                 cbbTipoVenda, q.get(), true);
}

// An index of -1 (nothing selected) and 0 (the prompt) both give key 0 and an empty text.
QPair<int, QString> TfrmAlteraTipoVenda::Escolhido() const
{
    if (cbbTipoVenda->currentIndex() <= 0)
        return {0, QString()};
    return {ui::CbbChave(cbbTipoVenda), cbbTipoVenda->currentText()};
}

void TfrmAlteraTipoVenda::btnConfirmarClick()
{
    // Returning without Fecha keeps the dialog open for another choice.
    if (cbbTipoVenda->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o novo Tipo de Venda"), true);
        return;
    }
    Fecha(mrOk);
}
