/*
 * Asks the user whether a place being saved is really one already registered under a similar name.
 * Pergunta drives it all: it creates the dialog for the kind of place, hands the name and parents
 * to Busca, fills the list and shows the dialog only if something was found. The two buttons
 * record the answer in idResultado before closing, and Pergunta returns that value and destroys
 * the dialog.
 */
#include "registries/enderecos/frmSemelhantesPai.h"
#include "registries/enderecos/frmBairrosSemelhantes.h"
#include "registries/enderecos/frmCidadesSemelhantes.h"
#include "registries/enderecos/frmLogradourosSemelhantes.h"
#include "core/Local.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/RotuloNegrito.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the layout with blank captions; the derived constructor must call Textos afterwards to
// supply them and the column headers.
TfrmSemelhantesPai::TfrmSemelhantesPai(TNomesSemelhantes::Tipo tipo, QWidget *parent) : TfrmSimples(parent), Busca(tipo)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    auto *v = new QVBoxLayout(this);
    lblTitulo = ui::RotuloNegrito(this);
    v->addWidget(lblTitulo);
    lsv = ui::ListaSomenteLeitura(this, "lsv");
    v->addWidget(lsv, 1);
    v->addWidget(new QLabel(QStringLiteral("O que você deseja fazer?"), this));
    auto *g = new QGridLayout;
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    lblNotaLista = new QLabel(this);
    lblNotaDigitado = new QLabel(this);
    g->addWidget(btnOK, 0, 0);
    g->addWidget(btnCancelar, 0, 1);
    g->addWidget(lblNotaLista, 1, 0);
    g->addWidget(lblNotaDigitado, 1, 1);
    v->addLayout(g);
    resize(620, 380);
    // Esc runs neither button handler, so idResultado keeps its initial -1.
    FechaComEsc = true;
    connect(btnOK, &QPushButton::clicked, this, &TfrmSemelhantesPai::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmSemelhantesPai::btnCancelarClick);
}

void TfrmSemelhantesPai::Textos(const QString &titulo, const QStringList &colunas, const QString &usarLista,
                                const QString &notaLista, const QString &usarDigitado, const QString &notaDigitado,
                                const QString &msgSemSelecao)
{
    lblTitulo->setText(titulo);
    lsv->setHeaderLabels(colunas);
    btnOK->setText(usarLista);
    lblNotaLista->setText(notaLista);
    btnCancelar->setText(usarDigitado);
    lblNotaDigitado->setText(notaDigitado);
    m_msgSemSelecao = msgSemSelecao;
}

// True means the search could run, even if it found nothing; callers need QtdLista to tell an
// empty result from a filled one.
bool TfrmSemelhantesPai::VerificaSemelhantes()
{
    lsv->clear();
    if (!Busca.VerificaSemelhantes())
        return false;
    for (const TLugarSemelhante &l : Busca.Lista()) {
        // Column 0 takes the name and the parents follow from column 1, so the headers given to
        // Textos must keep the same order as Pais.
        auto *it = new QTreeWidgetItem(lsv, QStringList{l.Nome} + l.Pais);
        it->setData(0, Qt::UserRole, l.id);
    }
    return true;
}

int TfrmSemelhantesPai::QtdLista() const { return lsv->topLevelItemCount(); }

void TfrmSemelhantesPai::btnOKClick()
{
    QTreeWidgetItem *it = lsv->currentItem();
    if (!it || !it->isSelected()) {
        Local->MSG_OK(m_msgSemSelecao, true);
        lsv->setFocus();
        return;
    }
    idResultado = it->data(0, Qt::UserRole).toInt();
    Fecha(1);
}

// Despite its name, this button is an answer, not a cancellation: 0 tells the caller to go on with
// the typed name.
void TfrmSemelhantesPai::btnCancelarClick()
{
    idResultado = 0;
    Fecha(2);
}

int TfrmSemelhantesPai::Pergunta(TNomesSemelhantes::Tipo tipo, const QString &nome, const QStringList &pais, QWidget *parent)
{
    // exec runs a nested event loop, during which the dialog can be destroyed along with its
    // parent. QPointer then becomes null, which the code after exec turns into -1.
    QPointer<TfrmSemelhantesPai> frm;
    switch (tipo) {
    case TNomesSemelhantes::Tipo::Cidade: frm = new TfrmCidadesSemelhantes(parent); break;
    case TNomesSemelhantes::Tipo::Bairro: frm = new TfrmBairrosSemelhantes(parent); break;
    case TNomesSemelhantes::Tipo::Logradouro: frm = new TfrmLogradourosSemelhantes(parent); break;
    }
    frm->Busca.Nome = nome;
    frm->Busca.Pais = pais;
    // Stays 0 when there is nothing to search for or no similar name turns up, so in both cases
    // saving goes on.
    int resposta = 0;
    if (!frm->VerificaSemelhantes()) {
        Local->MSG_OK(QStringLiteral("O nome informado não tem palavras para procurar nomes semelhantes; "
                                     "o cadastro segue sem essa verificação."));
    } else if (frm->QtdLista() > 0) {
        frm->exec();
        resposta = frm ? frm->idResultado : -1;
    }
    delete frm;
    return resposta;
}
