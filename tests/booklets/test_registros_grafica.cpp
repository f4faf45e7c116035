// The print shop's fixed-width files, byte for byte against hand-made files: the plan booklet layout and
// the Bradesco boleto layout, the refusals of values that do not fit, and the file written whole or not
// at all.
#include "booklets/arquivos/ArquivoGrafica.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace booklets;

namespace {

// Opens without QIODevice::Text, so the CR LF pairs reach the comparison as written. A file that
// cannot be opened marks the test failed but does not stop it: the caller then gets an empty
// array.
QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

QByteArray esperado(const char *nome)
{
    // QV_DADOS_CARNES has to be a string literal set at build time, because it is joined to the
    // "/" during compilation.
    return leArquivo(QStringLiteral(QV_DADOS_CARNES "/") + QString::fromLatin1(nome));
}

// Builds one invoice row in which contract, due date, reference and amount (in centavos) vary and
// the rest is fixed. Several fixed texts have blanks at their ends, to be trimmed, and accented
// letters, which would lengthen a record if they took two bytes.
LinhaCarnePlano linhaPlano(const QString &contrato, const QDate &venc, const QString &ref, qint64 centavos)
{
    LinhaCarnePlano l;
    l.idEmpresa = 1;
    l.idRegional = 2;
    l.nmFilial = QStringLiteral("MATRIZ CENTRO ");
    l.cdTelefones = QStringLiteral("(11) 3333-4444");
    l.cdContrato = contrato;
    l.dtVencimento = venc;
    l.cdReferencia = ref;
    l.vlFaturaCentavos = centavos;
    l.nmPessoa = QStringLiteral("JOSÉ DA CONCEIÇÃO");
    l.nmLogradouro = QStringLiteral("RUA DAS FLORES ");
    l.nnEnderecoReside = QStringLiteral("100");
    l.nmBairro = QStringLiteral("CENTRO   ");
    l.dsComplementoReside = QStringLiteral("APTO 2");
    l.nmCidade = QStringLiteral("SÃO PAULO ");
    l.sgEstado = QStringLiteral("SP");
    l.cdCEP = QStringLiteral(" 01001-000 ");
    l.dsServicos = QStringLiteral("PLANO FAMILIAR");
    l.dtAdesao = QDate(2020, 3, 15);
    return l;
}

QList<LinhaCarnePlano> linhasPlano()
{
    // Rows of one contract stand together, in due-date order inside it. The list as a whole is not
    // in date order: contract 4567 is due on 5 January yet follows 123. The amount 5990 means
    // 59,90.
    return {linhaPlano(QStringLiteral("123"), QDate(2026, 1, 10), QStringLiteral("01/2026"), 5990),
            linhaPlano(QStringLiteral("123"), QDate(2026, 2, 10), QStringLiteral("02/2026"), 5990),
            linhaPlano(QStringLiteral("123"), QDate(2026, 3, 10), QStringLiteral("03/2026"), 6120),
            linhaPlano(QStringLiteral("4567"), QDate(2026, 1, 5), QStringLiteral("01/2026"), 12345)};
}

// Six messages with the edge cases mixed in: leading blanks, empty entries between filled ones,
// and a fourth text of 76 characters, which a field of 55 keeps as far as "CINC".
const QStringList kMensagens = {
    QStringLiteral("PAGUE EM DIA E EVITE JUROS"), QStringLiteral("  AGÊNCIAS: TODAS AS LOTÉRICAS"), QString(),
    QStringLiteral("UMA MENSAGEM MUITO LONGA QUE PASSA DOS CINQUENTA E CINCO CARACTERES DO CAMPO"), QString(),
    QString()};

// Fills what the boletos of both contracts share. The payer, due date, document numbers and amount
// stay unset until linhasBradesco assigns them.
LinhaBoletoBradesco linhaBradesco(const QString &contrato)
{
    LinhaBoletoBradesco l;
    l.cdContrato = contrato;
    l.nmCedente = QStringLiteral("QUORVANE ASSISTENCIA");
    l.cdCNPJCedente = QStringLiteral("12.345.678/0001-90");
    l.dsAgenciaCodCedente = QStringLiteral("1234-5/0012345-6");
    l.cdEspecieDoc = QStringLiteral("DM");
    l.cdAceite = QStringLiteral("N");
    l.cdCarteira = QStringLiteral("09");
    l.cdEspecie = QStringLiteral("R$");
    l.dsLocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO");
    l.dsEnderecoCedente = QStringLiteral("RUA A, 1");
    l.nmFilial = QStringLiteral("MATRIZ CENTRO");
    l.dsInstrucoes1 = QStringLiteral("NÃO RECEBER APÓS 30 DIAS");
    l.dsInstrucoes2 = QStringLiteral("MULTA DE 2%");
    return l;
}

QList<LinhaBoletoBradesco> linhasBradesco()
{
    LinhaBoletoBradesco a = linhaBradesco(QStringLiteral("123"));
    a.dsServicos = QStringLiteral("PLANO FAMILIAR");
    a.nmSacado = QStringLiteral("JOSÉ DA CONCEIÇÃO");
    a.cdCPFSacado = QStringLiteral("12345678909");
    a.dsEndereco1 = QStringLiteral("RUA DAS FLORES, 100 - APTO 2");
    a.nmBairroSacado = QStringLiteral("CENTRO");
    a.nmCidadeSacado = QStringLiteral("SÃO PAULO");
    a.cdCEPSacado = QStringLiteral("01.001-000");
    a.cdUFSacado = QStringLiteral("SP");
    // The payer's data must be complete in a before this point, since a1 and a2 are copies and
    // later changes to a would not reach them.
    LinhaBoletoBradesco a1 = a, a2 = a;
    a1.dtVencimento = QDate(2026, 1, 10);
    a1.nnDocumento = QStringLiteral("1001");
    a1.dsNossoNumero = QStringLiteral("09/00000001001-5");
    a1.cdReferencia = QStringLiteral("01/2026");
    // The same amount closes dsLinhaDigitavel, 5990 as 00000000005990. These are separate
    // literals, so a changed amount has to be changed in the strings and in the hand-made file
    // too.
    a1.vlDocumentoCentavos = 5990;
    a1.dsLinhaDigitavel = QStringLiteral("23790.00009 00000.000000 00000.000000 1 00000000005990");
    a1.cdCodBarras = QStringLiteral("23791000000000059900000000000000000000000000");
    a2.dtVencimento = QDate(2026, 2, 10);
    a2.nnDocumento = QStringLiteral("1002");
    a2.dsNossoNumero = QStringLiteral("09/00000001002-3");
    a2.cdReferencia = QStringLiteral("02/2026");
    a2.vlDocumentoCentavos = 5990;
    a2.dsLinhaDigitavel = QStringLiteral("23790.00009 00000.000000 00000.000000 2 00000000005990");
    a2.cdCodBarras = QStringLiteral("23792000000000059900000000000000000000000000");
    // Starts from linhaBradesco and not from a, so nothing of the first payer can remain in the
    // second contract's row.
    LinhaBoletoBradesco b = linhaBradesco(QStringLiteral("4567"));
    b.dsServicos = QStringLiteral("PLANO INDIVIDUAL");
    b.nmSacado = QStringLiteral("MARIA SOUZA");
    b.cdCPFSacado = QStringLiteral("98765432100");
    // Ends at the dash with no complement after it, and the CEP below has no dot, unlike the first
    // payer's: two more spellings the layout has to take.
    b.dsEndereco1 = QStringLiteral("AV. BRASIL, 2000 - ");
    b.nmBairroSacado = QStringLiteral("JARDIM");
    b.nmCidadeSacado = QStringLiteral("CAMPINAS");
    b.cdCEPSacado = QStringLiteral("13000-000");
    b.cdUFSacado = QStringLiteral("SP");
    b.dtVencimento = QDate(2026, 1, 5);
    b.nnDocumento = QStringLiteral("2001");
    b.dsNossoNumero = QStringLiteral("09/00000002001-0");
    b.cdReferencia = QStringLiteral("01/2026");
    b.vlDocumentoCentavos = 12345;
    b.dsLinhaDigitavel = QStringLiteral("23790.00009 00000.000000 00000.000000 3 00000000012345");
    b.cdCodBarras = QStringLiteral("23793000000000123450000000000000000000000000");
    return {a1, a2, b};
}

} // namespace

