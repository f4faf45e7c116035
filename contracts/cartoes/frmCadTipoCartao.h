#pragma once
#include "core/frmCad_SP.h"

// Registry of card types: per company, the texts printed on the card and the service charged as its fee.
class TfrmCadTipoCartao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoCartao(QWidget *parent = nullptr);
};
