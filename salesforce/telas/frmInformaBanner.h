#pragma once
// "Banner's": the description, address and kind of one banner of the app.
#include "core/frmSimples.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmInformaBanner : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmInformaBanner(QWidget *parent = nullptr);

    QLineEdit *edtDescricao, *edtUrl;
    QRadioButton *rbBannerApp, *rbCartao;   // rgTipoBanner: 0 "Banner App", 1 "Cartão Tavoro"
    QPushButton *btnIncluir, *btnCancelar;

    int TipoBanner() const;             // the chosen position (0 or 1)
    void DefineTipoBanner(int posicao);
    void btnIncluirClick();
};
