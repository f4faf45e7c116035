#pragma once
#include "registries/enderecos/frmCadLugarDaCidade.h"

// Registry of neighbourhoods; a name is unique in its city and similar names are offered before saving.
class TfrmCadBairro : public TfrmCadLugarDaCidade {
    Q_OBJECT
public:
    explicit TfrmCadBairro(QWidget *parent = nullptr);

protected:
    QString Duplicado(bool incluindo) override;
};
