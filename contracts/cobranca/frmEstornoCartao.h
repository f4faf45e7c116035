#pragma once
#include "core/frmSimples.h"

// "Estorno de Cartão": the contract's cards with the invoice that charges each; "Estorna" deletes the
// chosen card and takes its fee back off the invoice.
class TfrmEstornoCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEstornoCartao(QWidget *parent = nullptr);
    int cdContrato = 0;
    int idContrato = 0;
    QLabel *lblContrato;
    QTreeWidget *LsvCartoes;
    QPushButton *btnEstorna;

    void MontaCartoes();

protected:
    void FormShow() override;

private:
    void btnEstornaClick();
};
