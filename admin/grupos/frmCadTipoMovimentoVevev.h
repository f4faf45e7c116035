/*
 * Declares the movement-type variant of the group assignment form, with its own combo, check box,
 * fill method and show step.
 */
#pragma once
#include "admin/grupos/frmCad_SubDetalhe.h"

// "Cadastro de Tipo Movimentos do Vevev"
class TfrmCadTipoMovimentoVevev : public TfrmCad_SubDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadTipoMovimentoVevev(QWidget *parent = nullptr);
    QComboBox *CmbTipoMovimento;
    QCheckBox *ChbExibirGruposTipoMovimento;
    void MontaTipoMovimentos();

protected:
    void FormShow() override;
};
