#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Adesões, 1ª e 2ª mensalidade pagas": adhesion fees and first and second monthly fees paid in a period,
// per company and branch and overall.
class TfrmImpAdesoes1e2Mensalidade : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAdesoes1e2Mensalidade(QWidget *parent = nullptr);

    QLineEdit *edtDtIni, *edtDtFim, *edtDtAdesao;
    QComboBox *CmbEmpresas, *cmbFiliaisAdministrativas, *cmbFiliais;
    QPushButton *btnVisualizar;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

// "Relatório de Contratos Por Plano": active contracts holding the chosen plans, per regional and branch.
class TfrmImpContratosPlano : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosPlano(QWidget *parent = nullptr);

    QComboBox *cmbRegional, *cmbFiliaisAdministrativas, *cmbFiliais;
    QListWidget *clbServicos;
    QCheckBox *chkMarcaTodos;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
