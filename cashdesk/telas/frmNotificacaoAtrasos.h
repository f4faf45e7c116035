#pragma once
#include "core/frmSimples.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The overdue-debts notice: the caller fills the contract and holder labels and the lines of the memo;
// "Marcar Como Lido" closes it with OK. It offers no close box and swallows F4.
class TfrmNotificacaoAtrasos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmNotificacaoAtrasos(QWidget *parent = nullptr);
    QLabel *lblContrato, *lblTitular;
    QPlainTextEdit *mmoMsgs;
    QPushButton *btnMarcarComoLido;

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
