/*
 * Declares a form that adds only a constructor to TfrmCorrigeEndereco.
 */
#pragma once
#include "registries/frmCorrigeEndereco.h"

class TfrmCorrigeCidades : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeCidades(QWidget *parent = nullptr);
};
