// The authentication line and its check characters, the receipt's bytes, the slip printer's port and
// the dialogs that print on it, and the cash withdrawal with its authentication.
#include "cashdesk/autenticacao/Autenticacao.h"
#include "cashdesk/baixa/Sangria.h"
#include "cashdesk/telas/frmAutenticacao.h"
#include "cashdesk/telas/frmSangria.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/report/Expr.h"
#include "core/report/PortaBruta.h"
#include "core/ui/FloatEdt.h"
#include "core/util/IniFile.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace cashdesk;
using testsupport::DbTest;

namespace {

// The upper-case MD5 of the bytes as the system's md5sum tool gives it.
QString Md5sum(const QByteArray &bytes)
{
    // Started without arguments, md5sum reads the bytes from its standard input and prints the
    // digest followed by a space and a file mark, so the part before the first space is the
    // digest. A tool that can't be started gives an empty string, which the callers catch by
    // asserting on the size of the check characters.
    QProcess p;
    p.start(QStringLiteral("md5sum"), {});
    if (!p.waitForStarted())
        return QString();
    p.write(bytes);
    // Closing the channel is what tells md5sum that its input has ended. Without it the tool would
    // go on reading and waitForFinished would sit there until its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0).toUpper();
}

// The two check characters are the first and the last of the 32 hex digits: a digest that starts
// with 4 and ends in F gives "4F". The expected value comes from an outside tool, so the tests
// don't measure the digest code against itself.
QString CcPeloMd5sum(const QByteArray &texto)
{
    const QString d = Md5sum(texto);
    return d.size() == 32 ? QString(d.at(0)) + d.at(31) : QString();
}

QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    // A file that can't be opened gives a marker instead of empty bytes, so a test that expects an
    // empty port file fails when the file is missing.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<nao existe>");
    return f.readAll();
}

// Opening with WriteOnly truncates, so calling this on an existing file empties it; the two-pass
// test uses that between its prints. ASSERT_TRUE leaves just this helper, and the calling test
// carries on after the failure.
void CriaArquivo(const QString &arquivo, const QByteArray &conteudo = QByteArray())
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A fixed moment keeps the expected lines literal. The line writes it as day, month, two-digit
// year, hour and minute, here 0503241407, and the 33 seconds are dropped.
const QDateTime kMomento(QDate(2024, 3, 5), QTime(14, 7, 33));

} // namespace

// ------------------------------------------------------------------ the line

TEST(LinhaDeAutenticacao, SettledInvoiceLineCarriesTheDigestCharacters)
{
    // The inputs are deliberately raw: type 2 becomes "02", the contract code loses its spaces,
    // "03/2024" loses its slash and 150,50 is written in cents as 15050.
    const QStringList campos = CamposDaFatura(2, QStringLiteral(" 777 "), QStringLiteral("03/2024"),
                                              util::Dinheiro::centavos(15050), kMomento);
    // The digest covers the fields and the upper-cased login joined by dots. The check characters
    // are then placed between the two, so they are not part of the text they were computed from;
    // whoever verifies a line must take them out first.
    const QString cc = CcPeloMd5sum("02.777.032024.15050.0503241407.CAIXA1");
    ASSERT_EQ(cc.size(), 2) << "md5sum must run here";
    EXPECT_EQ(LinhaDeAutenticacao(campos, QStringLiteral("caixa1")),
              QStringLiteral("02.777.032024.15050.0503241407.") + cc + QStringLiteral(".CAIXA1"));
    // Withdrawals share the positions: an accented name is hashed as the slip prints it (Windows-1252).
    const DadosDaSangria s{QStringLiteral("JOSÉ"), QStringLiteral("ADM SUL"), QStringLiteral("CENTRO")};
    // The second moment is 60 seconds later, so the line carries 1407 and then 1408, and swapping
    // registration and confirmation would show up here.
    const QString linha = LinhaDaSangria(s, util::Dinheiro::centavos(15050), kMomento, kMomento.addSecs(60),
                                         QStringLiteral("Caixa1"));
    // In Windows-1252 the accented letter is the single byte C9. Hashing the UTF-8 form, which has
    // two bytes for it, would give other check characters than the printed slip supports.
    const QString cc2 = CcPeloMd5sum("00.JOS\xC9.ADM SUL.CENTRO.15050.0503241407.0503241408.CAIXA1");
    EXPECT_EQ(linha, QStringLiteral("00.JOSÉ.ADM SUL.CENTRO.15050.0503241407.0503241408.") + cc2 + QStringLiteral(".CAIXA1"));
}

