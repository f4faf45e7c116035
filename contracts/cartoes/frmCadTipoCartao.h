#pragma once
#include "core/CadastroDescrito.h"

// Registry of card types: per company, the texts printed on the card and the service charged as its fee.
class TfrmCadTipoCartao : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoCartao(QWidget *parent = nullptr);
};
