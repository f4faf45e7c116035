/*
 * Checks the exchange of charges with a collection agency from the single field up to the
 * transfer. The first tests need no database: they validate a charge, build remittance records and
 * read return lines from text made here. The Centercob fixture then saves charges, turns the
 * pending changes into a remittance file and applies return files to the invoices of a seeded
 * contract. CentercobFtp adds a local FTP server to that and sends and fetches the same files. The
 * order is the same throughout: a charge is saved, its change waits, GeraArquivo takes the waiting
 * changes, and only then is there a file to read, save or send.
 */
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "integrations/centercob/Centercob.h"
#include "integrations/centercob/Cobranca.h"
#include "integrations/centercob/Remessa.h"
#include "integrations/centercob/Retorno.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace centercob;
using util::Dinheiro;

namespace {

// Cuts a field by the positions a record layout uses, counted from 1 with both ends included, so 1
// to 17 gives 17 characters. The replace() calls further down count from 0 instead: offset 369
// there is position 370 here.
QString pos(const QString &r, int de, int ate) { return r.mid(de - 1, ate - de + 1); }

// A remittance line with the fields that the tests rely on already set. Lines made here share file
// 7, so they are grouped into one file, and the date and the day's number 2 reappear in that
// file's name.
TLinhaRemessa linha(const QString &ocorrencia, qint64 centavos, const QString &tipo = QStringLiteral("E"))
{
    TLinhaRemessa l;
    l.idArquivoCobranca = 7;
    l.nnArquivo = 12;
    l.nnArquivoDia = 2;
    l.dtGeracaoArquivo = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    l.cdOcorrencia = ocorrencia;
    l.cdTipoCobranca = tipo;
    l.vlParcela = Dinheiro::centavos(centavos);
    l.nmTitularConta = QStringLiteral("MARIA");
    l.nnCobranca = QStringLiteral("55");
    l.dtFaturamento = QDate(2024, 3, 1);
    l.dtVencimento = QDate(2024, 3, 20);
    return l;
}

// A charge that passes validation as it stands; tests copy it and spoil one field at a time. Its
// dates are text, as typed. The client number 123456 is the contract number that the return lines
// carry, so changing it here breaks the match in the database tests.
TCobranca cobrancaValida()
{
    TCobranca c;
    c.idContrato = 9001;
    c.vlParcela = Dinheiro::centavos(4990);
    c.dtVencimentoPrimeira = QStringLiteral("10/04/2024");
    c.cdCEP = QStringLiteral("74000000");
    c.dtFaturamento = QStringLiteral("01/03/2024");
    c.dtVencimento = QStringLiteral("20/03/2024");
    c.nmTitularConta = QStringLiteral("MARIA DA CONCEIÇÃO");
    c.nnCliente = QStringLiteral("123456");
    c.cdUF = QStringLiteral("GO");
    return c;
}

} // namespace

// ---------------------------------------------------------------- rules without a database

TEST(CentercobRegras, DigitoDaAgencia)
{
    // The digits are weighed 5, 4, 3, 2 and the remainder by 11 is taken from 11. For 1234 that is
    // 5 + 8 + 9 + 8 = 30, remainder 8, digit 3. For 0006 it is 12, remainder 1, and the resulting
    // 10 is written X. For 0000 the 11 becomes 0.
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("1234")).value_or("?"), QStringLiteral("3"));
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("0006")).value_or("?"), QStringLiteral("X"));
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("0000")).value_or("?"), QStringLiteral("0"));
    // An empty digit and no digit are different answers: bank 55 gives a present but empty text,
    // while a missing bank or a letter in the agency gives no value. The "?" fallback keeps the
    // two apart in the comparison.
    EXPECT_EQ(DigitoAgencia(55, QStringLiteral("1234")).value_or("?"), QString());
    EXPECT_FALSE(DigitoAgencia(0, QStringLiteral("1234")).has_value()) << "no bank computes nothing";
    EXPECT_FALSE(DigitoAgencia(30, QStringLiteral("12a4")).has_value());
    // A short agency is weighed as its four-digit form: "6" is "0006", "123" is "0123" (1·4+2·3+3·2 = 16 → 6).
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("6")).value_or("?"), QStringLiteral("X"));
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("123")), DigitoAgencia(30, QStringLiteral("0123")));
    EXPECT_EQ(DigitoAgencia(30, QStringLiteral("123")).value_or("?"), QStringLiteral("6"));
}

TEST(CentercobRegras, ChecagensDaGravacaoNaOrdemDaTela)
{
    TCobranca c = cobrancaValida();
    EXPECT_FALSE(ValidaCobranca(c).has_value());
    // This copy is wrong in two ways, a zero value and no first due date, so the message shows
    // which check comes first.
    TCobranca zero = c;
    zero.vlParcela = Dinheiro();
    zero.dtVencimentoPrimeira.clear();
    EXPECT_EQ(ValidaCobranca(zero)->mensagem, QStringLiteral("O valor da parcela é inválido.")) << "value first";
    TCobranca energia = c;
    energia.dtFaturamento.clear();
    EXPECT_EQ(ValidaCobranca(energia)->mensagem, QStringLiteral("A data de leitura é inválida."));
    // For a card the reading date may be missing, as the saved case below shows, but the expiry
    // must have a real month: 13/2030 is refused and 12/2030 passes.
    TCobranca cartao = c;
    cartao.cdTipoCobranca = QStringLiteral("C");
    cartao.cdConcessionaria = QStringLiteral("42");
    cartao.dtFaturamento.clear();
    cartao.dsValidadeCartao = QStringLiteral("13/2030");
    EXPECT_EQ(ValidaCobranca(cartao)->mensagem, QStringLiteral("O vencimento o cartão é inválido."));
    cartao.dsValidadeCartao = QStringLiteral("12/2030");
    EXPECT_FALSE(ValidaCobranca(cartao).has_value()) << "card without energy dates is saved";
    cartao.cdConcessionaria.clear();
    EXPECT_EQ(ValidaCobranca(cartao)->mensagem, QStringLiteral("Selecione a bandeira."));
    TCobranca debito = c;
    debito.cdTipoCobranca = QStringLiteral("D");
    EXPECT_EQ(ValidaCobranca(debito)->mensagem, QStringLiteral("Selecione o banco."));
}

