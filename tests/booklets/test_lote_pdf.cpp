// Print-shop PDF batches: the sizing of a batch, the order check, the four batch queries (row order,
// barcodes, titles and messages), the marks, an exported batch read back, and the labels' rows.
#include "booklets/lotepdf/LotePDF.h"
#include "core/db/DbError.h"
#include "core/report/Report.h"
#include "tests/booklets/FixtureLotePdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace booklets::lotepdf;

namespace {

TEST(LotePdfTamanho, ContractsAndPagesOfABatch)
{
    // The columns are: input is pages or contracts, the value asked for, contracts still without a
    // PDF, stubs a page (K), months (M), the cemetery flag, then the expected contracts and pages.
    // A request is cut to what is left and rounded down to whole groups of K, each group taking M
    // pages: 10 asked at K = 3 gives 9 contracts and 9 / 3 * 12 = 36 pages. A partial group is
    // accepted only when it is all that remains: 3 of 3 at K = 4 gives 3 contracts on 12 pages,
    // while 2 of 10 gives nothing.
    const struct { const char *caso; bool porPaginas; int valor, semPDF, K, M; bool cmt; int contratos, paginas; } casos[] = {
        {"plan, 3 a page, 12 months", false, 10, 10, 3, 12, false, 9, 36},
        {"cemetery booklet", false, 10, 10, 4, 14, true, 8, 28},
        {"more than without PDF", false, 30, 10, 3, 12, false, 9, 36},
        {"50 pages, 4 a page", true, 50, 20, 4, 12, false, 16, 48},
        {"pages beyond the contracts", true, 120, 10, 3, 12, false, 9, 36},
        {"cemetery pages", true, 30, 10, 4, 14, true, 8, 28},
        {"the file's last 3 contracts, 4 a page", false, 3, 3, 4, 12, false, 3, 12},
        {"the last one of a cemetery file", false, 1, 1, 4, 12, true, 1, 12},
        {"fewer than a page of many left", false, 2, 10, 4, 12, false, 0, 0},
        {"10, 4 a page", false, 10, 10, 4, 12, false, 8, 24},
        {"the last 2 by pages", true, 48, 2, 4, 12, false, 2, 12},
        {"pages of a last partial group", true, 12, 3, 4, 12, false, 3, 12},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // From pages the path runs the other way: 50 pages at M = 12 hold 4 whole groups, so 48
        // pages and 4 * 4 = 16 contracts. If that passes what is left, the contracts limit it
        // instead, as with 120 pages for 10 contracts, which ends at 9 and 36. Only this direction
        // takes the cemetery flag.
        const Quantidades q = c.porPaginas ? CalculaContratos(c.valor, c.semPDF, c.K, c.M, c.cmt)
                                           : CalculaPaginas(c.valor, c.semPDF, c.K, c.M);
        EXPECT_EQ(q.contratos, c.contratos);
        EXPECT_EQ(q.paginas, c.paginas);
    }
    // Asking for 30 contracts with 10 left sets focoContratos besides lowering the quantity.
    EXPECT_TRUE(CalculaPaginas(30, 10, 3, 12).focoContratos);
    // The page limit is inclusive: 4004 passes with an empty message and 4005 is refused. The last
    // argument tells whether a file is chosen; without one the message is about the file even
    // though both quantities are valid.
    EXPECT_EQ(ChecaLote(4004, 1001, true), QString());
    EXPECT_EQ(ChecaLote(4005, 1001, true), QString::fromUtf8(kMsgMaximoPaginas));
    EXPECT_EQ(ChecaLote(0, 3, true), QString::fromUtf8(kMsgQuantidadeZero));
    EXPECT_EQ(ChecaLote(12, 3, false), QString::fromUtf8(kMsgSelecioneArquivo));
    // The month count is read from the two characters before the underscore, so the part number 01
    // after it plays no role. Non-digits there give an empty optional rather than zero.
    EXPECT_EQ(MesesDoArquivo(QStringLiteral("CAPCEN12_01.C01")), 12);
    EXPECT_FALSE(MesesDoArquivo(QStringLiteral("CAPCENXX_01.C01")).has_value());
}

TEST(LotePdfModelos, EveryTemplateLoadsAndBatchPagesHoldKStubs)
{
    // K is the number of stubs on a page. The plan booklet is the one variant listed with two
    // layouts, so its template depends on K as well as on the variant.
    const struct { Variante v; int K; } casos[] = {{Variante::CarnePlano, 3}, {Variante::CarnePlano, 4}, {Variante::BoletoPlano, 3},
                                                 {Variante::CarneCemiterio, 4}, {Variante::BoletoCemiterio, 3}};
    for (const auto &c : casos) {
        report::Report r;
        QString erro;
        const QString nome = ModeloDoLote(c.v, c.K);
        SCOPED_TRACE(nome.toStdString());
        // The loader gets the stub count separately from the template name, and ContratosPorPagina
        // must agree with the K that chose the template. ASSERT inside the loop ends the whole
        // test at the first template that fails, with its name in the trace.
        ASSERT_TRUE(CarregaModeloDoLote(r, nome, ContratosPorPagina(c.v, c.K), erro)) << erro.toStdString();
    }
    // These two are not batch templates, so they go through the plain load, with no stub count to
    // check, and the reason comes from errorString.
    for (const char *nome : {"ContratosSemPDF", "EtiquetaCarne"}) {
        report::Report r;
        EXPECT_TRUE(r.load(QString::fromLatin1(nome))) << nome << ": " << r.errorString().toStdString();
    }
}

// Six contracts of twelve consecutive months in group order, K = 3.
std::vector<LinhaLote> seisPorDoze()
{
    // Row index is g * 36 + (m - 1) * 3 + c, giving contracts 100 to 102 for twelve months and
    // then 103 to 105. The tests below use this formula to damage one chosen row, so changing the
    // loop order would make them hit another row.
    std::vector<LinhaLote> l;
    for (int g = 0; g < 2; ++g)
        for (int m = 1; m <= 12; ++m)
            for (int c = 0; c < 3; ++c)
                l.push_back({g * 3 + c + 1, QString::number(100 + g * 3 + c), QStringLiteral("%1/2024").arg(m, 2, 10, QLatin1Char('0'))});
    return l;
}

TEST(LotePdfVerificacao, OrderAndCountOfTheRows)
{
    const auto ok = seisPorDoze();
    // The arguments after the rows are K, months, pages, contracts and the cemetery flag. Here 24
    // pages of 3 stubs expect 72 rows, which is also 6 contracts times 12 months.
    const Verificacao v = VerificaOrdem(ok, 3, 12, 24, 6, false);
    EXPECT_EQ(v.registros, 72);
    EXPECT_FALSE(v.possuiErros()) << v.mensagemOrdem.toStdString() << v.mensagemContagem.toStdString();

    auto falta = ok;   // contract 100 without May
    // Index 12 is contract 100 in May. Once it is gone, contract 101's May row moves into its
    // place, three rows after contract 100's April row. The check pairs rows K apart, so the first
    // error reads 100/101 and 04/2024/05/2024.
    falta.erase(falta.begin() + 4 * 3);
    const Verificacao f = VerificaOrdem(falta, 3, 12, 24, 6, false);
    EXPECT_FALSE(f.mensagemOrdem.isEmpty());
    EXPECT_TRUE(f.errosOrdem.startsWith(QStringLiteral(" cdContrato: 100/101 cdReferencia: 04/2024/05/2024\n")))
        << f.errosOrdem.toStdString();
    // 71 rows against 72 expected: a missing row is reported twice, as an order error and as a
    // count error. The difference is rows found minus rows expected, so it is negative when rows
    // are missing.
    EXPECT_EQ(f.registros - f.esperados, -1);
    EXPECT_TRUE(f.mensagemContagem.contains(QStringLiteral("Diferença: -1\n"))) << f.mensagemContagem.toStdString();
    EXPECT_TRUE(f.mensagemContagem.startsWith(QStringLiteral("Erros detectados... \n\nQuantidade de páginas está diferente do esperado! ")));

    auto repetido = ok;   // contract 100 has March twice
    // Index 9 is contract 100's April row. Changed to March, it follows the March row at index 6,
    // and the pair has the right contract but no month step. The number of rows is unchanged, so
    // the count message must stay empty.
    repetido[3 * 3].cdReferencia = QStringLiteral("03/2024");
    const Verificacao r = VerificaOrdem(repetido, 3, 12, 24, 6, false);
    EXPECT_TRUE(r.errosOrdem.contains(QStringLiteral("cdReferencia: 03/2024/03/2024"))) << r.errosOrdem.toStdString();
    EXPECT_TRUE(r.mensagemOrdem.startsWith(QStringLiteral("Erros no ordenamento detectados (Salvo no clipboard)... \n\n")));
    EXPECT_TRUE(r.mensagemContagem.isEmpty());

    // The step has to be exactly one month, across the year end too. Equal months, a gap, month 13
    // and an empty text are refused; "13/2024" before "01/2025" must not pass as a December.
    const struct { const char *a, *b; bool seguinte; } meses[] = {
        {"12/2025", "01/2026", true}, {"01/2024", "02/2024", true}, {"01/2024", "03/2024", false},
        {"02/2024", "02/2024", false}, {"13/2024", "01/2025", false}, {"", "01/2024", false}};
    for (const auto &m : meses)
        EXPECT_EQ(MesSeguinte(QString::fromLatin1(m.a), QString::fromLatin1(m.b)), m.seguinte) << m.a << " " << m.b;
    // The list keeps row order and repeats, so contract 7 appears twice.
    EXPECT_EQ(ListaDeContratos({{7, {}, {}}, {9, {}, {}}, {7, {}, {}}}), QStringLiteral("7, 9, 7"));

    // Five contracts four a page: the last group holds one contract, alone on its stub position.
    std::vector<LinhaLote> cinco;
    // Group 0 has four rows a month and group 1 has one, so in the last group a contract's next
    // month is the very next row instead of the fourth one after it.
    for (int g = 0; g < 2; ++g)
        for (int m = 1; m <= 12; ++m)
            for (int c = 0; c < (g == 0 ? 4 : 1); ++c)
                cinco.push_back({g * 4 + c + 1, QString::number(100 + g * 4 + c), QStringLiteral("%1/2024").arg(m, 2, 10, QLatin1Char('0'))});
    const Verificacao parcial = VerificaOrdem(cinco, 4, 12, 24, 5, false);
    // 5 contracts times 12 months make 60 rows. The 24 pages could hold 96 stubs, so the expected
    // count must leave out the empty positions of the last group.
    EXPECT_EQ(parcial.registros, 60);
    EXPECT_FALSE(parcial.possuiErros()) << parcial.mensagemOrdem.toStdString() << parcial.mensagemContagem.toStdString();

    // A cemetery group of four contracts fills 14 pages with 13 instalments each (pages × K - contracts);
    // a contract without its 13th is one row short.
    std::vector<LinhaLote> jazigos;
    // Thirteen months from January 2024 end in January 2025, so the year change is covered by the
    // order check as well. The loops give 13 * 4 = 52 rows, the same as 14 * 4 - 4.
    for (int m = 0; m < 13; ++m)
        for (int c = 0; c < 4; ++c)
            jazigos.push_back({c + 1, QString::number(40 + c), QDate(2024, 1, 1).addMonths(m).toString(QStringLiteral("MM/yyyy"))});
    const Verificacao cheio = VerificaOrdem(jazigos, 4, 13, 14, 4, true);
    EXPECT_EQ(cheio.esperados, 14 * 4 - 4);
    EXPECT_TRUE(cheio.mensagemContagem.isEmpty()) << cheio.mensagemContagem.toStdString();
    // This drops the January 2025 row of contract 43, the last row of all. No later row is
    // displaced; the count is what reveals the loss, 51 against 52.
    jazigos.pop_back();
    const Verificacao curto = VerificaOrdem(jazigos, 4, 13, 14, 4, true);
    EXPECT_TRUE(curto.mensagemContagem.contains(QStringLiteral("Diferença: -1\n"))) << curto.mensagemContagem.toStdString();
}

class LotePdf : public testlotepdf::BaseLotePdf {
protected:
    // The base fixture is set up before the login. User 900 holds the code that the writing calls
    // demand, and the marks test later looks for this same id in idUsuario.
    void SetUp() override
    {
        BaseLotePdf::SetUp();
        entraComo(900, QStringLiteral("GRAFICA"), {kOpGerarPDFGrafica});
    }

