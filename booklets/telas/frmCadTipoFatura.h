#pragma once
#include "core/CadastroDescrito.h"

class QLineEdit;

// "Cadastro de Tipos de Fatura": the invoice types, listed and searched by their description.
class TfrmCadTipoFatura : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoFatura(QWidget *parent = nullptr);
    QLineEdit *EdtNmTipoFatura, *EdtDsTipoFatura;
};
