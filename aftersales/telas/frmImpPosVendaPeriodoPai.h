#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// Base of the after-sales report screens filtered by a sale period and the places the user sees: the two
// dates (the current month at opening) over the regional, administrative branch and branch lists, filled
// once from the user's visible places; the screen adds its own lists and button below them.
class TfrmImpPosVendaPeriodoPai : public TfrmImpContratoPai {
    Q_OBJECT
public:
    QLineEdit *edtInicio, *edtFim;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;

protected:
    // `filiaisAdmDesativadas`: the administrative branch list shows deactivated ones too.
    TfrmImpPosVendaPeriodoPai(const QString &titulo, bool filiaisAdmDesativadas, QWidget *parent);

    void FormShow() override;
    // The date of a period field; false (the message shown, the field focused) when it is no valid date.
    static bool DataDoPeriodo(QLineEdit *edt, const QString &mensagem, QDate &data);

private:
    bool filiaisAdmDesativadas;
};
