#pragma once
#include "registries/enderecos/frmSemelhantesPai.h"

// Similar streets of the same neighbourhood.
class TfrmLogradourosSemelhantes : public TfrmSemelhantesPai {
    Q_OBJECT
public:
    explicit TfrmLogradourosSemelhantes(QWidget *parent = nullptr);
};
