#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class TIntegerEdt;

// "Histórico de Contrato": the contract history of a period, by contract and date.
class TfrmImpHistoricoContrato : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpHistoricoContrato(QWidget *parent = nullptr);

    TIntegerEdt *edtContrato;
    QLineEdit *edtRefInicial, *edtRefFinal;
    QComboBox *cmbTipo, *cmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais, *cmbUsuario;
    QPushButton *btnSintetico;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaUsuarios();
    void btnSinteticoClick();

protected:
    void FormShow() override;
};
