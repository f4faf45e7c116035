// The print shop's file of cemetery booklets, byte for byte against hand-made files, and the values
// that refuse a file (nothing left behind).
#include "booklets/arquivos/ArquivoCemiterio.h"
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace booklets;
using testsupport::DbTest;

namespace {

// Returns an empty array both for a file that can't be opened and for an empty one, so a caller
// must check for emptiness before it trusts an equality: two missing files would compare as equal.
QByteArray Le(const QString &caminho)
{
    // Opened without the Text flag, so Qt translates no line ends and the '\r' before each '\n'
    // reaches the comparisons on every platform.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Fills the database with two booklet files that the tests write out. File 1 holds one contract
// with twelve unpaid months. File 2 holds contracts 98 and 7 with booklets of different lengths.
// Tests change rows through sql() and then call escreve(), which reads the database again.
class ArquivoCemiterio : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1),"
            " (2, 'Caucaia', 1)");
        // The blanks after 'Centro', like those around ' 120 ' and after 'Apto 3' below, are part
        // of the data: the hand-made files fix how they come out, so tidying them changes what is
        // compared.
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro  ', 1),"
            " (2, 'Registro', 2)");
        // Street 73624 is the one whose contracts print the address typed on the contract. It
        // still has its own name, postal code and district, which the parameter test expects once
        // another street takes that role.
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua das Acácias', '60000-000', 1), (73624, 'LOGRADOURO DIGITADO', '61940-000', 2)");
        sql("insert into tbgFilial (idFilial, nmFilial, cdTelefones) overriding system value values"
            " (1, 'Cemitério Parque da Paz', '(85) 3333-4444')");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
            " (10, 'José da Conceição', true), (11, 'Maria Ângela Sá', true), (12, 'Ana Lima', true)");
        sql("insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao) overriding system value values"
            " (1, 'Manutenção Anual'), (2, 'Manutenção Mensal')");
        // Contract 1 is on street 1 and carries 'Não usar' in its typed address, so taking the
        // typed fields for the wrong street shows up in the file. Contract 2 is on 73624 and
        // prints its typed address. Contract 3 has no typed address at all.
        sql("insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco,"
            " dsComplementoEndereco, idPlanoManutencao, dsEndereco, dsBairro, dsCidade, dsEstado)"
            " overriding system value values"
            " (1, 4521, 1, 10, 1, ' 120 ', 'Apto 3 ', 1, 'Não usar', 'Não usar', 'Não usar', 'XX'),"
            " (2, 98, 1, 11, 73624, 's/n', null, 2, 'Sítio Boa Vista', 'Zona Rural  ', 'Maranguape', 'CE'),"
            " (3, 7, 1, 12, 1, '5', null, 2, null, null, null, null)");
        // Two plots of the first contract: the one of lowest id is printed.
        sql("insert into cmtJazigo (idJazigo, idContrato, cdJazigo) overriding system value values"
            " (7, 1, 'Q09-L09'), (5, 1, 'Q01-L02'), (8, 3, 'A-1')");
        sql("insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, idFilial)"
            " overriding system value values (1, 'CMCEMI12_01.C01', 2026, 1, 1), (2, 'CMCEMI02_01.C01', 2026, 1, 1)");
        // There is no message 3, and message 4 is 55 characters long, so the compared files also
        // cover an absent text and one longer than 45 characters.
        sql("insert into cntParametro (nmParametro, vlTexto) values"
            " ('CARNÊ CEMITÉRIO - Mensagem 1', 'Pague em dia e evite juros.'),"
            " ('CARNÊ CEMITÉRIO - Mensagem 2', 'Atendimento: (85) 3333-4444'),"
            " ('CARNÊ CEMITÉRIO - Mensagem 4', 'Mensagem quatro com mais de quarenta e cinco caracteres')");
        // Booklet ids equal contract ids, so the first argument of fatura() names the contract
        // too.
        sql("insert into cmtCarne (idCarne, idContrato) overriding system value values (1, 1), (2, 2), (3, 3)");
        // The month is padded to two digits (1 gives "01/2026") because fatura() builds the due
        // date from the reference.
        for (int m = 1; m <= 12; ++m)
            fatura(1, 1, QStringLiteral("%1/2026").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("110.50"));
        fatura(2, 2, QStringLiteral("01/2026"), QStringLiteral("95.00"), true);   // paid: not printed
        // File 2 is named for 2 months (CMCEMI02), and booklet 2 keeps three unpaid ones, February
        // to April, while booklet 3 below has a single one. That gives one booklet above N and one
        // under it.
        for (int m = 2; m <= 4; ++m)
            fatura(2, 2, QStringLiteral("%1/2026").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("95.00"));
        fatura(3, 2, QStringLiteral("01/2026"), QStringLiteral("75.25"));
    }

    // An invoice of type 10 due on the 10th of its month, in the booklet and the booklet file given.
    int fatura(int idCarne, int idArquivo, const QString &ref, const QString &valor, bool paga = false)
    {
        // The reference must be MM/YYYY: "03/2026" becomes '10/03/2026' and so 10 March. The
        // amount travels as text and is cast to numeric, which keeps its cents exact. An unpaid
        // invoice gets a null dtPago, because the case has no else.
        const int id = ownerValue(QStringLiteral(
            "insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, idArquivo, dtPago)"
            " values (:r, to_date('10/' || :r, 'DD/MM/YYYY'), cast(:v as numeric), false, 10, :a,"
            " case when :p then localtimestamp end) returning idFatura"),
            {{QStringLiteral("r"), ref}, {QStringLiteral("v"), valor}, {QStringLiteral("a"), idArquivo},
             {QStringLiteral("p"), paga}}).toInt();
        // The invoice row names no contract, so this link through the booklet is what ties it to
        // one.
        sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (%1, %2)").arg(idCarne).arg(id));
        return id;
    }

    // Returns false when there is nothing to print and lets ArquivoRecusado pass through. The two
    // texts are the same in every test, so differences between files come from the database rows.
    bool escreve(int idArquivo, const QString &pasta)
    {
        return EscreveArquivoCemiterio(idArquivo, pasta, QStringLiteral("Entregar na sede"),
                                       QStringLiteral("PROTOCOLO SIMPLES"));
    }
};

} // namespace

