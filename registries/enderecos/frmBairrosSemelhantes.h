#pragma once
#include "registries/enderecos/frmSemelhantesPai.h"

// Similar neighbourhoods of the same city.
class TfrmBairrosSemelhantes : public TfrmSemelhantesPai {
    Q_OBJECT
public:
    explicit TfrmBairrosSemelhantes(QWidget *parent = nullptr);
};
