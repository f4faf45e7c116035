/*
 * Builds a modal check list with a title, a box that marks or clears every row, and OK and Cancel
 * buttons. The rows come from outside and their check marks are the only result, so nothing is
 * copied on confirmation. OK is accepted only with at least one row checked, while Cancel and
 * Escape end the dialog with mrCancel.
 */
#include "core/frmMontaCheckBox.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"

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
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnConfirma"), QStringLiteral("OK"), 0, &btnConfirma,
                                         [this] { btnConfirmaClick(); }},
                                        {QStringLiteral("btnCancel"), QStringLiteral("Cancelar"), 0, &btnCancel,
                                         [this] { done(mrCancel); }}});
    h->insertWidget(0, chkMarcar);
    // With the box at index 0, the stretch at index 1 keeps it on the left and pushes the buttons
    // to the right.
    h->insertStretch(1, 1);
    v->addWidget(lblTitulo);
    v->addWidget(clbLista, 1);
    v->addLayout(h);
    // clicked fires on user action and not on setChecked, so changing the box from code leaves the
    // rows alone.
    connect(chkMarcar, &QCheckBox::clicked, this, [this] { chkMarcarClick(); });
}

void TfrmMontaCheckBox::chkMarcarClick()
{
    const Qt::CheckState st = chkMarcar->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < clbLista->count(); ++i)
        clbLista->item(i)->setCheckState(st);
}

void TfrmMontaCheckBox::btnConfirmaClick()
{
    // With no key checked the dialog stays open, so an mrOk result means that the list has a
    // selection.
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
    // The base sees the key first; zeroing Key afterwards marks Escape as handled.
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        done(mrCancel);
    }
}
