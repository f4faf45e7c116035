#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

class QComboBox;

// Registry of states with their region.
class TfrmCadEstado : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadEstado(QWidget *parent = nullptr);
    QLineEdit *edtSigla;
    QComboBox *cmbRegiao;
    int idRegiao = 0;

    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

protected:
    void LimpaPai() override;
    void MostraPai() override;
    void DadosEditaveis(bool editaveis) override;
};
