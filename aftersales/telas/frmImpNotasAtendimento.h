#pragma once
#include "aftersales/telas/frmImpPosVendaPeriodoPai.h"

// "Notas Atendimento - Pós Venda": the ratings the clients gave the sellers in the after-sales call, per
// seller, with each seller's average, highest and lowest rating and number of sales.
class TfrmImpNotasAtendimento : public TfrmImpPosVendaPeriodoPai {
    Q_OBJECT
public:
    explicit TfrmImpNotasAtendimento(QWidget *parent = nullptr);

    QComboBox *cbbFuncionario;
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
