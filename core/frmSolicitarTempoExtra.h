#pragma once
#include "core/frmSimples.h"
#include "core/db/StoredProc.h"

// Checks of an overtime request, in the dialog's order: the message of the first one that fails
// (empty when the request is valid) and the field to focus (0 time, 1 justification).
struct TVerificacaoTempoExtra {
    QString Mensagem;
    int Campo = -1;
    bool valida() const { return Mensagem.isEmpty(); }
};
TVerificacaoTempoExtra VerificaTempoExtra(const QString &hora, const QString &justificativa,
                                          const QString &horarioMaximo);

// Overtime request of the working-hours guard: the time wanted beyond the end of the day and why.
class TfrmSolicitarTempoExtra : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitarTempoExtra(QWidget *parent = nullptr);

    QLineEdit *EdtHora;
    QPlainTextEdit *edtJustificativa;
    QLabel *lblInfor;
    QPushButton *btnGravar;
    QPushButton *btnCancelar;
    db::StoredProc SPI;
    QString HorarioMaximo;

public slots:
    void btnGravarClick();

protected:
    void FormShow() override;
};
