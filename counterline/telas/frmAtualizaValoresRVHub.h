#pragma once
// "Atualização de Valores das Recargas": refreshes the operator and product catalogue from the provider's
// portfolio with the catalogue branch's credentials.
#include "counterline/telas/JanelaDoProvedorRV.h"

class QPushButton;

class TfrmAtualizaValoresRVHub : public TJanelaDoProvedorRV {
    Q_OBJECT
public:
    explicit TfrmAtualizaValoresRVHub(QWidget *parent = nullptr);
    QPushButton *btnAtualizar;
    void btnAtualizarClick();

protected:
    void FormShow() override;
};
