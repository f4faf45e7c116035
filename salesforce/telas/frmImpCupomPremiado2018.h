#pragma once
// "Impressão de Cupons Premiados" of the 2018 promotion: the cash desk's promotion coupons nearest to the
// drawn number, of the regionals checked (every one when none is).
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class TIntegerEdt;

class TfrmImpCupomPremiado2018 : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpCupomPremiado2018(QWidget *parent = nullptr);

    QListWidget *clbRegional;
    QCheckBox *chbMarcaDesmarcaTodos;
    TIntegerEdt *edtNumeroSorteado, *edtQtdCupons;
    QPushButton *btnVisualizar;
    db::Query qryRelatorio;

    void MontaRegional();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
