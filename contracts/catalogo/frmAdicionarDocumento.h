#pragma once
#include "core/frmSimples.h"

// Links documents of the documents registry to a service as required for an insurance claim; stays
// open for further documents until closed.
class TfrmAdicionarDocumento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAdicionarDocumento(QWidget *parent = nullptr);

    int idServico = 0;
    QComboBox *cmbDocumento, *cmbTipo;
    QRadioButton *rdbAssegurado, *rdbBeneficiario;
    QPushButton *btnOK, *btnSair;

    void MontaComboDocumentos();
    void MontaComboTipos();

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
};
