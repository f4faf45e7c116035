#pragma once
// "Contatos - Funcionário": the main mobile, the landline and another contact of one employee.
#include "core/frmSimples.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmContatosFuncionario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmContatosFuncionario(QWidget *parent = nullptr);

    QLabel *lblFuncionario;
    QLineEdit *edtFoneSMS, *EdtCdTelefones, *edtFOneCelular;
    QPushButton *btnGravar, *btnCancelar;
    int idFuncionario = 0;
    int idFuncionarioComplemento = 0;

    void btnGravarClick();
};