TEST(LinhaDeAutenticacao, FieldFormats)
{
    // Amounts are plain cents with at least three digits, so zero is "000" and five cents "005",
    // without a thousands or decimal mark. TextoDoValor is the readable form for the dialog:
    // 123400 cents give "1234,00", with a comma but no thousands point.
    struct Caso { QString obtido, esperado; };
    const QList<Caso> casos = {
        {CampoTipo(123), QStringLiteral("12")},      // three digits keep the first two
        {CampoTipo(5), QStringLiteral("05")},        // one digit gets a leading zero
        {CampoTipo(19), QStringLiteral("19")},
        {CampoValor(*util::Dinheiro::deTexto(u"1.234,00")), QStringLiteral("123400")},
        {CampoValor(util::Dinheiro::centavos(15050)), QStringLiteral("15050")},
        {CampoValor(util::Dinheiro()), QStringLiteral("000")},
        {CampoValor(util::Dinheiro::centavos(5)), QStringLiteral("005")},
        {CampoReferencia(QStringLiteral(" 03/2024 ")), QStringLiteral("032024")},
        {CampoReferencia(QStringLiteral("00/2025")), QStringLiteral("002025")},
        {CampoDataHora(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), QStringLiteral("3112242359")},
        {TextoDoValor(util::Dinheiro::centavos(123400)), QStringLiteral("1234,00")},
        {TextoDoValor(util::Dinheiro::centavos(7)), QStringLiteral("0,07")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

// ------------------------------------------------------------------ the receipt

namespace {

// Sample data whose result can be followed on paper. The company name has spaces around it to show
// that they are trimmed, and rcContrato holds the tail of a label: the receipt puts "Codigo " in
// front of it. The authentication line is exactly 40 characters, the width of the slip, so it fits
// on one line.
DadosDoRecibo Recibo()
{
    DadosDoRecibo d;
    d.nmRazaoSocial = QStringLiteral("  PLANO DEMONSTRACAO LTDA ");
    d.nmLogradouro = QStringLiteral("RUA A");
    d.nnEndereco = QStringLiteral("100");
    d.nmCidade = QStringLiteral("CAMPINAS");
    d.sgEstado = QStringLiteral("SP");
    d.cdTelefones = QStringLiteral("1133334444");
    d.servicos = {QStringLiteral("PLANO FAMILIAR")};
    d.rcContrato = QStringLiteral("do Contrato: 777");
    d.rcNome = QStringLiteral("MARIA DA SILVA");
    d.rcValor = QStringLiteral("150,50");
    d.rcRef = QStringLiteral("03/2024");
    d.rcVenc = QStringLiteral("10/03/2024");
    d.rcData = QStringLiteral("05/03/2024");
    d.rcHora = QStringLiteral("14:07");
    d.rcUsuario = QStringLiteral("CAIXA1");
    d.rcAutenticacao = QStringLiteral("02.777.032024.15050.0503241407.AB.CAIXA1");   // 40 characters
    return d;
}

} // namespace

TEST(Recibo, TwentyNineLinesByteForByte)
{
    // This prefix starts each line of the receipt except the first and the last, which are bare
    // control sequences. The single authentication line printed later in these tests carries the
    // same prefix.
    const QByteArray e = "\x1B\x0F";
    // The literal is split before "C" because a hex escape swallows the hex digits after it, and C
    // is one. The padding is part of the check as well: names, address, city and services are
    // filled up to 40 columns, while the telephone and the sentences end where their text ends.
    const QByteArray esperado =
        "\x1B" "C" "\x1E\r\n"
        + e + "****************************************\r\n"
        + e + "PLANO DEMONSTRACAO LTDA                 \r\n"
        + e + "RUA A, 100                              \r\n"
        + e + "CAMPINAS - SP                           \r\n"
        + e + "1133334444\r\n"
        + e + "****************************************\r\n"
        + e + "                 RECIBO\r\n"
        + e + " \r\n"
        + e + "Recebemos de\r\n"
        + e + "MARIA DA SILVA                          \r\n"
        + e + "a quantia de 150,50\r\n"
        + e + "como pagamento da parcela 03/2024\r\n"
        + e + "com data de vencimento 10/03/2024\r\n"
        + e + "referente a \r\n"
        + e + "- PLANO FAMILIAR                        \r\n"
        + e + " \r\n"
        + e + "Codigo do Contrato: 777\r\n"
        + e + "----------------------------------------\r\n"
        + e + "   Data     Hora   Atendente  \r\n"
        + e + "05/03/2024  14:07  CAIXA1\r\n"
        + e + "----------------------------------------\r\n"
        + e + "              Autenticacao              \r\n"
        + e + "02.777.032024.15050.0503241407.AB.CAIXA1\r\n"
        + e + "----------------------------------------\r\n"
        + e + "   Lembre-se de anexar este recibo ao   \r\n"
        + e + "           carne de cobranca\r\n"
        + e + "----------------------------------------\r\n"
        + "\x0C\r\n";
    const QByteArray obtido = BytesDoRecibo(Recibo());
    EXPECT_EQ(obtido, esperado);
    EXPECT_EQ(obtido.count("\r\n"), 29);
}

TEST(Recibo, LandLotAndLongLineAndAccents)
{
    // A land lot replaces the whole list of services with one fixed line, so neither of the two
    // names given here may appear. The base data stays the same, which leaves the lot, the long
    // name and the longer authentication line as the differences from the receipt above.
    DadosDoRecibo d = Recibo();
    d.rcLoteamento = true;
    d.servicos = {QStringLiteral("NAO SAI"), QStringLiteral("NEM ESTE")};
    d.rcNome = QStringLiteral("JOÃO DE ALBUQUERQUE MARANHÃO CAVALCANTI DE SOUZA");   // longer than 40: cut
    d.rcAutenticacao = QStringLiteral("02.12345.032024.15050.0503241407.AB.CAIXA1");
    const QByteArray b = BytesDoRecibo(d);
    // Two kinds of overflow are treated differently. The name is cut at 40 characters and stays on
    // one line, while the authentication line is wrapped, since cutting it would lose part of the
    // login. That adds one line to the usual 29.
    EXPECT_EQ(b.count("\r\n"), 30) << "the long line takes two";
    EXPECT_TRUE(b.contains("\x1B\x0F-  Compra de Lote                       \r\n"));
    EXPECT_FALSE(b.contains("NAO SAI"));
    EXPECT_TRUE(b.contains("\x1B\x0FJO\xC3O DE ALBUQUERQUE MARANH\xC3O CAVALCANTI \r\n")) << "Windows-1252, 40 characters";
    EXPECT_TRUE(b.contains("\x1B\x0F" "02.12345.032024.15050.0503241407.AB.CAIX\r\n\x1B\x0F" "A1\r\n"));
}

// ------------------------------------------------------------------ the port

TEST(PortaDeImpressao, NamesMapToDevices)
{
    struct Caso { const char *porta, *dispositivo; };
#ifndef Q_OS_WIN
    // Port numbers count from one and the Linux devices from zero, so LPT1 is lp0 and COM2 is
    // ttyS1. Case and surrounding spaces don't matter. A text that is not one of the known names
    // is returned as it stands, taken as a path; LPT10 is such a text and must not be read as LPT1
    // with something after it.
    for (const Caso &c : {Caso{"LPT1", "/dev/lp0"}, Caso{"lpt2", "/dev/lp1"}, Caso{"COM2", "/dev/ttyS1"},
                          Caso{"USB1", "/dev/usb/lp0"}, Caso{" /tmp/porta.txt ", "/tmp/porta.txt"},
                          Caso{"LPT10", "LPT10"}})
        EXPECT_EQ(report::DispositivoDaPorta(QString::fromLatin1(c.porta)), QString::fromLatin1(c.dispositivo)) << c.porta;
#endif
    // Each character becomes one byte: the euro sign is 80 in Windows-1252, the control bytes pass
    // through unchanged, and the snowman, which the code page lacks, becomes a question mark. The
    // column widths of the slip depend on this one-to-one conversion.
    EXPECT_EQ(report::TextoWindows1252(QStringLiteral("Ação € \x1B\x0F ☃")), QByteArray("A\xE7\xE3o \x80 \x1B\x0F ?"));
}

TEST(PortaDeImpressao, WritesOnlyToWhatIsThere)
{
    QTemporaryDir tmp;
    const QString arquivo = tmp.filePath(QStringLiteral("lpt1.txt"));
    // The earlier content is longer than the new line on purpose: if the file were overwritten
    // without being truncated, the rest of the old text would remain behind the new line.
    CriaArquivo(arquivo, "uma impressao anterior bem mais longa");
    ImprimeAutenticacao(arquivo, QStringLiteral("00.X.AB.CAIXA1"));
    EXPECT_EQ(Conteudo(arquivo), QByteArray("\x1B\x0F" "00.X.AB.CAIXA1\r\n")) << "rewritten from its start";
    ImprimeAutenticacao(QStringLiteral("/dev/null"), QStringLiteral("00.X.AB.CAIXA1"));   // a device

    // Four ports that can't be printed on: a path where nothing exists, a directory, an empty name
    // and a file without write permission. Each must raise ReportError, which is how the caller
    // learns that nothing was printed.
    const QString nada = tmp.filePath(QStringLiteral("LPT9"));
    const QString somenteLeitura = tmp.filePath(QStringLiteral("ro.txt"));
    CriaArquivo(somenteLeitura);
    QFile::setPermissions(somenteLeitura, QFile::ReadOwner);
    // File permissions don't stop root, so the file still counts as writable there and its case is
    // skipped instead of failing.
    const bool root = QFileInfo(somenteLeitura).isWritable();
    for (const QString &porta : {nada, tmp.path(), QString(), somenteLeitura}) {
        if (porta == somenteLeitura && root)
            continue;   // root writes anything
        EXPECT_THROW(ImprimeAutenticacao(porta, QStringLiteral("L")), report::ReportError) << porta.toStdString();
    }
    // Opening a path for writing normally creates it, so a mistyped port would quietly turn into a
    // file and the print would seem to have worked. The port must therefore exist beforehand.
    EXPECT_FALSE(QFileInfo::exists(nada)) << "no stray file";
}

TEST(PortaDeImpressao, SettingDefaultsToLpt1AndIsWrittenBack)
{
    QTemporaryDir tmp;
    TIniFile ini(tmp.filePath(QStringLiteral("Config.ini")));
    // Neither a missing ini object nor a missing key is an error: both give LPT1.
    EXPECT_EQ(LePortaDeImpressao(nullptr), QStringLiteral("LPT1"));
    EXPECT_EQ(LePortaDeImpressao(&ini), QStringLiteral("LPT1"));
    GravaPortaDeImpressao(&ini, QStringLiteral(" COM2 "));
    // A second TIniFile on the same path shows that the value reached the disk and wasn't just
    // kept in the first object. The spaces around COM2 are already gone in what was saved.
    TIniFile relida(ini.fileName());
    EXPECT_EQ(relida.ReadString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao")), QStringLiteral("COM2"));
    EXPECT_EQ(LePortaDeImpressao(&relida), QStringLiteral("COM2"));
}

// ------------------------------------------------------------------ the dialogs

namespace {

// The rows are ordered so that the ids they refer to are inserted first. Branch 801 belongs to
// administrative branch 61 and branch 802 to none, which gives the withdrawal tests both cases.
// Service 601 is marked flUnico and 602 is not, and that decides their order on the receipt.
const char *const kBase = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, cdCNPJ) values
    (71, 'PLANO', 'PLANO DEMONSTRACAO LTDA', 'PLANO FAMILIA', '11222333000181');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value
    values (61, 'ADM CAMPINAS');
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idLogradouro, nnEndereco, cdTelefones, idFilialAdministrativa) values
    (801, 'FILIAL CENTRO', 71, 931, '100', '1133334444', 61), (802, 'FILIAL SEM ADM', 71, 931, '5', '', null);
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idFilial, idLogradouroCobra, nnEnderecoCobra,
                         dtAdesao, flGeraBoleto, flGeraDebito) values
    (501, 777, 701, 1, 801, 931, '10', '2024-01-05', true, true);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flUnico, flAtivo) values
    (601, 'PLANO FAMILIAR', 90, 30, true, true), (602, 'SEGURO', 10, 20, false, true);
)";

} // namespace

