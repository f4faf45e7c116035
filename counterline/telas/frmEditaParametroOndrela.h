#pragma once
// "Editar Limite Individual": a branch's limit of days back and the date it holds until.
#include "core/frmSimples.h"

#include <QDate>

class QLineEdit;
class QPushButton;
class TIntegerEdt;

class TfrmEditaParametroOndrela : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaParametroOndrela(QWidget *parent = nullptr);

    TIntegerEdt *edtLimite;
    QLineEdit *edtVencimento;
    QPushButton *btnOK;
    QDate Vencimento;   // after OK

    void btnOKClick();
};
