#pragma once
// "Horário do funcionário": gives one employee of the user's branches one of the active schedules of the
// employee's job title, or none; at most once in 24 hours unless the user holds 109000208.
#include "core/frmSimples.h"
#include "core/db/Query.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TfrmHorarioFuncionario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHorarioFuncionario(QWidget *parent = nullptr);

    QComboBox *cmbFuncionario, *cmbHorario;
    QPlainTextEdit *mmoHorarios;
    QPushButton *btnOK, *btnCancelar;

    db::Query qryFuncionarios, qryHorarios;
    int idFuncionario = 0;
    bool flPermiteAlterarSemHorarioSemLimite = false;

    void MontaFuncionarios();
    void cmbFuncionarioClick();
    void cmbHorarioClick();
    void btnOKClick();

protected:
    void FormShow() override;
};