    int arquivo(int id, const QString &nome)
    {
        // The explicit idArquivo lets each test choose the file's id; PostgreSQL needs "overriding
        // system value" to accept a supplied value for an identity column that is generated
        // always.
        sql(QStringLiteral("insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, dtGeracao)"
                           " overriding system value values (%1, '%2', 2024, 1, '2024-01-02')").arg(id).arg(nome));
        return id;
    }
    // `n` plan contracts numbered from `cd0` with `meses` invoices each, filed in the file.
    QList<int> contratosNoArquivo(int idArquivo, int cd0, int n, int meses)
    {
        // The returned ids are in creation order, so ids[i] is the contract numbered cd0 + i.
        // Tests rely on this when they mark or check a particular contract.
        QList<int> ids;
        for (int i = 0; i < n; ++i)
            ids << contrato(cd0 + i, meses);
        // The update takes each invoice that has no file, not just those created above. Invoices
        // left unfiled earlier in a test, or released by RemoveDoArquivo, would be pulled into
        // this file too.
        sql(QStringLiteral("update cntFatura set idArquivo = %1 where idArquivo is null").arg(idArquivo));
        return ids;
    }
    PedidoLote pedido(Variante v, int idArquivo, int n, int K = 3)
    {
        PedidoLote p;
        p.variante = v;
        p.idArquivo = idArquivo;
        p.qtdContratos = n;
        p.K = K;
        p.copyright = QStringLiteral("Quorvane - Versão: 1.0");
        return p;
    }
    // All rows of a batch with the named columns.
    QList<QStringList> linhas(const PedidoLote &p, const QStringList &campos)
    {
        LinhasDoLote l(p, 7);   // small reads: several of them per batch
        // Column positions are looked up once, before the first seek. The loop below ends when
        // seek returns false, so a request without candidates gives an empty list, which some
        // tests expect.
        QList<int> cols;
        for (const QString &c : campos)
            cols << l.fieldIndex(c);
        QList<QStringList> out;
        for (int i = 0; l.seek(i); ++i) {
            QStringList r;
            for (int c : cols)
                r << l.value(c).toString();
            out << r;
        }
        return out;
    }
};

TEST_F(LotePdf, PlanBookletRowsComeInGroupMonthContractOrder)
{
    arquivo(50, QStringLiteral("CAPCEN03_01.C01"));
    // Contract numbers of different lengths: groups by number, rows of a month by the text.
    const QList<int> cds = {7, 100, 25, 9, 1000, 8};
    // The contracts are created out of numeric order, so neither insertion order nor their ids
    // could produce the expected row order by accident.
    for (int cd : cds)
        contrato(cd, 3);
    sql(QStringLiteral("update cntFatura set idArquivo = 50"));
    // Contract 7's services, in name order; the others have none.
    sql(QStringLiteral("insert into cntServico (idServico, dsServico, vlServico, flAtivo) overriding system value"
                       " values (901, 'TAXA FUNERAL ', 10, true), (902, 'ASSISTÊNCIA', 5, true)"));
    // The services are linked with ids opposite to name order: 901 is TAXA FUNERAL and 902 is
    // ASSISTÊNCIA. The name 901 is also stored with a trailing space, which must not appear in the
    // joined text checked below.
    sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico)"
                       " select idContrato, S from cntContrato, unnest(array[901, 902]) S where cdContrato = 7"));
    const auto rows = linhas(pedido(Variante::CarnePlano, 50, 6), {QStringLiteral("idVevevContrato"), QStringLiteral("cdContrato"),
                                                                    QStringLiteral("cdReferencia"), QStringLiteral("cdNossoNumero"),
                                                                    QStringLiteral("cdBarras"), QStringLiteral("MSG1"),
                                                                    QStringLiteral("qtAdicionais"), QStringLiteral("Copyright"),
                                                                    QStringLiteral("dsServicos")});
    ASSERT_EQ(rows.size(), 18);
    // Each row is reduced to group:contract:month, so a single comparison covers the three sort
    // levels at once.
    QStringList ordem;
    for (const auto &r : rows)
        ordem << r[0] + QLatin1Char(':') + r[1] + QLatin1Char(':') + r[2].left(2);
    // Group 0 = 7, 8, 9; group 1 = 25, 100, 1000 (numeric), inside a month "100" < "1000" < "25" (text).
    EXPECT_EQ(ordem.mid(0, 4), (QStringList{"0:7:01", "0:8:01", "0:9:01", "0:7:02"}));
    // Group 0 takes 3 contracts times 3 months, rows 0 to 8, so group 1 opens at row 9.
    EXPECT_EQ(ordem.mid(9, 4), (QStringList{"1:100:01", "1:1000:01", "1:25:01", "1:100:02"}));
    // Contract 7 is padded to eight digits and followed by month 01 and year 2024. The first
    // number adds one digit at the end, for 15 in total; the barcode has 01 in front instead, for
    // 16. The fixed widths are what limit the length of a contract number.
    EXPECT_EQ(rows[0][3], QStringLiteral("000000070120249"));
    EXPECT_EQ(rows[0][4], QStringLiteral("0100000007012024"));
    EXPECT_EQ(rows[0][3].size(), 15);
    EXPECT_EQ(rows[0][4].size(), 16);
    EXPECT_EQ(rows[0][5], QStringLiteral("PAGUE EM DIA"));
    EXPECT_EQ(rows[0][6], QStringLiteral("0"));
    EXPECT_EQ(rows[0][7], QStringLiteral("Quorvane - Versão: 1.0"));
    for (const auto &r : rows)
        EXPECT_EQ(r[8], r[1] == QLatin1String("7") ? QStringLiteral("ASSISTÊNCIA, TAXA FUNERAL") : QString()) << r[1].toStdString();

    // By earliest due date: contract 1000 gets an earlier invoice and opens the numbering.
    const int id1000 = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = 1000")).toInt();
    // Only one invoice of contract 1000 is moved, so a single early due date is enough to bring
    // the whole contract forward.
    sql(QStringLiteral("update cntFatura set dtVencimento = '2023-12-01' where idContrato = %1 and cdReferencia = '01/2024'").arg(id1000));
    PedidoLote p = pedido(Variante::CarnePlano, 50, 3);
    p.ordemPorVencimento = true;
    const auto porVenc = linhas(p, {QStringLiteral("cdContrato")});
    // Three contracts with three months each. By number the batch would be 7, 8 and 9, without
    // contract 1000, so finding it in the first row proves that the due date decides which
    // contracts enter and not just their order.
    ASSERT_EQ(porVenc.size(), 9);
    EXPECT_EQ(porVenc[0][0], QStringLiteral("1000"));
}

