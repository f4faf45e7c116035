/*
 * State descendant of the correction screen, adding just a constructor.
 */
#pragma once
#include "registries/enderecos/frmCorrigeEndereco.h"

class TfrmCorrigeEstados : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeEstados(QWidget *parent = nullptr);
};
