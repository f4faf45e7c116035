#pragma once
// "Edita Contato": the new SMS mobile number of a person, eleven digits with the leading 9.
#include "core/frmSimples.h"

class QLineEdit;
class QPushButton;

class TfrmEditaFone : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaFone(QWidget *parent = nullptr);
    ~TfrmEditaFone() override;

    QLineEdit *edtFoneSMS;    // mask "(99)99999-9999"; Digitos() holds what was typed
    QPushButton *btnOK, *btnCancelar;

    // The typed digits (at most eleven).
    QString Digitos() const;

private:
    void btnOKClick();
};
