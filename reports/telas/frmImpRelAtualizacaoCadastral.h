#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Relatório de Atualização Cadastral": the checked users ranked by the contracts of visible branches
// whose registration they updated in a period.
class TfrmImpRelAtualizacaoCadastral : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpRelAtualizacaoCadastral(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais;
    QListWidget *clbUsuarios;
    QCheckBox *ChbSeleciona;
    QPushButton *btnVisualisar;

    void MontaFiliais();
    void MontaUsuarios();
    void btnVisualisarClick();

protected:
    void FormShow() override;
};
