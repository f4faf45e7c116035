#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of reasons of purchase.
class TfrmCadMotivoCompra : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadMotivoCompra(QWidget *parent = nullptr);
};
