/*
 * Declares the coordinator registry, which overrides the base class steps for querying, filling,
 * saving and deleting, and adds the pickers for the person and the employee.
 */
#pragma once
#include "core/frmCad_SP.h"

// Registry of the coordinators: a natural person who is a payroll employee.
class TfrmCadCoordenador : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadCoordenador(QWidget *parent = nullptr);
    QLineEdit *edtNome, *edtNascimento, *edtFalecimento, *edtCPF, *edtRG, *edtSexo, *edtEstadoCivil;
    QLineEdit *edtNaturalidade, *edtTelefones, *edtReligiao, *edtProfissao, *edtFuncionario;
    QToolButton *btnPessoa, *btnFuncionario;
    QCheckBox *chkAtivo;
    // Keys of the chosen person and employee, where 0 means none yet; saving needs both above 0.
    int idPessoaFisica = 0;
    int idFuncionario = 0;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
    void MontaDadosPessoa();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void btnPessoaClick();
    void btnFuncionarioClick();
private:
    void parametros(db::StoredProc &sp);
};