TEST(CentercobRegras, TextosDeOcorrenciaEContadores)
{
    // The first argument is the return layout, the same number that LayoutDoArquivo gives, and a
    // code means something only together with it: 0 has a text in layout 1 and none in layout 2.
    // An unknown code gives an empty text, not an error.
    EXPECT_EQ(TextoOcorrencia(1, 0), QStringLiteral("Parcela criada com sucesso - Registro foi aceito"));
    EXPECT_EQ(TextoOcorrencia(1, 43), QStringLiteral("Nr de dias úteis não permitido"));
    EXPECT_EQ(TextoOcorrencia(2, 2), QStringLiteral("PAGO (DATA OCORRENCIA = DATA DO PAGAMENTO)"));
    EXPECT_EQ(TextoOcorrencia(1, 44), QString());
    EXPECT_EQ(TextoOcorrencia(2, 0), QString());
    // Zero, one and several each have their own sentence, and the letter picks the kind of change
    // being counted.
    EXPECT_EQ(TextoPendentes('I', 0), QStringLiteral("Não existem cobranças cadastradas."));
    EXPECT_EQ(TextoPendentes('I', 1), QStringLiteral("Existe 1 cobranças cadastrada."));
    EXPECT_EQ(TextoPendentes('I', 3), QStringLiteral("Existem 3 cobrança cadastradas."));
    EXPECT_EQ(TextoPendentes('C', 2), QStringLiteral("Existem 2 cobrança canceladas."));
}

TEST(CentercobRemessa, RegistrosContagemETotal)
{
    // Three lines of the same file give five records: one header, three details and one trailer.
    const QList<TArquivoRemessa> arqs =
        MontaArquivosRemessa({linha("I", 1050), linha("I", 2000), linha("A", 9999)});
    ASSERT_EQ(arqs.size(), 1);
    const TArquivoRemessa &a = arqs.first();
    EXPECT_EQ(a.nome, QStringLiteral("000909_05032024_00002.txt"));
    ASSERT_EQ(a.registros.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.registros[i].size(), kTamanhoRegistro) << i;
        // The last six characters of a record are its place in the file, counted from 1 and
        // including the header.
        EXPECT_EQ(a.registros[i].right(6), QString::number(i + 1).rightJustified(6, QLatin1Char('0')));
    }
    EXPECT_TRUE(a.registros[0].startsWith(QStringLiteral("A200090905032024")));
    EXPECT_EQ(pos(a.registros[0], 987, 1000), QStringLiteral("00000013000012"));
    const QString z = a.registros[4];
    // After the Z come the count in six digits and the total in ten. Only the two "I" lines enter
    // them, 1050 + 2000 = 3050 cents; the "A" line of 9999 has its own record but isn't added.
    EXPECT_EQ(pos(z, 1, 17), QStringLiteral("Z0000020000003050"));
    const QByteArray bytes = ConteudoArquivo(a);
    // A record is 1006 characters and each one, the last included, is followed by CR LF, so five
    // make 5 x 1008 = 5040 bytes.
    EXPECT_EQ(bytes.size(), 5 * 1008);
    EXPECT_EQ(bytes.mid(1006, 2), QByteArray("\r\n"));
}

TEST(CentercobRemessa, CamposDoDetalhe)
{
    TLinhaRemessa l = linha("I", 123450);
    l.cdCPFCNPJTitular = QStringLiteral("529.982.247-25");
    l.nmTitularConta = QString(90, QLatin1Char('N'));
    const QString e = RegistroDetalhe(l, 2);
    // The amount goes out in whole cents, padded to ten digits. The CPF loses its punctuation and
    // is padded with blanks to 15, and the 90-letter name is cut at 70 so that it can't push the
    // later fields out of place.
    EXPECT_EQ(pos(e, 726, 735), QStringLiteral("0000123450"));
    EXPECT_EQ(pos(e, 369, 383), QStringLiteral("52998224725    "));
    EXPECT_EQ(pos(e, 159, 228), QString(70, QLatin1Char('N')));
    EXPECT_EQ(pos(e, 229, 229), QStringLiteral("N"));
    EXPECT_EQ(pos(e, 142, 157), QStringLiteral("0103202420032024"));
    // Neither the bank nor the card positions are filled for an energy charge.
    EXPECT_EQ(pos(e, 911, 940), QString(30, QLatin1Char(' ')));
    EXPECT_EQ(pos(e, 942, 957), QString(16, QLatin1Char(' ')));

    TLinhaRemessa c = linha("I", 100, QStringLiteral("C"));
    c.nnCartaoCredito = QStringLiteral("5555-4444-3333-1111");
    c.dsValidadeCartao = QStringLiteral("12/2030");
    c.cdSegurancaCartao = QStringLiteral("123");
    // An agency is given on purpose: the bank positions must stay blank all the same, because this
    // charge goes by card.
    c.nnAgencia = QStringLiteral("1234");
    const QString k = RegistroDetalhe(c, 2);
    EXPECT_EQ(k.size(), kTamanhoRegistro);
    EXPECT_EQ(pos(k, 911, 940), QString(30, QLatin1Char(' ')));
    EXPECT_EQ(pos(k, 941, 941), QStringLiteral("N"));
    // The card number without dashes fills 19 positions, then come the expiry without its slash,
    // 122030, and the code 123 with two blanks, 30 characters in all.
    EXPECT_EQ(pos(k, 942, 971), QStringLiteral("5555444433331111   122030123  "));
    EXPECT_EQ(pos(k, 972, 972), QStringLiteral("N"));
    // The line does hold both dates, but a card's detail has zeros where an energy charge carries
    // them.
    EXPECT_EQ(pos(k, 142, 157), QStringLiteral("0000000000000000"));
}

TEST(CentercobRetorno, CampoNaoNumericoFalhaOArquivo)
{
    QString d(400, QLatin1Char(' '));
    d[0] = QLatin1Char('D');
    // Each replace() puts in as many characters as it takes out. That keeps the line at 400 and
    // the later offsets true.
    d.replace(26, 2, QStringLiteral("02"));
    d.replace(54, 10, QStringLiteral("00000123X5"));
    d.replace(126, 8, QStringLiteral("15032024"));
    d.replace(369, 6, QStringLiteral("123456"));
    try {
        // Reached without an exception, the next statement fails the test; otherwise a reader that
        // accepted the bad amount would pass unnoticed.
        LeRetorno(2, {QStringLiteral("A"), d});
        ADD_FAILURE() << "a non-digit amount was taken";
    } catch (const RetornoInvalido &e) {
        EXPECT_TRUE(e.motivo().startsWith(QStringLiteral("Linha 2: "))) << e.motivo().toStdString();
        EXPECT_FALSE(e.motivo().contains(QStringLiteral("123X5"))) << "the record's text is not shown";
    }
    // The ending is compared with its case, so ".TXT" matches no layout and gives 0. The longer
    // ending ".txt.ret" is the occurrence return, and plain ".txt" the return of instalments.
    EXPECT_EQ(LayoutDoArquivo(QStringLiteral("x.TXT")), 0);
    EXPECT_EQ(LayoutDoArquivo(QStringLiteral("x.txt.ret")), 1);
    EXPECT_EQ(LayoutDoArquivo(QStringLiteral("x.txt")), 2);
}

