/*
 * Declares the data-entry form for companies. It plugs into the TfrmCad_SP base by overriding its
 * query, insert, update, delete and field-loading steps.
 */
#pragma once
#include "core/frmCad_SP.h"
#include "registries/empresas/CadastroEmpresa.h"

// Registry of the group's companies (legal identity, plan name, logo, head office, mail settings).
class TfrmCadEmpresa : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadEmpresa(QWidget *parent = nullptr);

    // The widget pointers carry no default value, so nothing may read them before the constructor
    // has set them.
    QCheckBox *chkAtivas;
    QLineEdit *edtRazaoSocial, *edtNomeFantasia, *edtCNPJBasico, *edtNomePlano;
    QSpinBox *edtCodEmpresaTrevalto;
    QCheckBox *chkDesativada, *chkTrevalto;
    QComboBox *CmbLogomarca;
    QLineEdit *edtCNPJMatriz, *edtEndereco, *edtNumero;
    QToolButton *btnEndereco;
    QLineEdit *edtPorta, *edtHost, *edtEmail, *edtSenha, *edtEmailPosVenda, *edtSenhaPosVenda;
    QLineEdit *edtEmailAssinatura, *edtSenhaAssinatura;

    // Unlike the pointers above, both ids start at 0, so they can be read before a record is
    // loaded.
    int idEnderecoMatriz = 0;
    int idLogomarca = 0;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;

    // Values of the data page.
    TEmpresaDados Dados() const;
    void MontaLogomarcas();

public slots:
    void tbtIncluiClick() override;
    void cmbLocalizaPorChange();
    void edtEnderecoRightButtonClick();
};
