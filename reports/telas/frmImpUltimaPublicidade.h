#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Última Publicidade": the contracts of visible branches that joined in a period, by the advertising
// channel through which the client last heard of the company.
class TfrmImpUltimaPublicidade : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpUltimaPublicidade(QWidget *parent = nullptr);

    QComboBox *cmbEmpresas, *cmbRegionais, *cmbCoordenadores, *cmbFiliaisAdministrativas, *cmbFiliais;
    QLineEdit *EdtDtInicio, *EdtDtFim;
    QPushButton *btnVisualizar;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
