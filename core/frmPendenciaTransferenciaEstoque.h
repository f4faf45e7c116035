/*
 * Fixes the kind passed to TfrmPendenciaPai at 1; all behaviour comes from that base.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 1.
class TfrmPendenciaTransferenciaEstoque : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaEstoque(QWidget *parent = nullptr) : TfrmPendenciaPai(1, parent) {}
};
