/*
 * Fixes the kind passed to TfrmPendenciaPai at 8; all behaviour comes from that base.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 8.
class TfrmPendenciapedidoFloricultura : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciapedidoFloricultura(QWidget *parent = nullptr) : TfrmPendenciaPai(8, parent) {}
};
