/*
 * Neighbourhood descendant of the correction screen, adding just a constructor.
 */
#pragma once
#include "registries/enderecos/frmCorrigeEndereco.h"

class TfrmCorrigeBairros : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeBairros(QWidget *parent = nullptr);
};
