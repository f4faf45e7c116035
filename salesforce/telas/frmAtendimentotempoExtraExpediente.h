/*
 * Declares a dialog whose two public click handlers share one private routine that differs by
 * status and message texts.
 */
#pragma once
// "Atendimento Tempo Extra": approves or rejects one open overtime request.
#include "core/frmSimples.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmAtendimentotempoExtraExpediente : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtendimentotempoExtraExpediente(QWidget *parent = nullptr);

    QLineEdit *edtFuncionario, *edtTempoSolicitado;
    QPlainTextEdit *mmoJustificativa;
    QPushButton *btnAprovar, *btnReprovar;
    // Key of the request to decide; the opener sets it before a button is used.
    int idSOlicitacao = 0;

    void btnAprovarClick();
    void btnReprovarClick();

private:
    void Atende(int status, const QString &pergunta, const QString &sucesso, const QString &falha);
};
