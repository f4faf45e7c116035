#pragma once
// The after-sales statuses ("Cadastro de Status"): a name and the four flags the after-sales work reads.
#include "core/frmCad_SP.h"

class QCheckBox;
class QLineEdit;

class TfrmCadStatusPosVenda : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadStatusPosVenda(QWidget *parent = nullptr);

    QLineEdit *EdtNmStatus;
    QCheckBox *chkPresencial, *chkAuditagemApp, *chkAuditado, *chkNaoAuditagem;
};
