#pragma once
#include "aftersales/telas/frmImpPosVendaPeriodoPai.h"

// "Impressão de Produtividade - TeleMarketing": per attendant, the audited or pending sales of a period and
// how the contract's first monthly fee after the sale was paid, on time or late.
class TfrmImpProdutividadeTeleMarketing : public TfrmImpPosVendaPeriodoPai {
    Q_OBJECT
public:
    explicit TfrmImpProdutividadeTeleMarketing(QWidget *parent = nullptr);

    QComboBox *cbbUsuario;
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
