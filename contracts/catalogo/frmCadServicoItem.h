#pragma once
#include "core/frmCad_SP.h"

// Links a plan service to a stock item and tells with what the item goes out: the contract, the
// packaging, the member card, the booklet.
class TfrmCadServicoItem : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadServicoItem(QWidget *parent = nullptr);
    QComboBox *cmbServico, *cmbItem;
    QCheckBox *chkContrato, *chkEmbalagem, *chkCartao, *chkCarne;

    void SetFields() override;
};
