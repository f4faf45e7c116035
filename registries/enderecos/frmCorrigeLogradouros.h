/*
 * Street descendant of the correction screen, adding just a constructor.
 */
#pragma once
#include "registries/enderecos/frmCorrigeEndereco.h"

class TfrmCorrigeLogradouros : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeLogradouros(QWidget *parent = nullptr);
};
