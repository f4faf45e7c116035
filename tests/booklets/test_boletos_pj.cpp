// Companies' boletos of a competence month through their screen: the competence check, the e-mails over
// one TLS connection to the local SMTP peer (addresses checked, the responsible's used, one protected PDF
// per mail, the files removed) and a new boleto that fails keeping the old one.
#include "booklets/impressao/BoletosPJ.h"
#include "booklets/impressao/ImpressaoCarne.h"
#include "booklets/telas/frmGerarBoletoContratosPJ.h"
#include "tests/booklets/FixtureImpressao.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {

// Fixture with four companies, each holding one contract, one invoice of the current month and one
// boleto. The tests differ in what they add before they press a button: an SMTP peer, the Bradesco
// settings, or neither. The contract numbers 7001 to 7004 are what the screen's log shows, so they
// identify a company in the expectations.
class BoletosPJ : public testimpressao::BaseImpressao {
protected:
    void SetUp() override
    {
        BaseImpressao::SetUp();
        // The current month is the earliest one the competence check accepts, and taking it from
        // the clock keeps the fixture valid in whatever month it runs.
        competencia = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
        // The row may already exist in the test database, hence the conflict clause; the fixed id
        // 2 is the one empresa() puts in the contract's idBanco.
        sql(QStringLiteral("insert into tbgBanco (idBanco, nmBanco) overriding system value values (2, 'BRADESCO')"
                           " on conflict do nothing;"));
        sql(QStringLiteral("insert into cntServico (idServico, dsServico, flAtivo, flUnico, flLancamentoCompetencia)"
                           " overriding system value values (900, 'PLANO EMPRESA', true, true, true);"));
        // Four companies: an address in a country domain, one that is no address, only the responsible's
        // address, and none at all.
        empresa(601, 7001, QStringLiteral("financeiro@empresa.org.br"), QString());
        // "a@b" has no dot after the at sign, so it reaches the sending step and is refused there
        // as invalid, which is a different outcome from the missing address of 7004.
        empresa(602, 7002, QStringLiteral("a@b"), QString());
        empresa(603, 7003, QString(), QStringLiteral("responsavel@empresa.com"));
        empresa(604, 7004, QString(), QString());
        // This user gets the code for the screen alone. The success test logs in again with two
        // more codes before it makes boletos.
        entraComo(900, QStringLiteral("PJ"), {booklets::kOpBoletosPJ});
    }

    // Builds the chain person, company, contract, service, invoice, boleto in that order, because
    // each row refers to an id made by an earlier one. Empty address arguments are stored as null,
    // so "no address" is tested as a missing value and not as an empty text.
    void empresa(int idPessoa, int cd, const QString &email, const QString &responsavel)
    {
        ownerValue(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCNPJ, dsEmail, dtCadastro)"
                                  " overriding system value values (:p, 'EMPRESA ' || :p, false, '11222333000181', :e, now())"
                                  " returning idPessoa"),
                   {{QStringLiteral("p"), idPessoa}, {QStringLiteral("e"), email.isEmpty() ? QVariant() : QVariant(email)}});
        ownerValue(QStringLiteral("insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsEmailResponsavel)"
                                  " values (:p, 'EMPRESA', '11222333000181', :r) returning idPessoa"),
                   {{QStringLiteral("p"), idPessoa}, {QStringLiteral("r"), responsavel.isEmpty() ? QVariant() : QVariant(responsavel)}});
        // idContrato is generated by the database and comes back through "returning"; cd is the
        // visible contract number, for example 7001, and must not be mixed up with it in the
        // inserts below.
        const int c = ownerValue(QStringLiteral("insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, idBanco)"
                                                " values (:cd, :p, 1, '2023-11-05', 2) returning idContrato"),
                                 {{QStringLiteral("cd"), cd}, {QStringLiteral("p"), idPessoa}})
                          .toInt();
        sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico) values (%1, 900)").arg(c));
        // The reference has to equal the competence typed on the screen, or the run would not find
        // the invoice. The due date lies 20 days ahead so that the invoice is not overdue.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                                " idTipoFatura) values (:c, :ref, current_date + 20, 890, true, 2) returning idFatura"),
                                 {{QStringLiteral("c"), c}, {QStringLiteral("ref"), competencia}})
                          .toInt();
        // This is the old boleto of the company. With four calls of empresa() the table starts at
        // four rows, the number the later counts build on.
        boleto(f, cd);
    }

    // Opens the screen with its PDF folder moved into the temporary directory. The caller owns the
    // form and can set ConfiguraEnvio before it clicks.
    std::unique_ptr<TfrmGerarBoletoContratosPJ> tela()
    {
        auto f = std::make_unique<TfrmGerarBoletoContratosPJ>();
        // The unique_ptr deletes the form. If Qt also deleted it on close, the pointer would be
        // left dangling and the form destroyed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->pastaPdf = dir.filePath(QStringLiteral("ClickSign"));
        f->show();
        return f;
    }

    QString competencia;
    // The directory is removed with the fixture, taking along the PDFs, the certificates and the
    // mailbox that the tests put in it.
    QTemporaryDir dir;
};

