#pragma once
#include "core/frmSimples.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// "Atualização Cadastral - Dados Cliente": the cashier confirms the holder's phones, mobile, e-mail and CPF
// with the client. OK after saving; Cancel after a reason for not updating was recorded.
class TfrmAtualizaContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaContrato(QWidget *parent = nullptr);

    int idPessoa = 0;
    int idContrato = 0;
    // The values the dialog opened with (compared against on saving).
    QString Fones, Celular, Email, Cpf;
    // The contract has no CPF: the dialog cannot be cancelled.
    bool flBoqueiaSemCPF = false;

    QLineEdit *EdtCdTelefones, *medtFoneSMS, *edtEmail, *EdtCdCPF;
    QPushButton *btnCancelar, *btnConfirmar;

    // Puts the loaded values into the edits.
    void CarregaValores();
    // The reason for not updating (the desk's input box; a test may put another in its place); false when
    // the box was closed.
    std::function<bool(QString &motivo)> PedeMotivo;

public slots:
    void btnConfirmarClick();
    void btnCancelarClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    bool m_podeFechar = false;
};
