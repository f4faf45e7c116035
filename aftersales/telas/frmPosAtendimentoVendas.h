#pragma once
// "Atendimento Pós Vendas": the follow-up call of an audited sale at 45, 75 or 120 days. It shows the
// bucket's call text with the client's data, records the client's answers and closes; the after-sales
// status does not change.
#include "aftersales/posvenda/PosAtendimentoVendas.h"
#include "core/frmSimples.h"

class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfrmPosAtendimentoVendas : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPosAtendimentoVendas(QWidget *parent = nullptr);
    ~TfrmPosAtendimentoVendas() override;

    int idVenda = 0;
    int idTempoContrato = 0;   // 2: 45 days, 3: 75 days, 4: 120 days
    aftersales::DadosPosAtendimento Dados;

    // 45 days, paid
    QWidget *pnl45;
    QPlainTextEdit *mmo45;
    QRadioButton *rbAppSim, *rbAppNao, *rb45Sim, *rb45Nao;
    QLabel *lblApp;
    QDoubleSpinBox *edtNota45;
    QPushButton *btnFinalizar;
    // 45 days, overdue
    QWidget *pnl45Vencido;
    QPlainTextEdit *mmo45Vencido;
    QLabel *lblVencidas;
    QPushButton *btnFilizar45;
    // 75 days
    QWidget *pnl75;
    QPlainTextEdit *mmo75;
    QRadioButton *rb75Sim, *rb75Nao;
    QDoubleSpinBox *edtNota75;
    QPushButton *btnFilizar75;
    // 120 days
    QWidget *pnl120;
    QPlainTextEdit *mmo120, *mmoSugestao;
    QPushButton *btnFilizar120;

    void MontaDados();

protected:
    void FormShow() override;

private:
    // One answer; false (after the failure message) when it was not written.
    bool SPIResposta(int idPergunta, bool resposta, const QVariant &nota, const QVariant &observacao);
    void btnFinalizarClick();
    void btnFilizar45Click();
    void btnFilizar75Click();
    void btnFilizar120Click();
};
