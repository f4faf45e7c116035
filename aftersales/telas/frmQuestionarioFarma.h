#pragma once
// "Questionário FarmaTavoro": a family's medicine spending and pharmacy habits, one row per interview.
// The stored answers are the positions of the choices, so the order of each list is part of the data.
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class TIntegerEdt;

class TfrmQuestionarioFarma : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmQuestionarioFarma(QWidget *parent = nullptr);
    ~TfrmQuestionarioFarma() override;

    TIntegerEdt *edtEdtCdContrato, *edtEdtDiaMedicamento, *edtDiaPagamento;
    QComboBox *cbbValor, *cbbQtdContinuo, *cbbFormaPagamento, *cbbFarmacia;
    QRadioButton *rdbContinuo, *rdbEsporadico, *rdbPerfumariaSim, *rdbPerfumariaNao, *rdbEntregaSim, *rdbEntregaNao;
    QPushButton *btnSalvar;

private:
    void btnSalvarClick();
    // The answers of a fresh interview: contract 0, both days 1, first choices, no pharmacy.
    void Limpa();
};
