#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

// Master-detail counterpart of TfrmCad_SP2: the descendant runs its list query and procedures, and
// after a save the mode stays s (include, alter and delete enabled) until the next action.
class TfrmCAD_SPMestreDetalhe2 : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCAD_SPMestreDetalhe2(QWidget *parent = nullptr);

    DataGrid *DBG;
    QLineEdit *edtTextoLocaliza;
    QToolButton *btnLocaliza;
    db::Query qryDados;
};
