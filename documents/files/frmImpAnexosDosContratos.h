#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

// "Lista de Anexos dos Contratos": the contracts of the chosen places (the user's visible branches),
// standing, status and attachment types, one line per attached file, with the audit data.
class TfrmImpAnexosDosContratos : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAnexosDosContratos(QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial, *clbTipoArquivo, *clbAdimplencia, *clbStatus;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial, *chkTipoArquivo, *chkAdimplencia, *chkStatus;
    QLineEdit *edtContrato;
    QPushButton *btnVisualizar;

    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
