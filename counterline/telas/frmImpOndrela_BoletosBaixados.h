#pragma once
// "Boletos baixados": settled boletos of both banks or one, by payment date, credit date, both or neither,
// of the user's branches.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QCheckBox;
class QRadioButton;

class TfrmImpOndrela_BoletosBaixados : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpOndrela_BoletosBaixados(QWidget *parent = nullptr);

    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais;
    QRadioButton *rbTodos, *rbBradesco, *rbItau;
    QCheckBox *chbDataPagamento, *chbDataCredito;
    QLineEdit *edtDtIniPagamento, *edtDtFimPagamento, *edtDtIniCredito, *edtDtFimCredito;
    QPushButton *btnVisualizar;
    db::Query QRY;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