TEST_F(BoletosPJ, CompetenceBeforeTheCurrentMonthIsRefused)
{
    const QDate hoje = QDate::currentDate();
    // An empty erro means the month is accepted. "13/2030" lies in a later year but has no such
    // month, so it must give the format message and not the "smaller than the current" one.
    const struct { QString comp; QString erro; } casos[] = {
        {hoje.addMonths(-1).toString(QStringLiteral("MM/yyyy")), QStringLiteral("A competência Não Pode ser Menor que a Atual!")},
        {hoje.toString(QStringLiteral("MM/yyyy")), QString()},
        {QStringLiteral("13/2030"), QStringLiteral("Digite uma referência válida!")},
    };
    // The check takes today's date as an argument, so the three cases are judged against the same
    // day even if midnight passes during the test.
    for (const auto &c : casos)
        EXPECT_EQ(booklets::ValidaCompetencia(c.comp, hoje), c.erro) << c.comp.toStdString();
    MessageRecorder rec;
    auto f = tela();
    f->edtCompetencia->setText(casos[0].comp);
    f->btnEmail->click();
    EXPECT_EQ(rec.texts(), QStringList{casos[0].erro});
    // An empty log shows that the refusal stops the run before it handles a company.
    EXPECT_EQ(f->LsvLog->topLevelItemCount(), 0);
}

