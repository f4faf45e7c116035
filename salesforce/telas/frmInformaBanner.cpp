/*
 * Edits the text, address and kind of a banner in a small dialog that stores nothing itself. The
 * kind travels as a number through TipoBanner and DefineTipoBanner, which map it to two radio
 * buttons. Incluir closes with 1 once both texts are filled, and Cancelar closes with 2 without
 * checking anything.
 */
#include "salesforce/telas/frmInformaBanner.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmInformaBanner::TfrmInformaBanner(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmInformaBanner"), QStringLiteral("Banner's"), QSize(520, 200));
    auto *f = new QFormLayout;
    edtDescricao = Nomeado<QLineEdit>(this, "edtDescricao");
    edtDescricao->setMaxLength(150);
    edtUrl = Nomeado<QLineEdit>(this, "edtUrl");
    f->addRow(QStringLiteral("Descrição:"), edtDescricao);
    f->addRow(QStringLiteral("URL:"), edtUrl);
    v->addLayout(f);
    auto *g = new QGroupBox(QStringLiteral("Tipo"), this);
    g->setObjectName(QStringLiteral("rgTipoBanner"));
    auto *h = new QHBoxLayout(g);
    // Both buttons have the group box as parent, which makes Qt treat them as mutually exclusive:
    // checking one clears the other. Banner App starts checked, so a kind is chosen from the
    // start.
    rbBannerApp = Nomeado<QRadioButton>(g, "rbBannerApp", QStringLiteral("Banner App"));
    rbCartao = Nomeado<QRadioButton>(g, "rbCartao", QStringLiteral("Cartão Tavoro"));
    h->addWidget(rbBannerApp);
    h->addWidget(rbCartao);
    rbBannerApp->setChecked(true);
    v->addWidget(g);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnIncluir"), QStringLiteral("Incluir"), 0, &btnIncluir,
                                      [this] { btnIncluirClick(); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
}

int TfrmInformaBanner::TipoBanner() const { return rbCartao->isChecked() ? 1 : 0; }

// Only 1 selects the card; any other number, including a negative one, falls back to Banner App.
// The clearing of the other button is left to Qt.
void TfrmInformaBanner::DefineTipoBanner(int posicao) { (posicao == 1 ? rbCartao : rbBannerApp)->setChecked(true); }

void TfrmInformaBanner::btnIncluirClick()
{
    // Both texts are trimmed for the test, so blanks alone count as empty. On failure the dialog
    // stays open with what was typed.
    if (edtDescricao->text().trimmed().isEmpty() || edtUrl->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe a descrição e a URl do Banner!"), true);
        return;
    }
    Fecha(1);
}
