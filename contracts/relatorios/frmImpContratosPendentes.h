#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Contratos Pendentes": contracts registered and never printed, with every history entry of each.
class TfrmImpContratosPendentes : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosPendentes(QWidget *parent = nullptr);

    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais, *cmbUsuario;
    QPushButton *btnSintetico;

    void MontaFiliais();
    void btnSinteticoClick();

protected:
    void FormShow() override;
};
