#pragma once
// "Horário Expediente por Funcionário": the employees of the user's branches with their schedules.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QButtonGroup;

class TfrmImpHorarioTrabalhoFuncionario : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpHorarioTrabalhoFuncionario(QWidget *parent = nullptr);

    QComboBox *cbbHorario, *cbbRegional, *cbbFilialAdm, *cbbFilial, *cbbCargo, *cbbFuncionario;
    QButtonGroup *rgHorario, *rgUsuario;   // "Filtrar Horário de Expediente", "Filtrar Por Usuário"
    QPushButton *btnVisualiza;
    db::Query QRY;

    void MontaFiliaisAdm();
    void MontaFiliais();
    void MontaFuncionarios();
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