TEST_F(BoletosPJ, AddressesAreChecked)
{
    const struct { const char *email; bool valido; } casos[] = {
        {"financeiro@empresa.org.br", true}, {"contato@empresa.com", true}, {"a@b", false},
        {"@empresa.com", false}, {"a@@empresa.com", false}, {"sem-arroba.com", false}, {"a@empresa.", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(booklets::EmailValido(QString::fromLatin1(c.email)), c.valido) << c.email;
}

TEST_F(BoletosPJ, MailsGoOverOneConnectionWithOneProtectedPdfEach)
{
    // Without the PDF tools the mails could not get their protected attachment, so the test is
    // skipped instead of reported as a failure.
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdf tools missing";
    testsupport::TestCertificates cert;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.filePath(QStringLiteral("tls")), cert));
    const QString caixa = dir.filePath(QStringLiteral("caixa"));
    // The peer gets the server certificate and key, while the client side below gets the CA
    // certificate. The mailbox folder is kept apart from the "tls" folder in the same temporary
    // directory.
    auto smtp = testsupport::startSmtp(caixa, cert.serverCert, cert.serverKey);
    // startSmtp may return null, so the pointer is tested before started() and again before the
    // log is read for the failure text.
    ASSERT_TRUE(smtp && smtp->started()) << (smtp ? smtp->log().toStdString() : std::string());

    MessageRecorder rec;
    auto f = tela();
    // The screen calls this to get its sending settings. The lambda captures by reference, so smtp
    // and cert must still be alive when the button is clicked; both are locals of the test and
    // are.
    f->ConfiguraEnvio = [&] {
        booklets::MensagemPJ m;
        m.remetente = QStringLiteral("pagamentos@grupo.exemplo");
        m.smtp.host = QStringLiteral("127.0.0.1");
        m.smtp.port = smtp->port();
        m.smtp.tls = net::SmtpConfig::StartTls;
        // The certificate is made for this test, so the client can verify it only against the
        // matching CA file.
        m.smtp.caFile = cert.caCert;
        return m;
    };
    f->edtCompetencia->setText(competencia);
    f->btnEmail->click();
    // Trouble with a single company goes to the log list; a message box here would mean that the
    // run as a whole was refused.
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.last().toStdString();

    QStringList log;
    // Column 0 holds the contract number and column 2 the outcome. Companies whose mail went out
    // leave no row, so only 7002 and 7004 are expected.
    for (int i = 0; i < f->LsvLog->topLevelItemCount(); ++i)
        log << f->LsvLog->topLevelItem(i)->text(0) + QLatin1Char(' ') + f->LsvLog->topLevelItem(i)->text(2);
    EXPECT_EQ(log, (QStringList{QStringLiteral("7002 Erro ao Enviar E-mail. Email Inválido"),
                                QStringLiteral("7004 Erro ao Enviar E-mail. Sem Email Informado")}));

    // The peer stores each accepted mail as a file under "new". Two are expected: 7001 with its
    // own address and 7003 with the responsible's.
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    ASSERT_EQ(msgs.size(), 2);
    // Sets merge equal values, so two mails that came over the same connection leave a single
    // entry in conexoes.
    QSet<QString> conexoes, destinos;
    for (const QString &m : msgs) {
        QFile arq(caixa + QStringLiteral("/new/") + m);
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(arq.readAll());
        EXPECT_EQ(texto.count(QStringLiteral("Content-Disposition: attachment")), 1);
        // QString(competencia) makes a copy because replace() changes the string in place. For
        // 05/2030 the expected name part is Boleto_05_2030, since a slash cannot stand in a file
        // name.
        EXPECT_TRUE(texto.contains(QStringLiteral("Boleto_") + QString(competencia).replace(QLatin1Char('/'), QLatin1Char('_'))));
        for (const QString &linha : texto.split(QStringLiteral("\n"))) {
            if (linha.startsWith(QStringLiteral("X-Peer:")))
                conexoes << linha.trimmed();
            // "X-RcptTo:" is nine characters long, so mid(9) leaves the address, and trimmed()
            // drops the blank and any carriage return.
            if (linha.startsWith(QStringLiteral("X-RcptTo:")))
                destinos << linha.mid(9).trimmed();
        }
    }
    EXPECT_EQ(conexoes.size(), 1) << "one connection for the whole run";
    EXPECT_EQ(destinos, (QSet<QString>{QStringLiteral("financeiro@empresa.org.br"), QStringLiteral("responsavel@empresa.com")}));
    EXPECT_TRUE(QDir(f->pastaPdf).entryList(QDir::Files).isEmpty()) << "every PDF removed after its mail";
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("PROCESSO FINALIZADO"));
}

TEST_F(BoletosPJ, FailedNewBoletoKeepsTheOldOne)
{
    // No Bradesco settings: the dispatcher cannot make the new boleto.
    MessageRecorder rec;
    auto f = tela();
    f->edtCompetencia->setText(competencia);
    f->btnGerar->click();
    // Making boletos does not depend on an e-mail address, so the two companies without a usable
    // one are tried as well and four rows appear.
    ASSERT_EQ(f->LsvLog->topLevelItemCount(), 4);
    EXPECT_TRUE(f->LsvLog->topLevelItem(0)->text(2).startsWith(QStringLiteral("Erro ao Gerar Boleto.")));
    // Still the four boletos of the fixture: the failed attempts left no half-made row behind.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto")), 4);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoletoArquivoRemessa")), 0) << "no boleto cancelled";
}

} // namespace

