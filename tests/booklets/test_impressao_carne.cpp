// Booklet printing through its screens: the own barcode on every page, what a print records, the
// prior-print and history checks, and that nothing is recorded when nothing is printed.
#include "booklets/impressao/ImpressaoCarne.h"
#include "booklets/telas/frmImpCarne.h"
#include "booklets/telas/frmImpMultipla.h"
#include "core/Local.h"
#include "core/report/Report.h"
#include "tests/booklets/FixtureImpressao.h"
#include "tests/support/MessageRecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using testsupport::MessageRecorder;

namespace {

// The full set of codes. Tests that need a refusal pass entraComo a shorter list, and the history
// test adds one more code to a copy.
const QList<int> kCodigosCarne = {booklets::kOpImprimeCarne, booklets::kOpImprimeIntervaloImpresso,
                                  booklets::kOpImpressaoMultipla};

// Creates the contract but no user: each test calls entraComo itself, because the codes held are
// part of what is tested.
class ImpressaoCarne : public testimpressao::BaseImpressao {
protected:
    void SetUp() override
    {
        BaseImpressao::SetUp();
        idContrato = contrato(12345, 12);
    }

    // The screen as a user opens it, its pages going to a PDF (preview) or counted (print).
    std::unique_ptr<TfrmImpCarne> tela(const QString &cd, const QString &ini, const QString &fim)
    {
        auto f = std::make_unique<TfrmImpCarne>();
        // The unique_ptr owns the screen; if Qt also deleted it on close it would be freed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        // Filled in after show, so these values replace anything the screen puts there while
        // opening.
        f->edtCdContrato->setText(cd);
        f->edtRefInicial->setText(ini);
        f->edtRefFinal->setText(fim);
        // Assigned and not added up: paginas holds the result of the latest preview, while
        // impressos below grows with each print.
        f->Visualiza = [this](report::Report &r) { paginas = r.exportPdf(dir.filePath(QStringLiteral("carne.pdf"))); };
        f->Imprime = [this](report::Report &r) {
            // Read when the job is sent, so a test can switch the failure on and off with the
            // screen already open. The exception leaves before the pages are counted.
            if (falhaNaImpressao)
                throw std::runtime_error("Impressora recusou o trabalho.");
            impressos += int(r.preparedPages().size());
        };
        return f;
    }

    // These counters look at whole tables and not at one contract, so a test that repeats a
    // scenario must empty them first.
    int carnes() { return conta(QStringLiteral("select count(*) from cntCarne")); }
    // One row per month in a booklet: a booklet for the whole year adds 12.
    int mesesGravados() { return conta(QStringLiteral("select count(*) from cntFaturaCarne")); }
    int historicos(int tipo)
    {
        return conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = :t"), {{QStringLiteral("t"), tipo}});
    }
    int eventos() { return conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 16")); }

    int idContrato = 0;
    QTemporaryDir dir;
    int paginas = 0, impressos = 0;
    // Makes the print hook throw, as a printer refusing the job would.
    bool falhaNaImpressao = false;
};

// Asks MontaQryCarne for the rows directly, without a screen, one contract and one month at a
// time.
TEST_F(ImpressaoCarne, BarcodeAndNossoNumeroOfTheRows)
{
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    contrato(123456789, 1);
    // The barcode is 01, the contract filled to eight digits, then month and year: 01 + 00012345 +
    // 032024. The nosso número drops the leading 01 and ends in 9: 00012345 + 032024 + 9.
    const struct { const char *cd; const char *ref; const char *barras; const char *nosso; } casos[] = {
        {"12345", "03/2024", "0100012345032024", "000123450320249"},
        {"12345", "12/2024", "0100012345122024", "000123451220249"},
        {"123456789", "01/2024", "", ""},   // more than eight digits: no barcode, no nosso número
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cd);
        booklets::PedidoCarne p;
        p.contratos = {QString::fromLatin1(c.cd)};
        p.periodo.inicio = booklets::PrimeiroDiaDaReferencia(QString::fromLatin1(c.ref));
        // Start and end on the same first day limit the period to one month, hence the single row
        // expected.
        p.periodo.fim = p.periodo.inicio;
        auto linhas = booklets::MontaQryCarne(p, QStringLiteral("Quorvane"));
        ASSERT_EQ(linhas->rowCount(), 1);
        EXPECT_EQ(linhas->valor(0, QStringLiteral("cdBarras")).toString(), QString::fromLatin1(c.barras));
        EXPECT_EQ(linhas->valor(0, QStringLiteral("cdNossoNumero")).toString(), QString::fromLatin1(c.nosso));
        // The message is expected for the nine-digit contract too; only its two codes are left
        // empty.
        EXPECT_EQ(linhas->valor(0, QStringLiteral("MSG1")).toString(), QStringLiteral("PAGUE EM DIA"));
    }
}

TEST_F(ImpressaoCarne, PreviewPagesCarryTheirBarcodesAndRecordLikeAPrint)
{
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdftoppm, zbarimg, qpdf or pdfinfo missing";
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    MessageRecorder rec;
    auto f = tela(QStringLiteral("12345"), QStringLiteral("01/2024"), QStringLiteral("12/2024"));
    f->btnVisualizar->click();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.last().toStdString();
    // Together with the size check below, this stops the test before the loop reads a page that
    // does not exist.
    ASSERT_EQ(paginas, 12);
    const QList<QStringList> barras = testimpressao::barrasDasPaginas(dir.filePath(QStringLiteral("carne.pdf")));
    ASSERT_EQ(barras.size(), 12);
    // Page order is checked as well: page m must carry month m alone, so page 3 reads
    // 0100012345032024.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(barras[m - 1], QStringList{QStringLiteral("0100012345") + QString::number(m).rightJustified(2, QLatin1Char('0')) +
                                             QStringLiteral("2024")})
            << "page " << m;
    // A preview of twelve months leaves one booklet, twelve month rows, one event and one history
    // row of type 8.
    EXPECT_EQ(carnes(), 1);
    EXPECT_EQ(mesesGravados(), 12);
    EXPECT_EQ(eventos(), 1);
    EXPECT_EQ(historicos(8), 1);
    EXPECT_TRUE(f->PossuiFaturaSolicitacaoUsuario);
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSuma from cntEventoContrato")).toString(),
              QStringLiteral("Impressão de Carnê com Referência de 01/2024 Até 12/2024"));
}