// Fixture for the printing dialogs and the withdrawal. A temporary file stands in for the printer:
// its path is stored as the configured port, the dialogs read it from there, and the tests compare
// the file's bytes with what should have been printed. SetUp logs nobody in; each test does so
// with the login and codes it needs, and that login ends the authentication line.
class Autenticacao : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
        // The user's branch lives in two places, here in Local and in segUsuario.idFilial. Tests
        // that expect a withdrawal to be recorded set the database column too, and the one for
        // branch 802 changes both together.
        Local->idFilialUsuario = 801;
        Local->Nome = QStringLiteral("JOSÉ DO CAIXA");
        porta = tmp.filePath(QStringLiteral("lpt1.txt"));
        // The file has to exist before anything is printed, because a port that names nothing is
        // refused. It starts empty, so any byte found later comes from the test.
        CriaArquivo(porta);
        Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), porta);
    }
    QString portaGravada() const
    {
        return Local->Ini->ReadString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"));
    }
    int fatura()
    {
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                                                " values (501, '03/2024', '2024-03-10', 150.50, 2) returning idFatura"))
                          .toInt();
        // The services add up to the invoice, 10 + 140,50 = 150,50. Service 602 is inserted before
        // 601, so when 601 comes first on the receipt the order can't be that of insertion.
        sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico) values (%1, 602, 10), (%1, 601, 140.50)").arg(f));
        return f;
    }
    // What a settled payment hands to the authentication: the fields of the line are already
    // formatted, while amounts and dates also come in their own types for the labels and the
    // receipt. The login is not among the fields; it is added when the line is built.
    DadosDaAutenticacao dados(int idFatura)
    {
        DadosDaAutenticacao d;
        d.idFatura = idFatura;
        d.campos = CamposDaFatura(2, QStringLiteral("777"), QStringLiteral("03/2024"), util::Dinheiro::centavos(15050), kMomento);
        d.cdReferencia = QStringLiteral("03/2024");
        d.vlFatura = util::Dinheiro::centavos(15050);
        d.dtVencimento = QDate(2024, 3, 10);
        d.DataPgto = kMomento;
        d.rcContrato = QStringLiteral("do Contrato: 777");
        d.rcNome = QStringLiteral("MARIA DA SILVA");
        return d;
    }
    testsupport::MessageRecorder msgs;
    QTemporaryDir tmp;
    QString porta;
};

