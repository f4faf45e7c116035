#pragma once
#include "core/frmCad_SP.h"
#include "registries/filiais/CorRegional.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// Registry of the regionals: assignor, level, report colour and flags.
class TfrmCadRegional : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadRegional(QWidget *parent = nullptr);
    QLineEdit *edtNmRegional;
    QComboBox *cmbCedente, *cmbNivelRegional, *cmbCor;
    QToolButton *btnCedente, *btnNivelRegional;
    QCheckBox *chkDesativada, *chkExibeReceitaRegional;
    int idCedente = 0;
    int idNivelRegional = 0;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

    void MontaCedentes();
    void MontaNiveisRegionais();
    // Colour box: chooses the colour (adding it as a custom entry when it has no name).
    void EscolheCor(CorRegional::TColor cor);
    QString CorParaTexto() const;

public slots:
    void btnCedenteClick();
    void btnNivelRegionalClick();
private:
    void parametros(db::StoredProc &sp);
};