// Each case previews the same two months twice. The first preview records a booklet, and that
// booklet is what the second one runs into.
TEST_F(ImpressaoCarne, SecondPreviewMeetsTheAlreadyPrintedCheck)
{
    const QString aviso = QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê.\n\n");
    // In the last case the yes must have no effect: without the permission the text is a refusal,
    // and the count stays at 1.
    const struct { bool permissao; int resposta; QString mensagem; int carnesDepois; } casos[] = {
        {true, mrYes, aviso + QStringLiteral("Deseja imprimir mesmo assim?"), 2},
        {true, mrNo, aviso + QStringLiteral("Deseja imprimir mesmo assim?"), 1},
        {false, mrYes, aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo."), 1},
    };
    int usuario = 900;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Starts each case without booklets, so that the first preview has nothing to collide
        // with.
        sql(QStringLiteral("delete from cntFaturaCarne; delete from cntCarne;"));
        // A new user per case keeps the codes of one case from reaching the next.
        ++usuario;
        entraComo(usuario, QStringLiteral("CARNE%1").arg(usuario),
                  c.permissao ? kCodigosCarne : QList<int>{booklets::kOpImprimeCarne});
        MessageRecorder rec;
        auto f = tela(QStringLiteral("12345"), QStringLiteral("03/2024"), QStringLiteral("04/2024"));
        f->btnVisualizar->click();
        ASSERT_EQ(carnes(), 1);
        rec.answers = {c.resposta};
        f->btnVisualizar->click();
        // The recorder is not cleared between the clicks, so a single message also proves that the
        // first preview raised none.
        EXPECT_EQ(rec.texts(), QStringList{c.mensagem});
        EXPECT_EQ(carnes(), c.carnesDepois);
    }
}

