/*
 * Fixes the kind passed to TfrmPendenciaPai at 3; all behaviour comes from that base.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 3.
class TfrmPendenciaTransferenciaPatrimonio : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaPatrimonio(QWidget *parent = nullptr) : TfrmPendenciaPai(3, parent) {}
};
