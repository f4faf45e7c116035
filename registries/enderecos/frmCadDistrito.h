#pragma once
#include "registries/enderecos/frmCadLugarDaCidade.h"

// Registry of districts of a city.
class TfrmCadDistrito : public TfrmCadLugarDaCidade {
    Q_OBJECT
public:
    explicit TfrmCadDistrito(QWidget *parent = nullptr);
};
