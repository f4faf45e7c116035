/*
 * Shows the holder of a contract and, on one of three buttons, turns the contract's PDF into a
 * signature link and delivers it by e-mail, clipboard or WhatsApp Web. FormShow fills the labels
 * and Envio from CarregaTitular and loads the mailbox. Each send button then goes through Valida,
 * GeraAssinatura and its own delivery. GeraAssinatura takes the ClickSign or the ForSign path, and
 * both work on Envio, the state the steps share. cdContrato, nnAssinatura and the other inputs
 * have to be set before FormShow reads them.
 */
#include "documents/signature/frmEnvioAssinaturaPai.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/Aplicacao.h"
#include "core/Local.h"
#include "core/ServicosPrograma.h"
#include "core/ui/Avisos.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/Validadores.h"
#include "documents/signature/EntregaAssinatura.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

using namespace assinatura;

namespace {

// arg() binds to the last literal only, so a percent sign inside texto is left alone. Called with
// 2 and 4, the text ends in "Passo 2 de 4".
QString passo(const QString &texto, int n, int de)
{
    return QStringLiteral("Gerando links para assinatura...\r\r") + texto + QStringLiteral("\r\rAguarde...\r\rPasso %1 de %2").arg(n).arg(de);
}

const QString kErroLink = QStringLiteral("Erro ao gerar Link para Assinatura!");
const QString kSucesso = QStringLiteral("Link para Assinatura gerada com sucesso!");

// The loading window, closed however the block ends.
struct Carregando {
    explicit Carregando(const QString &t) { Local->MSG_Carregando(t); }
    ~Carregando() { Local->CarregandoFechar(); }
};

} // namespace

// Returns a reference to a static function object, so assigning to it replaces the PDF generator
// for every dialog of the program. The default prints the contract with the dialog's options,
// copies the resulting names into Envio and reports success only when the named file exists on
// disk.
TfrmEnvioAssinaturaPai::GeradorPdf &TfrmEnvioAssinaturaPai::GeraArquivoContrato()
{
    static GeradorPdf g = [](TfrmEnvioAssinaturaPai &d) {
        OpcoesImpressaoContrato o;
        o.GeraPDF = false;
        o.flAssinatura = true;
        o.flPreContrato = d.flPrecontrato;
        o.dsEmail = d.edtClienteEmail->text();
        o.flExibirTermoDivida = d.chkTermo->isChecked();
        TImpressaoContrato saida(TfrmImpContrato::SessaoDoPrograma(), TAvisos::Programa());
        TfrmImpContrato::ImprimeContrato(d.cdContrato.trimmed(), o, &saida);
        d.Envio.nmANEXO = saida.nmANEXO.trimmed();
        d.Envio.nmCONTRATO = saida.nmCONTRATO.trimmed();
        d.Envio.nmArquivoNoDisco = saida.nmArquivoNoDisco.trimmed();
        return !d.Envio.nmArquivoNoDisco.isEmpty() && QFile::exists(d.Envio.nmArquivoNoDisco);
    };
    return g;
}

// Replaceable through the reference in the same way as the PDF generator; the default hands the
// address to the desktop.
std::function<void(const QString &)> &TfrmEnvioAssinaturaPai::AbreNavegador()
{
    static std::function<void(const QString &)> f = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    return f;
}

