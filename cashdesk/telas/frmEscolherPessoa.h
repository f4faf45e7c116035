#pragma once
#include "core/frmSimples.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;

// Picks who of a contract receives a document at the desk and which kind of document it is. The caller
// sets idContrato; OK gives idPessoaContrato and idTipoDocumento.
class TfrmEscolherPessoa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherPessoa(QWidget *parent = nullptr);
    int idContrato = 0;
    int idPessoaContrato = 0;
    int idTipoDocumento = 0;

    QComboBox *cbbPessoa;
    QGroupBox *rgpDocumentos;
    QButtonGroup *grpDocumentos;
    QPushButton *btnOK, *btnCancelar;

protected:
    void FormShow() override;

private:
    void Confirma();
};
