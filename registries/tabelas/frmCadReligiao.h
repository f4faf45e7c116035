#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of religions and their ceremonials.
class TfrmCadReligiao : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadReligiao(QWidget *parent = nullptr);
};
