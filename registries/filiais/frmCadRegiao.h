#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

// Registry of the country's regions; the system's fixed regions can be neither altered nor deleted.
class TfrmCadRegiao : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadRegiao(QWidget *parent = nullptr);
};
