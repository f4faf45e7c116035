#pragma once
// "Solicitação de Boleto": the window shown while a boleto request is attended; it only names the contract,
// the holder and the months asked for, which the queue fills. No stopwatch, and Esc does not close it.
#include "backoffice/cpd/VisualizadorCPD.h"

class QLabel;

class TfrmVisualizaSolicitacaoBoleto : public cpd::TfrmVisualizadorCPD {
    Q_OBJECT
public:
    explicit TfrmVisualizaSolicitacaoBoleto(QWidget *parent = nullptr);

    QLabel *lblContrato;   // "00000"
    QLabel *lblTitular;    // "Nome"
    QLabel *lblInicial;    // "00/0000"
    QLabel *lblFinal;      // "00/0000"

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
