// Open invoices and boleto links through the dialog: the listed invoices, the link of the checked ones
// copied or e-mailed (local SMTP peer with STARTTLS and login), the refusals, and the history row the
// opener writes after a delivered link.
#include "tests/aftersales/FixtureMonitor.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/SegredosDeTeste.h"

#include "aftersales/telas/frmVisualizarFaturasEnvio.h"
#include "core/util/IniFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

using testsupport::MessageRecorder;

namespace {

// The HTML body of the one message of a Maildir ("mensagens: N" when there is not exactly one).
QString corpoDaMensagem(const QString &caixa)
{
    // Delivered mail is looked for in the Maildir's "new" folder. With zero or two messages the
    // count comes back as text, so a caller's comparison fails showing "mensagens: 2" and
    // msgs.first() is never called on an empty list.
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    if (msgs.size() != 1)
        return QStringLiteral("mensagens: %1").arg(msgs.size());
    QProcess p;
    // Python's email parser undoes the header and transfer encodings, so the tests compare plain
    // text. The subject is printed first, the recipient second and the HTML body after them, an
    // order callers rely on when they match the start of the result.
    p.start(testsupport::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import email, email.policy, sys\n"
                            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                            "print(m['Subject']); print(m['To'])\n"
                            "print(m.get_body(('html',)).get_content())\n"),
             caixa + QStringLiteral("/new/") + msgs.first()});
    // The exit status is not looked at: a script that fails leaves the output short or empty, and
    // the callers' checks on the expected text then fail.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Googletest builds a new fixture object for each test, so the settings directory, mailbox and
// mail peer are not shared between tests. The base class supplies the database and Local; this
// class adds invoices to contract 501 and the helpers that open and feed the dialog.
class FaturasEnvio : public testsupport::FixtureMonitor {
protected:
    void SetUp() override
    {
        FixtureMonitor::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Unpaid 12 and 15 with a boleto (15 with a newer second one), 13 without a boleto, 14 paid.
        sql(QStringLiteral(R"(
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)
    overriding system value values
    (12, 501, '03/2026', '2026-03-10', 59.90, 2, null, null), (13, 501, '04/2026', '2026-04-10', 59.90, 2, null, null),
    (14, 501, '02/2026', '2026-02-10', 59.90, 2, '2026-02-10', 59.90), (15, 501, '05/2026', '2026-05-10', 61.50, 2, null, null);
insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao) values
    (9012, 12, 59.90, '2026-03-10', '00012', false, now() - interval '2 day'),
    (9014, 14, 59.90, '2026-02-10', '00014', false, now() - interval '2 day'),
    (9015, 15, 61.50, '2026-05-10', '00015', false, now() - interval '2 day'),
    (9016, 15, 61.50, '2026-05-10', '00016', false, now());
)"));
        // The settings file sits in this fixture's own temporary directory. Site ends with a
        // slash, and the links expected below continue it directly with "adm/Boletos.aspx".
        Local->Ini = std::make_unique<TIniFile>(config.filePath(QStringLiteral("Config.ini")));
        Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("Site"), QStringLiteral("https://grupo.exemplo/"));
    }
    void TearDown() override
    {
        // The password given to DefineSegredoDeTeste is held outside this object, so it has to be
        // cleared here and does not go away with the members.
        testsupport::LimpaSegredosDeTeste();
        FixtureMonitor::TearDown();
    }

    // The rows are always loaded as type 2, whatever tipo says, so invoices 12 and 15 are listed
    // in each case. Only idTipoFatura varies, and it selects the link key: dialogo(10) lists the
    // same two invoices but links them with "faturasManutencao=".
    std::unique_ptr<TfrmVisualizarFaturasEnvio> dialogo(int tipo = 2)
    {
        auto d = std::make_unique<TfrmVisualizarFaturasEnvio>();
        // The unique_ptr owns the dialog. If closing it also deleted it, the pointer would free it
        // a second time, and the tests could not read result() or Faturas afterwards.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->lblContrato->setText(QStringLiteral("CONTRATO: 1001"));
        d->lblCliente->setText(QStringLiteral("CLIENTE: MARIA DA SILVA"));
        // The spaces around the address are deliberate: the delivered message is expected to carry
        // it without them.
        d->edtEmail->setText(QStringLiteral(" cliente@exemplo.com "));
        d->idTipoFatura = tipo;
        d->MontaFaturas(501, 2);
        // Set again after the load so that the type under test stands, whatever MontaFaturas(501,
        // 2) leaves in the field.
        d->idTipoFatura = tipo;
        d->show();
        return d;
    }

    static void marcaTodas(TfrmVisualizarFaturasEnvio &d)
    {
        for (int i = 0; i < d.LsvFaturas->topLevelItemCount(); ++i)
            d.LsvFaturas->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    // The local mail peer (STARTTLS and login) named by the settings.
    void servidorDeEmail()
    {
        // ASSERT macros return only from this helper, so a test calling it must check
        // HasFatalFailure() before going on.
        ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), cert));
        caixa = tmp.path() + QStringLiteral("/caixa");
        // The login and password must equal the ones configuraEmail stores, or the peer would
        // refuse the dialog's login.
        smtp = testsupport::startSmtpComLogin(caixa, cert.serverCert, cert.serverKey, QStringLiteral("pagamentos@grupo.exemplo"),
                                              QStringLiteral("segredo"));
        ASSERT_TRUE(smtp && smtp->started()) << (smtp ? smtp->log().toStdString() : std::string());
        // The port is known only from the started peer, so the settings are written last.
        configuraEmail(smtp->port());
    }
    // Also works without servidorDeEmail: given a port with no server behind it, it sets up the
    // refused connection case. The CA entry is then left out, because no certificates were made.
    void configuraEmail(int porta)
    {
        TIniFile *ini = Local->Ini.get();
        ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("Porta"), QString::number(porta));
        ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("CaixaPagamentos"), QStringLiteral("pagamentos@grupo.exemplo"));
        testsupport::DefineSegredoDeTeste(QStringLiteral("E-mail"), QStringLiteral("SenhaPagamentos"), QStringLiteral("segredo"));
        if (!cert.caCert.isEmpty())
            ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("CertificadoCA"), cert.caCert);
    }
    int historicos() { return conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 9")); }

    // Members are destroyed in reverse order, so the peer object goes before the temporary
    // directories that hold its mailbox and certificates. Keep smtp declared after them.
    QTemporaryDir config, tmp;
    testsupport::TestCertificates cert;
    QString caixa;
    std::unique_ptr<testsupport::PeerProcess> smtp;
};

