#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of retirement types. The list follows the search text whenever it is rebuilt; after a save it
// holds the saved row, so a picker answers that one.
class TfrmCadTipoAposentadoria : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadTipoAposentadoria(QWidget *parent = nullptr);
};
