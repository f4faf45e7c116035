#pragma once
#include "core/frmCad_SP.h"
#include "registries/pessoas/PessoaFisica.h"
#include <QStringList>
#include <functional>

// Registration of natural persons; also the person picker of other windows.
class TfrmCadPessoaFisica : public TfrmCad_SP {
    Q_OBJECT
    // For callers that open the window by class name (the user screen).
    Q_PROPERTY(bool flCadastroUsuario MEMBER flCadastroUsuario)
    Q_PROPERTY(bool LocalizaID MEMBER LocalizaID)
    Q_PROPERTY(QString nmPessoa READ nmPessoa)
    Q_PROPERTY(QString CPF READ CPF)
public:
    explicit TfrmCadPessoaFisica(QWidget *parent = nullptr);

    bool Inclui = false;
    bool IncluiTitular = false;
    bool LocalizaID = false;
    bool flCadastroUsuario = false;
    bool flCPFObrigatorio = false;
    std::function<void()> P;

    QLineEdit *EdtNmPessoa, *EdtDsApelido, *edtDsNomeSocial, *EdtCdRG, *EdtCdCPF, *EdtDtNascimento, *EdtDtFalecimento,
        *medtFoneSMS, *EdtCdTelefones, *EdtDsEmail;
    QComboBox *cmbGenero, *cmbEstadoNascimento, *cmbCidadeNascimento, *cmbProfissao, *cbbTipoAposentadoria, *cmbReligiao,
        *cmbEstadoCivil;
    QPushButton *btnEstadoCivil, *btnProfissao, *btnCidadeNascimento, *BtnReligiao, *BtnTipoAposentadoria, *btnUltimoDesejo;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;

    // The data tab as typed.
    TDadosPessoaFisica Dados() const;
    QString nmPessoa() const;
    QString CPF() const;

signals:
    // The window is closing, for whatever reason (P runs at the same moment).
    void Fechada();

public slots:
    void tbtIncluiClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void btnOKClick() override;
    void dbgDblClick() override;
    void btnLocalizaClick() override;
    void EdtCdCPFExit();
    void cmbProfissaoChange();
    void btnUltimoDesejoClick();

protected:
    // After a committed save: the pending wishes went with the person.
    void AposExecutarGravacao() override;
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void MontaGenero();
    void MontaEstadoNascimento(int idEstado);
    void MontaCidadeNascimento(int idCidade);
    void RetornaCidadeNascimento();
    void MontaEstadoCivil();
    void MontaProfissao();
    void MontaTipoAposentadoria();
    void MontaReligiao();
    template <class T> void AbrePicker(int &chave, void (TfrmCadPessoaFisica::*remonta)());

    int idGenero = 1, idEstadoCivil = 0, idProfissao = 0, idCidadeNascimento = 0, idReligiao = 0, idTipoAposentadoria = 0;
    QStringList DesejosPendentes;   // wishes typed while the person was being included
    bool m_gravou = false;          // the last save reached the database and was accepted
};
