#pragma once
// "Horário de Expediente": the schedules with their job titles.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class TfrmImpHorarioTrabalho : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpHorarioTrabalho(QWidget *parent = nullptr);

    QComboBox *cmbHorarioTrabalho, *cmbCargo;
    QCheckBox *chbAtivo;
    QPushButton *btnVisualiza;
    db::Query QRY;

    void btnVisualizaClick();

protected:
    void FormShow() override;
};
