/*
 * Adds only the number 5, which selects the texts, query and columns shown.
 */
#pragma once
#include "core/frmPendenciaPai.h"

// Pending-acceptance notice of kind 5.
class TfrmPendenciaBaixaItensOS : public TfrmPendenciaPai {
    Q_OBJECT
public:
    explicit TfrmPendenciaBaixaItensOS(QWidget *parent = nullptr) : TfrmPendenciaPai(5, parent) {}
};
