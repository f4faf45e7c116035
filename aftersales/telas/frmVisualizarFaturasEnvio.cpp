/*
 * Lists a contract's open invoices with their boletos, turns the checked rows into one boleto
 * link, and delivers that link by SMTP mail or through the clipboard. MontaFaturas fills the list
 * and fixes the invoice type and company name that the later steps read. Both buttons then start
 * with ColheFaturas, which rebuilds Faturas from the current check marks and stops the action when
 * none is set. A finished delivery closes the dialog with mrOk, while a refused input or a failed
 * send leaves it open with its contents. Recording the delivery is a separate static call, made
 * outside the button handlers.
 */
#include "aftersales/telas/frmVisualizarFaturasEnvio.h"

#include "aftersales/posvenda/LinksBoleto.h"

#include "contracts/email/EnvioEmail.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/net/SmtpClient.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Dinheiro.h"
#include "core/util/IniFile.h"
#include "core/util/Validadores.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels given to LsvFaturas in the constructor. cvReferencia must
// also stay 0, because ColheFaturas passes column 0 as a plain number.
enum ColunaFatura { cvReferencia, cvValor, cvVencimento, cvNossoNumero, cvBanco };

// The columns every variant lists; the company name is the variant's.
QString colunasFaturaEnvio(const QString &nmEmpresa)
{
    // nmEmpresa is pasted in as SQL text, not bound as a value: a fixed name must bring its own
    // quotes, as 'TAVORO' does, and a case expression goes in bare. The from clause appended by
    // the caller must define the aliases F and UB. The coalesce calls turn a missing number or
    // bank name into empty text.
    return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
                          " UB.idBoleto, coalesce(UB.nnNossoNumero, '') as nnNossoNumero,"
                          " coalesce(UB.nmBancoBoleto, '') as BancoBoleto, ") +
           nmEmpresa + QStringLiteral(" as nmEmpresa");
}

// For the cemetery variants the company follows the branch that issued the boleto.
const char *kEmpresaPelaFilial =
    "case fnFilialEmiteBoleto(UB.idBancoBoleto, UB.idBoleto) when 128 then 'PARQUE DELVARA'"
    " when 149 then 'MEMORIAL SOLVINA' else 'VARNEL' end";

} // namespace

TfrmVisualizarFaturasEnvio::TfrmVisualizarFaturasEnvio(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmVisualizarFaturasEnvio"), QStringLiteral("Visualiza Faturas"),
                                   QSize(640, 420));
    LsvFaturas = ui::ListaSomenteLeitura(this, "LsvFaturas",
                                         {QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                          QStringLiteral("Nosso Número *"), QStringLiteral("Banco")});
    LsvFaturas->setAlternatingRowColors(true);
    // The stretch factor of 1 gives the list the spare height when the dialog is resized; the
    // labels and the button row keep their own.
    v->addWidget(LsvFaturas, 1);

    lblContrato = new QLabel(QStringLiteral("CONTRATO: "), this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblCliente = new QLabel(QStringLiteral("CLIENTE: "), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    v->addWidget(lblContrato);
    v->addWidget(lblCliente);

    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Email:"), this));
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    h->addWidget(edtEmail, 1);
    btnEnviar = new QPushButton(QStringLiteral("Enviar E-mail"), this);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnCopia = new QPushButton(QStringLiteral("Copiar Link P / Envio"), this);
    btnCopia->setObjectName(QStringLiteral("btnCopia"));
    h->addWidget(btnEnviar);
    h->addWidget(btnCopia);
    v->addLayout(h);

    // Both handlers run inside ExecutaAcao rather than being connected directly, so a new button
    // should be wired the same way.
    connect(btnEnviar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEnviarClick(); }); });
    connect(btnCopia, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnCopiaClick(); }); });
}

TfrmVisualizarFaturasEnvio::~TfrmVisualizarFaturasEnvio() = default;

