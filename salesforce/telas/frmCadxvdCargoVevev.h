#pragma once
// "Cadastro de Vevev / Cargo": links one role, or several checked roles, to a goal group, optionally
// limited to one payroll unit.
#include "core/frmSimples.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class TfrmCadxvdCargoVevev : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadxvdCargoVevev(QWidget *parent = nullptr);

    bool flMultiplo = false;   // set before it is shown
    QComboBox *cbbVevev;
    QGroupBox *gbCargo;
    QComboBox *cbbCargo;
    QGroupBox *gbCargos;
    QListWidget *clbCargos;
    QCheckBox *chkMarcarTodos;
    QComboBox *cbbLotacao;
    QPushButton *btnSalvar;
    QPushButton *btnCancelar;

    void Salvar();

protected:
    void FormShow() override;
};