TEST_F(ArquivoCemiterio, FilesMatchTheHandMadeOnesByteForByte)
{
    const struct { int idArquivo; const char *nome; } casos[] = {
        {1, "CMCEMI12_01.C01"},   // one full booklet of twelve months
        {2, "CMCEMI02_01.C01"},   // a booklet shorter than N, one longer, the typed address, no plot
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh folder for each case, so the listing below can demand exactly one file.
        QTemporaryDir tmp;
        ASSERT_TRUE(escreve(c.idArquivo, tmp.path()));
        const QByteArray obtido = Le(QDir(tmp.path()).filePath(QLatin1String(c.nome)));
        const QByteArray esperado = Le(QStringLiteral(QV_DADOS_CARNES "/") + QLatin1String(c.nome));
        // Guards the comparison: if the hand-made file were not found, an empty result would
        // otherwise pass as equal.
        ASSERT_FALSE(esperado.isEmpty());
        EXPECT_EQ(obtido, esperado);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QLatin1String(c.nome)});
    }
}

TEST_F(ArquivoCemiterio, RecordWidthsAndThePeriodOfTheBooklet)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(escreve(1, tmp.path()));
    // The file ends its lines with "\r\n", so splitting on '\n' leaves a '\r' on each record and
    // an empty last piece, which the loop skips.
    const QList<QByteArray> linhas = Le(QDir(tmp.path()).filePath(QStringLiteral("CMCEMI12_01.C01"))).split('\n');
    QMap<QByteArray, int> larguras;
    for (const QByteArray &l : linhas)
        if (!l.isEmpty()) {
            ASSERT_TRUE(l.endsWith('\r'));
            // Widths are grouped by the two-digit record type and leave out the '\r'.
            larguras[l.left(2)] = l.size() - 1;
        }
    const QMap<QByteArray, int> esperadas{{"00", 226}, {"01", 43}, {"02", 47}, {"03", 283}, {"99", 8}};
    EXPECT_EQ(larguras, esperadas);
    // The period fills the last 35 columns of a 283-column record: 248 + 35 = 283. The text has 31
    // characters, so four blanks follow it. Decoding as Latin-1 keeps one character per byte, so
    // the accented letters don't shift the column.
    const QString periodo = QString::fromLatin1(linhas.at(17)).mid(248, 35);
    EXPECT_EQ(periodo, QStringLiteral("Período: de 01/2026 até 12/2026").leftJustified(35));
}

