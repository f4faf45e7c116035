/*
 * Declares the marital-status window, whose settings are all made in its constructor.
 */
#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of marital statuses.
class TfrmCadEstadoCivil : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadEstadoCivil(QWidget *parent = nullptr);
};