// A digits-only field is a number: leading zeros fill the contract's 25 positions; a value beyond the
// column is refused naming the line and the field, and a wrong file's personal data never reaches the message.
TEST(CentercobRetorno, CamposNumericosComparadosComoNumero)
{
    // Builds a paid detail with the contract at offset 369. The optional extra text goes to offset
    // 200, away from the fields set here, to play the part of another kind of file.
    const auto linha = [](const QString &contrato, const QString &extra = QString()) {
        QString d(400, QLatin1Char(' '));
        d[0] = QLatin1Char('D');
        d.replace(26, 2, QStringLiteral("02"));
        d.replace(54, 10, QStringLiteral("0000012345"));
        d.replace(126, 8, QStringLiteral("15032024"));
        d.replace(369, contrato.size(), contrato);
        if (!extra.isEmpty())
            d.replace(200, extra.size(), extra);
        return d;
    };
    // The limits lie on both sides of 2147483647: that value is read, one more is refused. The
    // last case has 25 significant digits and would not fit in 64 bits either, so it has to be
    // refused rather than wrapped around.
    struct Caso {
        QString contrato;
        qint64 lido;       // -1: refused
    } casos[] = {
        {QStringLiteral("0000000000000000000123456"), 123456},
        {QStringLiteral("0000000000000000000000000"), 0},
        {QStringLiteral("123456"), 123456},
        {QStringLiteral("0000000000000002147483647"), 2147483647},
        {QStringLiteral("0000000000000002147483648"), -1},
        {QStringLiteral("1000000000000000000123456"), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.contrato.toStdString());
        try {
            const TRetornoLido r = LeRetorno(2, {QStringLiteral("A"), linha(c.contrato), QStringLiteral("Z")});
            ASSERT_EQ(r.contratos.size(), 1);
            // Checks both directions. A case marked -1 that is read after all fails here, and a
            // good one that is refused fails in the catch.
            EXPECT_EQ(r.contratos[0], c.lido);
            // The amount's last digit stands for tenths, so 0000012345 is 1234.50, or 123450
            // cents. A remittance writes whole cents instead.
            EXPECT_EQ(r.valores[0].emCentavos(), 123450);
        } catch (const RetornoInvalido &e) {
            EXPECT_EQ(c.lido, -1) << e.motivo().toStdString();
            EXPECT_EQ(e.motivo(), QStringLiteral("Linha 2: o campo contrato (posições 370 a 394) passa do maior valor aceito,"
                                                 " 2147483647."));
        }
    }
    // A registration number of an occurrence return, zero-filled, the same way.
    QString o(900, QLatin1Char(' '));
    o[0] = QLatin1Char('D');
    // The number takes the first ten of these twelve characters and the occurrence code the last
    // two, so 0000000042 followed by 00 gives 42.
    o.replace(773, 12, QStringLiteral("000000004200"));
    EXPECT_EQ(LeRetorno(1, {o}).cobrancas, QVector<qint64>{42});

    // A wrong file (a person's record): the line and the problem, none of its text.
    const QString errado = linha(QStringLiteral("MARIA@EXEMPLO.COM"), QStringLiteral("52998224725 RUA DAS FLORES 10"));
    try {
        LeRetorno(2, {QStringLiteral("A"), errado});
        ADD_FAILURE() << "a wrong file was taken";
    } catch (const RetornoInvalido &e) {
        EXPECT_EQ(e.motivo(), QStringLiteral("Linha 2: o campo contrato (posições 370 a 394) não é numérico."));
    }
}

// The file's bytes are read as the lines LinhasDoArquivo gives: the same details, numbers and errors for
// every way a file may end its lines, blank lines, and blanks of Windows-1252 around a number.
TEST(CentercobRetorno, BytesLidosComoAsLinhasDoArquivo)
{
    const auto det = [](const QByteArray &contrato, const QByteArray &valor = "0000012345") {
        QByteArray d(400, ' ');
        d[0] = 'D';
        d.replace(26, 2, "02");
        d.replace(28, 8, "15032024");
        d.replace(54, 10, valor);
        d.replace(126, 8, "15032024");
        d.replace(369, contrato.size(), contrato);
        return d;
    };
    // The byte A0 is the no-break space of Windows-1252. The literal is split in two because the
    // digits after it would otherwise be read as part of the hexadecimal escape.
    const QByteArray a = det("123456"), b = det("\xa0" "77\xa0"), ruim = det("123456", "00000123X5");
    // The cases vary the line ends (CR LF, LF alone, a lone CR), leave the last line open, put in
    // blank lines, and include empty content. The last two hold the bad amount, once after a good
    // line and once after a blank one, so the line number in the message is compared too.
    const QByteArray casos[] = {
        "A\r\n" + a + "\r\n" + b + "\r\nZ\r\n",
        "A\n" + a + "\n" + b + "\nZ",
        "A\r\n" + a + "\r\n\r\n" + b + "\r\n\r\n",
        a + "\r",
        "\r",
        "",
        "A\r\n" + a + "\r\n" + ruim + "\r\nZ\r\n",
        "A\n\n" + ruim,
    };
    // Reads the same content by both routes and keeps a refusal's message instead of failing, so
    // the two must agree on errors as well as on results. After a refusal the result objects stay
    // as they were created and compare equal.
    for (const QByteArray &conteudo : casos) {
        SCOPED_TRACE(conteudo.left(12).toStdString() + "... " + std::to_string(conteudo.size()) + " bytes");
        QString esperado, lido;
        TRetornoLido porLinhas, porBytes;
        try {
            porLinhas = LeRetorno(2, LinhasDoArquivo(conteudo));
        } catch (const RetornoInvalido &e) {
            esperado = e.motivo();
        }
        try {
            porBytes = LeRetorno(2, conteudo);
        } catch (const RetornoInvalido &e) {
            lido = e.motivo();
        }
        EXPECT_EQ(lido, esperado);
        EXPECT_EQ(porBytes.totalLinhas, porLinhas.totalLinhas);
        EXPECT_EQ(porBytes.linhas, porLinhas.linhas);
        EXPECT_EQ(porBytes.contratos, porLinhas.contratos);
        EXPECT_EQ(porBytes.codigos, porLinhas.codigos);
        EXPECT_EQ(porBytes.datasPagamento, porLinhas.datasPagamento);
        EXPECT_EQ(porBytes.datasOcorrencia, porLinhas.datasOcorrencia);
        // Stops on a different length, since the loop below indexes both lists with one counter.
        ASSERT_EQ(porBytes.valores.size(), porLinhas.valores.size());
        for (qsizetype i = 0; i < porBytes.valores.size(); ++i)
            EXPECT_EQ(porBytes.valores[i].emCentavos(), porLinhas.valores[i].emCentavos());
    }
    EXPECT_EQ(LeRetorno(2, casos[0]).contratos, (QVector<qint64>{123456, 77})) << "the blanks around a number";
}

