#include "core/frmMontaCheckBox.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/MessageSink.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMontaCheckBox::TfrmMontaCheckBox(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Listagem"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(466, 350);
    auto *v = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f(QStringLiteral("Tahoma"), 10);
    f.setBold(true);
    lblTitulo->setFont(f);
    lblTitulo->setAlignment(Qt::AlignCenter);
    clbLista = new QListWidget(this);
    clbLista->setObjectName(QStringLiteral("clbLista"));
    chkMarcar = new QCheckBox(QStringLiteral("Marcar / Desmarcar Todos"), this);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    btnConfirma = new QPushButton(QStringLiteral("OK"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    v->addWidget(lblTitulo);
    v->addWidget(clbLista, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(chkMarcar);
    h->addStretch(1);
    h->addWidget(btnConfirma);
    h->addWidget(btnCancel);
    v->addLayout(h);
    connect(chkMarcar, &QCheckBox::clicked, this, [this] { chkMarcarClick(); });
    connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmMontaCheckBox::chkMarcarClick()
{
    const Qt::CheckState st = chkMarcar->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < clbLista->count(); ++i)
        clbLista->item(i)->setCheckState(st);
}

void TfrmMontaCheckBox::btnConfirmaClick()
{
    if (ui::ChavesClb(clbLista).isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não Foi selecionado Nenhum Item!"), true);
        clbLista->setFocus();
        return;
    }
    done(mrOk);
}

void TfrmMontaCheckBox::FormClose(TCloseAction &Action) { Action = caFree; }

void TfrmMontaCheckBox::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        done(mrCancel);
    }
}
