#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Carnês Solicitados ao CPD": the booklets the visible branches asked of the back office in a period of
// request dates.
class TfrmSolicitacoesCarnesCPD : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmSolicitacoesCarnesCPD(QWidget *parent = nullptr);

    QLineEdit *edtDtIni, *edtDtFim;
    QComboBox *cmbRegional, *cmbFilial;
    QPushButton *btnVisualizar;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
