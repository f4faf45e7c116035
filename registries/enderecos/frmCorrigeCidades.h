/*
 * City descendant of the correction screen, adding just a constructor.
 */
#pragma once
#include "registries/enderecos/frmCorrigeEndereco.h"

class TfrmCorrigeCidades : public TfrmCorrigeEndereco {
    Q_OBJECT
public:
    explicit TfrmCorrigeCidades(QWidget *parent = nullptr);
};
