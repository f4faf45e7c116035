#pragma once
#include "core/frmSimples.h"
#include "registries/AtualizaCPF.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Atualização CPF": a person without a valid CPF receives one; the dialog is left only by a successful update.
class TfrmAtualizaCPF : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaCPF(QWidget *parent = nullptr);

    int idPessoa = 0;
    int idContrato = 0;
    bool AtualizaFuncionario = false;
    QLabel *lblPessoa;
    QLineEdit *edtCPF;
    QPushButton *btnConfirma;

public slots:
    void btnConfirmaClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    bool m_atualizado = false;
};
