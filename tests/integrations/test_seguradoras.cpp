// Insurer files and sheets: the NEW, PAG and TIT layouts, the server's numbering and its all-or-nothing
// rules, the MAG selection with its marks and workbook, the MAPFRE selection and its workbook.
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/seguradoras/Segurados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace seguradoras;

// ---------------------------------------------------------------- layouts without a database

TEST(ArquivosMAPFRE, ValorEm17DigitosPeloDecimalExato)
{
    // The value is held as a whole number of hundred-millionths: "0,02880" becomes 2880000, which
    // Valor17 pads with zeros to seventeen digits. Comma and point both work as the decimal mark,
    // and eight decimals must come through exactly.
    const struct {
        const char *texto;
        const char *v17;
    } casos[] = {{"0,02880", "00000000002880000"}, {"0.0288", "00000000002880000"}, {"1", "00000000100000000"},
                 {"12345678,12345678", "01234567812345678"}};
    for (const auto &c : casos) {
        const auto v = ValorTitulo(QString::fromLatin1(c.texto));
        // Has to be fatal: the next line dereferences v, which is undefined for an empty optional.
        ASSERT_TRUE(v.has_value()) << c.texto;
        EXPECT_EQ(Valor17(*v).toStdString(), c.v17) << c.texto;
    }
    // Refused are an empty text, a sign, nine decimals, an exponent, letters, two separators, and
    // nine digits before the mark, where the widest accepted case above has eight.
    for (const char *ruim : {"", "-1", "0,123456789", "1e3", "abc", "1,2,3", "123456789"})
        EXPECT_FALSE(ValorTitulo(QString::fromLatin1(ruim)).has_value()) << ruim;
}

TEST(ArquivosMAPFRE, ArquivoNEWComOsPadroes)
{
    SolicitacaoNEW s;
    s.nnArquivo = 7;
    s.cdCliente = QStringLiteral("0045");
    s.cdPlano = QStringLiteral("4062");
    s.qtTitulos = 500;
    s.nnRemessa = QStringLiteral("2024000003");
    // The same date is printed two ways: 20240305 in the header line and 050324 in the file name.
    s.dtGeracao = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    const QStringList l = LinhasNEW(s);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], QStringLiteral("H00454062202403052024000003"));
    // The file number 7 ends at the fifth digit and the quantity 500 at the twelfth. With the D in
    // front and 25 zeros behind, the line has 1 + 12 + 25 = 38 characters.
    EXPECT_EQ(l[1], QStringLiteral("D000070000500") + QString(25, QLatin1Char('0')));
    EXPECT_EQ(l[1].size(), 38);
    EXPECT_EQ(l[2], QStringLiteral("T"));
    // The final 01 comes neither from file number 7 nor from the remittance ending in 3; nothing
    // set above produces it.
    EXPECT_EQ(NomeArquivoNEW(s), QStringLiteral("MCAP_II_NEW_4062_050324_01.txt"));
}

TEST(ArquivosMAPFRE, ArquivoPAGTrailerLinhasENome)
{
    ArquivoPAG a;
    a.cdCliente = QStringLiteral("0045");
    a.cdPlano = QStringLiteral("4062");
    a.nnRemessa = QStringLiteral("2024000001");
    // Shows up in the file name as _02, padded to two digits; the header line does not carry it.
    a.nnSeqArquivoNoDia = QStringLiteral("2");
    a.dtSorteio = QDate(2024, 4, 20);
    a.dtGeracao = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    a.vlTitulo = *ValorTitulo(QStringLiteral("0,02880"));
    const QStringList l = LinhasPAG(a, {{123, QStringLiteral("4711")}, {124, QString()}, {125, QStringLiteral("9")}}, 41);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], QStringLiteral("H004540620000202403052024000001"));
    // Title 123 takes the eight digits that end at character 18. The seventeen-digit value, the
    // draw date and the invoice follow, the invoice padded with blanks on the right to 25.
    EXPECT_EQ(l[1], QStringLiteral("D20240404200000123") + QStringLiteral("00000000002880000") + QStringLiteral("20240420") +
                        QStringLiteral("4711").leftJustified(25) + QStringLiteral("000000001"));
    // The invoice starts at offset 43, after 18 characters up to the title, 17 of value and 8 of
    // draw date.
    EXPECT_EQ(l[2].mid(43, 25), QString(25, QLatin1Char(' '))) << "a title without invoice carries 25 blanks";
    // Nine digits of count and seventeen of total: 3 titles x 2880000 = 8640000.
    EXPECT_EQ(l[4], QStringLiteral("T00000000300000000008640000"));
    EXPECT_EQ(NomeArquivoPAG(a), QStringLiteral("MCAP_II_PAG_4062_050324_02.txt"));
}

