#pragma once
#include "cashdesk/telas/frmLocalizaExterno.h"

namespace cashdesk {

// "Localizar Venda de Jazigo": the cemetery's sales by sale code, contract code, buyer or old contract code.
class TfrmLocalizaVendaJazigo : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaVendaJazigo(QWidget *parent = nullptr);
    void Localiza() override;
};

// "Localizar Contrato": the cemetery contracts by code, old code, plan contract or holder name.
class TfrmLocalizaContratoCemiterio : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaContratoCemiterio(QWidget *parent = nullptr);
    void Localiza() override;
};

} // namespace cashdesk
