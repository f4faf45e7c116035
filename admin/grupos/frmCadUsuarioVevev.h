/*
 * Declares the form that assigns users to groups and adds its own close step.
 */
#pragma once
#include "admin/grupos/frmCad_SubDetalhe.h"

// "Cadastro de Usuários do Vevev"
class TfrmCadUsuarioVevev : public TfrmCad_SubDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadUsuarioVevev(QWidget *parent = nullptr);

protected:
    void FormClose(TCloseAction &Action) override;
};
