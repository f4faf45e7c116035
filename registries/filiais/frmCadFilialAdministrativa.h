#pragma once
#include "core/frmCad_SP.h"

// Registry of the administrative branches (coordinator, regional, company), each chosen in its own
// registry through the "..." beside its list.
class TfrmCadFilialAdministrativa : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadFilialAdministrativa(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QComboBox *cmbCoordenador, *cmbRegional, *cmbEmpresa;
    QCheckBox *chkDesativada;
};