// Unpaid invoices with a boleto only, by due date, with the latest boleto's number and bank.
TEST_F(FaturasEnvio, ListaFaturasAbertasComBoleto)
{
    auto d = dialogo();
    // Four invoices were inserted; 13 drops out for having no boleto and 14 for being paid. The
    // fatal check also protects the two item pointers read next.
    ASSERT_EQ(d->LsvFaturas->topLevelItemCount(), 2);
    QTreeWidgetItem *a = d->LsvFaturas->topLevelItem(0), *b = d->LsvFaturas->topLevelItem(1);
    EXPECT_EQ(a->text(0), QStringLiteral("03/2026"));
    EXPECT_EQ(a->text(1), QStringLiteral("R$ 59,90"));
    EXPECT_EQ(a->text(2), QStringLiteral("10/03/2026"));
    EXPECT_EQ(a->text(3), QStringLiteral("00012"));
    EXPECT_EQ(a->text(4), QStringLiteral("BRADESCO"));
    // Invoice 15 has boletos 00015, issued two days ago, and 00016, issued now. It takes one row,
    // with the newer number.
    EXPECT_EQ(b->text(3), QStringLiteral("00016"));
    EXPECT_EQ(a->checkState(0), Qt::Unchecked);
    EXPECT_EQ(d->nmEmpresa, QStringLiteral("TAVORO"));

    // The cemetery variants read their own invoices: contract 501 has none, the list empties and the
    // company name stays.
    for (int tipo : {10, 11}) {
        // The same dialog is reused while it still shows two rows, so a count of 0 proves that a
        // load without results clears the old ones.
        d->MontaFaturas(501, tipo);
        EXPECT_EQ(d->LsvFaturas->topLevelItemCount(), 0) << tipo;
        EXPECT_EQ(d->nmEmpresa, QStringLiteral("TAVORO")) << tipo;
    }

    // A maintenance invoice of cemetery contract 90 whose boleto branch 128 issued names that company.
    sql(QStringLiteral(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (128, 'PARQUE') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (10, 'MANUTENÇÃO') on conflict do nothing;
insert into CmtContrato (idContrato, cdContrato, idContratoPlano, idFilial) values (90, 5000, 501, 1);
insert into cmtCarne (idCarne, idContrato) values (11, 90);
insert into cntFatura (idFatura, cdReferencia, dtVencimento, vlFatura, idTipoFatura) overriding system value
    values (20, '06/2026', '2026-06-10', 35, 10);
insert into cmtFaturaCarne (idCarne, idFatura) values (11, 20);
insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao, idFilialEmite)
    values (9020, 20, 35, '2026-06-10', '00020', false, now(), 128);
)"));
    // Invoice 20 has no idContrato; it is tied to contract 90 only through carnê 11. Unlike the
    // empty loads above, this one finds a row and so replaces the company name.
    d->MontaFaturas(90, 10);
    ASSERT_EQ(d->LsvFaturas->topLevelItemCount(), 1);
    EXPECT_EQ(d->LsvFaturas->topLevelItem(0)->text(3), QStringLiteral("00020"));
    EXPECT_EQ(d->nmEmpresa, QStringLiteral("PARQUE DELVARA"));
}

