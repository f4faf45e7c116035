#include "aftersales/telas/frmEditaFone.h"

#include "aftersales/posvenda/AtualizacaoFones.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"

#include <QHBoxLayout>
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
    edtFoneSMS->setInputMask(QStringLiteral("(00)00000-0000;_"));
    v->addWidget(edtFoneSMS);
    auto *h = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(mrCancel); });
}

TfrmEditaFone::~TfrmEditaFone() = default;

QString TfrmEditaFone::Digitos() const
{
    QString d;
    for (const QChar ch : edtFoneSMS->text())
        if (ch.isDigit())
            d += ch;
    return d.left(11);
}

void TfrmEditaFone::btnOKClick()
{
    const QString erro = aftersales::ValidaCelular(Digitos());
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        edtFoneSMS->setFocus();
        return;
    }
    Fecha(mrOk);
}
