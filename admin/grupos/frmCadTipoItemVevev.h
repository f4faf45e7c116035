/*
 * Declares a form that extends the group assignment screen with a type combo, a check box and its
 * own show step.
 */
#pragma once
#include "admin/grupos/frmCad_SubDetalhe.h"

// "Cadastro de Tipo Itens do Vevev"
class TfrmCadTipoItemVevev : public TfrmCad_SubDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadTipoItemVevev(QWidget *parent = nullptr);
    QComboBox *CmbTipoItem;
    QCheckBox *ChbExibirGruposTipoItem;
    void MontaTipoItens();

protected:
    void FormShow() override;
};