// The copied message links the checked keys in list order, with the invoice type's key; nothing
// checked is refused by both buttons.
TEST_F(FaturasEnvio, CopiaLinkPorTipo)
{
    struct Caso {
        int tipo;
        QString chave;
    } casos[] = {{2, QStringLiteral("faturas=")}, {10, QStringLiteral("faturasManutencao=")}, {11, QStringLiteral("faturasJazigo=")}};
    for (const Caso &c : casos) {
        MessageRecorder msgs;
        auto d = dialogo(c.tipo);
        d->btnCopia->click();
        d->btnEnviar->click();
        // The whole list is compared, so each button must give exactly one refusal.
        EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Selecione ao menos uma fatura"),
                                             QStringLiteral("Selecione ao menos uma fatura")}));
        msgs.clear();
        marcaTodas(*d);
        d->btnCopia->click();
        // Invoice 12 falls due in March and 15 in May, so list order gives "12@15", with the
        // separator only between keys.
        EXPECT_EQ(d->Faturas, QStringLiteral("12@15"));
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QStringLiteral("Olá, sua mensalidade está disponível para pagamento em Boleto bancário\r\n"
                                 "Acesse: https://grupo.exemplo/adm/Boletos.aspx?") + c.chave +
                      QStringLiteral("12@15\r\nbaixe seu boleto atualizado e pague onde quiser!"));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Texto Copiado Para Área de Transferência")});
        EXPECT_EQ(d->result(), int(mrOk));
    }
}

// One checked invoice: its key alone. The e-mail of a type-10 link reaches the peer once with the
// maintenance key; the opener's history row (type 9) follows the OK and is dated by the server.
TEST_F(FaturasEnvio, EmailChegaUmaVezEHistoricoSegue)
{
    servidorDeEmail();
    if (HasFatalFailure())
        return;
    MessageRecorder msgs;
    auto d = dialogo(10);
    // Row 1 is invoice 15, the later due date. Checking it alone shows that an unchecked row stays
    // out and that a single key has no separator.
    d->LsvFaturas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    d->btnEnviar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cobrança enviada com sucesso!")});
    EXPECT_EQ(d->Faturas, QStringLiteral("15"));
    ASSERT_EQ(d->result(), int(mrOk));
    // This also checks for a single delivery: a second copy would turn the result into "mensagens:
    // 2" and fail the next check.
    const QString m = corpoDaMensagem(caixa);
    EXPECT_TRUE(m.startsWith(QStringLiteral("Mantenha seu plano TAVORO em dia!\ncliente@exemplo.com\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("<a href=\"https://grupo.exemplo/adm/Boletos.aspx?faturasManutencao=15\">"
                                          "Clique Aqui Para Visualizar os Boletos</a> <br />")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("App TAVORO"))) << m.toStdString();

    // The test plays the opener here, passing the contract code 1001 and not the id 501. The count
    // of exactly 1 below also shows that sending did not write such a row itself.
    TfrmVisualizarFaturasEnvio::RegistraLinkEnviado(1001);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 9 and cdContrato = 1001"
                                   " and dsHistorico = 'IMPRESSÃO DE BOLETO: POS VENDA - LINK BOLETO' and idUsuario = 9001"
                                   " and idFilial = 2 and dtHistorico > localtimestamp - interval '1 minute'")),
              1);
}

// The address checks, and a mail server refusing the connection: the connection error only, no result.
TEST_F(FaturasEnvio, RecusasDoEnvio)
{
    // Nothing is started on this port, so the connection is refused at once and no peer is needed.
    configuraEmail(testsupport::freePort());
    struct Caso {
        QString email, mensagem;
    } casos[] = {
        {QString(), QStringLiteral("Informe o Email")},
        {QStringLiteral("cliente@@exemplo"), QStringLiteral("Verifique se o campo email foi preenchido corretamente!")},
        {QStringLiteral(" cliente@exemplo.com "), QStringLiteral("Erro na conexão ou autenticação: ")},
    };
    for (const Caso &c : casos) {
        MessageRecorder msgs;
        auto d = dialogo();
        // With all rows checked, the missing selection cannot be the reason for a refusal, and the
        // address or the connection decides each case.
        marcaTodas(*d);
        d->edtEmail->setText(c.email);
        d->btnEnviar->click();
        ASSERT_EQ(msgs.messages.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
        // Only the start is compared, since the connection message goes on with error text that is
        // not fixed.
        EXPECT_TRUE(msgs.last().startsWith(c.mensagem)) << msgs.last().toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), int(mrOk));
    }
    // Checked after the loop, so it covers all three refusals together.
    EXPECT_EQ(historicos(), 0);
}