TEST(ArquivoGrafica, PlanFileMatchesTheHandMadeFile)
{
    // Contract 123 has three invoices for N = 2 (closing records after the second, the third numbered 03
    // with none), contract 4567 one (no closing records); a long message is cut, missing ones are blank.
    QTemporaryDir pasta;
    // The name is also input: the seventh and eighth characters, here "02", give N, the invoices
    // per contract. The same variable therefore goes to LinhasArquivoPlano and to
    // GravaArquivoTexto.
    const QString nome = QStringLiteral("CMABCD02_01.C01");
    GravaArquivoTexto(pasta.path(), nome, LinhasArquivoPlano(nome, linhasPlano(), kMensagens));
    const QByteArray obtido = leArquivo(QDir(pasta.path()).filePath(nome));
    EXPECT_EQ(obtido, esperado("carne_plano.txt"));
    // Record lengths as the layout gives them, one byte per character.
    const QList<QByteArray> linhas = obtido.split('\n');
    // Splitting gives one piece more than there are line ends, so 14 pieces mean 13 ends and index
    // 13 is the empty rest. ASSERT stops here, because the indexes below would run past a shorter
    // list.
    ASSERT_EQ(linhas.size(), 14);   // 12 records, CR LF after each, then the empty rest
    // The extra 1 is the CR, which stays on each piece when the text is split at LF.
    EXPECT_EQ(linhas[0].size(), 97 + 1);
    EXPECT_EQ(linhas[1].size(), 109 + 1);
    EXPECT_EQ(linhas[3].size(), 57 + 1);
    EXPECT_EQ(linhas[9].size(), 275 + 1);
    EXPECT_EQ(linhas[12].size(), 8 + 1);
    // A UTF-8 byte order mark would push the first record three bytes out of its columns.
    EXPECT_FALSE(obtido.startsWith("\xEF\xBB\xBF"));
}

