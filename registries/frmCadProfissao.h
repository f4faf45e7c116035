#pragma once
#include "registries/frmCadTabelaAuxiliar.h"

// Registry of professions; the name is kept trimmed.
class TfrmCadProfissao : public TfrmCadTabelaAuxiliar {
    Q_OBJECT
public:
    explicit TfrmCadProfissao(QWidget *parent = nullptr);

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
};