TEST_F(LotePdf, BatchesContinueAndMarksFollowTheRowsRead)
{
    arquivo(51, QStringLiteral("CAPCEN12_01.C01"));
    const QList<int> ids = contratosNoArquivo(51, 200, 10, 12);
    // First batch: 9 contracts, the rows read are the contracts marked.
    LinhasDoLote primeiro(pedido(Variante::CarnePlano, 51, 9));
    int n = 0;
    // The rows are read to the end before contratosLidos() is used, because the marks are made
    // from that list. 9 contracts times 12 months give 108 rows, and the tenth contract must not
    // be among them.
    while (primeiro.seek(n))
        ++n;
    EXPECT_EQ(n, 108);
    ASSERT_EQ(primeiro.contratosLidos(), ids.mid(0, 9));
    const Marcacao m = MarcaComoImpresso(false, 51, primeiro.contratosLidos());
    EXPECT_EQ(m.marcados, 9);
    // The count returned after marking must equal the one stored on the file, which the next check
    // reads from the table.
    EXPECT_EQ(m.qtdContratos, 9);
    EXPECT_EQ(conta(QStringLiteral("select qtdContratos from cntArquivoCarne where idArquivo = 51")), 9);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContratoPDFGerado where idArquivo = 51 and idUsuario = 900"
                                   " and dtGeracao is not null")), 9);
    // The next batch of the same file starts after the first.
    const auto resto = linhas(pedido(Variante::CarnePlano, 51, 9), {QStringLiteral("cdContrato")});
    // Nine contracts are asked for but only 209 is unmarked, so the batch is one contract with 12
    // rows. Marked contracts are left out of the selection, and that is what makes successive
    // batches continue.
    ASSERT_EQ(resto.size(), 12);
    EXPECT_EQ(resto[0][0], QStringLiteral("209"));
    // Marking again is idempotent, a contract outside the file is not marked.
    EXPECT_EQ(MarcaComoImpresso(false, 51, {ids[0], ids[9], 987654}).marcados, 1);
    // Of the three ids passed, the first was already marked and 987654 does not belong to the
    // file, so only the tenth adds a row: 9 + 1 = 10.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContratoPDFGerado where idArquivo = 51")), 10);
    EXPECT_TRUE(linhas(pedido(Variante::CarnePlano, 51, 9), {QStringLiteral("cdContrato")}).isEmpty());

    const Contagem c = ContaContratos(FiltroArquivos{}, 51);
    EXPECT_EQ(c.semPDF, 0);
    EXPECT_EQ(c.comPDF, 10);
    // Unmarking "-- TODOS --" deletes nothing; the file's unmarking resets its count.
    EXPECT_EQ(DesmarcaArquivo(false, 0), 0);
    // File id 0 stands for the "all" entry, so a call with it must leave the ten marks in place.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContratoPDFGerado")), 10);
    EXPECT_EQ(DesmarcaArquivo(false, 51), 10);
    EXPECT_EQ(conta(QStringLiteral("select qtdContratos from cntArquivoCarne where idArquivo = 51")), 0);
}

