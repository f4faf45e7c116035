#pragma once
#include "core/frmSimples.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cashdesk {

// "Linha Digitável": the cashier types the digitable line of a bank boleto. Enter acts as "OK", Esc
// as "Cancelar".
class TfrmBoletoLinhaDigitavel : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmBoletoLinhaDigitavel(QWidget *parent = nullptr);

    // The field's text, the mask's dots and blanks kept.
    QString Linha() const;

    QLineEdit *EdtLinhaDigitavel;
    QPushButton *btnOK, *btnCancelar;

protected:
    void FormShow() override;
    // Enter acts as "OK" even on a line typed only in part (the reading says what is wrong with it).
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};

} // namespace cashdesk
