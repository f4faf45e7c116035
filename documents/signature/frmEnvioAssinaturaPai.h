#pragma once
// The send dialogs of a contract or pre-contract for electronic signature ("Enviar E-mail - Contrato"):
// the holder shown, one generation of the signing link per opening (ClickSign or ForSign), and its
// delivery by e-mail, WhatsApp Web or the clipboard.
#include "contracts/email/EnvioEmail.h"
#include "core/frmSimples.h"
#include "documents/signature/ConfigAssinatura.h"
#include "documents/signature/EnvioAssinatura.h"
#include "documents/signature/ListaAssinaturas.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TRadioGrupo;

class TfrmEnvioAssinaturaPai : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEnvioAssinaturaPai(bool doisServicos, QWidget *parent = nullptr);

    // Set by the opener.
    QString cdContrato;
    QString nnAssinatura;               // "1" e-mail, "2" SMS, "3" WhatsApp
    QString idVenda;
    bool flPrecontrato = false;
    QString idFilialContrato;

    // Filled by the dialog.
    QString Diretorio;
    QString idEmpresa, nmFantasia, dsHost, dsEmailAssinatura, dsSenhaAssinatura;
    int dsPorta = 587;
    assinatura::EnvioAssinatura Envio;
    assinatura::ConfigAssinatura Config;

    QLabel *lblContrato, *lblCliente, *lblClienteCPF, *lblClienteDtNasc;
    QLineEdit *edtClienteCelular, *edtClienteEmail;
    TRadioGrupo *rgAutenticacao, *rgPlataforma;
    QCheckBox *chkTermo;
    QPushButton *btnEnviar, *btnCopia, *btnWhatsapp, *btnCancel;

    // The mobile's digits, without the mask's literals.
    QString Celular() const;

    void btnEnviarClick();
    void btnWhatsappClick();
    void btnCopiaClick();
    // Generates the link once per opening (the deliveries after the first reuse it). True when a link exists.
    bool GeraAssinatura();

    // Produces the PDF of the send into Envio (names and file); false when nothing was produced (the
    // printing told the user why). The program's is the contract printing; tests replace it.
    using GeradorPdf = std::function<bool(TfrmEnvioAssinaturaPai &)>;
    static GeradorPdf &GeraArquivoContrato();
    // Opens an address in the browser (tests replace it).
    static std::function<void(const QString &)> &AbreNavegador();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    // The holder and the branch of the mail settings, as each dialog reads them.
    virtual assinatura::Titular CarregaTitular() = 0;
    virtual int FilialDoEmail() = 0;
    virtual QString RegraDoEmail() const = 0;

    bool ForSignEscolhido() const;

private:
    void CarregaConfiguracaoEmail();
    void GeraAssinaturaClickSign();
    void GeraAssinaturaForSign();
    bool EnviarEmail(const QString &TipoAssinante, const QString &dsEmail);
    bool Valida(bool porEmail);
    void Habilita(bool sim);
    void RemovePdf();
    int Canal() const;

    bool m_doisServicos;
    bool m_gerado = false;
    contratos::CaixaPostal m_caixa;
};
