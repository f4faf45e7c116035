#pragma once
// "Recargas": the counter window that sells a cellphone top-up, a PIN, TV credit or a raffle ticket over
// the provider's REST interface, with the attendant's open totals and the links to the status check,
// the receipt, the pending transactions and the provider's sales of the day.
#include "counterline/recargas/VendaRV.h"
#include "counterline/telas/frmVendaRecargaPAI.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TfrmCadRecargasRvHub : public TfrmVendaRecargaPAI {
    Q_OBJECT
public:
    explicit TfrmCadRecargasRvHub(QWidget *parent = nullptr);
    ~TfrmCadRecargasRvHub() override;

    QString LojaR, LoginR, SenhaR, ChaveFiliacao;
    bool flTelaDeBaixa = false;

    QLabel *lblCpfSorteio;
    QLineEdit *edtCpfSorteio;
    QPushButton *lnkStatus, *lnkComprovante, *lnkPendentes, *lnkVendas;

    void MontaOperadoras();
    void MontaValores();
    void MontaTotais();
    void cbbOperadoraClick();
    void rgTipoClick();
    void btnRecargaClick();
    void ImprimeComprovante(int idLancamento);
    // The four links (also Ctrl+1..4).
    void AbreStatus();
    void AbreComprovante();
    void AbrePendentes();
    void AbreVendas();

protected:
    void FormShow() override;

private:
    void RealizaRecarga(const recargas::PedidoVenda &p);
    void edtNumeroExit();
    void Reinicia();
    const recargas::Operadora *OperadoraAtual() const;
    QList<recargas::Operadora> m_operadoras;
    QList<recargas::Produto> m_produtos;
    recargas::ConfigRV m_cfg;
};
