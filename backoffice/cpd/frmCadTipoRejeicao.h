#pragma once
// The registry of rejection types ("Cadastro de Rejeição"): one description per type.
#include "core/CadastroDescrito.h"

class QLineEdit;

class TfrmCadTipoRejeicao : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoRejeicao(QWidget *parent = nullptr);

    QLineEdit *edtTipo;
};
