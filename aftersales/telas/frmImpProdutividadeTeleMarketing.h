#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Impressão de Produtividade - TeleMarketing": per attendant, the audited or pending sales of a period and
// how the contract's first monthly fee after the sale was paid, on time or late.
class TfrmImpProdutividadeTeleMarketing : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpProdutividadeTeleMarketing(QWidget *parent = nullptr);

    QLineEdit *edtInicio, *edtFim;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial, *cbbUsuario;
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