TEST_F(ImpressaoCarne, PrintShopQuestionAndHistoryCheck)
{
    // An invoice already in a print-shop file asks; "Não" prints nothing.
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    // Only May is tied to the file while the range asked for is May to June: one such month is
    // enough to raise the question.
    sql(QStringLiteral("insert into cntArquivoCarne (idArquivo, nmArquivo) overriding system value values (77, 'PLPCEN12_01.C01');"
                       "update cntFatura set idArquivo = 77 where cdReferencia = '05/2024';"));
    {
        // Lives in its own block, so it is gone before the loop below creates its recorders.
        MessageRecorder rec;
        rec.answers = {mrNo};
        auto f = tela(QStringLiteral("12345"), QStringLiteral("05/2024"), QStringLiteral("06/2024"));
        f->btnImprimir->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("AVISO: Há faturas neste período que já foram impressas na gráfica.\n\n"
                                                          "Deseja imprimir mesmo assim?")});
        EXPECT_EQ(carnes(), 0);
        EXPECT_EQ(impressos, 0);
    }
    // A contract from a sale the back office attended, never printed since: refused unless the user
    // holds 109000265.
    sql(QStringLiteral("insert into cpdSolicitacao (idSolicitacao, dtAtendida) overriding system value values (5, now() - interval '1 day');"
                       "insert into comVenda (cdContrato, idSolicitacao, dtVenda, dtRegistro) values (12345, 5, now(), now());"));
    // The refused case has to come first, because the allowed one records a booklet and the
    // contract would no longer count as never printed.
    const struct { bool semHistorico; int carnesDepois; } casos[] = {{false, 0}, {true, 1}};
    int usuario = 910;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.semHistorico);
        // A copy, so the extra code does not leak into the shared list.
        QList<int> codigos = kCodigosCarne;
        if (c.semHistorico)
            codigos << booklets::kOpImpressaoSemHistorico;
        ++usuario;
        entraComo(usuario, QStringLiteral("HIST%1").arg(usuario), codigos);
        MessageRecorder rec;
        // July stays clear of the May invoice in the print-shop file, so that question does not
        // get in the way.
        auto f = tela(QStringLiteral("12345"), QStringLiteral("07/2024"), QStringLiteral("07/2024"));
        f->btnImprimir->click();
        if (!c.semHistorico) {
            EXPECT_EQ(rec.last(), QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
        }
        EXPECT_EQ(carnes(), c.carnesDepois);
    }
}

// Four attempts on the same screen, each failing for another reason. The counts at the end cover
// them all, since nothing is deleted in between.
TEST_F(ImpressaoCarne, NothingRecordedWhenNothingIsPrinted)
{
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    MessageRecorder rec;
    // A range without open invoices.
    auto f = tela(QStringLiteral("12345"), QStringLiteral("01/2030"), QStringLiteral("02/2030"));
    f->btnImprimir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não há faturas em aberto no período informado."));
    // A missing template.
    f->edtRefInicial->setText(QStringLiteral("01/2024"));
    f->edtRefFinal->setText(QStringLiteral("02/2024"));
    f->Modelos[0] = QStringLiteral("ModeloQueNaoExiste");
    f->btnImprimir->click();
    // Checks the kind of message and not its wording.
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    // A print job the printer refuses.
    f->Modelos[0] = QStringLiteral("Carnê");
    falhaNaImpressao = true;
    f->btnImprimir->click();
    EXPECT_TRUE(rec.last().endsWith(QStringLiteral("Impressora recusou o trabalho."))) << rec.last().toStdString();
    // A recording that fails (a month the database refuses) prints nothing.
    falhaNaImpressao = false;
    // Only the reference text changes; the due date stays as it was. The month 13 is what makes
    // the recording fail.
    sql(QStringLiteral("update cntFatura set cdReferencia = '13/2024' where cdReferencia = '02/2024'"));
    f->btnImprimir->click();
    // The print hook no longer throws at this point, so a job sent in the last attempt would have
    // been counted here.
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(carnes(), 0);
    EXPECT_EQ(mesesGravados(), 0);
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(historicos(8), 0);
}

