#pragma once
#include "core/frmSimples.h"

// "Cadastro de CEP": registers a street's CEP, proposing the addresses the postal-code service knows for
// the street's words in its city; a typed CEP is looked up too.
class TfrmCadastraCEP : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadastraCEP(QWidget *parent = nullptr);

    int idLogradouro = 0;
    QLabel *lblLogradouro, *lblBairro, *lblCidade;
    QLineEdit *edtCEP;
    QTreeWidget *lsvEnderecos;
    QPushButton *btnOK, *btnCancelar;

    void MontaQry();
    void AlteraLogradouro();
    // The CEP field's text ("99999-999"), blanks where nothing was typed.
    QString TextoCEP() const;

public slots:
    void edtCEPExit();
    void lsvEnderecosSelectItem(QTreeWidgetItem *item);
    void btnOKClick();
    void btnCancelarClick();
    void Label4Click();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QString nmLogradouro, nmCidade, sgEstado;
    int idBairro = 0;
};
