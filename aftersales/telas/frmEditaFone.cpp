/*
 * Small dialog that takes a mobile number and closes with mrOk only once aftersales::ValidaCelular
 * accepts it; the caller then reads the number through Digitos().
 */
#include "aftersales/telas/frmEditaFone.h"

#include "aftersales/posvenda/AtualizacaoFones.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Validadores.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditaFone::TfrmEditaFone(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEditaFone"), QStringLiteral("Edita Contato"), QSize(260, 120));
    v->addWidget(new QLabel(QStringLiteral("Celular Contato"), this));
    edtFoneSMS = new QLineEdit(this);
    edtFoneSMS->setObjectName(QStringLiteral("edtFoneSMS"));
    // In a Qt mask "0" is an optional digit, so a half-typed number gets through the mask and
    // completeness has to be checked on OK.
    edtFoneSMS->setInputMask(QStringLiteral("(00)00000-0000;_"));
    v->addWidget(edtFoneSMS);
    v->addLayout(LinhaDeFecho(this,
                              {
                                  {QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }},
                                  {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(mrCancel); }}},
                              true));
}

TfrmEditaFone::~TfrmEditaFone() = default;

QString TfrmEditaFone::Digitos() const
{
    // Drops the mask's punctuation: "(11)98765-4321" becomes "11987654321".
    return util::RetornaNumeros(edtFoneSMS->text()).left(11);
}

void TfrmEditaFone::btnOKClick()
{
    const QString erro = aftersales::ValidaCelular(Digitos());
    // An empty text means the number is valid; otherwise it is the message to show, and the dialog
    // stays open with the typing kept.
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        edtFoneSMS->setFocus();
        return;
    }
    Fecha(mrOk);
}