TEST(ArquivoGrafica, BradescoFileMatchesTheHandMadeFileWithItsSequence)
{
    QTemporaryDir pasta;
    const QString nome = QStringLiteral("BOABCD02_01.C01");
    // The date is a fixed argument, not the day of the run, as a comparison with a stored file
    // needs.
    GravaArquivoTexto(pasta.path(), nome, LinhasArquivoBradesco(nome, linhasBradesco(), QDate(2026, 12, 15)));
    const QByteArray obtido = leArquivo(QDir(pasta.path()).filePath(nome));
    EXPECT_EQ(obtido, esperado("boleto_bradesco.txt"));
    const QList<QByteArray> linhas = obtido.split('\n');
    ASSERT_EQ(linhas.size(), 10);
    // The lengths follow the rows: 286 opens the file, each contract has a 480 and a 427 followed
    // by one 466 per boleto (two for 123, one for 4567), and 459 closes it.
    const int tamanhos[] = {286, 480, 427, 466, 466, 480, 427, 466, 459};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i].size(), tamanhos[i] + 1);
        // The sequence number fills the last six characters before the CR. For i = 4 the record
        // has 466 characters, so positions 460 to 465 must read 000005.
        EXPECT_EQ(linhas[i].mid(tamanhos[i] - 6, 6), QByteArray::number(i + 1).rightJustified(6, '0'));
    }
}

TEST(ArquivoGrafica, MonthsWithoutAmountZeroOnlyTheirInvoices)
{
    // Both months belong to the period in full, so the cases below test the day on either side of
    // each end: 31 December and 1 April keep their amount, 1 January and 31 March lose it.
    const MesesSemValor meses = LeMesesSemValor(QStringLiteral("01/2025"), QStringLiteral("03/2025"));
    struct Caso {
        QDate venc;
        bool zerado;
    } casos[] = {{QDate(2024, 12, 31), false}, {QDate(2025, 1, 1), true}, {QDate(2025, 3, 31), true},
                 {QDate(2025, 4, 1), false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.venc.toString().toStdString());
        // The reference stays 01/2025 in all four cases, which shows that the due date decides.
        // The amount is the last eight characters of the record, 5990 becoming 00005990.
        const QString r = RegistroPlano01(1, linhaPlano(QStringLiteral("1"), c.venc, QStringLiteral("01/2025"), 5990),
                                          meses.contem(c.venc));
        EXPECT_EQ(r.right(8), c.zerado ? QStringLiteral("00000000") : QStringLiteral("00005990"));
    }
    EXPECT_THROW(LeMesesSemValor(QStringLiteral("13/2025"), QStringLiteral("03/2025")), ErroDeLayout);
    // An input mask left blank is refused like month 13; it does not count as "no period".
    EXPECT_THROW(LeMesesSemValor(QStringLiteral("01/2025"), QStringLiteral("  /    ")), ErroDeLayout);
}