namespace {

// Builds one TIT detail: the batch sits at offset 31 and the title, zero-padded to eight digits,
// at offset 34. The thirty zeros only keep those offsets right.
QString linhaD(const char *lote, int titulo)
{
    return QStringLiteral("D") + QString(30, QLatin1Char('0')) + QString::fromLatin1(lote) +
           QString::number(titulo).rightJustified(8, QLatin1Char('0'));
}

// Builds a whole TIT file as lines. The trailer count is a parameter of its own, not taken from
// the list, so a test can make it disagree with the details.
QStringList tit(const QString &remessa, const QList<int> &titulos, int trailer)
{
    QStringList l{QStringLiteral("H00454062") + QStringLiteral("20240305") + remessa};
    for (int t : titulos)
        l << linhaD("001", t);
    l << QStringLiteral("T") + QString::number(trailer).rightJustified(9, QLatin1Char('0'));
    return l;
}

} // namespace

TEST(ArquivosMAPFRE, LeituraDoTITRecusaOArquivoInteiro)
{
    const ArquivoTIT ok = LeTIT(tit(QStringLiteral("2024000001"), {11, 12}, 2));
    ASSERT_TRUE(ok.valido()) << ok.erro.toStdString();
    EXPECT_EQ(ok.nnRemessa, QStringLiteral("2024000001"));
    EXPECT_EQ(ok.titulos, (QList<int>{11, 12}));
    // Batches run parallel to the titles, one entry per detail, so a repeated batch is kept and
    // not merged.
    EXPECT_EQ(ok.lotes, (QStringList{QStringLiteral("001"), QStringLiteral("001")}));

    QStringList meio = tit(QStringLiteral("2024000001"), {11, 12, 13}, 3);
    meio[2] = meio[2].left(36) + QStringLiteral("x") + meio[2].mid(37);
    QStringList antes = tit(QStringLiteral("2024000001"), {11}, 1);
    antes.move(1, 0);
    // One defect per case, the rest of the file being well formed. The remittance "20240000A1"
    // still has ten characters, so its length cannot be the reason for the refusal.
    const struct {
        const char *caso;
        QStringList linhas;
    } ruins[] = {{"trailer unlike the details", tit(QStringLiteral("2024000001"), {11, 12}, 3)},
                 {"a non-digit title in the middle", meio},
                 {"a detail before the header", antes},
                 {"a non-digit remittance", tit(QStringLiteral("20240000A1"), {11}, 1)},
                 {"empty", {}}};
    for (const auto &r : ruins)
        EXPECT_FALSE(LeTIT(r.linhas).valido()) << r.caso;
}

TEST(ArquivosMAPFRE, ArquivoGravadoEmWindows1252ComCRLF)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("a.txt"));
    GravaArquivoTexto(caminho, {QStringLiteral("HÇ"), QStringLiteral("T")});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In Windows-1252 the Ç is the single byte C7, while UTF-8 would give two. The last line ends
    // in CRLF as well. A hex digit typed straight after \xC7 would be read as part of that escape.
    EXPECT_EQ(f.readAll(), QByteArray("H\xC7\r\nT\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")}) << "no temporary file left";
    // The folder "nao" does not exist: the call must throw and not create it or fail silently.
    EXPECT_THROW(GravaArquivoTexto(dir.filePath(QStringLiteral("nao/existe.txt")), {QStringLiteral("T")}), std::runtime_error);
}

// ---------------------------------------------------------------- the server

class Seguradoras : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so without this
        // check the SQL below would still run.
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (1, 'MATRIZ', null), (2, 'OUTRA', null)
    on conflict do nothing;
)"));
        entra(9001, QStringLiteral("gestor"), {105017100, 105017200, 105017300, 107050020, 107050001});
    }

    // Logs in with the given codes, then ties the user to branch 1 in the user row, in the
    // visibility table and in Local. entraComo has to come first, as the update changes nothing if
    // the user row is not there yet.
    void entra(int id, const QString &login, const QList<int> &codigos)
    {
        entraComo(id, login, codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing;")
                .arg(id));
        Local->idFilialUsuario = 1;
    }

    // Refused with the server's reason; returns it.
    template <class F> QString recusa(F &&f)
    {
        // Catches this one exception type, so any other error still fails the test. When nothing
        // is thrown it records a failure and returns an empty text, which also trips the isEmpty
        // checks of the callers.
        try {
            f();
        } catch (const db::ProcedimentoRecusado &e) {
            return e.message();
        }
        ADD_FAILURE() << "not refused";
        return {};
    }
};

