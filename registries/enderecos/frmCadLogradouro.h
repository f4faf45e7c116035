#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

// Registry of streets with their postal code; the street picker of the contract, company, branch and
// dependant windows. Callers set Altera (alteration allowed) and isCadastroContrato (contract entry).
class TfrmCadLogradouro : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadLogradouro(QWidget *parent = nullptr);

    QLineEdit *edtNmBairro, *edtCdCEP, *edtCidade, *edtEstado, *edtUF, *edtDistrito;
    QPushButton *btnDistrito;
    int idBairro = 0;
    int idDistrito = 0;
    bool Altera = true;
    bool isCadastroContrato = false;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;

    // A neighbourhood or district chosen (by its picker): the parent fields are read again.
    void DefineBairro(int id);
    void DefineDistrito(int id);

    // The CEP field's text, the empty mask when nothing was typed.
    QString TextoCEP() const;

public slots:
    void tbtAlteraClick() override;
    void edtCdCEPExit();

protected:
    void LimpaPai() override;
    void MostraPai() override;
    bool ValidaAntes() override;
    bool ValidaDepois() override;
    QString Duplicado(bool incluindo) override;
    QStringList PaisMostrados() const override;
};
