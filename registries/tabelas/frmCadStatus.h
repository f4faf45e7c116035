/*
 * Declares the contract-status window, whose settings are all made in its constructor.
 */
#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of contract statuses.
class TfrmCadStatus : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadStatus(QWidget *parent = nullptr);
};
