#pragma once
// "Atualização de Valores das Recargas": refreshes the operator and product catalogue from the provider's
// portfolio with the catalogue branch's credentials.
#include "core/frmSimples.h"

class QPushButton;

class TfrmAtualizaValoresRVHub : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaValoresRVHub(QWidget *parent = nullptr);
    QString LojaR, LoginR, SenhaR;
    QPushButton *btnAtualizar;
    void btnAtualizarClick();

protected:
    void FormShow() override;
};
