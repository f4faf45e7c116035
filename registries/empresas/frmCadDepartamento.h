#pragma once
#include "core/frmCad_SP.h"

class QComboBox;
class QLineEdit;

// Registry of the group's departments with an optional responsible user.
class TfrmCadDepartamento : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadDepartamento(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QComboBox *cmbResponsavel;
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
};