TEST(ArquivoGrafica, ValuesThatDoNotFitRefuseTheFileAndLeaveNone)
{
    // Each case breaks one value and keeps the others valid, so the refusal can be put down to
    // that value. The first amount, 100000000 centavos, has nine digits for a field of eight.
    struct Caso {
        const char *nome;
        QString arquivo;
        QString contrato;
        qint64 centavos;
    } casos[] = {
        {"um milhão", QStringLiteral("CMABCD01_01.C01"), QStringLiteral("1"), 100000000},
        {"contrato de 9 dígitos", QStringLiteral("CMABCD01_01.C01"), QStringLiteral("123456789"), 100},
        {"N não numérico", QStringLiteral("CMABCDX1_01.C01"), QStringLiteral("1"), 100},
        {"valor negativo", QStringLiteral("CMABCD01_01.C01"), QStringLiteral("1"), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new directory for each case, so that a file left by one cannot fail the next.
        QTemporaryDir pasta;
        const QList<LinhaCarnePlano> linhas = {linhaPlano(c.contrato, QDate(2026, 1, 10), QStringLiteral("01/2026"), c.centavos)};
        // The records are an argument, so they are built before GravaArquivoTexto is entered; an
        // exception while building them means that no writing has begun.
        EXPECT_THROW(GravaArquivoTexto(pasta.path(), c.arquivo, LinhasArquivoPlano(c.arquivo, linhas, kMensagens)),
                     ErroDeLayout);
        // entryList leaves hidden files out unless asked, and a temporary file left behind could
        // be one.
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // 999.999,99 still fits.
    EXPECT_EQ(RegistroPlano01(1, linhaPlano(QStringLiteral("1"), QDate(2026, 1, 10), QStringLiteral("01/2026"), 99999999), false)
                  .right(8),
              QStringLiteral("99999999"));
    // Bradesco: a 9-digit contract refuses too, nothing cut into the next field.
    QList<LinhaBoletoBradesco> b = linhasBradesco();
    // One bad row among three is enough to refuse the whole file; the other two stay valid.
    b[0].cdContrato = QStringLiteral("123456789");
    EXPECT_THROW(LinhasArquivoBradesco(QStringLiteral("BOABCD02_01.C01"), b, QDate(2026, 1, 1)), ErroDeLayout);
}

TEST(ArquivoGrafica, FieldsTrimFillAndKeepControlCharactersOut)
{
    EXPECT_EQ(CampoTexto(QStringLiteral(" \tAB\x01 "), 4), QStringLiteral("AB  "));
    // A control character inside the text becomes one blank and is not dropped: CR and LF give
    // two, then one more fills the width of 5. Left in, they would break the record in two.
    EXPECT_EQ(CampoTexto(QStringLiteral("A\r\nB"), 5), QStringLiteral("A  B "));
    // Text that is too long is cut on the right without an error, whereas numbers that do not fit
    // are refused.
    EXPECT_EQ(CampoTexto(QStringLiteral("ABCDEF"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(CampoNumero(QStringLiteral("42"), 5, QStringLiteral("x")), QStringLiteral("00042"));
    EXPECT_THROW(CampoNumero(QStringLiteral("4a"), 5, QStringLiteral("x")), ErroDeLayout);
    // A null date still takes its ten columns, so the fields after it keep their place.
    EXPECT_EQ(CampoData(QDate()), QStringLiteral("          "));
    EXPECT_EQ(FaturasPorContratoDoNome(QStringLiteral("BMABCD12_01.C01")), 12);
}

TEST(ArquivoGrafica, SavingAgainReplacesTheFileAndBadNamesAreRefused)
{
    QTemporaryDir pasta;
    // The longer text goes first: if the second save wrote over it without replacing it, the tail
    // of the first would show after SEGUNDO.
    GravaArquivoTexto(pasta.path(), QStringLiteral("X.TXT"), {QStringLiteral("PRIMEIRO MAIS LONGO")});
    GravaArquivoTexto(pasta.path(), QStringLiteral("X.TXT"), {QStringLiteral("SEGUNDO")});
    EXPECT_EQ(leArquivo(QDir(pasta.path()).filePath(QStringLiteral("X.TXT"))), QByteArray("SEGUNDO\r\n"));
    // A name with a path separator of either kind could lead out of the given directory, and an
    // empty one names no file.
    for (const QString &nome : {QStringLiteral("../fora.txt"), QStringLiteral(""), QStringLiteral("a\\b")})
        EXPECT_THROW(GravaArquivoTexto(pasta.path(), nome, {QStringLiteral("x")}), ErroDeLayout) << nome.toStdString();
    // A missing directory is reported with the same exception as a layout error, so callers have
    // one type to catch.
    EXPECT_THROW(GravaArquivoTexto(pasta.path() + QStringLiteral("/nao-existe"), QStringLiteral("Y.TXT"), {QStringLiteral("x")}),
                 ErroDeLayout);
}
