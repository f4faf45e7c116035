#pragma once
#include "core/frmSimples.h"

class QLabel;
class QPushButton;
class TFloatEdt;

// "Edição Juros / Multa": lowers the interest and fine of an instalment (and, on the land-lot page, its
// IGPM and expenses). The amounts before editing are the upper limits; none may be negative.
class TfrmEditarMultaJuros : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditarMultaJuros(QWidget *parent = nullptr);

    // The amounts before editing, set by the caller before showing.
    double vlJuros = 0, vlMulta = 0, vlIGPM = 0, vlDespesas = 0;

    TFloatEdt *edtJuros, *edtMulta, *edtIGPM, *edtDespesas;
    QLabel *lblIGPM, *lblDespesas;
    QPushButton *Button1, *btnCancelar;

    // Shows the IGPM and expenses pairs (hidden unless asked).
    void MostraIGPMEDespesas(bool mostra);

protected:
    void FormShow() override;

private:
    void Button1Click();
};
