#pragma once
#include "core/frmCad_SP.h"

// Registry of the contract event types: waiting-period days and the status and contract type an
// event sets (none: the contract keeps its own).
class TfrmCadEvento : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadEvento(QWidget *parent = nullptr);
    QLineEdit *EdtDsEvento;
    QComboBox *CmbStatus;
    QSpinBox *EdtQtDiasCarencia;
    QComboBox *cmbTipoContrato;
};
