#pragma once
#include "core/frmCad_SP.h"

class TFloatEdt;

// "Cadastro de Tipos de Processo Brisko": each process type with its reward rate.
class TfrmCadTipoProcessoBrisko : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoProcessoBrisko(QWidget *parent = nullptr);
    QLineEdit *edtTipoProcesso;
    TFloatEdt *edtPremiacao;
};
