#pragma once
#include "registries/tabelas/frmCadTabelaAuxiliar.h"

// Registry of kinships. Opened by the dependant editors with flSomenteAtivos, it hides deactivated ones.
class TfrmCadParentesco : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadParentesco(QWidget *parent = nullptr);
    bool flSomenteAtivos = false;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QString FiltroFixo(QVariantMap &params) override;
};
