#pragma once
// "Impressão de Cupons Premiados" of the 2018 promotion: the cash desk's promotion coupons nearest to the
// drawn number, of the regionals checked (every one when none is).
#include "salesforce/telas/frmImpCupomPremiado.h"

class TfrmImpCupomPremiado2018 : public TfrmImpCupomPremiadoPai {
    Q_OBJECT
public:
    explicit TfrmImpCupomPremiado2018(QWidget *parent = nullptr);

    QListWidget *clbRegional;
    QCheckBox *chbMarcaDesmarcaTodos;

    void MontaRegional();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
