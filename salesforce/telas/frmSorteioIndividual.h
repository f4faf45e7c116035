#pragma once
// "Sorteio Individual": draws one paid invoice of a period on the server, shows it, and on confirmation
// registers it under the draw number.
#include "core/frmSimples.h"
#include "salesforce/promocoes/Sorteios.h"

class QLineEdit;
class QPushButton;
class TIntegerEdt;

class TfrmSorteioIndividual : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSorteioIndividual(QWidget *parent = nullptr);

    QLineEdit *edtDataInicial, *edtDataFinal;
    TIntegerEdt *edtNumeroSorteio;
    QPushButton *btnResgistrarSorteio;
    promocoes::FaturaSorteada Sorteada;   // the last invoice drawn

public slots:
    void btnResgistrarSorteioClick();
};
