#pragma once
#include "core/frmSimples.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace cashdesk {

// "Tipo de fatura": a booklet barcode whose contract code is both a plan contract's and a cemetery
// contract's; the cashier says which one it is. OK needs one of the two marked.
class TfrmEscolherTipoFatura : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherTipoFatura(QWidget *parent = nullptr);

    QLabel *imgQuorvane, *imgCemiterio;
    QRadioButton *rdbQuorvane, *rdbCemiterio;
    QPushButton *btnOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnOKClick();
};

} // namespace cashdesk
