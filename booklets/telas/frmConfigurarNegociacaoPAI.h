#pragma once
#include "booklets/negociacao/Negociacao.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

// "Configurar Negociação": a contract's open monthly invoices ticked, launched as one instalment and
// saved as a negotiation invoice with its boleto.
class TfrmConfigurarNegociacaoPAI : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConfigurarNegociacaoPAI(QWidget *parent = nullptr);

    QPushButton *btnOutroContrato, *btnLancarFaturas, *BtnGravar, *btnImprimirBoleto, *btnLink;
    QLabel *LblContrato, *LblCliente, *LblTelefone, *LblEndereco, *LblBairroCidade, *LblCEP;
    QTreeWidget *LSV, *LSVFaturasDaNegociacao;
    QLineEdit *EdtDtNegociacao, *EdtJustificativa, *EdtPrimeiroVencimento, *EdtQtParcelas, *EdtValorParcelas;
    QComboBox *CmbFormaPagamento;

    int idContrato = 0;
    int idNegociacao = 0;
    int idFaturaCriada = 0;
    util::Dinheiro vlNegociacao;

    // After the contract finder: loads the contract and its open invoices.
    void CarregaContrato(int id);
    void MontaDados();
    void MontaFaturas();
    void MontaFaturasDaNegociacao();
    void RecalculaValor();
    void HabilitaComponentes(bool Habilita);

public slots:
    void btnOutroContratoClick();
    void btnLancarFaturasClick();
    void BtnGravarClick();
    void btnImprimirBoletoClick();
    void btnLinkClick();

protected:
    void FormShow() override;

private:
    bool ValidaDadosDoTitular();
    QList<int> FaturasComBoleto() const;   // the instalments that have a boleto
    negociacao::ContratoNegociacao m_contrato;
    QList<int> m_lancadas;          // invoices ticked when the instalment was launched
};
