#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Aniversariantes": the holders of contracts of visible branches whose birthday falls in a window of
// days and months, with their age, optionally limited by place, contract status and age.
class TfrmImpAniversariantes : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAniversariantes(QWidget *parent = nullptr);

    QLineEdit *edtDtIni, *edtDtFim, *edtIdade, *edtIdadeMenor;
    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais;
    QListWidget *clbStatus;
    QCheckBox *chkTodosStatus;
    QPushButton *btnVisualizar;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
