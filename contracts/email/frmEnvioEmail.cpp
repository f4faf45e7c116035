/*
 * Implements the dialogs that send a customer the payment links or the contract, copy them as text
 * or open them in the browser. The base form holds the whole flow: showing it loads the mailbox,
 * and each button then asks the derived form for its sender, subject, body, text or link.
 * TfrmEnvioEmail serves the boleto links, and TfrmEnvioEmailContrato serves payments or the
 * contract by its flPagamentos flag. The contract's links exist only after PreparaDocumento, so
 * sending and copying call it first.
 */
#include "contracts/email/frmEnvioEmail.h"
#include "core/Local.h"
#include "core/net/Armazenamento.h"
#include "core/util/IniFile.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Carriage return, the line separator of the copied texts and of the browser message.
const QChar kCR(13);

// The temporary address of a stored object of the group's bucket.
QString enderecoTemporario(const QString &objeto)
{
    net::TArmazenamento a = Local->Armazenamento();
    QString url;
    // A reported failure and a blank address are treated alike, so a caller that gets a result has
    // a non-empty address. The exception stops the send or copy before anything leaves the form.
    if (!a.AWS_S3_ObterUrlDoArquivo(a.AWS_S3_Bucket(), objeto, 6000, url) || url.isEmpty())
        throw std::runtime_error("Não foi possível obter o endereço do documento do contrato.");
    return url;
}

} // namespace

TfrmEnvioEmailPai::TfrmEnvioEmailPai(QWidget *parent) : TfrmSimples(parent)
{
    FechaComEsc = true;
    resize(520, 180);
    lblContrato = new QLabel(QStringLiteral("Contrato:"), this);
    lblCliente = new QLabel(QStringLiteral("Cliente:"), this);
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    // Sending and copying prepare the document first and may throw, and both go through
    // ExecutaAcao, as the loading of the settings does; the browser handler is called directly.
    auto *h = new TLinhaDeBotoes(
        this, {{QStringLiteral("btnEnviar"), QStringLiteral("Enviar E-mail"), 0, &btnEnviar,
                [this] { ExecutaAcao([this] { btnEnviarClick(); }); }},
               {QStringLiteral("btnCopia"), QStringLiteral("Copiar Link Para Envio"), 0, &btnCopia,
                [this] { ExecutaAcao([this] { btnCopiaClick(); }); }},
               {QStringLiteral("btnAbrirNavegador"), QStringLiteral("Abrir no navegador"), 0, &btnAbrirNavegador,
                [this] { btnAbrirNavegadorClick(); }},
               {QStringLiteral("btnCancel"), QStringLiteral("Cancelar"), 0, &btnCancel, [this] { Fecha(2); }}});
    // Comes after the button row because the row fills the btnAbrirNavegador pointer.
    btnAbrirNavegador->setToolTip(QStringLiteral("Abre o link de pagamento no navegador padrão."));
    auto *v = new QVBoxLayout(this);
    v->addWidget(lblContrato);
    v->addWidget(lblCliente);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("E-mail"), edtEmail);
    v->addLayout(f);
    v->addLayout(h);
}

void TfrmEnvioEmailPai::FormShow()
{
    TfrmSimples::FormShow();
    // The mailbox is looked up by cdContrato, so DefineContrato must have run before the form is
    // shown.
    ExecutaAcao([this] { CarregaConfiguracaoEmail(); });
}

void TfrmEnvioEmailPai::FormClose(TCloseAction &Action)
{
    // The form frees itself on closing. That is why the Abre functions create it with new and no
    // delete, and why they must not touch it after exec.
    Action = caFree;
}

void TfrmEnvioEmailPai::DefineContrato(const QString &cd, const QString &email, const QString &contrato,
                                       const QString &cliente)
{
    cdContrato = cd;
    edtEmail->setText(email);
    // An empty text keeps the label's initial "Contrato:" or "Cliente:".
    if (!contrato.isEmpty())
        lblContrato->setText(contrato);
    if (!cliente.isEmpty())
        lblCliente->setText(cliente);
}

void TfrmEnvioEmailPai::CarregaConfiguracaoEmail()
{
    QString erro;
    // A contract without a branch throws here and leaves the fields below unchanged; trouble with
    // the company's row comes back in erro, and loading goes on.
    m_caixa = contratos::CarregaCaixaPostal(contratos::ConfigEmail::lerIni(Local->Ini.get()), cdContrato, PreContrato(),
                                            &erro);
    // Sending reads these fields and not m_caixa, so a value changed in them after loading is the
    // one used.
    dsPorta = m_caixa.porta;
    dsHost = m_caixa.host;
    dsEmail = m_caixa.email;
    dsSenha = m_caixa.senha;
    dsEmailPosVenda = m_caixa.emailPosVenda;
    dsSenhaPosVenda = m_caixa.senhaPosVenda;
    nmFantasia = m_caixa.nmFantasia;
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("Erro na configuração de e-mail: ") + erro);
}