TEST_F(Seguradoras, RemessaPorAnoQueNuncaVolta)
{
    // The counter holds the last number given, so 2 makes the next remittance end in 000003.
    sql("insert into cntContadorMAPFRE (nmContador, cdChave, nnUltimo) values ('NEW-ANO', to_char(localtimestamp, 'yyyy'), 2)");
    // The year is asked of the server because its clock, not the client's, keyed the counter row
    // above.
    const QString ano = ownerValue("select to_char(localtimestamp, 'yyyy')").toString();
    int id2 = 0;
    const SolicitacaoNEW s3 = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 500, QStringLiteral("03/2024"), &id2);
    EXPECT_EQ(s3.nnRemessa, ano + QStringLiteral("000003"));
    ExcluiSolicitacao(id2);
    const SolicitacaoNEW s4 = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 10, QStringLiteral("03/2024"));
    EXPECT_EQ(s4.nnRemessa, ano + QStringLiteral("000004")) << "a deletion never repeats a number";
    // The file number moves on by one as well, although the request before it was deleted.
    EXPECT_EQ(s4.nnArquivo, s3.nnArquivo + 1);

    // a new year starts at 1 (the counter is per year)
    EXPECT_EQ(ownerValue("select fnProximoContadorMAPFRE('NEW-ANO', '2025')").toInt(), 1);

    EXPECT_FALSE(recusa([] { SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 0, QStringLiteral("03/2024")); })
                     .isEmpty());
    EXPECT_FALSE(recusa([] { SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 5, QStringLiteral("13/2024")); })
                     .isEmpty());
}

TEST_F(Seguradoras, TITUmaTransacaoPorArquivo)
{
    int idNew = 0;
    const SolicitacaoNEW s = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 3, QStringLiteral("03/2024"), &idNew);
    // The remittance number is what ties a TIT file to its request, so the file is built with the
    // number just given.
    const ArquivoTIT ok = LeTIT(tit(s.nnRemessa, {101, 102, 103}, 3));
    ASSERT_TRUE(ok.valido());
    // The name is stored as A.TXT; the "a.txt" tried below counts as the same file, its title 201
    // being new.
    EXPECT_EQ(GravaTitulosTIT(QStringLiteral("A.TXT"), QStringLiteral("03/2024"), ok), 3);
    EXPECT_EQ(ownerValue("select count(*) from cntTituloMAPFRE where idArquivo = :a", {{"a", idNew}}).toInt(), 3);

    // the same name again; an unknown remittance; a title already held: nothing written
    EXPECT_FALSE(recusa([&] { GravaTitulosTIT(QStringLiteral("a.txt"), QStringLiteral("03/2024"), LeTIT(tit(s.nnRemessa, {201}, 1))); })
                     .isEmpty());
    // LeTIT accepts this remittance because it is ten digits; it takes the server to know that no
    // request has it.
    EXPECT_FALSE(recusa([&] { GravaTitulosTIT(QStringLiteral("B.TXT"), QStringLiteral("03/2024"), LeTIT(tit(QStringLiteral("1999000001"), {202}, 1))); })
                     .isEmpty());
    // Title 203 is new and 103 is held. The count of 3 further down proves that 203 was not kept
    // on its own.
    EXPECT_FALSE(recusa([&] { GravaTitulosTIT(QStringLiteral("C.TXT"), QStringLiteral("03/2024"), LeTIT(tit(s.nnRemessa, {203, 103}, 2))); })
                     .isEmpty());
    // a trailer sent unlike the details is refused by the server too
    ArquivoTIT falso = LeTIT(tit(s.nnRemessa, {204}, 1));
    // LeTIT itself refuses such a mismatch, so the count is changed after reading to let the bad
    // file reach the server.
    falso.qtTitulos = 2;
    EXPECT_FALSE(recusa([&] { GravaTitulosTIT(QStringLiteral("D.TXT"), QStringLiteral("03/2024"), falso); }).isEmpty());
    EXPECT_EQ(ownerValue("select count(*) from cntTituloMAPFRE").toInt(), 3);
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoTITProcessado").toInt(), 1);

    // the request answered can no longer be deleted
    EXPECT_EQ(recusa([&] { ExcluiSolicitacao(idNew); }),
              QStringLiteral("Não é possível excluir este arquivo porque ele já tem títulos gerados."));
}

