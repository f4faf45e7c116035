#pragma once
// "Gera Cupons Retroativo": the twenty-year promotion's retroactive coupons, one candidate invoice at a time.
#include "core/frmSimples.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmGeraCuponsRetroativo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGeraCuponsRetroativo(QWidget *parent = nullptr);

    QLabel *lblStatus;
    QPushButton *btnGerarCupons;
    QProgressBar *pbProgresso;

public slots:
    void btnGerarCuponsClick();
};