// Picks one of three queries by type, then fills the list from it. All three skip excluded and
// paid invoices, and the inner join to the latest boleto drops an invoice that has none. Sorting
// by due date and then by key keeps the order fixed when two invoices fall due on the same day,
// and the joined keys in Faturas follow that order.
void TfrmVisualizarFaturasEnvio::MontaFaturas(int idContrato, int tipo)
{
    // Kept because the link and the e-mail text are built later from this field; it has to
    // describe the rows now listed, so the argument replaces whatever the opener had set.
    idTipoFatura = tipo;
    db::Query q;
    if (tipo == 2) {
        q.setSQL(colunasFaturaEnvio(QStringLiteral("'TAVORO'")) +
                 QStringLiteral(" from vwFaturaComAcordo F join vwUltimoBoletoUnificado UB on UB.idFatura = F.idFatura"
                                " where F.flExcluida = false and F.idTipoFatura = 2 and F.idContrato = :contrato"
                                " and F.dtPago is null order by F.dtVencimento, F.idFatura"));
    } else if (tipo == 10) {
        // Maintenance invoices reach the contract through their booklets. The exists test, unlike
        // a join, lists an invoice once even when several booklets of the contract contain it.
        q.setSQL(colunasFaturaEnvio(QString::fromLatin1(kEmpresaPelaFilial)) +
                 QStringLiteral(" from vwFaturaComAcordoCemiterio F join vwUltimoBoletoUnificado UB on UB.idFatura = F.idFatura"
                                " where F.flExcluida = false and F.idTipoFatura = 10 and F.dtPago is null"
                                " and exists (select 1 from cmtFaturaCarne FC join cmtCarne CA on CA.idCarne = FC.idCarne"
                                "             where FC.idFatura = F.idFatura and CA.idContrato = :contrato)"
                                " order by F.dtVencimento, F.idFatura"));
    } else {
        // Sale invoices reach the contract through the sale. The type is a parameter here, so 11
        // lists only invoices of type 11, and an unknown type simply matches its own number.
        q.setSQL(colunasFaturaEnvio(QString::fromLatin1(kEmpresaPelaFilial)) +
                 QStringLiteral(" from cmtContrato C join cmtVenda V on V.idContrato = C.idContrato"
                                " join cmtFaturaVenda FV on FV.idVenda = V.idVenda"
                                " join cntFatura F on F.idFatura = FV.idFatura"
                                " join vwUltimoBoletoUnificado UB on UB.idFatura = F.idFatura"
                                " where F.flExcluida = false and F.idTipoFatura = :tipo and C.idContrato = :contrato"
                                " and F.dtPago is null order by F.dtVencimento, F.idFatura"));
        // Bound inside this branch because the other two queries have their type written in and
        // contain no :tipo parameter.
        q.bind(QStringLiteral("tipo"), tipo);
    }
    q.bind(QStringLiteral("contrato"), idContrato);
    q.open();
    // Clearing first lets MontaFaturas be called again for another contract without mixing the
    // rows; earlier check marks are lost with them.
    LsvFaturas->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvFaturas);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once the item has a check state, so the unchecked state is set
        // explicitly; the flag alone would show none.
        it->setCheckState(cvReferencia, Qt::Unchecked);
        // The invoice key travels hidden in the same column as the check box, while the visible
        // text is the reference.
        it->setData(cvReferencia, Qt::UserRole, q.fieldByName(QStringLiteral("idFatura")).asInteger());
        it->setText(cvReferencia, q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
        it->setText(cvValor, QStringLiteral("R$ ") + util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlFatura")).value()).formatado());
        it->setText(cvVencimento, q.fieldByName(QStringLiteral("dtVencimento")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(cvNossoNumero, q.fieldByName(QStringLiteral("nnNossoNumero")).asString().trimmed());
        it->setData(cvNossoNumero, Qt::UserRole, q.fieldByName(QStringLiteral("idBoleto")).value());
        it->setText(cvBanco, q.fieldByName(QStringLiteral("BancoBoleto")).asString().trimmed());
        // Overwritten on each row. With no rows the earlier name stays, but then there is nothing
        // to check and no e-mail gets as far as using it.
        nmEmpresa = q.fieldByName(QStringLiteral("nmEmpresa")).asString().trimmed();
    }
    q.close();
}

QString TfrmVisualizarFaturasEnvio::LinkBoletos(const QString &site, int tipo, const QString &faturas)
{
    return aftersales::LinkBoletos(site, tipo, faturas);
}

// Rebuilds Faturas on each click, so changes to the check marks between attempts count. With
// invoices 101 and 105 checked and 103 not, the result is "101@105". An empty result tells the
// user and returns false, and the caller must then stop.
bool TfrmVisualizarFaturasEnvio::ColheFaturas()
{
    Faturas = ui::RetornaValoresListView(LsvFaturas, 0, true, QStringLiteral("@"));
    if (Faturas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione ao menos uma fatura"));
        LsvFaturas->setFocus();
        return false;
    }
    return true;
}

void TfrmVisualizarFaturasEnvio::btnCopiaClick()
{
    if (!ColheFaturas())
        return;
    const contratos::ConfigEmail cfg = contratos::ConfigEmail::lerIni(Local->Configuracao());
    // The copy links with the key of the dialog's invoice type, as the e-mail does.
    const QString texto = QStringLiteral("Olá, sua mensalidade está disponível para pagamento em Boleto bancário\r\n"
                                         "Acesse: ") +
                          LinkBoletos(cfg.site, idTipoFatura, Faturas) +
                          QStringLiteral("\r\nbaixe seu boleto atualizado e pague onde quiser!");
    QApplication::clipboard()->setText(texto);
    Local->MSG_OK(QStringLiteral("Texto Copiado Para Área de Transferência"));
    // Copying counts as delivery: the opener gets the same mrOk as after a sent e-mail.
    Fecha(mrOk);
}

// Checks the selection and then the address before any settings are read or a connection is made;
// each refusal puts the focus on the field to correct.
void TfrmVisualizarFaturasEnvio::btnEnviarClick()
{
    if (!ColheFaturas())
        return;
    if (edtEmail->text().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Email"));
        edtEmail->setFocus();
        return;
    }
    if (!util::ValidaEmail(edtEmail->text().trimmed())) {
        Local->MSG_OK(QStringLiteral("Verifique se o campo email foi preenchido corretamente!"));
        edtEmail->setFocus();
        return;
    }
    const contratos::ConfigEmail cfg = contratos::ConfigEmail::lerIni(Local->Configuracao());
    net::SmtpConfig smtp;
    smtp.host = cfg.host;
    // The submission port: 587 unless the settings name another ("E-mail", "Porta").
    bool portaOk = false;
    const int porta = Local->Configuracao() ? Local->Configuracao()->ReadString(QStringLiteral("E-mail"), QStringLiteral("Porta")).trimmed().toInt(&portaOk) : 0;
    // A missing, non-numeric, zero or negative setting falls back to 587: "abc" fails the
    // conversion and "0" fails the range test, while "2525" is used as given.
    smtp.port = portaOk && porta > 0 ? porta : 587;
    smtp.tls = net::SmtpConfig::StartTls;
    // One mailbox serves as the SMTP login, the sender and the reply address, so client replies
    // arrive in the payments mailbox.
    smtp.user = cfg.caixaPagamentos;
    smtp.password = cfg.senhaPagamentos;   // the server's secret
    // A relative certificate name is resolved against the settings folder, not the working
    // directory: "ca.pem" becomes pastaConfig + "/ca.pem". With no name configured, caFile keeps
    // its default.
    if (!cfg.certificadoCA.isEmpty())
        smtp.caFile = QFileInfo(cfg.certificadoCA).isAbsolute() ? cfg.certificadoCA
                                                                : cfg.pastaConfig + QLatin1Char('/') + cfg.certificadoCA;
    net::Email email;
    email.de = cfg.caixaPagamentos;
    email.nomeDe = QStringLiteral("Pagamento ") + nmEmpresa + QStringLiteral("!");
    email.responderPara = email.de;
    email.para = {edtEmail->text()};
    email.assunto = QStringLiteral("Mantenha seu plano ") + nmEmpresa + QStringLiteral(" em dia!");
    email.html = true;
    QStringList corpo{QStringLiteral("Senhor(a) Cliente, <br />"),
                      QStringLiteral("Pensando em sua comodidade, estamos disponibilizando seu boleto para pagamento no "
                                     "link abaixo: <br />")};
    // The address sits inside a quoted href, so it is HTML-escaped; an "&" in it becomes "&amp;".
    // The clipboard text is plain and takes the link unescaped.
    if (idTipoFatura == 2 || idTipoFatura == 10 || idTipoFatura == 11)
        corpo << QStringLiteral("<a href=\"%1\">Clique Aqui Para Visualizar os Boletos</a> <br />")
                     .arg(LinkBoletos(cfg.site, idTipoFatura, Faturas).toHtmlEscaped());
    corpo << QStringLiteral("<br />");
    if (idTipoFatura == 2)
        corpo << QStringLiteral("Você poderá ainda baixar nosso APP e realizar seus pagamentos através de débito automático "
                                "em Cartão de Crédito ou débito automático em Conta Corrente.")
              << QStringLiteral("<br />")
              << QStringLiteral("Acesse do seu celular sua loja de aplicativos e baixe o App TAVORO.");
    // The line breaks only separate the HTML source; the breaks the client sees come from the <br
    // /> tags.
    email.corpo = corpo.join(QStringLiteral("\r\n"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const net::SmtpResult r = net::SmtpClient::enviar(smtp, email);
    // Restored before the result is shown, so the message box does not appear under the wait
    // cursor. Override cursors stack in Qt, so each set needs its own restore.
    QApplication::restoreOverrideCursor();
    if (r.ok) {
        Local->MSG_OK(QStringLiteral("Cobrança enviada com sucesso!"));
        Fecha(mrOk);
    } else if (r.conexao) {
        Local->MSG_OK(QStringLiteral("Erro na conexão ou autenticação: ") + r.error, true);
    } else {
        Local->MSG_OK(QStringLiteral("Erro ao Enviar Email: ") + r.error);
    }
}

// Static, so the opener can call it after the dialog has closed with OK; neither button calls it.
void TfrmVisualizarFaturasEnvio::RegistraLinkEnviado(int cdContrato)
{
    aftersales::RegistraLinkBoletoEnviado(*Local, cdContrato);
}
