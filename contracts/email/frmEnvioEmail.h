#pragma once
#include "core/frmSimples.h"
#include "contracts/email/EnvioEmail.h"

// Common part of the two e-mail dialogs: the contract and client labels, the recipient, the send, copy,
// browser and cancel buttons, and the mailbox read on show.
class TfrmEnvioEmailPai : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEnvioEmailPai(QWidget *parent = nullptr);

    QLabel *lblContrato;
    QLabel *lblCliente;
    QLineEdit *edtEmail;
    QPushButton *btnEnviar;
    QPushButton *btnCopia;
    QPushButton *btnAbrirNavegador;
    QPushButton *btnCancel;

    int dsPorta = 0;
    QString cdContrato;
    QString dsHost, dsEmail, dsSenha, dsEmailPosVenda, dsSenhaPosVenda, nmFantasia;

    void CarregaConfiguracaoEmail();
    // What a caller sets before showing: the contract, the recipient and the two labels (empty: kept).
    void DefineContrato(const QString &cdContrato, const QString &email, const QString &contrato, const QString &cliente);

public slots:
    void btnEnviarClick();
    void btnCopiaClick();
    void btnAbrirNavegadorClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    // What the dialog sends and copies in its current mode.
    virtual bool PreContrato() const { return false; }
    virtual bool PosVenda() const { return false; }
    virtual void PreparaDocumento() {}
    virtual QString Remetente() const = 0;
    virtual QString Assunto() const = 0;
    virtual QStringList Corpo() const = 0;
    virtual QString TextoCopia() const = 0;
    virtual QString ConfirmacaoCopia() const = 0;
    virtual QString LinkNavegador() const = 0;

private:
    contratos::CaixaPostal m_caixa;
};

// The boleto link of chosen invoices ("Faturas": ids joined by "@") or of the whole contract.
class TfrmEnvioEmail : public TfrmEnvioEmailPai {
    Q_OBJECT
public:
    explicit TfrmEnvioEmail(QWidget *parent = nullptr);
    bool flLinkContrato = false;
    QString Faturas;

    // Opens the dialog modally for a contract: its invoices (empty: the contract's boleto link).
    static int Abre(QWidget *parent, const QString &cdContrato, const QList<int> &idFaturas, const QString &email = {},
                    const QString &contrato = {}, const QString &cliente = {});

protected:
    QString Link() const;
    QString Remetente() const override;
    QString Assunto() const override;
    QStringList Corpo() const override;
    QString TextoCopia() const override;
    QString ConfirmacaoCopia() const override;
    QString LinkNavegador() const override { return Link(); }
};

// The payment-options link (payments mode) or the contract document and its annex (contract mode).
class TfrmEnvioEmailContrato : public TfrmEnvioEmailPai {
    Q_OBJECT
public:
    explicit TfrmEnvioEmailContrato(QWidget *parent = nullptr);
    QString cdCPF;
    bool flPagamentos = false;
    bool flPreContrato = false;

    void GeraContratoPDF();
    // Opens the dialog modally in one of its modes.
    static int Abre(QWidget *parent, const QString &cdContrato, bool pagamentos, const QString &cdCPF = {},
                    bool preContrato = false, const QString &email = {}, const QString &contrato = {},
                    const QString &cliente = {});

protected:
    QString LinkPagamento() const;
    bool PreContrato() const override { return true; }
    bool PosVenda() const override { return !flPagamentos; }
    void PreparaDocumento() override;
    QString Remetente() const override;
    QString Assunto() const override;
    QStringList Corpo() const override;
    QString TextoCopia() const override;
    QString ConfirmacaoCopia() const override;
    QString LinkNavegador() const override { return LinkPagamento(); }

private:
    QString m_linkContrato, m_linkAnexo;
};
