#pragma once
// "Cadastro de Profissional": health professionals with their specialities and priced services; also the
// picker of the partner registry's professionals page.
#include "core/frmCad_SPMestreDetalhe.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TfrmCadProfissional : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadProfissional(QWidget *parent = nullptr);

    QLineEdit *edtNmProfissional, *edtDsEmail, *edtCdRegistro, *edtCdCPF, *edtDsSite;
    QPlainTextEdit *mmoDsObservacao;
    QWidget *tbsEspecialidade, *tbsServicos;
    QTreeWidget *lsvEspecialidade, *lsvServicos;
    QPushButton *btnIncluirEspecialidade, *btnExcluirEspecialidade, *btnAdicionarServico, *btnRemoverServico;

    void MontaEspecialidadesDoProfissional();
    void MontaServicosDoProfissional();

public slots:
    void btnIncluirEspecialidadeClick();
    void btnExcluirEspecialidadeClick();
    void btnAdicionarServicoClick();
    void btnRemoverServicoClick();
};
