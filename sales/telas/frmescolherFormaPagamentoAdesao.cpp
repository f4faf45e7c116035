/*
 * A small modal dialog that returns the key of one payment method. The combo stores each key as
 * item data behind a leading prompt whose key is 0, so 0 means no choice both inside the dialog
 * and for callers of Escolhe.
 */
#include "sales/telas/frmescolherFormaPagamentoAdesao.h"

#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "sales/faturamento/FaturamentoVenda.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmescolherFormaPagamentoAdesao::TfrmescolherFormaPagamentoAdesao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmescolherFormaPagamentoAdesao"));
    setWindowTitle(QStringLiteral("Escolher Forma de Pagamento"));
    cbbForma = new QComboBox(this);
    cbbForma->setObjectName(QStringLiteral("cbbForma"));
    // Must stay the first item: btnOkClick recognises the prompt by its index, not by its key.
    cbbForma->addItem(QStringLiteral("ESCOLHA UMA FORMA DE PAGAMENTO"), 0);
    for (const venda::FormaPagamentoAdesao &f : venda::FormasPagamentoPreContrato())
        cbbForma->addItem(f.nmFormaPagamento, f.idFormaPagamento);
    auto *botoes = LinhaDeFecho(this,
                                {{QStringLiteral("btnOk"), QStringLiteral("Ok"), 0, &btnOk, [this] { btnOkClick(); }},
                                 {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { reject(); }}},
                                true);
    auto *l = new QVBoxLayout(this);
    l->addWidget(cbbForma);
    l->addLayout(botoes);
}

int TfrmescolherFormaPagamentoAdesao::idFormaPagamento() const { return cbbForma->currentData().toInt(); }

void TfrmescolherFormaPagamentoAdesao::btnOkClick()
{
    // Covers both the prompt (index 0) and a combo with no current item (index -1); the dialog
    // stays open until a real method is picked.
    if (cbbForma->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("A Forma de Pagamento deVe ser Informado!"), true);
        return;
    }
    accept();
}

int TfrmescolherFormaPagamentoAdesao::Escolhe(QWidget *parent)
{
    TfrmescolherFormaPagamentoAdesao f(parent);
    // The dialog lives on the stack, so its key is read before it is destroyed on return.
    return f.exec() == QDialog::Accepted ? f.idFormaPagamento() : 0;
}
