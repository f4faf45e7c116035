#pragma once
// "Percentuais da Carência": one waiting-period day range ("from" and "to", whole days) and its
// service-order type, asked before it is added to a promotion. "Cancelar" closes adding nothing.
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;
class TIntegerEdt;

class TfrmEditaPercentuaisDaCarencia : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaPercentuaisDaCarencia(QWidget *parent = nullptr);

    TIntegerEdt *edtDiasDe, *edtDiasAte;
    QComboBox *cbbTipoOS;
    QPushButton *btnOK, *btnCancelar;

    int QtDiasDe() const;
    int QtDiasAte() const;
    int IdTipoOS() const;

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
};