TEST_F(LotePdf, WritesNeedTheCodeAndRemovalTakesOnlyUnmarkedContracts)
{
    arquivo(52, QStringLiteral("CAPCEN02_01.S01"));
    const QList<int> ids = contratosNoArquivo(52, 300, 3, 2);
    MarcaComoImpresso(false, 52, {ids[0]});
    // The result counts invoices, not contracts: 301 and 302 are unmarked and have two each, which
    // makes 4. The two invoices of the marked contract 300 stay in the file.
    EXPECT_EQ(RemoveDoArquivo(false, 52), 4);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idArquivo = 52")), 2);
    // The invoices are released, not deleted, and the user's login is recorded on them.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idArquivo is null and nmLoginAlteracao is not null")), 4);

    // The login changes for the rest of the test, so the steps that need the right come before
    // this one.
    entraComo(901, QStringLiteral("SEMCODIGO"), {});
    EXPECT_THROW(MarcaComoImpresso(false, 52, ids), db::ProcedimentoRecusado);
    EXPECT_THROW(DesmarcaArquivo(false, 52), db::ProcedimentoRecusado);
    EXPECT_THROW(RemoveDoArquivo(false, 52), db::ProcedimentoRecusado);
    // A refused call must leave no partial effect: the one mark and the two invoices are the same
    // as before the three attempts.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContratoPDFGerado where idArquivo = 52")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idArquivo = 52")), 2);
}

