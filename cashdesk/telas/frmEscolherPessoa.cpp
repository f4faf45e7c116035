/*
 * Asks which living person of a contract received a document and which type of document it was.
 * Each showing reloads both choices, the people from the contract set by the caller and the types
 * from the active ones. Confirming copies the two ids to the public fields and closes with 1;
 * cancelling closes with 2 and leaves them as they were.
 */
#include "cashdesk/telas/frmEscolherPessoa.h"

#include "cashdesk/baixa/AvisosDaBaixa.h"
#include "core/Local.h"
#include "core/ui/PecasDialogo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmEscolherPessoa::TfrmEscolherPessoa(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEscolherPessoa"), QStringLiteral("Entrega de Documento"), QSize(420, 360));
    v->addWidget(new QLabel(QStringLiteral("Pessoa que recebeu:"), this));
    cbbPessoa = Nomeado<QComboBox>(this, "cbbPessoa");
    v->addWidget(cbbPessoa);
    rgpDocumentos = Nomeado<QGroupBox>(this, "rgpDocumentos", QStringLiteral("Documentos"));
    new QVBoxLayout(rgpDocumentos);
    grpDocumentos = new QButtonGroup(this);
    grpDocumentos->setExclusive(true);
    v->addWidget(rgpDocumentos, 1);

    btnCancelar = Nomeado<QPushButton>(this, "btnCancelar", QStringLiteral("&Cancelar"));
    btnOK = Nomeado<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirma(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

void TfrmEscolherPessoa::FormShow()
{
    TfrmSimples::FormShow();
    cbbPessoa->clear();
    for (const cashdesk::OpcaoDeEscolha &p : cashdesk::PessoasVivasDoContrato(idContrato))
        cbbPessoa->addItem(p.texto, p.id);
    if (cbbPessoa->count() > 0)
        cbbPessoa->setCurrentIndex(0);
    // Radios from an earlier showing must go first, or the types would appear twice. buttons()
    // returns a copy of the list, so removing from the group does not disturb the loop, and
    // deleting a radio also takes it out of the layout.
    for (QAbstractButton *b : grpDocumentos->buttons()) {
        grpDocumentos->removeButton(b);
        delete b;
    }
    for (const cashdesk::OpcaoDeEscolha &t : cashdesk::TiposDeDocumentoAtivos()) {
        auto *r = new QRadioButton(t.texto, rgpDocumentos);
        // Confirma reads the id from this property, so it does not depend on the group's own
        // numbering, where -1 means that Qt picks an id.
        r->setProperty("idTipo", t.id);
        grpDocumentos->addButton(r, t.id);
        rgpDocumentos->layout()->addWidget(r);
    }
    rgpDocumentos->setFocus();
    // Focus alone does not mark a radio, so the user still has to choose a type.
    if (!grpDocumentos->buttons().isEmpty())
        grpDocumentos->buttons().first()->setFocus();
}

void TfrmEscolherPessoa::Confirma()
{
    // An index of -1 means the combo is empty, because FormShow selects the first person whenever
    // there is one.
    if (cbbPessoa->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("O contrato não tem pessoa viva para receber o documento."), true);
        return;
    }
    if (!grpDocumentos->checkedButton()) {
        Local->MSG_OK(QStringLiteral("Escolha o documento entregue."), true);
        rgpDocumentos->setFocus();
        return;
    }
    idPessoaContrato = cbbPessoa->currentData().toInt();
    idTipoDocumento = grpDocumentos->checkedButton()->property("idTipo").toInt();
    Fecha(1);
}
