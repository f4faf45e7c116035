#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

class TFloatEdt;

// Insurance coverages and, per coverage, the premium of each age band. A band covers the ages between
// its two bounds (typed in either order) and may not share an age with another band of the coverage.
class TfrmCadCobertura : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadCobertura(QWidget *parent = nullptr);

    QLineEdit *edtNmCobertura;
    QComboBox *CmbTipoCobertura;
    TFloatEdt *edtVlCapital;
    QSpinBox *edtQtdParcelas;
    QCheckBox *chbFlPorBeneficiario;
    QSpinBox *edtQtdBeneficiario;
    QLineEdit *edtNmServicoMongeral;

    QWidget *tbsPremio;
    TFloatEdt *edtVlPremio;
    QSpinBox *edtIdadeInicio, *edtIdadeFim;
    QTreeWidget *lsvPremios;
    QPushButton *BtnAdicionarPremio, *BtnRemoverPremio;

    void MontaPremios();
    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;

public slots:
    void chbFlPorBeneficiarioClick();
    void tbsPremioShow();
    void BtnAdicionarPremioClick();
    void BtnRemoverPremioClick();
};
