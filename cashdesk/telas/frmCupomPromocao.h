#pragma once
#include "core/frmCad_SP.h"

class QLabel;
class QTreeWidget;

// "Cupons Promoção": a plan holder's promotion coupons, looked up by contract, name or CPF. Read only:
// the coupons are filled outside the program. Only holders that are natural persons are found.
class TfrmCupomPromocao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCupomPromocao(QWidget *parent = nullptr);

    QLabel *lblNmTitular, *lblCdCpf;
    QTreeWidget *lvCupom;

    void MontaQry(bool PreencherCampos) override;
    void SetKey() override;
    void SetFields() override;

public slots:
    void tbsDadosShow() override;
    void dbgDblClick() override;

protected:
    void FormShow() override;
};