TEST_F(Seguradoras, PAGSoComTitulosLivresEExclusaoOsLibera)
{
    const SolicitacaoNEW s = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 3, QStringLiteral("03/2024"));
    GravaTitulosTIT(QStringLiteral("T1.TXT"), QStringLiteral("03/2024"), LeTIT(tit(s.nnRemessa, {301, 302, 303}, 3)));
    const qint64 valor = *ValorTitulo(QStringLiteral("0,02880"));
    int qt = 0;
    // Returns the id of the new PAG file; qt receives how many titles it took.
    const int pag1 = GeraPAG(QDate(2024, 4, 20), QStringLiteral("0045"), QStringLiteral("4062"), valor, QStringLiteral("03/2024"), &qt);
    EXPECT_EQ(qt, 3);
    int maior = 0;
    const QList<TituloPAG> titulos = TitulosDoPAG(pag1, &maior);
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_EQ(maior, 1);
    const ArquivoPAG a = LePAG(pag1);
    // The value goes through the database as the same integer, 2880000, with no rounding on the
    // way.
    EXPECT_EQ(a.vlTitulo, valor);
    const QStringList linhas = LinhasPAG(a, titulos, maior);
    EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("T00000000300000000008640000")));

    // no free title left: refused; another competence's titles make a second file, "_02" of the day
    EXPECT_FALSE(recusa([&] { GeraPAG(QDate(2024, 4, 20), QStringLiteral("0045"), QStringLiteral("4062"), valor, QStringLiteral("03/2024")); })
                     .isEmpty());
    const SolicitacaoNEW s2 = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 1, QStringLiteral("04/2024"));
    GravaTitulosTIT(QStringLiteral("T2.TXT"), QStringLiteral("04/2024"), LeTIT(tit(s2.nnRemessa, {401}, 1)));
    // Draw date and competence differ from the first file, yet the suffix goes on to _02, since it
    // counts files of the generation day.
    const int pag2 = GeraPAG(QDate(2024, 5, 20), QStringLiteral("0045"), QStringLiteral("4062"), valor, QStringLiteral("04/2024"));
    EXPECT_TRUE(NomeArquivoPAG(LePAG(pag2)).endsWith(QStringLiteral("_02.txt")));

    // deleting the first frees its titles: a new PAG takes them again
    ExcluiPAG(pag1);
    EXPECT_EQ(ownerValue("select count(*) from cntTituloArquivoMAPFRE where idArquivo = :a", {{"a", pag1}}).toInt(), 0);
    // The same call was refused above while pag1 held these titles.
    GeraPAG(QDate(2024, 4, 20), QStringLiteral("0045"), QStringLiteral("4062"), valor, QStringLiteral("03/2024"), &qt);
    EXPECT_EQ(qt, 3);
}

TEST_F(Seguradoras, SemOsCodigosNadaEGravado)
{
    // Made while the first user is still logged in, so the TIT attempt below names a real
    // remittance. It is also the one file counted at the end.
    const SolicitacaoNEW s = SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 1, QStringLiteral("03/2024"));
    // This user gets branch 1 like the other, so the missing codes are what the refusals rest on.
    entra(9002, QStringLiteral("semcodigo"), {});
    EXPECT_FALSE(recusa([] { SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 1, QStringLiteral("03/2024")); }).isEmpty());
    EXPECT_FALSE(recusa([&] { GravaTitulosTIT(QStringLiteral("X.TXT"), QStringLiteral("03/2024"), LeTIT(tit(s.nnRemessa, {1}, 1))); }).isEmpty());
    EXPECT_FALSE(recusa([] { GeraPAG(QDate(2024, 4, 20), QStringLiteral("0045"), QStringLiteral("4062"), 2880000, QStringLiteral("03/2024")); }).isEmpty());
    // The contract belongs to a branch the user sees, which rules out the branch as the reason for
    // refusing the mark.
    sql("insert into cntContrato (idContrato, cdContrato, idFilial) overriding system value values (77, 77, 1)");
    EXPECT_FALSE(recusa([] { MarcaImpressos({77}, QStringLiteral("03/2024")); }).isEmpty());
    // Neither count can be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(ownerValue("select count(*) from cntTituloMAPFRE").toInt() + ownerValue("select count(*) from cntContratoImpressoG36").toInt(), 0);
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoMAPFRE").toInt(), 1);
}
