#pragma once
// "Atualizar Dados Cliente": completes what is missing of one person listed on an add-on (CPF, birth date,
// mobile, e-mail, RG). Known data cannot be changed here: a field is open only while it is empty.
#include "backoffice/solicitacao/DadosSolicitacao.h"
#include "core/frmSimples.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAlterarCpfNascimentoCliente : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlterarCpfNascimentoCliente(QWidget *parent = nullptr);

    bool flTeleMedicina = false;

    QLabel *lblNomeCliente;
    QLineEdit *EdtCdCPF, *EdtDtNascimento, *medtFoneSMS, *EdtDsEmail, *edtRG;
    QPushButton *Button1, *Button2;

    void Button1Click();

protected:
    void FormShow() override;
};

namespace backoffice {
// "Alterar Dados" of the individually billed persons: refuses without a person or for a complete one,
// otherwise opens the dialog for it and, on OK, writes the five values back. True when they changed.
bool AlterarDadosPessoaAditivo(QWidget *dono, PessoaAditivo *pessoa);
} // namespace backoffice