TEST_F(LotePdf, ALongContractNumberStopsTheBatch)
{
    arquivo(53, QStringLiteral("CAPCEN01_01.C01"));
    contratosNoArquivo(53, 11, 2, 1);
    EXPECT_EQ(ChecaNumerosDoLote(pedido(Variante::CarnePlano, 53, 2)), QString());
    // Nine digits do not fit the eight that the plan barcode keeps for the contract. Being the
    // largest number, this contract comes third, so a batch of three includes it and a batch of
    // two does not.
    contratosNoArquivo(53, 123456789, 1, 1);
    const QString msg = ChecaNumerosDoLote(pedido(Variante::CarnePlano, 53, 3));
    EXPECT_TRUE(msg.contains(QStringLiteral("123456789"))) << msg.toStdString();
    // Outside the batch it does not matter.
    EXPECT_EQ(ChecaNumerosDoLote(pedido(Variante::CarnePlano, 53, 2)), QString());
}

TEST_F(LotePdf, CemeteryTitlesMessagesAndBarcodes)
{
    arquivoCemiterio(60, QStringLiteral("CMCEMA12_01.C01"));
    const auto rows = linhas(pedido(Variante::CarneCemiterio, 60, 4),
                             {QStringLiteral("cdContrato"), QStringLiteral("Titulo"), QStringLiteral("MSG1"), QStringLiteral("MSG3"),
                              QStringLiteral("cdBarras"), QStringLiteral("qtAdicionais"), QStringLiteral("cdJazigo"),
                              QStringLiteral("idVevevContrato")});
    // Four contracts with two invoices each. The cases below cover the first three rows of the
    // first month.
    ASSERT_EQ(rows.size(), 8);
    // Contract 42 has another cemetery title and an empty first message, yet it keeps the third
    // one, so each message is decided on its own.
    const struct { const char *cd, *titulo, *msg1; } casos[] = {
        {"41", "Cemitério Parque Tilvessa", "MENSAGEM UM"},
        {"42", "Memorial Solvina", ""},
        {"43", "Cemitério Parque Lumeira", "MENSAGEM UM"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].cd);
        EXPECT_EQ(rows[i][0], QString::fromLatin1(casos[i].cd));
        EXPECT_EQ(rows[i][1], QString::fromUtf8(casos[i].titulo));
        EXPECT_EQ(rows[i][2], QString::fromUtf8(casos[i].msg1));
        EXPECT_EQ(rows[i][3], QStringLiteral("MENSAGEM TRES"));
        EXPECT_EQ(rows[i][7], QStringLiteral("0"));
    }
    EXPECT_EQ(rows[0][4], QStringLiteral("10000041012024"));
    // Contract 41 is padded to six digits here, between the leading 10 and the month and year, two
    // places fewer than in the plan barcode. That is why the seven digits of 1234567 are refused
    // at the end of this test.
    EXPECT_EQ(rows[0][4].size(), 14);
    EXPECT_EQ(rows[0][5], QStringLiteral("0"));   // plan dependants are not the cemetery's
    EXPECT_EQ(rows[0][6], QStringLiteral("Cd.J1 S: S2 Q: Q3"));
    // Row 4 is contract 41 again, so the group holds four contracts although the request left K at
    // 3: the cemetery booklet has its own fixed number a page. Grouped by three, this row would be
    // contract 42.
    EXPECT_EQ(rows[4][0], QStringLiteral("41"));  // second month of the group

    sql(QStringLiteral("update CmtContrato set cdContrato = 1234567 where idContrato = 64"));
    EXPECT_TRUE(ChecaNumerosDoLote(pedido(Variante::CarneCemiterio, 60, 4)).contains(QStringLiteral("1234567")));
}