TEST_F(ArquivoCemiterio, ValuesThatDoNotFitRefuseTheFileAndLeaveNothing)
{
    // Each case breaks one value, names the SQL that restores it and gives a fragment of the
    // expected refusal. The cases share one database, so an incomplete undo would make the next
    // case fail for the wrong reason.
    const struct { const char *caso, *muda, *desfaz, *motivo; } casos[] = {
        {"amount", "update cntFatura set vlFatura = 1000000.00 where cdReferencia = '03/2026' and idArquivo = 1",
         "update cntFatura set vlFatura = 110.50 where idArquivo = 1", "não cabe"},
        {"contract code", "update CmtContrato set cdContrato = 1234567 where idContrato = 1",
         "update CmtContrato set cdContrato = 4521 where idContrato = 1", "mais de 6 dígitos"},
        {"name", "update cntArquivoCarne set nmArquivo = 'CMCEMIXX_01.C01' where idArquivo = 1",
         "update cntArquivoCarne set nmArquivo = 'CMCEMI12_01.C01' where idArquivo = 1", "posições 7-8"},
        {"unsafe name", "update cntArquivoCarne set nmArquivo = '../CMCEMI12_01' where idArquivo = 1",
         "update cntArquivoCarne set nmArquivo = 'CMCEMI12_01.C01' where idArquivo = 1", "não serve"},
        {"type without code", "update cntTipoFatura set cdTipoFatura = null where idTipoFatura = 10",
         "update cntTipoFatura set cdTipoFatura = '10' where idTipoFatura = 10", "código de barras"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QString::fromUtf8(c.muda));
        QTemporaryDir tmp;
        try {
            escreve(1, tmp.path());
            // Reached only when no exception came, whichever value was returned.
            ADD_FAILURE() << "the file was written";
        } catch (const ArquivoRecusado &e) {
            EXPECT_TRUE(e.motivo().contains(QString::fromUtf8(c.motivo))) << e.motivo().toStdString();
        }
        // Restored before the next case runs; the folder outlives the try block, so it can still
        // be inspected.
        sql(QString::fromUtf8(c.desfaz));
        // Hidden files count as well, so a leftover dot-file would be noticed.
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The name '../CMCEMI12_01' would land beside the temporary folder, not in it, so the
        // parent is checked too.
        QDir pai(tmp.path());
        pai.cdUp();
        EXPECT_FALSE(QFileInfo::exists(pai.filePath(QStringLiteral("CMCEMI12_01"))));
    }
    // Back as it was, the file is written again.
    QTemporaryDir tmp;
    EXPECT_TRUE(escreve(1, tmp.path()));
}

TEST_F(ArquivoCemiterio, AFileWithoutUnpaidInvoicesWritesNothing)
{
    // The invoices stay in the file and are only marked as paid. Having nothing to print is
    // reported by false, not by an exception.
    sql("update cntFatura set dtPago = localtimestamp where idArquivo = 1");
    QTemporaryDir tmp;
    EXPECT_FALSE(escreve(1, tmp.path()));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ArquivoCemiterio, TheTypedAddressStreetIsAParameter)
{
    // Street 1 named instead of 73624: its contract prints what is typed on it, and the contract on
    // 73624 prints the street registry's address.
    sql("insert into cntParametro (nmParametro, vlInteger) values"
        " ('CARNÊ CEMITÉRIO - Logradouro do endereço digitado', 1)");
    ASSERT_EQ(LogradouroDoEnderecoDigitado(), 1);
    CabecalhoCemiterio cab;
    const QVector<FaturaCemiterio> f = FaturasDoArquivoCemiterio(2, cab, LogradouroDoEnderecoDigitado());
    // One invoice of contract 7 and three of contract 98; the paid January of 98 is left out.
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f.at(0).cdContrato, QStringLiteral("7"));
    // Contract 7 is on street 1, now the typed-address street, and nothing is typed on it, so the
    // name is empty.
    EXPECT_EQ(f.at(0).nmLogradouro, QString());
    EXPECT_EQ(f.at(1).cdContrato, QStringLiteral("98"));
    // 'Sítio Boa Vista' is ignored here: street 73624 leads to district 2 and from there to city
    // 2, Caucaia.
    EXPECT_EQ(f.at(1).nmLogradouro, QStringLiteral("LOGRADOURO DIGITADO"));
    EXPECT_EQ(f.at(1).nmCidade, QStringLiteral("Caucaia"));
    EXPECT_EQ(cab.nmArquivo, QStringLiteral("CMCEMI02_01.C01"));
}