// ---------------------------------------------------------------- with the database

namespace {

// Builds an instalment detail of 400 characters. The code must have 2 characters, the amount 10
// and the date 8, because a shorter or longer text would shift the fields after it. The one date
// fills both date fields, and the contract may take up to 25 characters.
QString linhaParcela(const QString &codigo, const QString &valor, const QString &data, const QString &contrato)
{
    QString d(400, QLatin1Char(' '));
    d[0] = QLatin1Char('D');
    d.replace(26, 2, codigo);
    d.replace(28, 8, data);
    d.replace(54, 10, valor);
    d.replace(126, 8, data);
    d.replace(369, contrato.size(), contrato);
    return d;
}

// Builds an occurrence detail of 900 characters. The charge number is written from the left and
// may have at most 10 characters, since the code that follows at offset 783 would overwrite the
// rest.
QString linhaOcorrencia(const QString &nnCobranca, const QString &codigo)
{
    QString d(900, QLatin1Char(' '));
    d[0] = QLatin1Char('D');
    d.replace(773, nnCobranca.size(), nnCobranca);
    d.replace(783, 2, codigo);
    return d;
}

// Writes the lines in Latin-1, one byte per character, so offsets in the text are also offsets in
// the file. A failure to open ends only this helper and not the calling test.
void grava(const QString &caminho, const QStringList &linhas)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

} // namespace

// Fixture with one seeded contract, 9001, and a user allowed to work with charges. The tests start
// without charges and make their own through inclui, so the counts they expect include only those.
class Centercob : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The same key that the tests hand to the saving and reading calls, so a card saved by one
        // can be read by the other. TearDown removes it again, because the environment belongs to
        // the whole process and outlives the test.
        qputenv("QUORVANE_CHAVE_SEGREDOS", "chave-de-teste");
        sql(testsupport::sqlContratoDeTeste());
        // One invoice falls due in February and one in March, so the payment date in a return line
        // decides which is settled. Only 72 has service lines, and they add up to its value: 90.00
        // + 30.50 = 120.50.
        sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura) overriding system value"
            " values (71, 9001, '02/2024', '2024-02-10', 120.50), (72, 9001, '03/2024', '2024-03-10', 120.50)");
        sql("insert into cntServicoFatura (idFatura, idServico, vlServico) values (72, 801, 90.00), (72, 802, 30.50)");
        entraComo(950, QStringLiteral("cobranca"), {106060009, 119010000, 119020000});
    }
    void TearDown() override
    {
        qunsetenv("QUORVANE_CHAVE_SEGREDOS");
        DbTest::TearDown();
    }
    // Saves a new charge and returns the key that GravaCobranca writes into it. The charge is
    // taken by value, so the caller's copy keeps its idCobranca unset, and passing the same one
    // again adds another charge instead of altering the first.
    int inclui(TCobranca c)
    {
        TAcao::Executa([&](TAcao &a) { GravaCobranca(a, c, QStringLiteral("chave-de-teste")); });
        return c.idCobranca;
    }
    testsupport::MessageRecorder msgs;
    QTemporaryDir tmp;
};

TEST_F(Centercob, GravacaoNumeraGuardaOCartaoCifradoEDeixaAMudancaPendente)
{
    const int a = inclui(cobrancaValida());
    TCobranca cartao = cobrancaValida();
    cartao.cdTipoCobranca = QStringLiteral("C");
    cartao.cdConcessionaria = QStringLiteral("42");
    cartao.dsValidadeCartao = QStringLiteral("12/2030");
    cartao.nnCartaoCredito = QStringLiteral("5555-4444-3333-1111");
    cartao.cdSegurancaCartao = QStringLiteral("123");
    const int b = inclui(cartao);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(ownerValue("select nnCobranca from cntCobranca where idCobranca = :i", {{"i", a}}),
              ownerValue("select nnCobranca from cntCobranca where idCobranca = :i", {{"i", b}}));
    // Only the last four digits are kept readable; the column with the full number must not show
    // its beginning.
    EXPECT_EQ(ownerValue("select nnCartaoFinal from cntCobranca where idCobranca = :i", {{"i", b}}).toString(), "1111");
    EXPECT_FALSE(ownerValue("select nnCartaoCredito from cntCobranca where idCobranca = :i", {{"i", b}}).toString().contains("5555"));

    // Altering without retyping the card keeps it; deleting cancels and hides nothing of the data.
    cartao.idCobranca = b;
    // A null number and code mean "not typed again", so the save leaves the stored card alone.
    cartao.nnCartaoCredito = QVariant();
    cartao.cdSegurancaCartao = QVariant();
    TAcao::Executa([&](TAcao &x) { GravaCobranca(x, cartao, QStringLiteral("chave-de-teste")); });
    EXPECT_EQ(ownerValue("select nnCartaoFinal from cntCobranca where idCobranca = :i", {{"i", b}}).toString(), "1111");
    TAcao::Executa([&](TAcao &x) { CancelaCobranca(x, a); });
    EXPECT_TRUE(ownerValue("select flCancelada from cntCobranca where idCobranca = :i", {{"i", a}}).toBool());
    // Changes without a file number are the ones still waiting. In order they are two inclusions,
    // one alteration and one cancellation, so cancelling adds a change of its own and removes
    // none.
    EXPECT_EQ(ownerValue("select string_agg(cdOcorrencia, '' order by idArquivoCobranca_Detalhes)"
                         "  from cntArquivoCobranca_Detalhes where idArquivoCobranca is null").toString(), "IIAC");

    // Card without brand, debit without bank: refused by the server too.
    cartao.idCobranca = 0;
    cartao.cdConcessionaria.clear();
    EXPECT_THROW(TAcao::Executa([&](TAcao &x) { GravaCobranca(x, cartao, QString()); }), db::ProcedimentoRecusado);
    // The refused charge left no row: the two saved at the start are still all there are.
    EXPECT_EQ(ownerValue("select count(*) from cntCobranca").toInt(), 2);
}