TEST_F(LotePdf, CemeteryBoletoBatchReadsBackItsLatestBoletosPageByPage)
{
    // Reading the pages back depends on external programs, so the test is skipped rather than
    // failed where they are not installed.
    if (!testlotepdf::temFerramentasPdf() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext, pdftoppm, zbarimg, qpdf or pdfinfo missing";
    arquivoCemiterio(61, QStringLiteral("BMCEMA02_01.C01"));
    // A cemetery invoice reaches its contract through cmtFaturaCarne and cmtCarne, so the lookup
    // joins both and picks one invoice by contract id and month.
    const auto fatura = [&](int idContrato, const QString &ref) {
        return conta(QStringLiteral("select F.idFatura from cntFatura F join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
                                    " join cmtCarne CA on CA.idCarne = FC.idCarne where CA.idContrato = :c and F.cdReferencia = :r"),
                     {{QStringLiteral("c"), idContrato}, {QStringLiteral("r"), ref}});
    };
    // Builds the 44-digit barcode expected for a boleto: a fixed start and the given number padded
    // to 40 places. The short numbers 1 to 6 then identify which boleto was selected.
    const auto barras = [](int cauda) { return QStringLiteral("2379") + QString::number(cauda).rightJustified(40, QLatin1Char('0')); };
    // 41 and 42: a boleto a month. 43: January's boleto replaced by a newer one, February's at the cemetery
    // account. 44: none, so it is no candidate.
    boleto(fatura(61, QStringLiteral("01/2024")), 1);
    boleto(fatura(61, QStringLiteral("02/2024")), 2);
    boleto(fatura(62, QStringLiteral("01/2024")), 3);
    boleto(fatura(62, QStringLiteral("02/2024")), 4);
    const int velho = boleto(fatura(63, QStringLiteral("01/2024")), 7);
    // The first January boleto is dated one day back so that the one created next is clearly the
    // latest. Its number 7 is in none of the expected rows, and would show up if the choice by
    // issue date failed.
    sql(QStringLiteral("update braBoleto set dtEmissao = now() - interval '1 day' where idBoleto = %1").arg(velho));
    boleto(fatura(63, QStringLiteral("01/2024")), 5);
    sql(QStringLiteral("insert into braBoletoCemiterio (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado, cdCPFSacado,"
                       " cdCodBarras, dsLinhaDigitavel, dtEmissao) select idFatura, vlFatura, dtVencimento, '6', 'PAGADOR',"
                       " '52998224725', '%1', '23790.00009 00000.000006', now() from cntFatura where idFatura = %2")
            .arg(barras(6))
            .arg(fatura(63, QStringLiteral("02/2024"))));

    const PedidoLote p = pedido(Variante::BoletoCemiterio, 61, 4);
    const auto rows = linhas(p, {QStringLiteral("cdContrato"), QStringLiteral("cdReferencia"), QStringLiteral("cdCodBarras"),
                                 QStringLiteral("BancoBoleto"), QStringLiteral("Titulo"), QStringLiteral("nmSacadoComCPF"),
                                 QStringLiteral("TipoDoc"), QStringLiteral("idVevevContrato")});
    const struct { const char *cd, *ref; int cauda; const char *banco, *titulo; } casos[] = {
        {"41", "01/2024", 1, "BRADESCO", "Cemitério Parque Tilvessa"},
        {"42", "01/2024", 3, "BRADESCO", "Memorial Solvina"},
        {"43", "01/2024", 5, "BRADESCO", "Cemitério Parque Lumeira"},
        {"41", "02/2024", 2, "BRADESCO", "Cemitério Parque Tilvessa"},
        {"42", "02/2024", 4, "BRADESCO", "Memorial Solvina"},
        {"43", "02/2024", 6, "BRADESCO CEMITERIO", "Cemitério Parque Lumeira"},
    };
    // Four contracts are requested, but only the three with boletos count: 3 contracts times 2
    // months.
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i][0], QString::fromLatin1(casos[i].cd));
        EXPECT_EQ(rows[i][1], QString::fromLatin1(casos[i].ref));
        EXPECT_EQ(rows[i][2], barras(casos[i].cauda));
        EXPECT_EQ(rows[i][3], QString::fromLatin1(casos[i].banco));
        EXPECT_EQ(rows[i][4], QString::fromUtf8(casos[i].titulo));
        // The February boleto of contract 43 was stored with PAGADOR as its payer, yet its row
        // shows the same name as the others, so the printed name does not come from the boleto
        // record.
        EXPECT_EQ(rows[i][5], QStringLiteral("JOSÉ DA CONCEIÇÃO - 52998224725"));
        EXPECT_EQ(rows[i][6], QStringLiteral("CPF"));
        EXPECT_EQ(rows[i][7], QStringLiteral("0"));
    }

    // Exported three to a page: a page a month, the contracts in order, each stub's barcode readable.
    LinhasDoLote lote(p);
    report::Report r;
    QString erro;
    ASSERT_TRUE(CarregaModeloDoLote(r, ModeloDoLote(p.variante, 3), ContratosPorPagina(p.variante, 3), erro)) << erro.toStdString();
    // Both dataset names are bound to the same rows, so the template's bands and fields advance
    // together whichever name they use. The object is declared before the report and therefore
    // outlives it.
    r.setDataset(QStringLiteral("frxDBDataset1"), &lote);
    r.setDataset(QStringLiteral("BoletosBradesco"), &lote);
    r.setVariable(QStringLiteral("PeriodoCompetencia"), QStringLiteral("01/2024 a 12/2024"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("BMCEMA02_01.C01.pdf"));
    // One group of three contracts and two months gives two pages.
    ASSERT_EQ(r.exportPdf(pdf), 2);
    EXPECT_EQ(lote.contratosLidos(), (QList<int>{61, 62, 63}));
    const auto lidas = testlotepdf::barrasDasPaginas(pdf);
    ASSERT_EQ(lidas.size(), 2);
    for (int pg = 0; pg < 2; ++pg) {
        SCOPED_TRACE(pg + 1);
        QStringList esperadas, achadas = lidas[pg];
        for (int i = 0; i < 3; ++i)
            esperadas << barras(casos[pg * 3 + i].cauda);
        // Both lists are sorted because the scanner need not return the codes in stub order. The
        // order on the page is checked separately below, through the contract numbers in the text.
        esperadas.sort();
        achadas.sort();
        EXPECT_EQ(achadas, esperadas);
        const QString texto = testsupport::pdfText(pdf, pg + 1);
        QStringList contratos;
        for (auto it = QRegularExpression(QStringLiteral("Contrato: (\\d+)")).globalMatch(texto); it.hasNext();)
            contratos << it.next().captured(1);
        EXPECT_EQ(contratos, (QStringList{"41", "42", "43"}));
        EXPECT_EQ(texto.count(QStringLiteral("Referência: %1").arg(QString::fromLatin1(casos[pg * 3].ref))), 3);
        EXPECT_EQ(texto.count(QStringLiteral("Competência: 01/2024 a 12/2024")), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(casos[pg * 3 + i].titulo)));
        // Only contract 43's February boleto belongs to the cemetery account, so that bank name
        // must be on the second page and absent from the first.
        EXPECT_EQ(texto.contains(QStringLiteral("BRADESCO CEMITERIO")), pg == 1);
    }
    EXPECT_TRUE(testsupport::pdfText(pdf, 1).contains(QStringLiteral("Jazigo: Cd.J1 S: S2 Q: Q3")));
}

