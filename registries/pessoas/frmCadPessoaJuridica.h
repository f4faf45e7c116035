/*
 * Declares the company window: openers set its public flags, the overrides load and write the
 * record, and Dados returns what is typed.
 */
#pragma once
#include "core/frmCad_SP.h"
#include "registries/pessoas/PessoaJuridica.h"

// Registration of legal persons; also their picker.
class TfrmCadPessoaJuridica : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadPessoaJuridica(QWidget *parent = nullptr);

    // Read in FormShow, so set it before showing the window.
    bool Inclui = false;
    // Makes the next MontaQry read by ChaveID, which also clears it.
    bool LocalizaID = false;
    QLineEdit *EdtNmPessoa, *EdtcdCNPJ, *EdtNmRazaoSocial, *EdtCdTelefones, *EdtDsEmail, *edtEmailResponsavel, *edtSenha;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;

    TDadosPessoaJuridica Dados() const;

public slots:
    void tbtGravaClick() override;
    void btnLocalizaClick() override;
    void EdtcdCNPJExit();

protected:
    void FormShow() override;

private:
    int idPessoa = 0;
    // Refreshed by SetFields from the loaded row.
    bool flSenhaGravada = false;
};
