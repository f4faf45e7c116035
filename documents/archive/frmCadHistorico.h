#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

// "Cadastro de Histórico": a new history entry of a QJX protocol (date, description, event).
class TfrmCadHistorico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadHistorico(QWidget *parent = nullptr);

    QLineEdit *edtData;
    QPlainTextEdit *mmoDescricao;
    QComboBox *cbbEvento;
    QPushButton *btnCancelar, *btnOk;
    int idEvento = 0;

    void MontaEvento();
    void btnOkClick();
};
