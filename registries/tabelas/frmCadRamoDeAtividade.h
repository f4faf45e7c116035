#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of lines of business.
class TfrmCadRamoDeAtividade : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadRamoDeAtividade(QWidget *parent = nullptr);
};
