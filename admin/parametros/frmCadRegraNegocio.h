#pragma once
#include "core/frmCad_SP.h"

// Registry of business rules: named switches that the branch registry turns on per branch.
class TfrmCadRegraNegocio : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadRegraNegocio(QWidget *parent = nullptr);

    QLineEdit *EdtNmRegraNegocio;
    QLineEdit *edtDsRegraNegocio;
};
