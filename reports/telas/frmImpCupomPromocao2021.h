#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QListWidget;
class QCheckBox;

// "Cupom Promoção 2021": the paid invoices of contracts in good standing that earn a coupon, with the way
// each was paid.
class TfrmImpCupomPromocao2021 : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpCupomPromocao2021(QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbTipoFatura, *clbTipoPagamento;
    QCheckBox *ChbRegional, *ChbTipoFatura, *ChbTipoPagamento;
    QComboBox *CmbFilialAdministrativa, *CmbFilial;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;

    void MontaFilialAdministrativa();
    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
