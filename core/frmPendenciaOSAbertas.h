/*
 * Adds only the number 6, which selects the texts, query and columns shown.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 6.
class TfrmPendenciaOSAbertas : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaOSAbertas(QWidget *parent = nullptr) : TfrmPendenciaPai(6, parent) {}
};