TEST_F(ImpressaoCarne, SeveralContractsNeedEqualPageCountsAndRecordTogether)
{
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    contrato(222, 12);
    contrato(333, 12);
    // Two months only, so the range 01 to 03 gives 3, 3, 3 and 2 pages, while 01 to 02 gives 2 for
    // each contract.
    contrato(444, 2);
    MessageRecorder rec;
    TfrmImpCarne4 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    int impressas = 0;
    f.Imprime = [&](report::Report &r) { impressas += int(r.preparedPages().size()); };
    const QStringList cds = {QStringLiteral("12345"), QStringLiteral("222"), QStringLiteral("333"), QStringLiteral("444")};
    for (int i = 0; i < 4; ++i)
        f.edtContratos[i]->setText(cds[i]);
    f.edtRefInicial->setText(QStringLiteral("01/2024"));
    f.edtRefFinal->setText(QStringLiteral("03/2024"));
    f.btnImprimir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível imprimir os quatro carnês, pois eles não têm a mesma quantidade de folhas!\n\n"
                                         "    O contrato 12345 possui 3 folhas.\n    O contrato 222 possui 3 folhas.\n"
                                         "    O contrato 333 possui 3 folhas.\n    O contrato 444 possui 2 folhas."));
    EXPECT_EQ(carnes(), 0);

    // Equal counts: four booklets recorded with the print, months interleaved, no event nor history.
    f.edtRefFinal->setText(QStringLiteral("02/2024"));
    f.btnImprimir->click();
    // Four contracts with two months each: 8 pages here, and 8 month rows below.
    EXPECT_EQ(impressas, 8);
    EXPECT_EQ(carnes(), 4);
    EXPECT_EQ(mesesGravados(), 8);
    // Differs from the single-contract screen, whose recording also adds an event and a history
    // row.
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(historicos(8), 0);

    // A recording that fails for one contract records none of them and prints nothing.
    sql(QStringLiteral("delete from cntFaturaCarne; delete from cntCarne;"
                       "update cntFatura set cdReferencia = '13/2024' where cdReferencia = '03/2024'"
                       " and idContrato = (select idContrato from cntContrato where cdContrato = 333);"));
    f.edtContratos[3]->setText(QStringLiteral("222"));   // a contract typed twice counts twice
    // In March each of the four fields has one page, so the page counts agree and the run gets as
    // far as the recording, where contract 333 fails.
    f.edtRefInicial->setText(QStringLiteral("03/2024"));
    f.edtRefFinal->setText(QStringLiteral("03/2024"));
    // The hook adds to the total, which still holds the 8 pages of the previous print.
    impressas = 0;
    f.btnImprimir->click();
    EXPECT_EQ(impressas, 0);
    // Nothing may remain of the other contracts either, including those typed before 333.
    EXPECT_EQ(carnes(), 0);
}

// Three large booklets: unequal page counts refused with the per-contract lines; equal ones previewed
// with each month's own barcode and recorded together, like a print.
TEST_F(ImpressaoCarne, ThreeLargeBookletsPreviewTogether)
{
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdftoppm, zbarimg, qpdf or pdfinfo missing";
    entraComo(900, QStringLiteral("CARNE"), kCodigosCarne);
    contrato(222, 12);
    // Contract 333 ends in February, so the same screen is refused for 01 to 03 and accepted for
    // 01 to 02.
    contrato(333, 2);
    MessageRecorder rec;
    TfrmImpCarneGrande3 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    const QString pdf = dir.filePath(QStringLiteral("grande.pdf"));
    f.Visualiza = [&](report::Report &r) { paginas = r.exportPdf(pdf); };
    const QStringList cds = {QStringLiteral("12345"), QStringLiteral("222"), QStringLiteral("333")};
    for (int i = 0; i < 3; ++i)
        f.edtContratos[i]->setText(cds[i]);
    f.edtRefInicial->setText(QStringLiteral("01/2024"));
    f.edtRefFinal->setText(QStringLiteral("03/2024"));
    f.btnVisualizar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível imprimir os três carnês, pois eles não têm a mesma quantidade de folhas!\n\n"
                                         "    O contrato 12345 possui 3 folhas.\n    O contrato 222 possui 3 folhas.\n"
                                         "    O contrato 333 possui 2 folhas."));
    // Still its initial value: the preview hook was not reached.
    EXPECT_EQ(paginas, 0);
    EXPECT_EQ(carnes(), 0);

    f.edtRefFinal->setText(QStringLiteral("02/2024"));
    rec.clear();
    f.btnVisualizar->click();
    // Looks only for texts containing "Não", so other notices are allowed here.
    EXPECT_TRUE(rec.texts().filter(QStringLiteral("Não")).isEmpty()) << rec.texts().join('|').toStdString();
    // The exact number of pages is left open; the barcodes below prove that the six months are
    // there.
    EXPECT_GT(paginas, 0);
    EXPECT_EQ(carnes(), 3);
    EXPECT_EQ(mesesGravados(), 6);
    // As with the four-contract screen, no event is written.
    EXPECT_EQ(eventos(), 0);
    QStringList lidas, esperadas;
    // Flattens the codes of the pages into one list, so it does not matter how many codes a page
    // carries.
    for (const QStringList &p : testimpressao::barrasDasPaginas(pdf))
        lidas << p;
    // Three contracts with two months give six codes, for example 01 + 00000222 + 01 + 2024 =
    // 0100000222012024.
    for (const QString &cd : cds)
        for (const char *mes : {"01", "02"})
            esperadas << QStringLiteral("01") + cd.rightJustified(8, QLatin1Char('0')) + QLatin1String(mes) + QStringLiteral("2024");
    // Both lists are sorted because the expected one is built contract by contract, and the order
    // of the pages is not under test here.
    lidas.sort();
    esperadas.sort();
    EXPECT_EQ(lidas, esperadas);
}

} // namespace
