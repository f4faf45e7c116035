/*
 * Declares another form that adds only a constructor to TfrmCorrigeEndereco.
 */
#pragma once
#include "registries/frmCorrigeEndereco.h"

class TfrmCorrigeEstados : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeEstados(QWidget *parent = nullptr);
};
