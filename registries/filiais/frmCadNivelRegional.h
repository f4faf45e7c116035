#pragma once
#include "core/frmCad_SP.h"

// Registry of regional levels and the fee waivers each may grant.
class TfrmCadNivelRegional : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadNivelRegional(QWidget *parent = nullptr);
    QLineEdit *edtNmNivelRegional;
    QSpinBox *edtQtDispensa;
};
