#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of retirement types. The list follows the search text whenever it is rebuilt.
class TfrmCadTipoAposentadoria : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadTipoAposentadoria(QWidget *parent = nullptr);
    void MontaQry(bool PreencherCampos) override;
};