TEST_F(Centercob, UsuarioSemOsCodigosNaoGravaNada)
{
    // This charge is saved before the user changes, so there is something waiting that the second
    // user could have cancelled or put in a file.
    const int a = inclui(cobrancaValida());
    entraComo(951, QStringLiteral("semcodigo"));
    TCobranca c = cobrancaValida();
    EXPECT_THROW(TAcao::Executa([&](TAcao &x) { GravaCobranca(x, c, QString()); }), db::ProcedimentoRecusado);
    EXPECT_THROW(TAcao::Executa([&](TAcao &x) { CancelaCobranca(x, a); }), db::ProcedimentoRecusado);
    EXPECT_THROW(GeraArquivo(), db::ProcedimentoRecusado);
    // Reading doesn't raise an error for a user without the codes; it gives an empty list, unlike
    // the writing calls above.
    EXPECT_TRUE(LeArquivos({1}, QStringLiteral("chave-de-teste")).isEmpty());
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoCobranca").toInt(), 0);
    // The single change is the one from the first user's inclusion.
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoCobranca_Detalhes").toInt(), 1);
}

TEST_F(Centercob, GeracaoAgrupaAsPendentesERecusaArquivoVazio)
{
    TCobranca c = cobrancaValida();
    c.vlParcela = Dinheiro::centavos(1050);
    const int a = inclui(c);
    c.vlParcela = Dinheiro::centavos(2000);
    inclui(c);
    // With the key set, the next save alters the first charge. It adds a third waiting change but
    // no third charge.
    c.idCobranca = a;
    c.vlParcela = Dinheiro::centavos(1050);
    TAcao::Executa([&](TAcao &x) { GravaCobranca(x, c, QString()); });
    const int id = GeraArquivo();
    ASSERT_GT(id, 0);
    EXPECT_EQ(LePendentes().total(), 0);
    // The first call took all the waiting changes, so a second has nothing to put in a file and is
    // refused.
    EXPECT_THROW(GeraArquivo(), db::ProcedimentoRecusado) << "no empty file";
    const QList<TArquivoRemessa> arqs = LeArquivos({id}, QStringLiteral("chave-de-teste"));
    ASSERT_EQ(arqs.size(), 1);
    ASSERT_EQ(arqs[0].registros.size(), 5);
    // Two inclusions of 1050 and 2000 cents make the total 3050; the alteration has a detail
    // record but isn't counted again.
    EXPECT_EQ(pos(arqs[0].registros[4], 1, 17), QStringLiteral("Z0000020000003050"));
    // The client number travels in these 25 positions, and it is by this number that a return line
    // finds the charge later.
    EXPECT_EQ(pos(arqs[0].registros[1], 886, 910).trimmed(), QStringLiteral("123456"));
}

TEST_F(Centercob, RetornoDeParcelasBaixaAFaturaDoMesUmaVez)
{
    inclui(cobrancaValida());
    const QString arq = tmp.path() + QStringLiteral("/parcelas.txt");
    // One line pays, one carries code 01, which settles nothing, and one names a contract nobody
    // registered. The last is counted as unknown and not recorded, so two details remain.
    grava(arq, {QStringLiteral("A"), linhaParcela("02", "0000012345", "15032024", "123456"),
                linhaParcela("01", "0000000000", "10022024", "123456"), linhaParcela("02", "0000000010", "15032024", "999999"),
                QStringLiteral("Z")});
    const TConfigCentercob cfg;
    TProcessamento p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, cfg, {});
    ASSERT_EQ(p.situacao, TProcessamento::Processado) << p.mensagem.toStdString();
    EXPECT_EQ(p.resultado.qtBaixadas, 1);
    EXPECT_EQ(p.resultado.qtDesconhecidas, 1);
    // The invoice takes the amount and date of the return line, 1234.50, even though its own value
    // is 120.50.
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || to_char(dtPago, 'DD/MM/YYYY') from cntFatura where idFatura = 72").toString(),
              "1234.50 15/03/2024");
    EXPECT_EQ(ownerValue("select sum(vlPago)::text from cntServicoFatura where idFatura = 72").toString(), "120.50")
        << "the lines at their own values";
    EXPECT_TRUE(ownerValue("select dtPago from cntFatura where idFatura = 71").isNull()) << "01 settles nothing";
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoCobrancaRet_Detalhes").toInt(), 2);

    // A second line paying the same invoice in one file is recorded and changes nothing.
    const QString dupla = tmp.path() + QStringLiteral("/dupla.txt");
    // Both lines are dated in February and so aim at invoice 71. The first settles it for 100.00;
    // the second finds it paid, and its later date and larger amount are not written.
    grava(dupla, {QStringLiteral("A"), linhaParcela("02", "0000001000", "10022024", "123456"),
                  linhaParcela("02", "0000009990", "11022024", "123456")});
    p = ProcessaRetorno({QStringLiteral("Local"), dupla, QString()}, cfg, {});
    EXPECT_EQ(p.resultado.qtBaixadas, 1);
    EXPECT_EQ(p.resultado.qtJaPagas, 1);
    EXPECT_TRUE(p.resultado.relatorio.contains(QStringLiteral("Linha 3: fatura 71 já paga."))) << p.resultado.relatorio.toStdString();
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || to_char(dtPago, 'DD/MM/YYYY') from cntFatura where idFatura = 71").toString(),
              "100.00 10/02/2024");
    // Opens invoice 71 again and removes the two details of dupla.txt, so that the checks below
    // can count rows and test that invoice afresh. The record of the file itself stays.
    sql("update cntFatura set dtPago = null, vlPago = null, idPessoaBaixa = null where idFatura = 71");
    sql("delete from cntArquivoCobrancaRet_Detalhes where idArquivoRetorno = (select idArquivoRetorno from cntArquivoCobrancaRet where nmArquivo = 'dupla.txt')");

    // The same file again: nothing. Another file paying it again: recorded, the invoice unchanged.
    p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, cfg, {});
    EXPECT_EQ(p.situacao, TProcessamento::JaProcessado);
    const QString outro = tmp.path() + QStringLiteral("/outro.txt");
    grava(outro, {QStringLiteral("A"), linhaParcela("02", "0000000500", "20032024", "123456")});
    p = ProcessaRetorno({QStringLiteral("Local"), outro, QString()}, cfg, {});
    EXPECT_EQ(p.resultado.qtJaPagas, 1);
    EXPECT_EQ(ownerValue("select vlPago::text from cntFatura where idFatura = 72").toString(), "1234.50");
    // Two details from the first file and one from outro.txt; the file that was sent twice added
    // none.
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoCobrancaRet_Detalhes").toInt(), 3);

    // An error on the last line leaves nothing of the file; ".TXT" is refused.
    const QString ruim = tmp.path() + QStringLiteral("/ruim.txt");
    // The first detail is good and would settle invoice 71 by itself. Only because the whole file
    // is refused does that invoice stay open, with no record of the file left behind.
    grava(ruim, {QStringLiteral("A"), linhaParcela("02", "0000000500", "20022024", "123456"),
                 linhaParcela("02", "00000005X0", "20022024", "123456")});
    p = ProcessaRetorno({QStringLiteral("Local"), ruim, QString()}, cfg, {});
    EXPECT_EQ(p.situacao, TProcessamento::Erro);
    EXPECT_TRUE(ownerValue("select dtPago from cntFatura where idFatura = 71").isNull());
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoCobrancaRet where nmArquivo = 'ruim.txt'").toInt(), 0);
    const QString maiusc = tmp.path() + QStringLiteral("/X.TXT");
    grava(maiusc, {QStringLiteral("A")});
    p = ProcessaRetorno({QStringLiteral("Local"), maiusc, QString()}, cfg, {});
    EXPECT_EQ(p.situacao, TProcessamento::Invalido);
    EXPECT_EQ(p.mensagem, QStringLiteral("Arquivo inválido. Não é RET nem TXT"));
}

