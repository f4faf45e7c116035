#pragma once
#include "core/frmCad_SP.h"

// Registry of the administrative coordinations (name and coordinator's name).
class TfrmCadCoordenacao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadCoordenacao(QWidget *parent = nullptr);
    QLineEdit *edtNmCoordenacao, *edtNmCoordenador;
};
