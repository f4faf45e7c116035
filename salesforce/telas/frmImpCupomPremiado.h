#pragma once
// "Impressão de Cupons Premiados": the coupons nearest to the drawn number, of the twenty-year promotion
// (generated in a period) or, with "Sorteio Ondrela", of the counter business line's draw.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TIntegerEdt;

class TfrmImpCupomPremiado : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpCupomPremiado(QWidget *parent = nullptr);

    QListWidget *clbFiliais;
    QCheckBox *chbMarcaDesmarcaTodosFilial, *chkSorteioOndrela;
    TIntegerEdt *edtNumeroSorteado, *edtQtdCupons;
    QLineEdit *edtDataInicial, *edtDataFinal;
    QPushButton *btnVisualizar;
    db::Query qryRelatorio;

    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
