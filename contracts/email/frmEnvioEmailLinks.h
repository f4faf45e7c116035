#pragma once
#include "core/frmSimples.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Menu entry of the e-mail dialogs: a contract is found and its boleto link, payment link or contract
// and annex are sent, copied or opened through the dialogs.
class TfrmEnvioEmailLinks : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEnvioEmailLinks(QWidget *parent = nullptr);
    QLineEdit *edtLocaliza;
    QPushButton *btnLocaliza;
    QLabel *lblContrato;
    QPushButton *btnBoletos, *btnPagamentos, *btnContrato;
    QString cdContrato, cdCPF, nmTitular, dsEmail;

    // Picks a contract whose code or holder matches the typed text; false when none was chosen.
    bool EscolheContrato();
    void DefineContrato(int cdContrato);
};
