#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Contratos com CPF/CNPJ Inválido": active contracts whose holder's document number is not valid.
class TfrmImpContratosComCPFCNPJInvalido : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosComCPFCNPJInvalido(QWidget *parent = nullptr);

    QLineEdit *edtDtAdesao;
    QComboBox *cmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais, *cbbStatusAdimplencia;
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};

// "Contratos com Titulares Falecidos": active contracts whose holder died and is the deceased of a
// funeral service order.
class TfrmImpContratosTitularesFalecidos : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosTitularesFalecidos(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QCheckBox *chkFiltroData;
    QGroupBox *rgTipoData;
    QRadioButton *rbDataAdesao, *rbDataFalecimento;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualiza;

    void MontaFiliaisAdm();
    void MontaFiliais();
    void chkFiltroDataClick();
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
