#pragma once
// The card request screen and the contract window's card menu.
#include "contracts/cartoes/SolicitaCartao.h"
#include "core/frmSimples.h"

// "Solicitação de Cartão".
class TfrmSolicitaCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitaCartao(QWidget *parent = nullptr);
    bool Gratuito = false, Metropolitana = false;
    int cdContrato = 0, idContrato = 0, Filial = 0;
    QString nmPessoa;
    util::Dinheiro vlCartao;
    int qtdAtivos = 0, qtdCartoesGratuitos = 0, qtdCartoesPermitidos = 0;
    int idSolicitacao = 0;

    QLabel *lblContrato, *lblTitular, *LblCartao, *lblVencimento, *lblValor, *LblTroco;
    QSpinBox *speQuantidade;
    QDoubleSpinBox *EdtRecebido;
    QPushButton *btnRegistra, *btnCancela;

    void VerificaAutonomiaCartaoGratuito();
public slots:
    void speQuantidadeChange();
    void EdtRecebidoExit();
    void btnRegistraClick();
protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
private:
    util::Dinheiro recebido() const;
    QString proximaReferencia() const;
    QDate m_validade;
};

namespace contrato { class JanelaContrato; }
namespace cartoes {
// The contract window's card menu ("Cartão"): free and commercial card requests; the items are enabled
// by their codes when a contract is shown.
void ConectaMenuCartao(contrato::JanelaContrato *janela);
} // namespace cartoes
