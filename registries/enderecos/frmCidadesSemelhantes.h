#pragma once
#include "registries/enderecos/frmSemelhantesPai.h"

// Similar cities of the same state.
class TfrmCidadesSemelhantes : public TfrmSemelhantesPai {
    Q_OBJECT
public:
    explicit TfrmCidadesSemelhantes(QWidget *parent = nullptr);
};