void TfrmEnvioEmailPai::btnEnviarClick()
{
    // Must come before Corpo(), which in contract mode reads the links this step produces.
    PreparaDocumento();
    const QString para = edtEmail->text();
    const QString invalido = contratos::ValidaEndereco(para);
    if (!invalido.isEmpty()) {
        Local->MSG_OK(invalido);
        return;
    }
    // The copy brings what has no field of its own in the form, such as the certificate path; the
    // fields then replace the rest.
    contratos::CaixaPostal cx = m_caixa;
    cx.porta = dsPorta;
    cx.host = dsHost;
    cx.email = dsEmail;
    cx.senha = dsSenha;
    cx.emailPosVenda = dsEmailPosVenda;
    cx.senhaPosVenda = dsSenhaPosVenda;
    const contratos::Envio e = contratos::MontaEnvio(cx, PosVenda(), Remetente(), Assunto(), para, Corpo());
    // Override cursors are stacked, so each set needs its restore; no return may be put between
    // these lines. The cursor shows the wait while enviar runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const net::SmtpResult r = net::SmtpClient::enviar(e.smtp, e.email);
    QApplication::restoreOverrideCursor();
    // Only success closes the form, with 1. After either kind of failure it stays open, so the
    // address can be corrected and the message sent again.
    if (r.ok) {
        Local->MSG_OK(QStringLiteral("Email Enviado com Sucesso!"));
        Fecha(1);
    } else if (r.conexao) {
        Local->MSG_OK(QStringLiteral("Erro na conexão ou autenticação: ") + r.error, true);
    } else {
        Local->MSG_OK(QStringLiteral("Erro ao Enviar Email: ") + r.error);
    }
}

void TfrmEnvioEmailPai::btnCopiaClick()
{
    PreparaDocumento();
    QApplication::clipboard()->setText(TextoCopia());
    Local->MSG_OK(ConfirmacaoCopia());
    // Closes with 2, as Cancel does, so that 1 stands only for a message that was sent.
    Fecha(2);
}

void TfrmEnvioEmailPai::btnAbrirNavegadorClick()
{
    const QString link = LinkNavegador();
    // The link is copied before the browser is started, so the user still has it if no browser
    // opens.
    QApplication::clipboard()->setText(link);
    Local->MSG_OK(QStringLiteral("O navegador será aberto...") + kCR + kCR + QStringLiteral("LINK: ") + link);
    QDesktopServices::openUrl(QUrl(link));
    Fecha(2);
}

// ---------------------------------------------------------------- boleto links

TfrmEnvioEmail::TfrmEnvioEmail(QWidget *parent) : TfrmEnvioEmailPai(parent)
{
    setObjectName(QStringLiteral("frmEnvioEmail"));
    setWindowTitle(QStringLiteral("Enviar E-mail"));
}

int TfrmEnvioEmail::Abre(QWidget *parent, const QString &cdContrato, const QList<int> &idFaturas, const QString &email,
                         const QString &contrato, const QString &cliente)
{
    auto *f = new TfrmEnvioEmail(parent);
    f->DefineContrato(cdContrato, email, contrato, cliente);
    QStringList ids;
    // The ids become one text separated by "@": invoices 12 and 15 give "12@15", the form
    // LinkFaturas appends to the page address.
    for (int id : idFaturas)
        ids << QString::number(id);
    f->Faturas = ids.join(QLatin1Char('@'));
    // With no invoices chosen, the link covers the contract's boletos instead of a list.
    f->flLinkContrato = idFaturas.isEmpty();
    return f->exec();
}

QString TfrmEnvioEmail::Link() const
{
    const contratos::ConfigEmail cfg = contratos::ConfigEmail::lerIni(Local->Ini.get());
    return flLinkContrato ? contratos::LinkBoletosContrato(cfg, cdContrato) : contratos::LinkFaturas(cfg, Faturas);
}

QString TfrmEnvioEmail::Remetente() const { return QStringLiteral("Pagamento ") + nmFantasia + QStringLiteral("!"); }
QString TfrmEnvioEmail::Assunto() const
{
    return QStringLiteral("Mantenha seu plano ") + nmFantasia + QStringLiteral(" em dia!");
}
QStringList TfrmEnvioEmail::Corpo() const { return contratos::CorpoBoletos(Link()); }
// Plain text meant for pasting elsewhere, so it has bare line separators and the raw link where
// the e-mail body has HTML.
QString TfrmEnvioEmail::TextoCopia() const
{
    return QStringLiteral("Olá, sua mensalidade está disponível para pagamento em Boleto bancário") + kCR +
           QStringLiteral("Acesse: ") + Link() + kCR + QStringLiteral("baixe seu boleto atualizado e pague onde quiser!");
}
QString TfrmEnvioEmail::ConfirmacaoCopia() const { return QStringLiteral("Texto Copiado Para Área de Transferência"); }