// With doisServicos false the dialog can only use ClickSign, because ForSignEscolhido() is then
// false whatever the platform radio says.
TfrmEnvioAssinaturaPai::TfrmEnvioAssinaturaPai(bool doisServicos, QWidget *parent)
    : TfrmSimples(parent), m_doisServicos(doisServicos)
{
    QVBoxLayout *v = IniciaDialogo(QString(), QStringLiteral("Enviar E-mail - Contrato"), QSize(520, 420));
    Config = ConfigAssinatura::doPrograma();
    // filePath() adds no slash at the end, so one is appended to let a file name follow directly.
    // GeraAssinatura creates the folder when it is first needed.
    Diretorio = QDir(TImpressaoContrato::PastaDoPrograma()).filePath(QStringLiteral("ClickSign")) + QLatin1Char('/');
    auto *cabecalho = new QLabel(QStringLiteral("Para enviar a assinatura eletrônica é necessário possuir\n"
                                                "todas as informações abaixo:"), this);
    lblContrato = new QLabel(QStringLiteral("Contrato: "), this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblCliente = new QLabel(QStringLiteral("Titular: "), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblClienteCPF = new QLabel(QStringLiteral("CPF: "), this);
    lblClienteCPF->setObjectName(QStringLiteral("lblClienteCPF"));
    lblClienteDtNasc = new QLabel(QStringLiteral("Dt. Nascimento: "), this);
    lblClienteDtNasc->setObjectName(QStringLiteral("lblClienteDtNasc"));
    edtClienteCelular = new QLineEdit(this);
    edtClienteCelular->setObjectName(QStringLiteral("edtClienteCelular"));
    // The mask has room for 11 digits. text() also returns its brackets, space and hyphen, which
    // is why Celular() strips them.
    edtClienteCelular->setInputMask(QStringLiteral("(99)9 9999-9999"));
    edtClienteCelular->setReadOnly(true);
    edtClienteEmail = new QLineEdit(this);
    edtClienteEmail->setObjectName(QStringLiteral("edtClienteEmail"));
    edtClienteEmail->setReadOnly(true);
    rgAutenticacao = new TRadioGrupo(QString(), {QStringLiteral("Token E-mail"), QStringLiteral("Token SMS"),
                                                 QStringLiteral("Token Whatsapp")}, this);
    rgAutenticacao->setObjectName(QStringLiteral("rgAutenticacao"));
    rgAutenticacao->setToolTip(QStringLiteral("Tipo de autenticação, forma como o Token será enviado."));
    // The channel comes from nnAssinatura in FormShow, so the user can see it here but not change
    // it.
    rgAutenticacao->setEnabled(false);
    chkTermo = new QCheckBox(QStringLiteral("Exibir Termo - Negociação de Dívida Com Carência Reduzida"), this);
    chkTermo->setObjectName(QStringLiteral("chkTermo"));
    rgPlataforma = new TRadioGrupo(QStringLiteral("Plataforma"), {QStringLiteral("ClickSign"), QStringLiteral("ForSign")}, this);
    rgPlataforma->setObjectName(QStringLiteral("rgPlataforma"));
    rgPlataforma->setToolTip(QStringLiteral("Plataforma de autenticação"));
    // ForSign is the starting choice and stays so in a two-service dialog whose user may not
    // choose. FormShow moves a single-service dialog to index 0.
    rgPlataforma->setItemIndex(1);
    rgPlataforma->setVisible(false);
    rgPlataforma->setEnabled(false);
    // GeraAssinatura rethrows what fails inside it, so the three send actions run within
    // ExecutaAcao. Cancel has nothing to run and closes directly with code 2.
    auto *botoes = new TLinhaDeBotoes(
        this, {{QStringLiteral("btnEnviar"), QStringLiteral("Enviar E-mail"), 0, &btnEnviar,
                [this] { ExecutaAcao([this] { btnEnviarClick(); }); }},
               {QStringLiteral("btnCopia"), QStringLiteral("Copiar Link P / Envio"), 0, &btnCopia,
                [this] { ExecutaAcao([this] { btnCopiaClick(); }); }},
               {QStringLiteral("btnWhatsapp"), QStringLiteral("Link Whatsapp"), 0, &btnWhatsapp,
                [this] { ExecutaAcao([this] { btnWhatsappClick(); }); }},
               {QStringLiteral("btnCancel"), QStringLiteral("&Cancelar"), 0, &btnCancel, [this] { Fecha(2); }}});
    btnEnviar->setToolTip(QStringLiteral("Envia o LINK da assinatura para o e-mail."));
    btnCopia->setToolTip(QStringLiteral("Copia o LINK da assinatura."));
    btnWhatsapp->setToolTip(QStringLiteral("Abre o whatsapp para o envio do LINK da assinatura."));
    v->addWidget(cabecalho);
    v->addWidget(lblContrato);
    v->addWidget(lblCliente);
    v->addWidget(lblClienteCPF);
    v->addWidget(lblClienteDtNasc);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Celular:"), edtClienteCelular);
    f->addRow(QStringLiteral("E-mail:"), edtClienteEmail);
    v->addLayout(f);
    v->addWidget(rgAutenticacao);
    v->addWidget(chkTermo);
    v->addWidget(rgPlataforma);
    v->addStretch();
    v->addLayout(botoes);
}

void TfrmEnvioAssinaturaPai::FormShow()
{
    TfrmSimples::FormShow();
    // The order of the tests matters: Local is checked for null before its idUsuario is read.
    const bool escolhe = m_doisServicos && Local && Config.escolhePlataforma(Local->idUsuario);
    rgPlataforma->setVisible(escolhe);
    rgPlataforma->setEnabled(escolhe);
    if (!m_doisServicos)
        rgPlataforma->setItemIndex(0);
    // The holder goes both to the labels and to Envio, while the later steps take the address and
    // the phone from the two edit fields.
    ExecutaAcao([this] {
        const Titular t = CarregaTitular();
        Envio.nmCliente = t.nmCliente;
        Envio.dsEmailCliente = t.dsEmail;
        Envio.cdTelefonesCliente = t.cdFoneSMS;
        Envio.cdCPFCliente = t.cdCPF;
        Envio.dtNascimentoCliente = t.dtNascimento;
        Envio.PessoaFisica = t.PessoaFisica;
        lblContrato->setText(QStringLiteral("Contrato: ") + cdContrato.trimmed());
        lblCliente->setText(QStringLiteral("Titular: ") + t.nmCliente);
        lblClienteCPF->setText((t.PessoaFisica ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + t.cdCPF);
        lblClienteDtNasc->setText(QStringLiteral("Dt. Nascimento: ") + t.dtNascimento);
        // A company is shown with its CNPJ and without a birth date line.
        lblClienteDtNasc->setVisible(t.PessoaFisica);
        edtClienteCelular->setText(t.cdFoneSMS);
        edtClienteEmail->setText(t.dsEmail);
    });
    // nnAssinatura counts from 1 and the radio from 0: "2" selects index 1, Token SMS, and Canal()
    // turns that back into 2. Empty or non-numeric text makes toInt() return 0, hence index -1.
    rgAutenticacao->setItemIndex(nnAssinatura.trimmed().toInt() - 1);
    CarregaConfiguracaoEmail();
}

void TfrmEnvioAssinaturaPai::FormClose(TCloseAction &Action)
{
    Action = caFree;
}

void TfrmEnvioAssinaturaPai::CarregaConfiguracaoEmail()
{
    QString erro;
    try {
        m_caixa = contratos::CarregaCaixaPostalAssinatura(contratos::ConfigEmail::lerIni(ConfiguracaoDoPrograma()),
                                                          FilialDoEmail(), RegraDoEmail(), Config.caixaPostal,
                                                          Config.senhaCaixaPostal, &erro);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    // If the load threw, the assignment never happened and these lines copy what m_caixa held
    // before.
    idEmpresa = m_caixa.idEmpresa;
    nmFantasia = m_caixa.nmFantasia;
    dsPorta = m_caixa.porta;
    dsHost = m_caixa.host;
    dsEmailAssinatura = m_caixa.emailAssinatura;
    dsSenhaAssinatura = m_caixa.senhaAssinatura;
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("Erro na configuração de e-mail: ") + Config.semSegredos(erro));
}

// Digits only: "(00)9 0000-0000" becomes "00900000000".
QString TfrmEnvioAssinaturaPai::Celular() const
{
    QString d = edtClienteCelular->text();
    d.remove(QRegularExpression(QStringLiteral("\\D")));
    return d;
}

// Follows the order of the radio's items: 1 e-mail, 2 SMS, 3 WhatsApp. An index of -1 gives 0,
// which Valida treats like the e-mail channel.
int TfrmEnvioAssinaturaPai::Canal() const
{
    return rgAutenticacao->itemIndex() + 1;
}

bool TfrmEnvioAssinaturaPai::ForSignEscolhido() const
{
    return m_doisServicos && rgPlataforma->itemIndex() != 0;
}

// porEmail tells how the link travels, Canal() how the token does, and each has its own
// requirement. Sending by e-mail needs a valid address on every channel; the other two buttons
// need one only when the token doesn't go to a phone. Channels 2 and 3 need a valid mobile number.
// So with channel 2, copying the link checks just the phone, while e-mailing it checks both.
bool TfrmEnvioAssinaturaPai::Valida(bool porEmail)
{
    const bool fone = Canal() == 2 || Canal() == 3;
    if (porEmail && !util::ValidaEmail(edtClienteEmail->text())) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! E-mail Cliente inválido!\rPara enviar link da assinatura eletrônica por e-mail é "
                                     "necessário um E-mail válido!"), true);
        return false;
    }
    if (!porEmail && !fone && !util::ValidaEmail(edtClienteEmail->text())) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! E-mail do Cliente inválido!\rToken via E-mail é necessário um E-mail válido!"), true);
        return false;
    }
    if (fone && !util::ValidaCelular(Celular())) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Celular do Cliente inválido!\rToken via SMS ou Whatsapp é necessário um telefone "
                                     "válido!"), true);
        return false;
    }
    return true;
}

