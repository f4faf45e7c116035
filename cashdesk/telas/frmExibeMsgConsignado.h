#pragma once
#include "core/frmSimples.h"
#include "core/util/Dinheiro.h"

class QLabel;
class QPushButton;

// The payroll-loan margin notice: the holder's name, CPF and limit date. Showing it records its reading.
// "OK" or Esc closes it; it frees itself when closed.
class TfrmExibeMsgConsignado : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmExibeMsgConsignado(QWidget *parent = nullptr);
    QString nome, cpf, data;
    util::Dinheiro valor;
    int idContrato = 0;
    QLabel *lblNome, *lblCPF, *lblData, *lblContatos, *lblWhats;
    QPushButton *btnOK;

protected:
    void FormShow() override;
};
