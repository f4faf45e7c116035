#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// "Escolher Forma de Pagamento": how the adhesion of a sale is paid, when the rule does not bill it.
class TfrmescolherFormaPagamentoAdesao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmescolherFormaPagamentoAdesao(QWidget *parent = nullptr);
    QComboBox *cbbForma;
    QPushButton *btnOk, *btnCancelar;
    // The chosen method; 0 while none.
    int idFormaPagamento() const;
    // Shows the dialog modally; the chosen key, 0 when cancelled.
    static int Escolhe(QWidget *parent);

private:
    void btnOkClick();
};