void TfrmEnvioAssinaturaPai::Habilita(bool sim)
{
    for (QPushButton *b : {btnEnviar, btnCopia, btnWhatsapp, btnCancel})
        b->setEnabled(sim);
    // Lets the disabled buttons be painted before the blocking work starts, while holding back
    // user input so that no click is handled here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Deletes the PDF only under the name AnexoPDF.pdf; a file with another name stays on disk.
// Envio.nmArquivoNoDisco isn't cleared, so afterwards it may name a file that no longer exists.
void TfrmEnvioAssinaturaPai::RemovePdf()
{
    if (QFileInfo(Envio.nmArquivoNoDisco).fileName() == QLatin1String("AnexoPDF.pdf"))
        QFile::remove(Envio.nmArquivoNoDisco);
}

// Once a complete result is remembered in m_gerado, a later click, for example after a failed
// e-mail, reuses the link instead of registering the contract again at the service. An incomplete
// result leaves m_gerado false, and the next click repeats the whole path.
bool TfrmEnvioAssinaturaPai::GeraAssinatura()
{
    if (m_gerado)
        return Envio.Completo();
    Envio.cdContrato = cdContrato.trimmed();
    Envio.idVenda = idVenda;
    Envio.flPreContrato = flPrecontrato;
    Envio.idFilialContrato = idFilialContrato;
    Envio.doisServicos = m_doisServicos;
    Envio.edtEmail = edtClienteEmail->text();
    Envio.edtCelular = Celular();
    QDir().mkpath(Diretorio);
    Habilita(false);
    try {
        if (ForSignEscolhido())
            GeraAssinaturaForSign();
        else
            GeraAssinaturaClickSign();
    } catch (...) {
        // Cleans up before passing the error on. Without Habilita(true) a failed attempt would
        // leave all four buttons disabled, Cancel included.
        RemovePdf();
        Habilita(true);
        throw;
    }
    RemovePdf();
    Habilita(true);
    m_gerado = Envio.Completo();
    return m_gerado;
}

// Runs in four steps, each with its own loading window, and signals failure by exception, so a
// later step never runs on a failed one. The order is fixed: step 4 needs the document keys and
// the signer key that the earlier steps obtain.
void TfrmEnvioAssinaturaPai::GeraAssinaturaClickSign()
{
    Envio.idAuxControle = 4;
    QString dados;
    {
        Carregando c(passo(QStringLiteral("Gerando arquivo PDF..."), 1, 4));
        if (!GeraArquivoContrato()(*this))
            throw ErroAssinatura(QStringLiteral("O arquivo PDF do contrato não foi gerado."));
        // Comes before anything is sent, so that keys from an earlier incomplete attempt don't mix
        // with the new ones.
        Envio.ZeraChaves();
        dados = ClickSign::DadosPdf(Envio.nmArquivoNoDisco);
    }
    ClickSign cs(Config, Envio);
    {
        Carregando c(passo(QStringLiteral("Codificando e enviando arquivo PDF..."), 2, 4));
        cs.EnviaDocumento(QStringLiteral("/CONTRATOS/"), Envio.nmANEXO, dados, Envio.nmCONTRATO);
    }
    {
        Carregando c(passo(QStringLiteral("Criando assinante..."), 3, 4));
        Envio.chaveAssinanteCliente = cs.CriaAssinante(QStringLiteral("Cliente"), Canal());
    }
    {
        Carregando c(passo(QStringLiteral("Adicionando assinante..."), 4, 4));
        Envio.linkAssinaturaCliente = cs.AdicionaAssinante(QStringLiteral("Cliente"), QStringLiteral("sign"), Envio.chaveDocumento1,
                                                           Envio.chaveDocumento2, Envio.chaveAssinanteCliente);
    }
}

// Needs one step fewer than ClickSign, as there is no separate call to create the signer. A
// missing PDF or a refused upload is shown from Envio.Erro and the method returns normally;
// GeraAssinatura then judges the outcome by Envio.Completo().
void TfrmEnvioAssinaturaPai::GeraAssinaturaForSign()
{
    Envio.idAuxControle = 4;
    Envio.Erro.clear();
    bool pdf = false;
    {
        Carregando c(passo(QStringLiteral("Gerando arquivo PDF..."), 1, 3));
        pdf = GeraArquivoContrato()(*this);
        Envio.ZeraChaves();
    }
    ForSign fs(Config, Envio);
    bool enviado = false;
    {
        Carregando c(passo(QStringLiteral("Codificando e enviando arquivo PDF..."), 2, 3));
        if (pdf)
            enviado = fs.EnviaDocumentoForSign(Envio.nmArquivoNoDisco, Envio.nmANEXO, Envio.nmCONTRATO);
        else
            Envio.Erro = QStringLiteral("Erro: o arquivo PDF do contrato não foi gerado.");
    }
    // Tested outside the block above, so the loading window is already closed when the message
    // appears.
    if (!enviado) {
        Local->MSG_OK(Envio.Erro, true);
        return;
    }
    {
        Carregando c(passo(QStringLiteral("Adicionando assinante..."), 3, 3));
        // The keys go in the reverse order of the ClickSign call: signer, document 2, document 1.
        Envio.linkAssinaturaCliente = fs.AdicionaAssinanteForSign(QStringLiteral("Cliente"), QStringLiteral("sign"), Envio.nmCONTRATO,
                                                                  Envio.chaveAssinanteCliente, Envio.chaveDocumento2,
                                                                  Envio.chaveDocumento1);
    }
}

// Returns true only when the SMTP client reports success. On failure the dialog's state stays
// usable for another try, and r.conexao merely selects the wording of the message.
bool TfrmEnvioAssinaturaPai::EnviarEmail(const QString &TipoAssinante, const QString &dsEmail)
{
    if (!util::ValidaEmail(dsEmail)) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! E-mail inválido!\rPara enviar a assinatura eletrônica por e-mail é necessário um "
                                     "E-mail válido!"), true);
        return false;
    }
    // Starts from the loaded mailbox and lays the dialog's own fields over it, so a host, port or
    // password changed there after loading takes precedence over m_caixa.
    contratos::CaixaPostal cx = m_caixa;
    cx.porta = dsPorta;
    cx.host = dsHost;
    cx.emailAssinatura = dsEmailAssinatura;
    cx.senhaAssinatura = dsSenhaAssinatura;
    cx.nmFantasia = nmFantasia;
    const contratos::Envio e = MontaEmailAssinatura(cx, TipoAssinante, dsEmail, Envio.dsLinkAssinaturaCliente);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const net::SmtpResult r = net::SmtpClient::enviar(e.smtp, e.email);
    // The override cursor applies to the whole application, so it is undone before a message box
    // opens.
    QApplication::restoreOverrideCursor();
    if (r.ok) {
        Local->MSG_OK(QStringLiteral("Email ") + TipoAssinante + QStringLiteral(" Enviado com Sucesso!"));
        return true;
    }
    // Filtered before it is stored or shown, so neither Envio.Erro nor the message gets the raw
    // error text.
    const QString erro = Config.semSegredos(r.error);
    Envio.Erro += erro;
    if (r.conexao)
        Local->MSG_OK(QStringLiteral("Erro na conexão ou autenticação: ") + erro, true);
    else
        Local->MSG_OK(QStringLiteral("Erro ao Enviar Email ") + TipoAssinante + QStringLiteral(": ") + erro);
    return false;
}

