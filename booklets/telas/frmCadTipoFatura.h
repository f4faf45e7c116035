#pragma once
#include "core/frmCad_SP.h"

class QLineEdit;

// "Cadastro de Tipos de Fatura": the invoice types, listed and searched by their description.
class TfrmCadTipoFatura : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoFatura(QWidget *parent = nullptr);
    QLineEdit *EdtNmTipoFatura, *EdtDsTipoFatura;
};