TEST_F(Autenticacao, TwoPassesPrintTheLineAndKeepTheChangedPort)
{
    entraComo(9101, QStringLiteral("caixa1"));
    const QString outra = tmp.filePath(QStringLiteral("com2.txt"));
    CriaArquivo(outra);
    QStringList vistos;
    // The callback is registered before AutenticaPagamento because that call blocks while its
    // dialogs are open. An ASSERT inside it leaves the lambda, not the test.
    testsupport::QuandoModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TfrmAutenticacao *>(w);
        ASSERT_NE(dlg, nullptr);
        vistos << dlg->LblMsg1->text() + QLatin1Char('|') + dlg->LblMsg2->text();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Autenticação"));
        EXPECT_EQ(dlg->lblReferencia->text(), QStringLiteral("03/2024"));
        EXPECT_EQ(dlg->lblValor->text(), QStringLiteral("150,50"));
        EXPECT_EQ(dlg->lblValorPago->text(), QStringLiteral("150,50"));
        EXPECT_EQ(dlg->lblVencimento->text(), QStringLiteral("10/03/2024"));
        EXPECT_EQ(dlg->EdtPorta->text(), porta);
        EXPECT_TRUE(dlg->EdtPorta->isReadOnly());
        // The port is read-only until this box is ticked. The change made here must serve both
        // passes: the second dialog already shows the new port, and the original file stays empty
        // to the end.
        dlg->chbPorta->click();
        EXPECT_FALSE(dlg->EdtPorta->isReadOnly());
        dlg->EdtPorta->setText(outra);
        // Registered before the first dialog is confirmed, so it is in place when the second
        // authentication opens.
        testsupport::QuandoModal([&](QWidget *w2) {
            auto *d2 = qobject_cast<TfrmAutenticacao *>(w2);
            ASSERT_NE(d2, nullptr);
            vistos << d2->LblMsg1->text() + QLatin1Char('|') + d2->LblMsg2->text();
            EXPECT_FALSE(d2->BtnRecibo->isEnabled());
            EXPECT_EQ(d2->EdtPorta->text(), outra) << "the port kept by the first print";
            CriaArquivo(outra);   // empty again: the second print is seen on its own
            d2->BtnOK->click();
        });
        dlg->BtnOK->click();
    });
    const QString linha = AutenticaPagamento(nullptr, Local->Sessao(), dados(fatura()));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("O Pagamento foi registrado!|Primeira Autenticação"),
                                   QStringLiteral("Segunda Autenticação|")}));
    EXPECT_TRUE(linha.startsWith(QStringLiteral("02.777.032024.15050.0503241407."))) << linha.toStdString();
    EXPECT_TRUE(linha.endsWith(QStringLiteral(".CAIXA1")));
    // Two passes leave one line, because each print rewrites the file from its start. The Latin-1
    // conversion is enough here since login and fields are plain ASCII.
    EXPECT_EQ(Conteudo(outra), QByteArray("\x1B\x0F") + linha.toLatin1() + "\r\n");
    EXPECT_EQ(Conteudo(porta), QByteArray());
    EXPECT_EQ(portaGravada(), outra);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Autenticacao, ReceiptFromTheDialogAndClosingEndsIt)
{
    entraComo(9101, QStringLiteral("caixa1"));
    int vezes = 0;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TfrmAutenticacao *>(w);
        ASSERT_NE(dlg, nullptr);
        ++vezes;
        // The receipt is printed while the dialog stays open, and its button is then disabled so
        // that it comes out once. Closing the dialog without authenticating leaves the receipt
        // alone in the file, yet AutenticaPagamento still returns the line it built.
        dlg->BtnRecibo->click();
        EXPECT_FALSE(dlg->BtnRecibo->isEnabled());
        dlg->close();   // no "&Autenticar": nothing printed, no second authentication
    });
    const int f = fatura();
    const QString linha = AutenticaPagamento(nullptr, Local->Sessao(), dados(f));
    EXPECT_EQ(vezes, 1);
    const QByteArray b = Conteudo(porta);
    EXPECT_TRUE(b.startsWith("\x1B" "C\x1E\r\n"));
    EXPECT_TRUE(b.contains("\x1B\x0FPLANO DEMONSTRACAO LTDA                 \r\n"));
    EXPECT_TRUE(b.contains("\x1B\x0FRUA A, 100                              \r\n"));
    EXPECT_TRUE(b.contains("\x1B\x0F" "CAMPINAS - SP                           \r\n"));
    EXPECT_TRUE(b.contains("\x1B\x0F- PLANO FAMILIAR                        \r\n\x1B\x0F- SEGURO")) << "the single service first";
    EXPECT_TRUE(b.contains("\x1B\x0F" "05/03/2024  14:07  CAIXA1\r\n"));
    // The receipt breaks the line after 40 characters, so just that much can be looked for in one
    // piece. With this login the whole line fits.
    EXPECT_TRUE(b.contains(linha.left(40).toLatin1()));
    EXPECT_TRUE(b.endsWith("\x0C\r\n"));
    EXPECT_EQ(portaGravada(), porta);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(Autenticacao, PortNamingNothingGivesTheErrorAndNoFile)
{
    entraComo(9101, QStringLiteral("caixa1"));
    const QString nada = tmp.filePath(QStringLiteral("nao-existe.txt"));
    int vezes = 0;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TfrmAutenticacao *>(w);
        ASSERT_NE(dlg, nullptr);
        ++vezes;
        dlg->chbPorta->click();
        dlg->EdtPorta->setText(nada);
        // The failing print happens inside this click. The port is saved after a successful print,
        // which is why the setting must still hold the fixture's file afterwards.
        dlg->BtnOK->click();
    });
    AutenticaPagamento(nullptr, Local->Sessao(), dados(fatura()));
    EXPECT_EQ(vezes, 1) << "no second authentication after a failed print";
    // The box names the port that failed and says the authentication stopped there.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("ERRO: Não foi possível Imprimir!\n\nPorta: \"%1\"\n"
                                                       "A autenticação foi interrompida: confira a impressora desta porta.")
                                            .arg(nada)});
    EXPECT_FALSE(QFileInfo::exists(nada));
    EXPECT_EQ(portaGravada(), porta) << "a failed port is not kept";
}