TEST_F(LotePdf, BoletoBatchTakesOnlyInvoicesWithTheirLatestBoleto)
{
    arquivo(70, QStringLiteral("BOPCEN02_01.C01"));
    const QList<int> ids = contratosNoArquivo(70, 400, 3, 2);
    // 400: both months with a boleto; 401: only February; 402: none.
    const auto faturas = [&](int idContrato) {
        // ownerValue returns a single value, so the ids are joined into one text in id order and
        // split again. Index 0 is used as January and index 1 as February.
        QList<int> f;
        auto q = ownerValue(QStringLiteral("select string_agg(idFatura::text, ',' order by idFatura) from cntFatura where idContrato = :c"),
                            {{QStringLiteral("c"), idContrato}}).toString().split(QLatin1Char(','));
        for (const QString &s : q)
            f << s.toInt();
        return f;
    };
    const QList<int> f400 = faturas(ids[0]), f401 = faturas(ids[1]);
    boleto(f400[0], 1);
    boleto(f400[1], 2);
    boleto(f401[1], 3);
    const auto rows = linhas(pedido(Variante::BoletoPlano, 70, 3),
                             {QStringLiteral("cdContrato"), QStringLiteral("cdReferencia"), QStringLiteral("TipoDoc"),
                              QStringLiteral("cdCodBarras"), QStringLiteral("nmSacadoComCPF")});
    // Selection works by invoice, not by contract: 400 gives two rows, 401 only its February one
    // and 402 none. A contract with a missing month therefore has fewer rows than its neighbours.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0] + QLatin1Char(' ') + rows[0][1], QStringLiteral("400 01/2024"));
    EXPECT_EQ(rows[1][0] + QLatin1Char(' ') + rows[1][1], QStringLiteral("400 02/2024"));
    EXPECT_EQ(rows[2][0] + QLatin1Char(' ') + rows[2][1], QStringLiteral("401 02/2024"));
    EXPECT_EQ(rows[0][2], QStringLiteral("CPF"));
    EXPECT_EQ(rows[0][3].size(), 44);
    EXPECT_EQ(rows[0][4], QStringLiteral("JOSÉ DA CONCEIÇÃO - 52998224725"));
}

