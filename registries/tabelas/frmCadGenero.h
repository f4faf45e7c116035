#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of genders; the system's fixed genders can be neither altered nor deleted.
class TfrmCadGenero : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadGenero(QWidget *parent = nullptr);
};
