#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Telemarketing  - Clientes em Dias": the holders of contracts in commercial payment status 1 or 2 with
// their phones, by branch, for a regional, administrative branch and branch.
class TfrmListaContatoCliente : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmListaContatoCliente(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QPushButton *btnVisualizar;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
