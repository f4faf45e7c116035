#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of the last advertising a customer saw.
class TfrmCadUltimaPublicidade : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadUltimaPublicidade(QWidget *parent = nullptr);
};
