#pragma once
#include "core/frmSimples.h"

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

    // Picks a contract in the system's contract picker, searched first by the typed text (a code, a CPF or
    // CNPJ, or the start of a name); false when none was chosen.
    bool EscolheContrato();
    void DefineContrato(int cdContrato);
};
