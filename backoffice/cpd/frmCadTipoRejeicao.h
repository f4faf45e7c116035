#pragma once
// The registry of rejection types ("Cadastro de Rejeição"): one description per type.
#include "core/frmCad_SP.h"

class QLineEdit;

class TfrmCadTipoRejeicao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoRejeicao(QWidget *parent = nullptr);

    QLineEdit *edtTipo;
};
