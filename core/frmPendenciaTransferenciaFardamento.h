/*
 * Fixes the kind passed to TfrmPendenciaPai at 4; all behaviour comes from that base.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 4.
class TfrmPendenciaTransferenciaFardamento : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaFardamento(QWidget *parent = nullptr) : TfrmPendenciaPai(4, parent) {}
};