TEST_F(Centercob, ContratoPreenchidoComZerosBaixaAParcela)
{
    inclui(cobrancaValida());
    const QString arq = tmp.path() + QStringLiteral("/zeros.txt");
    grava(arq, {QStringLiteral("A"), linhaParcela("02", "0000012345", "15032024", "0000000000000000000123456"),
                linhaParcela("02", "0000001000", "10022024", "0000000000000000000123456"), QStringLiteral("Z")});
    const TProcessamento p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, TConfigCentercob(), {});
    ASSERT_EQ(p.situacao, TProcessamento::Processado) << p.mensagem.toStdString();
    EXPECT_EQ(p.resultado.qtBaixadas, 2);
    // The amounts come in invoice order: 71 has the February line, 100.00, and 72 the March one,
    // 1234.50. Both lines reach the charge whose client number is stored as 123456 without zeros.
    EXPECT_EQ(ownerValue("select string_agg(vlPago::text, ' ' order by idFatura) from cntFatura where idFatura in (71, 72)")
                  .toString(),
              "100.00 1234.50");
}

TEST_F(Centercob, RetornoDeOcorrenciasGuardaOHistorico)
{
    const int a = inclui(cobrancaValida());
    // The charge's number is assigned on saving, so it has to be read back before a return line
    // can refer to it.
    const QString nn = ownerValue("select nnCobranca from cntCobranca where idCobranca = :i", {{"i", a}}).toString();
    // The ".txt.ret" ending makes the file be read as an occurrence return.
    const QString arq = tmp.path() + QStringLiteral("/000909.txt.ret");
    grava(arq, {QStringLiteral("A"), linhaOcorrencia(nn, "00"), linhaOcorrencia("999999", "03")});
    const TProcessamento p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, TConfigCentercob(), {});
    ASSERT_EQ(p.situacao, TProcessamento::Processado) << p.mensagem.toStdString();
    EXPECT_EQ(p.resultado.qtDetalhes, 1);
    EXPECT_EQ(p.resultado.qtDesconhecidas, 1);
    EXPECT_EQ(ownerValue("select cdOcorrencia from cntArquivoCobrancaRet_Detalhes where idCobranca = :i", {{"i", a}}).toString(), "00");
}

// A contract with a newer cancelled registration and two invoices due in the payment month: each line is
// recorded once, with the latest live registration, and settles the month's first invoice due that is not
// deleted.
TEST_F(Centercob, RetornoAchaACobrancaVivaEAPrimeiraFaturaDoMes)
{
    const int viva = inclui(cobrancaValida());
    // Included later and then cancelled, with the same client number, so a search that just took
    // the newest charge would choose the wrong one.
    const int cancelada = inclui(cobrancaValida());
    TAcao::Executa([&](TAcao &x) { CancelaCobranca(x, cancelada); });
    // March now has three invoices: 74 due on the 1st but deleted, 73 on the 5th and 72 on the
    // 10th. The first one due that counts is therefore 73.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, flExcluida) overriding system value"
        " values (73, 9001, '03/2024', '2024-03-05', 120.50, false), (74, 9001, '03/2024', '2024-03-01', 120.50, true)");
    const QString arq = tmp.path() + QStringLiteral("/mes.txt");
    grava(arq, {QStringLiteral("A"), linhaParcela("02", "0000012345", "15032024", "123456"),
                linhaParcela("02", "0000001000", "16032024", "123456"), QStringLiteral("Z")});
    const TProcessamento p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, TConfigCentercob(), {});
    ASSERT_EQ(p.situacao, TProcessamento::Processado) << p.mensagem.toStdString();
    EXPECT_EQ(p.resultado.qtDetalhes, 2);
    EXPECT_EQ(p.resultado.qtBaixadas, 1);
    // The second line doesn't move on to invoice 72, although it is open and due in the same
    // month; it is reported against 73, already paid.
    EXPECT_EQ(p.resultado.qtJaPagas, 1);
    EXPECT_EQ(p.resultado.relatorio, QStringLiteral("Linha 3: fatura 73 já paga."));
    // Both details point to invoice 73 and to the live charge, the one that only repeated the
    // payment included.
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || idCobranca, ' ' order by idDetalhe)"
                         "  from cntArquivoCobrancaRet_Detalhes").toString(),
              QStringLiteral("73:%1 73:%1").arg(viva));
    EXPECT_EQ(ownerValue("select string_agg(idFatura || '=' || coalesce(vlPago::text, '-'), ' ' order by idFatura)"
                         "  from cntFatura where idFatura >= 72").toString(),
              QStringLiteral("72=- 73=1234.50 74=-"));
}

