#pragma once
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;

// "Status da Dispensa": the status to give a request.
class TfrmEscolherStatusDispensa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherStatusDispensa(QWidget *parent = nullptr);
    QComboBox *cmbStatus;
    QPushButton *btnOK, *btnCancelar;
    int StatusEscolhido() const;
};
