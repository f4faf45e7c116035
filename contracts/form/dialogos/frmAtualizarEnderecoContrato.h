#pragma once
#include "core/frmSimples.h"

// "Atualizar Endereço do Contrato": turns the free-text address kept in a contract's observation into
// registered residence and billing streets, without the full contract window.
class TfrmAtualizarEnderecoContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizarEnderecoContrato(QWidget *parent = nullptr);

    int idContrato = 0;
    int idLogradouroReside = 0;
    int idLogradouroCobra = 0;

    // One address block: the four lists (state, city, district, street), the street registry button,
    // the typed fields and the street's data.
    struct Bloco {
        QComboBox *cmbEstado, *cmbCidade, *cmbBairro, *cmbLogradouro;
        QPushButton *btnLogradouro;
        QLineEdit *edtCEP, *edtNumero, *edtComplemento, *edtPontoRef, *edtDistrito, *edtCidadeDistrito,
            *edtEstadoDistrito;
    };
    Bloco Reside, Cobra;

    QLineEdit *EdtLocaliza;
    QPushButton *btnLocaliza, *btnSalvarEndereco;
    QLabel *lblContrato, *lblTitular, *lblFilial, *lblObservacao;

    void MontaQRY();
    // Rebuilds a block's lists from level `nivel` (0 state .. 3 street) down, selecting `id` at that level.
    void MontaNivel(bool reside, int nivel, int id);
    // Reloads a block from its street: CEP, district and every list down to the street.
    void CarregaBloco(bool reside);

public slots:
    void btnLocalizaClick();
    void btnSalvarEnderecoClick();

protected:
    void FormShow() override;

private:
    Bloco &bloco(bool reside) { return reside ? Reside : Cobra; }
    int &idLogradouro(bool reside) { return reside ? idLogradouroReside : idLogradouroCobra; }
    QWidget *criaBloco(bool reside, const QString &titulo);
    void escolhido(bool reside, int nivel);
    void escolheNoCadastro(bool reside);
};