// The lines passed over, in the report by line: a paid line of a contract without an invoice due in the payment
// month, one of a contract without a live registration; an occurrence line is recorded and settles nothing.
TEST_F(Centercob, RetornoRelataAsLinhasSemFaturaOuSemCobranca)
{
    inclui(cobrancaValida());
    const QString arq = tmp.path() + QStringLiteral("/passadas.txt");
    grava(arq, {QStringLiteral("A"), linhaParcela("02", "0000001000", "15042024", "123456"),
                linhaParcela("02", "0000001000", "15032024", "999999"), linhaParcela("02", "0000012345", "15032024", "123456"),
                linhaParcela("01", "0000000000", "20032024", "123456"), QStringLiteral("Z")});
    const TProcessamento p = ProcessaRetorno({QStringLiteral("Local"), arq, QString()}, TConfigCentercob(), {});
    ASSERT_EQ(p.situacao, TProcessamento::Processado) << p.mensagem.toStdString();
    EXPECT_EQ(p.resultado.qtDetalhes, 3);
    EXPECT_EQ(p.resultado.qtBaixadas, 1);
    EXPECT_EQ(p.resultado.qtDesconhecidas, 1);
    EXPECT_EQ(p.resultado.qtJaPagas, 0);
    EXPECT_EQ(p.resultado.relatorio, QStringLiteral("Linha 2: contrato 123456 sem fatura com vencimento em 04/2024.\n"
                                                    "Linha 3: contrato 999999 sem cobrança cadastrada."));
    // The April line is kept without an invoice. The line with code 01 is linked to invoice 72 but
    // leaves its payment alone.
    EXPECT_EQ(ownerValue("select string_agg(cdOcorrencia || ':' || coalesce(idFatura::text, '-'), ' ' order by idDetalhe)"
                         "  from cntArquivoCobrancaRet_Detalhes").toString(),
              QStringLiteral("02:- 02:72 01:72"));
}

// The remittance written as its rows are fetched, a batch at a time: files longer than a batch come out
// byte for byte as the ones made in memory, each told once it is on disk; a file that cannot be written
// stops the saving, and the files saved before it are marked sent.
TEST_F(Centercob, RemessaGravadaEmLotesComoAMontadaEmMemoria)
{
    inclui(cobrancaValida());
    // Adds 2100 charges straight by SQL, worth 1 to 2100 cents, since saving them one by one would
    // be slow. Each gets its waiting change by hand because GravaCobranca isn't involved, and
    // every seventh key is an alteration, so both kinds are mixed in the file.
    sql("insert into cntCobranca (idContrato, cdTipoCobranca, nnUnidadeConsumidora, dtFaturamento, dtVencimento,"
        " nmTitularConta, cdCPFCNPJTitular, dsEndereco, nnEndereco, nmBairro, nmCidade, cdUF, cdCEP, cdConcessionaria,"
        " dtVencimentoPrimeira, vlParcela, nnCliente)"
        " select 9001, 'E', '12345' || g, '2024-03-01', '2024-03-20', 'CLIENTE ' || g, '52998224725', 'RUA ' || g, '10',"
        " 'CENTRO', 'RUSSAS', 'CE', '62900000', '73', '2024-04-10', g / 100.0, g::text from generate_series(1, 2100) g;"
        "insert into cntArquivoCobranca_Detalhes (idCobranca, cdOcorrencia)"
        " select idCobranca, case when idCobranca % 7 = 0 then 'A' else 'I' end from cntCobranca"
        "  where idCobranca not in (select idCobranca from cntArquivoCobranca_Detalhes) order by 1");
    const int grande = GeraArquivo();
    inclui(cobrancaValida());
    const int pequeno = GeraArquivo();
    const QList<TArquivoRemessa> emMemoria = LeArquivos({grande, pequeno}, QStringLiteral("chave-de-teste"));
    ASSERT_EQ(emMemoria.size(), 2);
    // The 2100 charges and the one saved normally give 2101 details, plus the header and the
    // trailer.
    ASSERT_EQ(emMemoria[0].registros.size(), 2103);

    const QString pasta = tmp.path() + QStringLiteral("/remessa");
    QStringList contados;
    // The keys are passed in reverse, yet the callback must report the larger file first, as it
    // was generated first: the files follow their key, not the order of the request.
    GravaArquivos({pequeno, grande}, QStringLiteral("chave-de-teste"), pasta,
                  [&](int id, const QString &nome, const QString &caminho) {
                      contados << QStringLiteral("%1 %2").arg(id).arg(nome);
                      EXPECT_TRUE(QFile::exists(caminho)) << "told once it is on disk";
                  });
    ASSERT_EQ(contados, (QStringList{QStringLiteral("%1 %2").arg(grande).arg(emMemoria[0].nome),
                                     QStringLiteral("%1 %2").arg(pequeno).arg(emMemoria[1].nome)}));
    for (const TArquivoRemessa &a : emMemoria) {
        QFile f(QDir(pasta).filePath(a.nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.nome.toStdString();
        EXPECT_TRUE(f.readAll() == ConteudoArquivo(a)) << a.nome.toStdString();
        // The files hold personal data, so neither the group nor other users may read them.
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    // The second file cannot be written (a folder holds its name): the first is saved and marked sent.
    const QString outra = tmp.path() + QStringLiteral("/outra");
    // A folder under the second file's name makes opening that file for writing fail, whichever
    // user runs the test.
    QDir().mkpath(outra + QLatin1Char('/') + emMemoria[1].nome);
    EXPECT_THROW(SalvaArquivos({grande, pequeno}, QStringLiteral("chave-de-teste"), outra), std::runtime_error);
    EXPECT_TRUE(QFileInfo(QDir(outra).filePath(emMemoria[0].nome)).isFile());
    EXPECT_EQ(ownerValue("select string_agg((dtEnviado is not null)::text, ' ' order by idArquivoCobranca)"
                         "  from cntArquivoCobranca").toString(),
              QStringLiteral("true false"));
}

// ---------------------------------------------------------------- the agency's FTP peer

class CentercobFtp : public Centercob {
protected:
    // Sets up a plain FTP server on this machine with the two folders the exchange uses, Enviados
    // for what goes out and Recebidos for what comes back, and points the settings at it. With
    // tlsIfOffered on, a server started without a certificate, like this one, is still used in
    // plain FTP.
    void SetUp() override
    {
        // The base must run first, as the server's folders are made inside its temporary folder
        // and the tests need its database.
        Centercob::SetUp();
        raiz = tmp.path() + QStringLiteral("/ftp");
        QDir().mkpath(raiz + QStringLiteral("/Enviados"));
        QDir().mkpath(raiz + QStringLiteral("/Recebidos"));
        peer = testsupport::startFtp(raiz, QStringLiteral("centercob"), QStringLiteral("s3gr3d0!"));
        ASSERT_TRUE(peer->started()) << peer->log().toStdString();
        cfg.ftp.host = QStringLiteral("127.0.0.1");
        cfg.ftp.port = peer->port();
        cfg.ftp.user = QStringLiteral("centercob");
        cfg.ftp.password = QStringLiteral("s3gr3d0!");
        cfg.ftp.tlsIfOffered = true;
    }
    // Two files of one change each.
    QList<int> doisArquivos()
    {
        // Each file is generated right after its inclusion, before the next charge exists;
        // otherwise the first would take both changes and the second call would be refused. c
        // keeps no key, so the second inclusion is a new charge.
        QList<int> ids;
        TCobranca c = cobrancaValida();
        inclui(c);
        ids << GeraArquivo();
        inclui(c);
        ids << GeraArquivo();
        return ids;
    }
    QString raiz;
    TConfigCentercob cfg;
    std::unique_ptr<testsupport::PeerProcess> peer;
};

TEST_F(CentercobFtp, EnviaParaEnviadosEMarcaSoOQueFoi)
{
    const QList<int> ids = doisArquivos();
    // Asks the database for the name the second file will have, so the obstacle can be put in its
    // place before the upload.
    const QString segundo = ownerValue("select fnNomeArquivoCobranca(dtGeracao, nnArquivoDia) from cntArquivoCobranca where idArquivoCobranca = :i",
                                       {{"i", ids[1]}}).toString();
    // The peer refuses the second upload: a folder holds its name.
    QDir().mkpath(raiz + QStringLiteral("/Enviados/") + segundo);
    const QString trabalho = tmp.path() + QStringLiteral("/trabalho");
    QStringList log;
    // One failed upload doesn't end the sending or raise an exception: the result separates the
    // names sent from those that failed, and only the sent file gets its date.
    const TResultadoEnvio r = EnviaArquivos(ids, QStringLiteral("chave-de-teste"), cfg, trabalho,
                                            [&](const QString &l) { log << l; });
    EXPECT_EQ(r.enviados.size(), 1);
    EXPECT_EQ(r.falhos, QStringList{segundo});
    EXPECT_FALSE(ownerValue("select dtEnviado from cntArquivoCobranca where idArquivoCobranca = :i", {{"i", ids[0]}}).isNull());
    EXPECT_TRUE(ownerValue("select dtEnviado from cntArquivoCobranca where idArquivoCobranca = :i", {{"i", ids[1]}}).isNull());
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/Enviados/") + r.enviados.first()));
    // A header, one detail and a trailer, at 1008 bytes each with their line ends.
    EXPECT_EQ(QFile(raiz + QStringLiteral("/Enviados/") + r.enviados.first()).size(), 3 * 1008);
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("ERRO: "))) << log.join('\n').toStdString();
    EXPECT_TRUE(QDir(trabalho).entryList(QDir::Files).isEmpty()) << "local copies removed";

    // A stopped peer: nothing marked.
    peer->stop();
    // Only the second file is sent again, since it is the one still unmarked. With no server to
    // answer, the call returns an empty result and the file can be tried another time.
    const TResultadoEnvio parado = EnviaArquivos({ids[1]}, QStringLiteral("chave-de-teste"), cfg, trabalho, {});
    EXPECT_TRUE(parado.enviados.isEmpty());
    EXPECT_TRUE(ownerValue("select dtEnviado from cntArquivoCobranca where idArquivoCobranca = :i", {{"i", ids[1]}}).isNull());
}

// A server that offers TLS is spoken to over TLS, its certificate checked.
TEST_F(CentercobFtp, ServidorComTlsRecebeComCertificadoConferido)
{
    testsupport::TestCertificates c;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), c, &erro)) << erro.toStdString();
    const QString raizTls = tmp.path() + QStringLiteral("/ftps");
    QDir().mkpath(raizTls + QStringLiteral("/Enviados"));
    auto tls = testsupport::startFtp(raizTls, QStringLiteral("centercob"), QStringLiteral("s3gr3d0!"), c.serverCert, c.serverKey);
    ASSERT_TRUE(tls->started()) << tls->log().toStdString();
    // A copy of the settings, so the port and mode for the TLS server don't change those of the
    // plain one.
    TConfigCentercob seguro = cfg;
    seguro.ftp.port = tls->port();
    seguro.ftp.timeoutMs = 15000;
    // The test peer's TLS data connections work in passive mode only; active mode is covered in plain FTP.
    seguro.passivoEnvio = true;
    inclui(cobrancaValida());
    const int id = GeraArquivo();
    // The test authority isn't known yet, so the certificate is refused and nothing is sent, not
    // even over plain FTP. The file stays unsent, which lets the second attempt use the same key.
    EXPECT_TRUE(EnviaArquivos({id}, QString(), seguro, tmp.path() + QStringLiteral("/t1"), {}).enviados.isEmpty())
        << "an authority nobody trusts";
    // With the authority's certificate given, the same server and file succeed, so the earlier
    // refusal came from the check of the certificate.
    seguro.ftp.caFile = c.caCert;
    const TResultadoEnvio r = EnviaArquivos({id}, QString(), seguro, tmp.path() + QStringLiteral("/t2"), {});
    ASSERT_EQ(r.enviados.size(), 1);
    EXPECT_TRUE(QFile::exists(raizTls + QStringLiteral("/Enviados/") + r.enviados.first()));
}

