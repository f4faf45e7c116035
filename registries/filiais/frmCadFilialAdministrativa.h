#pragma once
#include "core/frmCad_SP.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// Registry of the administrative branches (coordinator, regional, company).
class TfrmCadFilialAdministrativa : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadFilialAdministrativa(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QComboBox *cmbCoordenador, *cmbRegional, *cmbEmpresa;
    QToolButton *btnCoordenador, *btnRegional, *btnEmpresa;
    QCheckBox *chkDesativada;
    int idCoordenador = 0, idRegional = 0, idEmpresa = 0;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
private:
    void parametros(db::StoredProc &sp);
};
