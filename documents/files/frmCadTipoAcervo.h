#pragma once
#include "core/frmCad_SP.h"

// "Tipo Acervo": the types of the branches' pictures (names in capitals).
class TfrmCadTipoAcervo : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoAcervo(QWidget *parent = nullptr);
    QLineEdit *edtTipo;
};
