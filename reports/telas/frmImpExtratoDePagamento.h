#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QLabel;

// "Extrato de Pagamento": the monthly-fee invoices of one contract chosen in the contract picker, limited
// to a range of due months and of payment dates.
class TfrmImpExtratoDePagamento : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpExtratoDePagamento(QWidget *parent = nullptr);

    QLabel *lblCdContrato, *lblNmPessoa;
    QLineEdit *edtDtVencimentoIni, *edtDtVencimentoFim, *edtDtPagamentoIni, *edtDtPagamentoFim;
    QPushButton *btnOutroContrato, *btnVisualizar;
    int idContrato = 0;

    void btnOutroContratoClick();
    void btnVisualizarClick();

protected:
    void FormShow() override;

private:
    void MontaContrato();
};
