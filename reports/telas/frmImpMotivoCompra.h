#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Motivos de Compra": the contracts of visible branches that joined in a period, by the reason the
// client gave for buying.
class TfrmImpMotivoCompra : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpMotivoCompra(QWidget *parent = nullptr);

    QComboBox *cmbEmpresas, *cmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
