/*
 * Fixes the kind passed to TfrmPendenciaPai at 2; all behaviour comes from that base.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 2.
class TfrmPendenciaTransferenciaVeiculo : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaVeiculo(QWidget *parent = nullptr) : TfrmPendenciaPai(2, parent) {}
};