// ------------------------------------------------------------------ the withdrawal

TEST_F(Autenticacao, WithdrawalFromTheMenuRecordedAndAuthenticatedTwice)
{
    EXPECT_EQ(CodigoDaTela(QStringLiteral("TfrmSangria")), 99904);
    entraComo(9101, QStringLiteral("caixa1"), {99904});
    sql("update segUsuario set idFilial = 801 where idPessoa = 9101");   // the cashier's desk
    // The destructor also runs when an ASSERT leaves the test early, so Telas doesn't keep a
    // pointer to an area that is gone with this function.
    struct SemAreaAoSair { ~SemAreaAoSair() { Telas::setAreaMdi(nullptr); } } semArea;
    QMdiArea area;
    Telas::setAreaMdi(&area);
    area.show();
    Local->CriaForm(QStringLiteral("TfrmSangria"), false);
    ASSERT_EQ(area.subWindowList().size(), 1);
    // A QPointer turns null when its widget is deleted, which is how the test later sees that the
    // screen closed itself.
    QPointer<TfrmSangria> tela = qobject_cast<TfrmSangria *>(area.subWindowList().first()->widget());
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Registro de Sangria"));
    EXPECT_EQ(tela->edtnmCaixa->text(), QStringLiteral("JOSÉ DO CAIXA"));
    EXPECT_EQ(tela->edtNmFilialAdministrativa->text(), QStringLiteral("ADM CAMPINAS"));
    EXPECT_EQ(tela->edtNmFilial->text(), QStringLiteral("FILIAL CENTRO"));
    EXPECT_EQ(tela->edtvlSangria->Valor(), 0.0);
    const QString mostrado = tela->edtdtSangria->text();
    // The text shows whole seconds and the comparison is exact, so dtSangria must not carry
    // milliseconds.
    EXPECT_EQ(QDateTime::fromString(mostrado, QStringLiteral("dd/MM/yyyy HH:mm:ss")), tela->dtSangria);
    tela->edtvlSangria->setText(QStringLiteral("150,50"));
    tela->edtDescricao->setPlainText(QString(160, QLatin1Char('d')));
    EXPECT_EQ(tela->edtDescricao->toPlainText().size(), 150) << "the description holds what the record keeps";
    // Copied now because the screen is deleted after a successful withdrawal, and the first moment
    // of the expected line is this one.
    const QDateTime dtSangria = tela->dtSangria;

    QStringList vistos;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TfrmAutenticacaoSangria *>(w);
        ASSERT_NE(dlg, nullptr);
        // This dialog shows the amount as it stands in the line, 15050, and not as 150,50 like the
        // payment dialog.
        vistos << dlg->LblMsg1->text() + QLatin1Char('|') + dlg->LblMsg2->text() + QLatin1Char('|') + dlg->lblValor->text();
        EXPECT_EQ(dlg->lblUsuario->text(), QStringLiteral("JOSÉ DO CAIXA"));
        EXPECT_EQ(dlg->lblFilialAdm->text(), QStringLiteral("ADM CAMPINAS"));
        EXPECT_EQ(dlg->lblFilial->text(), QStringLiteral("FILIAL CENTRO"));
        EXPECT_EQ(dlg->EdtPorta->text(), porta);
        EXPECT_EQ(dlg->rcUsuario, QStringLiteral("CAIXA1"));
        EXPECT_TRUE(dlg->BtnRecibo->isHidden()) << "a withdrawal prints no receipt: no button that does nothing";
        EXPECT_TRUE(dlg->LblMsg4->isHidden());
        testsupport::QuandoModal([&](QWidget *w2) {
            auto *d2 = qobject_cast<TfrmAutenticacaoSangria *>(w2);
            ASSERT_NE(d2, nullptr);
            vistos << d2->LblMsg1->text() + QLatin1Char('|') + d2->LblMsg2->text() + QLatin1Char('|') + d2->lblValor->text();
            d2->BtnOK->click();
        });
        dlg->BtnOK->click();
    });
    tela->Button1->click();
    // The closing screen is deleted through a deferred event, and no event loop is running here to
    // handle it. Without this call the pointer would still be set although the screen had closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull()) << "the screen closed";
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Sangria registrada com sucesso!")});
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("A Sangria foi registrada!|Primeira Autenticação|15050"),
                                   QStringLiteral("Segunda Autenticação||15050")}));

    db::Query q(&ownerConnection());
    q.setSQL(QStringLiteral("select idUsuario, idFilialSangria, vlSangria::text as vl, dtEfetivacao, dsSangria from cntSangria"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("idUsuario")).asInteger(), 9101);
    EXPECT_EQ(q.fieldByName(QStringLiteral("idFilialSangria")).asInteger(), 801);
    EXPECT_EQ(q.fieldByName(QStringLiteral("vl")).asString(), QStringLiteral("150.50"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dsSangria")).asString(), QString(150, QLatin1Char('d')));
    // The confirmation moment is set during registration and can't be known beforehand, so it is
    // read back from the record to build the second date field.
    const QDateTime confirmada = q.fieldByName(QStringLiteral("dtEfetivacao")).asDateTime();

    const QString campos = QStringLiteral("00.JOSÉ DO CAIXA.ADM CAMPINAS.FILIAL CENTRO.15050.%1.%2.")
                               .arg(CampoDataHora(dtSangria), CampoDataHora(confirmada));
    // The expected line is rebuilt by hand: the digest is taken over the fields plus login in
    // Windows-1252, then its two characters go in before the login. Converting the accented name
    // any other way would change both the digest and the printed bytes.
    const QString cc = CcPeloMd5sum(report::TextoWindows1252(campos + QStringLiteral("CAIXA1")));
    ASSERT_EQ(cc.size(), 2);
    EXPECT_EQ(Conteudo(porta), QByteArray("\x1B\x0F") + report::TextoWindows1252(campos + cc + QStringLiteral(".CAIXA1")) + "\r\n");
}

TEST_F(Autenticacao, FailedWithdrawalShowsNoSuccessAndNoAuthentication)
{
    struct Caso { QList<int> codigos; QString valor; };
    int pessoa = 9200;
    // The user has no codes, while amount and description are valid. The screen's own checks
    // therefore pass and the refusal comes from the attempt to record.
    for (const Caso &c : {Caso{{}, QStringLiteral("10,00")}}) {
        msgs.clear();
        ++pessoa;
        entraComo(pessoa, QStringLiteral("caixa%1").arg(pessoa), c.codigos);
        QPointer<TfrmSangria> tela = new TfrmSangria;
        tela->show();
        tela->edtvlSangria->setText(c.valor);
        tela->edtDescricao->setPlainText(QStringLiteral("Malote"));
        // Any dialog that shows up is recorded and closed, so that a wrong flow cannot hang the test.
        QStringList dialogos;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // The click blocks while a modal dialog is open, but timers still fire in the dialog's
            // own event loop, so this one can note the dialog's class and close it.
            if (QWidget *w = QApplication::activeModalWidget()) {
                dialogos << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        vigia.start(10);
        tela->Button1->click();
        vigia.stop();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(msgs.texts().first().startsWith(QStringLiteral("Erro ao Registrar Sangria!"))) << msgs.texts().first().toStdString();
        // Pending deletions are carried out first; otherwise a screen that had already closed
        // itself would still look alive to the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(tela.isNull()) << "the screen stays open";
        EXPECT_TRUE(tela->isVisible());
        EXPECT_EQ(Conteudo(porta), QByteArray());
        delete tela.data();
    }
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntSangria")).toInt(), 0);
}

// No amount or no description: the screen says what is missing, records and prints nothing, stays open.
TEST_F(Autenticacao, WithdrawalWithoutAmountOrDescriptionIsRefusedOnTheScreen)
{
    // The code for withdrawals is granted, so a refusal here is due to the input and not to
    // missing rights.
    entraComo(9101, QStringLiteral("caixa1"), {99904});
    const struct { const char *valor, *descricao, *mensagem; } casos[] = {
        {"0,00", "", "Informe o valor da sangria (maior que zero)."},
        {"0,00", "Malote", "Informe o valor da sangria (maior que zero)."},
        {"-5,00", "Malote", "Informe o valor da sangria (maior que zero)."},
        {"10,00", "   ", "Informe a descrição da sangria."},
    };
    // The amount is checked before the description: with both missing, just the message about the
    // amount appears. A negative amount counts as missing, and so does a description made of
    // spaces.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + "/" + c.descricao);
        msgs.clear();
        QPointer<TfrmSangria> tela = new TfrmSangria;
        tela->show();
        tela->edtvlSangria->setText(QString::fromUtf8(c.valor));
        tela->edtDescricao->setPlainText(QString::fromUtf8(c.descricao));
        QStringList dialogos;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                dialogos << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        vigia.start(10);
        tela->Button1->click();
        vigia.stop();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(tela.isNull()) << "the screen stays open";
        delete tela.data();
    }
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntSangria")).toInt(), 0);
    EXPECT_EQ(Conteudo(porta), QByteArray());
}

TEST_F(Autenticacao, WithdrawalAtABranchWithoutAdministrativeBranch)
{
    entraComo(9101, QStringLiteral("caixa1"), {99904});
    sql("update segUsuario set idFilial = 802 where idPessoa = 9101");
    Local->idFilialUsuario = 802;
    const DadosDaSangria d = LeDadosDaSangria(Local->Sessao());
    // A branch without an administrative one gives an empty name and not an error, and the rest of
    // the data is still read.
    EXPECT_EQ(d.nmFilialAdministrativa, QString());
    EXPECT_EQ(d.nmFilial, QStringLiteral("FILIAL SEM ADM"));
    // A withdrawal of nothing is refused; one of a real amount is recorded at the desk's branch.
    EXPECT_THROW(RegistraSangria(Local->Sessao(), util::Dinheiro(), QString()), std::exception);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntSangria")).toInt(), 0);
    // The empty description is accepted here: requiring one is a rule of the screen, whereas
    // RegistraSangria itself insists on a positive amount and on at most 150 characters.
    const SangriaRegistrada r = RegistraSangria(Local->Sessao(), util::Dinheiro::reais(1), QString());
    EXPECT_GT(r.idSangria, 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select vlSangria::text || '/' || idFilialSangria from cntSangria")).toString(),
              QStringLiteral("1.00/802"));
    EXPECT_THROW(RegistraSangria(Local->Sessao(), util::Dinheiro::reais(1), QString(151, QLatin1Char('x'))), std::exception);
    // The empty name keeps its position, hence the two dots in a row, so the later fields stay
    // where a reader of the line expects them. The line builder does not judge the amount: zero is
    // written as "000". The comparison stops before the check characters.
    EXPECT_TRUE(LinhaDaSangria(d, util::Dinheiro(), kMomento, kMomento, QStringLiteral("caixa1"))
                    .startsWith(QStringLiteral("00.JOSÉ DO CAIXA..FILIAL SEM ADM.000.0503241407.0503241407.")));
}
