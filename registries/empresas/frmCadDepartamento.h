#pragma once
#include "core/frmCad_SP.h"

// Registry of the group's departments with an optional responsible user.
class TfrmCadDepartamento : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadDepartamento(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QComboBox *cmbResponsavel;
};
