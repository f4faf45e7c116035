#pragma once
#include "core/frmCad_SP.h"

// Registry of the assignors in whose name the regionals' boletos are issued.
class TfrmCadCedente : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadCedente(QWidget *parent = nullptr);
    QLineEdit *edtNmCedente, *edtDsCedente, *edtCdAgencia, *edtDvAgencia, *edtCdCedente, *edtCdCNPJ;
};