// ---------------------------------------------------------------- payments and contract

TfrmEnvioEmailContrato::TfrmEnvioEmailContrato(QWidget *parent) : TfrmEnvioEmailPai(parent)
{
    setObjectName(QStringLiteral("frmEnvioEmailContrato"));
    setWindowTitle(QStringLiteral("Enviar E-mail - Contrato"));
}

int TfrmEnvioEmailContrato::Abre(QWidget *parent, const QString &cdContrato, bool pagamentos, const QString &cdCPF,
                                 bool preContrato, const QString &email, const QString &contrato, const QString &cliente)
{
    auto *f = new TfrmEnvioEmailContrato(parent);
    f->DefineContrato(cdContrato, email, contrato, cliente);
    // The mode must be complete before exec: showing the form already loads the mailbox, and the
    // texts and links depend on these flags.
    f->flPagamentos = pagamentos;
    f->cdCPF = cdCPF;
    f->flPreContrato = preContrato;
    return f->exec();
}

QString TfrmEnvioEmailContrato::LinkPagamento() const
{
    // The link carries the logged-in user's id along with the customer's CPF and contract.
    return contratos::LinkPagamento(contratos::ConfigEmail::lerIni(Local->Ini.get()), cdCPF, cdContrato, flPreContrato,
                                    Local->idUsuario);
}

void TfrmEnvioEmailContrato::GeraContratoPDF()
{
    const contratos::GeradorContratoPDF &g = contratos::GeradorDoContratoPDF();
    // The generator is installed from elsewhere and may be absent; calling an empty one would
    // throw a less helpful error than this message.
    if (!g)
        throw std::runtime_error("A impressão de contratos não está disponível: o contrato não pode ser gerado.");
    const QString objeto = g(cdContrato.trimmed());
    if (objeto.isEmpty())
        throw std::runtime_error("O contrato não foi gerado.");
    // The address is temporary, so it is made anew for each send or copy and not kept from an
    // earlier one.
    m_linkContrato = enderecoTemporario(objeto);
    // The annex is the general-terms document of the settings, when there is one.
    const QString anexo = Local->Ini ? Local->Ini->ReadString(QStringLiteral("E-mail"), QStringLiteral("AnexoContrato")).trimmed()
                                     : QString();
    // Assigned in both cases, so a link from an earlier run cannot remain once the setting is
    // blank. Bodies and copied text take an empty link as "no annex".
    m_linkAnexo = anexo.isEmpty() ? QString() : enderecoTemporario(anexo);
}

void TfrmEnvioEmailContrato::PreparaDocumento()
{
    // Payments mode needs no document: its link is built on demand, and the two contract links are
    // never read.
    if (!flPagamentos)
        GeraContratoPDF();
}

QString TfrmEnvioEmailContrato::Remetente() const
{
    return (flPagamentos ? QStringLiteral("Pagamentos ") : QStringLiteral("Contrato ")) + nmFantasia;
}
QString TfrmEnvioEmailContrato::Assunto() const
{
    return (flPagamentos ? QStringLiteral("Pagamentos ") : QStringLiteral("Contrato e Anexo plano ")) + nmFantasia;
}
QStringList TfrmEnvioEmailContrato::Corpo() const
{
    // The contract branch only reads the stored links, so it is valid just after PreparaDocumento;
    // btnEnviarClick keeps that order.
    return flPagamentos ? contratos::CorpoPagamentos(LinkPagamento()) : contratos::CorpoContrato(m_linkContrato, m_linkAnexo);
}
QString TfrmEnvioEmailContrato::TextoCopia() const
{
    if (flPagamentos)
        return QStringLiteral("Olá, sua mensalidade está disponível para pagamento") + kCR + QStringLiteral("Acesse: ") +
               LinkPagamento() + kCR +
               QStringLiteral("Pague através de Boleto, Cartão de Crédito à vista, Débito Automático em Conta Corrente ou "
                              "Cartão de Crédito!");
    // The sentences stand one per line; the two separators after them leave an empty line before
    // "CONTRATO: ".
    QString t = contratos::FrasesContrato().join(kCR) + kCR + kCR + QStringLiteral("CONTRATO: ") + m_linkContrato;
    if (!m_linkAnexo.isEmpty())
        t += kCR + QStringLiteral("ANEXO: ") + m_linkAnexo;
    return t;
}
QString TfrmEnvioEmailContrato::ConfirmacaoCopia() const { return QStringLiteral("Texto copiado para a Área de Transferência"); }