TEST_F(LotePdf, AnExportedBatchReadsBackPageByPage)
{
    if (!testlotepdf::temFerramentasPdf() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext, pdftoppm, zbarimg, qpdf or pdfinfo missing";
    arquivo(80, QStringLiteral("CAPCEN02_01.C01"));
    contratosNoArquivo(80, 500, 6, 2);
    LinhasDoLote rows(pedido(Variante::CarnePlano, 80, 6, 3));
    report::Report r;
    QString erro;
    ASSERT_TRUE(CarregaModeloDoLote(r, ModeloDoLote(Variante::CarnePlano, 3), 3, erro)) << erro.toStdString();
    r.setDataset(QStringLiteral("frxDBDataset1"), &rows);
    r.setDataset(QStringLiteral("BoletosBradesco"), &rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("CAPCEN02_01.C01.pdf"));
    EXPECT_EQ(r.exportPdf(pdf), 4);   // 6 contracts x 2 months / 3 a page
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // If pdfinfo does not finish within 30 seconds the output is incomplete or empty, and the page
    // count check below fails with that text in the message.
    info.waitForFinished(30000);
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps a count such as 40 from matching as 4.
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.7")))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("Encrypted:      yes")));
    // The contracts in group order, page by page.
    QStringList contratosPorPagina;
    // Each page is extracted by itself, with the same first and last page, so a contract printed
    // on the wrong page is noticed and not just a wrong overall order.
    for (int p = 1; p <= 4; ++p) {
        QProcess t;
        t.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p),
                                              QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        t.waitForFinished(30000);
        const QString texto = QString::fromUtf8(t.readAllStandardOutput());
        QStringList cds;
        auto it = QRegularExpression(QStringLiteral("Contrato: (\\d+)")).globalMatch(texto);
        while (it.hasNext())
            cds << it.next().captured(1);
        contratosPorPagina << cds.join(QLatin1Char(','));
    }
    // A group fills one page for each month before the next group begins, so the first three
    // contracts are on pages 1 and 2 and the other three on pages 3 and 4. Cutting the stack then
    // keeps each contract's months together.
    EXPECT_EQ(contratosPorPagina, (QStringList{"500,501,502", "500,501,502", "503,504,505", "503,504,505"}));
    // Each stub's barcode.
    const auto barras = testlotepdf::barrasDasPaginas(pdf);
    ASSERT_EQ(barras.size(), 4);
    QStringList primeira = barras[0];
    primeira.sort();
    // Page 1 is January of the first group and page 4 is February of the second. Contract 500 in
    // January reads 01, 00000500, 01, 2024.
    EXPECT_EQ(primeira, (QStringList{"0100000500012024", "0100000501012024", "0100000502012024"}));
    QStringList ultima = barras[3];
    ultima.sort();
    EXPECT_EQ(ultima, (QStringList{"0100000503022024", "0100000504022024", "0100000505022024"}));
    // Every contract is printed on two pages but listed once.
    EXPECT_EQ(rows.contratosLidos().size(), 6);
}

TEST_F(LotePdf, LabelsTakeANumberAndOneRowPerContract)
{
    // The contract has no invoices, so a label must not depend on them.
    const int id = contrato(321, 0);
    QString erro;
    // Letters, an empty text, a number followed by other text and a number too large for 32 bits
    // all give no value and the same message.
    for (const char *ruim : {"12a", "", "1;drop table cntContrato", "99999999999"}) {
        EXPECT_FALSE(BuscaContratoEtiqueta(QString::fromLatin1(ruim), erro).has_value()) << ruim;
        EXPECT_EQ(erro, QString::fromUtf8(kMsgContratoInvalido));
    }
    // Spaces around the number are accepted.
    const auto c = BuscaContratoEtiqueta(QStringLiteral(" 321 "), erro);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->idContrato, id);
    EXPECT_EQ(c->nmTitular, QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    // A well-formed number without a contract is not an input error: the optional has a value,
    // with idContrato 0. Callers must test that id as well as the optional.
    EXPECT_EQ(BuscaContratoEtiqueta(QStringLiteral("404"), erro)->idContrato, 0);
    auto q = LinhasEtiquetas({id, id, 0});
    // The repeated id gives a single label row, and the 0 of a contract not found gives none.
    EXPECT_EQ(q->recordCount(), 1);
}

} // namespace