// Closes with code 1, and only after the mail has gone out. If the link or the mail fails the
// dialog stays open for a retry, unlike the other two buttons.
void TfrmEnvioAssinaturaPai::btnEnviarClick()
{
    if (!Valida(true))
        return;
    if (!GeraAssinatura()) {
        Local->MSG_OK(kErroLink, true);
        return;
    }
    // EnviarEmail appends to Erro, so text from an earlier attempt is dropped first.
    Envio.Erro.clear();
    if (!EnviarEmail(QStringLiteral("Cliente"), edtClienteEmail->text()))
        return;
    Local->MSG_OK(kSucesso);
    Fecha(1);
}

// Closes with code 2 whether or not a link was obtained; only a failed Valida or an exception
// leaves the dialog open.
void TfrmEnvioAssinaturaPai::btnWhatsappClick()
{
    if (!Valida(false))
        return;
    const bool ok = GeraAssinatura();
    if (ok) {
        // The text is on the clipboard before the address is checked, so it can still be pasted by
        // hand when no WhatsApp Web address is configured.
        QApplication::clipboard()->setText(TextoWhatsapp(Envio.dsLinkAssinaturaCliente));
        Local->MSG_OK(QStringLiteral("Texto copiado, a seguir o Whatassp Web será aberto no navegador!\r\rConfirme o envio da "
                                     "mensagem para que o LINK seja enviado ao cliente."));
        if (Config.urlWhatsapp.isEmpty())
            Local->MSG_OK(QStringLiteral("Endereço do WhatsApp Web não configurado."), true);
        else
            AbreNavegador()(EnderecoWhatsapp(Config.urlWhatsapp, Celular(), Envio.dsLinkAssinaturaCliente));
    } else {
        Local->MSG_OK(kErroLink, true);
    }
    Fecha(2);
}

// Ends like the WhatsApp button, with code 2 on success and on failure, so a caller can't tell the
// two apart by that code.
void TfrmEnvioAssinaturaPai::btnCopiaClick()
{
    if (!Valida(false))
        return;
    if (GeraAssinatura()) {
        QApplication::clipboard()->setText(TextoAreaDeTransferencia(Envio.dsLinkAssinaturaCliente));
        Local->MSG_OK(QStringLiteral("Texto copiado para a Área de Transferência"));
        Local->MSG_OK(kSucesso);
    } else {
        Local->MSG_OK(kErroLink, true);
    }
    Fecha(2);
}