TEST_F(CentercobFtp, RetornoBaixadoSoGanhaOkDepoisDeProcessado)
{
    inclui(cobrancaValida());
    // One file is good and the other has a letter in its amount, so after the download one will be
    // processed and the other will fail.
    grava(raiz + QStringLiteral("/Recebidos/parcelas.txt"), {QStringLiteral("A"), linhaParcela("02", "0000012345", "15032024", "123456")});
    grava(raiz + QStringLiteral("/Recebidos/falha.txt"), {QStringLiteral("A"), linhaParcela("02", "00000X2345", "15032024", "123456")});
    const QString pasta = tmp.path() + QStringLiteral("/baixados");
    const QList<TArquivoRetorno> baixados = BaixaRetornos(cfg, pasta, {});
    ASSERT_EQ(baixados.size(), 2);
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/Recebidos/parcelas.txt"))) << "downloaded without renaming";
    // The remote name changes only here, in the processing. A run that stops between the download
    // and this step leaves the files under their names, to be fetched again.
    for (const TArquivoRetorno &a : baixados)
        ProcessaRetorno(a, cfg, {});
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/Recebidos/parcelas.txt.ok")));
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/Recebidos/falha.txt"))) << "a failed file keeps its name";
    EXPECT_EQ(ownerValue("select vlPago::text from cntFatura where idFatura = 72").toString(), "1234.50");
    // The file that now ends in ".ok" is passed over, so only falha.txt comes back.
    EXPECT_EQ(BaixaRetornos(cfg, pasta, {}).size(), 1) << "only the failed one is fetched again";
}
