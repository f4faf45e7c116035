#pragma once
#include "core/frmSimples.h"
#include "registries/pessoas/AtualizaCPF.h"

// "Atualização CPF": a person without a valid CPF receives one; the dialog is left only by a successful update.
class TfrmAtualizaCPF : public TfrmSimples {
    Q_OBJECT
    // Set by the screens that open it by name (after login, at the cash desk).
    Q_PROPERTY(int idPessoa MEMBER idPessoa)
    Q_PROPERTY(bool AtualizaFuncionario MEMBER AtualizaFuncionario)
    Q_PROPERTY(QString nmPessoa READ nmPessoa WRITE setNmPessoa)
    Q_PROPERTY(QString CPF READ CPF)
public:
    explicit TfrmAtualizaCPF(QWidget *parent = nullptr);

    int idPessoa = 0;
    int idContrato = 0;
    bool AtualizaFuncionario = false;
    QLabel *lblPessoa;
    QLineEdit *edtCPF;
    QPushButton *btnConfirma;

    QString nmPessoa() const;
    void setNmPessoa(const QString &nome);
    QString CPF() const;   // the digits typed

public slots:
    void btnConfirmaClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction &Action) override;

private:
    bool m_atualizado = false;
};
