#pragma once
// "Alterar Status Pós-Venda": sets the status of a sale's after-sales record by hand, with its history row.
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;

class TfrmAlteraStatusPosVenda : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlteraStatusPosVenda(QWidget *parent = nullptr);
    ~TfrmAlteraStatusPosVenda() override;

    int idVenda = 0;
    int idStatusAnterior = 0;   // the list row's status id (0: none)
    int idPosVenda = 0;

    QComboBox *cbbStatus;
    QPushButton *btnConfirma, *btnCancelar;

protected:
    void FormShow() override;

private:
    void btnConfirmaClick();
};
