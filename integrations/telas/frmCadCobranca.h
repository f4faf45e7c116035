#pragma once
// "Cadastro de Cobrança": a contract's registration with the collection agency CENTERCOB (energy bill,
// credit card or automatic debit), and the history of the agency's return occurrences.
#include "core/frmCad_SPMestreDetalhe.h"
#include "integrations/centercob/Cobranca.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TDataEdt;
class TFloatEdt;
class TIntegerEdt;

class TfrmCadCobranca : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadCobranca(QWidget *parent = nullptr);

    QLineEdit *edtContrato;
    QPushButton *btnContrato;
    QComboBox *cmbTipoCobranca;
    TFloatEdt *edtValorParcela;
    TDataEdt *edtVencimentoPrimeira;
    QRadioButton *rbPessoaFisica, *rbPessoaJuridica;
    QLabel *lblNome, *lblCPF, *lblRG, *lblRazao, *lblNascimento, *lblPai, *lblMae;
    QLineEdit *edtNome, *edtRazaoSocial, *edtCPF, *edtRG, *edtEmail, *edtPai, *edtMae;
    TDataEdt *edtNascimento;
    QLineEdit *edtEndereco, *edtNumero, *edtComplemento, *edtBairro, *edtCidade, *edtCEP;
    QComboBox *cmbUF;
    QLineEdit *edtTelefone1, *edtTelefone2, *edtCelular;
    QStackedWidget *pgcCanal;
    QLineEdit *edtUnidadeConsumidora;
    TDataEdt *edtDataLeitura, *edtVencimentoConta;
    QComboBox *cmbBandeira;
    QLineEdit *edtCartao, *edtValidadeCartao, *edtCodSeguranca;
    QComboBox *cmbBanco;
    QLineEdit *edtAgencia, *edtDigitoAgencia, *edtConta, *edtDigitoConta, *edtOperacao;
    QCheckBox *chkVencimentoUtil;
    TIntegerEdt *edtQtDias;
    QWidget *tbsHistorico;
    QTreeWidget *lsvHistorico;

    // The registration as typed on the page.
    centercob::TCobranca Dados() const;
    // Fills the history list of the registration shown.
    void MontaHistorico();
    // The contract's payer data on the page (after the contract search).
    void CarregaContrato(int idContrato);

    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void btnContratoClick();
    void TipoPessoaClick();
    void TipoCobrancaChange();
    void AgenciaExit();

private:
    int IdContrato = 0;
    int NovaChave = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Grava();
};