namespace {

// The attachment of a stored mail, from its base64 body.
QByteArray anexoDoEmail(const QString &arquivo)
{
    QFile f(arquivo);
    // Each failure returns an empty array, so a mail without a readable attachment shows up in the
    // caller as a PDF without barcodes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps one byte to one character, so no byte of the mail is lost or merged whatever
    // its encoding.
    const QString t = QString::fromLatin1(f.readAll());
    const int parte = t.indexOf(QStringLiteral("Content-Disposition: attachment"));
    if (parte < 0)
        return {};
    // The first blank line after the disposition header ends the headers of that MIME part;
    // searching from parte skips the blank lines of earlier parts.
    const QRegularExpressionMatch corpo = QRegularExpression(QStringLiteral("\\r?\\n\\r?\\n")).match(t, parte);
    if (!corpo.hasMatch())
        return {};
    const int ini = corpo.capturedEnd();
    // The body runs up to the next "--", which starts the closing boundary; base64 has no hyphen,
    // so the mark cannot occur inside the data. fromBase64 skips the line breaks between the
    // encoded lines.
    return QByteArray::fromBase64(t.mid(ini, t.indexOf(QStringLiteral("--"), ini) - ini).toLatin1());
}

} // namespace

// The success path: every company gets a new boleto, the old ones are cancelled after the new ones stand,
// and the mails that follow carry the new boletos.
TEST_F(BoletosPJ, NewBoletosReplaceTheOldOnesAndTheMailsCarryThem)
{
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdf tools missing";
    // State, city, district and street go in that order because each refers to the one before. The
    // update then gives the four contracts a billing address, and the numeric parameter goes to
    // vlReal while the ones below are texts in vlTexto.
    sql(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
        " (1, 'Rua das Flores', '60000-123', 1);"
        "update cntContrato set idLogradouroCobra = 1, nnEnderecoCobra = '10';"
        "insert into cntParametro (nmParametro, vlReal) values ('BOLETO ADM BRADESCO - Num. Espécie Doc.', 2);"));
    // The names in the list are completed with the prefix "BOLETO ADM BRADESCO - ". These settings
    // are what the failing test lacks.
    for (const auto &[n, v] : QList<QPair<QString, QString>>{
             {"Local de Pagamento", "Pagável em qualquer banco"}, {"Cedente", "Plano Conceição Ltda"},
             {"CNPJ do Cedente", "11222333000181"}, {"Cód. Agência", "1234-5"}, {"Conta do Cedente", "12345-6"},
             {"Endereço Cedente", "Av. São João, 10"}, {"Espécie Doc.", "DM"}, {"Aceite", "N"}, {"Carteira", "09"}})
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                   {{QStringLiteral("n"), QStringLiteral("BOLETO ADM BRADESCO - ") + n}, {QStringLiteral("v"), v}});
    // the screen's user also holds the rights to make and cancel boletos
    entraComo(901, QStringLiteral("PJBOLETOS"), {booklets::kOpBoletosPJ, 192800001, 192800002});
    // The contracts were created in branch 1, so the user is placed in the same branch.
    sql("update segUsuario set idFilial = 1 where idPessoa = 901");
    sql(QStringLiteral("update braBoleto set flImpresso = true"));   // the old boletos went to the companies
    // The ids are read before the button is pressed and joined in ascending order, for example
    // "1,2,3,4", so that one text comparison later covers the whole set.
    const QString antigos = ownerValue(QStringLiteral("select string_agg(idBoleto::text, ',' order by idBoleto) from braBoleto")).toString();

    MessageRecorder rec;
    auto f = tela();
    f->edtCompetencia->setText(competencia);
    f->btnGerar->click();
    // The streamed text is evaluated only when the assertion fails, that is when the list has a
    // row, so topLevelItem(0) is not null there.
    ASSERT_EQ(f->LsvLog->topLevelItemCount(), 0) << f->LsvLog->topLevelItem(0)->text(2).toStdString();
    // Four old plus four new: a cancelled boleto keeps its row, and the cancellation is recorded
    // in braBoletoArquivoRemessa.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto")), 8);
    // Equality with antigos proves both sides: each old boleto has its '02' movement and none of
    // the new ones has.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idBoleto::text, ',' order by idBoleto) from braBoletoArquivoRemessa"
                                        " where cdMovimento = '02'"))
                  .toString(),
              antigos);
    // each company's current boleto is its new one
    EXPECT_EQ(conta(QStringLiteral("select count(*) from vwUltimoBoletoUnificado U join cntFatura F on F.idFatura = U.idFatura"
                                   " where F.cdReferencia = :c and not (U.idBoleto = any(cast(:a as integer[])))"),
                    {{QStringLiteral("c"), competencia}, {QStringLiteral("a"), QLatin1Char('{') + antigos + QLatin1Char('}')}}),
              4);

    testsupport::TestCertificates cert;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.filePath(QStringLiteral("tls")), cert));
    const QString caixa = dir.filePath(QStringLiteral("caixa"));
    auto smtp = testsupport::startSmtp(caixa, cert.serverCert, cert.serverKey);
    ASSERT_TRUE(smtp && smtp->started()) << (smtp ? smtp->log().toStdString() : std::string());
    f->ConfiguraEnvio = [&] {
        booklets::MensagemPJ m;
        m.remetente = QStringLiteral("pagamentos@grupo.exemplo");
        m.smtp.host = QStringLiteral("127.0.0.1");
        m.smtp.port = smtp->port();
        m.smtp.tls = net::SmtpConfig::StartTls;
        m.smtp.caFile = cert.caCert;
        return m;
    };
    f->btnEmail->click();
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    ASSERT_EQ(msgs.size(), 2);
    // The highest idBoleto is the latest one of the contract. trimmed() removes any padding around
    // the stored code, which would spoil the comparison with the printed one.
    const QString novoDe7001 = ownerValue(QStringLiteral(
        "select B.cdCodBarras from braBoleto B join cntFatura F on F.idFatura = B.idFatura join cntContrato C"
        " on C.idContrato = F.idContrato where C.cdContrato = 7001 order by B.idBoleto desc limit 1")).toString().trimmed();
    // A bank barcode has 44 digits. Stopping here keeps an empty or cut code from reaching the
    // final comparison.
    ASSERT_EQ(novoDe7001.size(), 44);
    QStringList lidos;
    for (const QString &m : msgs) {
        QDir().mkpath(dir.filePath(QStringLiteral("lido/") + m));   // pages of each file in a folder of their own
        const QString pdf = dir.filePath(QStringLiteral("lido/") + m + QStringLiteral("/boleto.pdf"));
        QFile saida(pdf);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(anexoDoEmail(caixa + QStringLiteral("/new/") + m));
        // Closing flushes the bytes to disk before the PDF tools open the file by its name.
        saida.close();
        // "11222" is the start of the CNPJ 11222333000181 that empresa() gives the companies. The
        // result is one list of barcodes per page, flattened here into lidos.
        for (const QStringList &pagina : testimpressao::barrasDasPaginas(pdf, QStringLiteral("11222")))
            lidos << pagina;
    }
    // One barcode for each of the two mails; a mail that carried further boletos would raise the
    // count.
    EXPECT_EQ(lidos.size(), 2);
    EXPECT_TRUE(lidos.contains(novoDe7001)) << lidos.join(' ').toStdString();
}
