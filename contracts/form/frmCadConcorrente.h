#pragma once
#include "core/frmCad_SP.h"

// "Cadastro de Concorrente": the competitors a transferred client came from; also their picker.
class TfrmCadConcorrente : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadConcorrente(QWidget *parent = nullptr);
    QLineEdit *edtNmConcorrente;
};
