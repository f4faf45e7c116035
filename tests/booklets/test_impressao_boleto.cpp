// Unified boleto printing through its screen (the four paid/open combinations and "Cancelados", marks
// and history), the protected boleto PDF for e-mail, and the request prints that drive the booklet and
// boleto screens.
#include "booklets/impressao/ImpressaoBoleto.h"
#include "booklets/telas/frmImpBoleto.h"
#include "booklets/telas/frmImpMultipla.h"
#include "booklets/telas/frmImprimeContratoCarne.h"
#include "core/frmPreviewMatricial.h"
#include "core/report/Host.h"
#include "core/report/Report.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/booklets/FixtureImpressao.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using testsupport::MessageRecorder;

namespace {

// SetUp passes this list to entraComo, so the tests of this fixture, and of PedidoImpressao which
// derives from it, run with the same codes.
const QList<int> kCodigos = {booklets::kOpImprimeCarne, booklets::kOpImprimeIntervaloImpresso, booklets::kOpImprimeBoleto,
                             106060014};

// The contract is created once per test and its boletos are added by each test, so a test decides
// for itself which months can be printed. Months 1 to 5 are the ones the tests look up.
class ImpressaoBoleto : public testimpressao::BaseImpressao {
protected:
    // The base set-up has to run first because everything after it writes to the database. The
    // last update matches idPessoa 900, the number given to entraComo, so the two must change
    // together.
    void SetUp() override
    {
        BaseImpressao::SetUp();
        idContrato = contrato(12345, 5);
        entraComo(900, QStringLiteral("BOLETO"), kCodigos);
        sql("update segUsuario set idFilial = 1 where idPessoa = 900");
    }
    // Looks up by calendar month alone, without the year, which is enough while the contract has
    // at most one invoice per month. A contract running past twelve months would match two rows
    // for the same number.
    int faturaDe(int mes)
    {
        return conta(QStringLiteral("select idFatura from cntFatura where idContrato = :c and extract(month from dtVencimento) = :m"),
                     {{QStringLiteral("c"), idContrato}, {QStringLiteral("m"), mes}});
    }
    // Blocks until the program ends, for at most 60 seconds. A crashed program gives -1 in place
    // of its exit code, and saida receives standard output only, so error text from the tool does
    // not appear there.
    int rodaProcesso(const QString &programa, const QStringList &args, QString *saida = nullptr)
    {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(60000);
        if (saida)
            *saida = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The database id returned by contrato, not the contract number: 12345 is what goes into the
    // screens and into cdContrato.
    int idContrato = 0;
    // Removed with its contents when the fixture object is destroyed, so PDFs of one test are not
    // seen by the next.
    QTemporaryDir dir;
};

// One set of rows serves the five cases. Each case opens a new screen, previews the whole year and
// compares three results: pages prepared, boletos marked and history rows written.
TEST_F(ImpressaoBoleto, FlagsChooseTheBoletosAndEveryListedOneIsMarked)
{
    // January: the current boleto and a cancelled older one; February: boleto paid; March: invoice paid;
    // April: both paid.
    const int cancelado = boleto(faturaDe(1), 1001);
    // Two things set this boleto apart from 1002 on the same invoice: an earlier dtEmissao and a
    // row with cdMovimento '02'. It is expected only in the case that ticks the cancelled box.
    sql(QStringLiteral("update braBoleto set dtEmissao = now() - interval '30 days' where idBoleto = %1;"
                       "insert into braBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento) values (%1, '02', now());")
            .arg(cancelado));
    boleto(faturaDe(1), 1002);
    boleto(faturaDe(2), 2002, true);
    boleto(faturaDe(3), 3003);
    boleto(faturaDe(4), 4004, true);
    // April's boleto was already created as paid, so paying its invoice here gives the row where
    // both sides are paid.
    sql(QStringLiteral("update cntFatura set dtPago = now() where idContrato = %1 and extract(month from dtVencimento) in (3, 4)")
            .arg(idContrato));

    // With a single paid flag, 4004 is left out because its other side is paid too. With both
    // flags the result is not just 4004 but whatever has at least one side paid: 2002, 3003 and
    // 4004.
    const struct { bool boletoPago, faturaPaga, cancelados; QList<qlonglong> nossos; } casos[] = {
        {false, false, false, {1002}},
        {true, false, false, {2002}},
        {false, true, false, {3003}},
        {true, true, false, {2002, 3003, 4004}},
        {false, false, true, {1001, 1002}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.boletoPago << c.faturaPaga << c.cancelados);
        // The rows outlive each pass of the loop. Without this reset the marks of earlier cases
        // would add up and the history count would pass 1.
        sql(QStringLiteral("update braBoleto set flImpresso = false; delete from cntHistoricoContrato;"));
        MessageRecorder rec;
        TfrmImpBoleto f;
        // The screen lives on the stack, so Qt must not delete it when it closes.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        // Only the month part is compared, which keeps the check independent of the year the
        // screen fills in.
        EXPECT_EQ(f.EdtVencimentoInicio->text().left(3), QStringLiteral("01/"));
        EXPECT_EQ(f.EdtVencimentoFim->text().left(3), QStringLiteral("12/"));
        // Starting at -1 tells a preview that never ran from one that ran with no pages.
        int impressos = -1;
        f.Visualiza = [&](report::Report &r) { impressos = int(r.preparedPages().size()); };
        // The spaces are deliberate: the screen has to find contract 12345 in spite of them, and
        // the history row is later looked up by the bare number.
        f.EdtCdContrato->setText(QStringLiteral(" 12345 "));
        f.EdtVencimentoInicio->setText(QStringLiteral("01/2024"));
        f.EdtVencimentoFim->setText(QStringLiteral("12/2024"));
        f.chbBoletoPago->setChecked(c.boletoPago);
        f.chbFaturaPaga->setChecked(c.faturaPaga);
        f.chbBoletoCancelado->setChecked(c.cancelados);
        // This is the preview button, so the marks and the history row checked below come from a
        // preview and not from a print.
        f.btnVisualizar->click();
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.last().toStdString();
        EXPECT_EQ(impressos, c.nossos.size());
        QList<qlonglong> marcados;
        // The cast sorts by number, matching the ascending lists in the table. With no marked
        // boleto string_agg yields null, which becomes an empty string and then, through
        // SkipEmptyParts, an empty list.
        auto q = ownerValue(QStringLiteral("select string_agg(nnNossoNumero, ',' order by nnNossoNumero::bigint)"
                                           " from braBoleto where flImpresso"))
                     .toString();
        for (const QString &n : q.split(QLatin1Char(','), Qt::SkipEmptyParts))
            marcados << n.toLongLong();
        EXPECT_EQ(marcados, c.nossos);
        // One row per preview, however many boletos it holds: the case with three still expects 1.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 9"
                                       " and dsHistorico = 'IMPRESSÃO DE BOLETO' and cdContrato = 12345")),
                  1);
    }
}

// The first click ends at the question; the second passes it and reaches the failing print job.
// The counts at the end cover both clicks, since nothing is reset between them.
TEST_F(ImpressaoBoleto, PrintShopQuestionAndRefusedJobMarkNothing)
{
    boleto(faturaDe(5), 5005);
    // The explicit id needs "overriding system value" on an identity column, and it must be known
    // so that the invoices can point to file 78.
    sql(QStringLiteral("insert into cntArquivoCarne (idArquivo, nmArquivo) overriding system value values (78, 'BOPCEN12_01.B01');"
                       "update cntFatura set idArquivo = 78 where idContrato = %1;")
            .arg(idContrato));
    MessageRecorder rec;
    TfrmImpBoleto f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Takes the place of the printer. The exception has to come back as a message on the screen,
    // not escape from the click.
    f.Imprime = [](report::Report &) { throw std::runtime_error("Impressora recusou o trabalho."); };
    f.EdtCdContrato->setText(QStringLiteral("12345"));
    f.EdtVencimentoInicio->setText(QStringLiteral("05/2024"));
    f.EdtVencimentoFim->setText(QStringLiteral("05/2024"));
    // The answer is set before the click because the question is asked while the click is still
    // being handled.
    rec.answers = {mrNo};
    f.btnImprimir->click();
    // Comparing the whole list also proves that answering no brings up no further message.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("AVISO: Há boletos neste período que já foram impressos.\n\nDeseja imprimir mesmo assim?")});
    rec.answers = {mrYes};
    f.btnImprimir->click();
    EXPECT_TRUE(rec.last().endsWith(QStringLiteral("Impressora recusou o trabalho."))) << rec.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto where flImpresso")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato")), 0);
}

// Uses TBoletoPdf directly, without a screen: the boleto is loaded first, then written to a file,
// and outside tools check the protection, the document data and the barcode.
TEST_F(ImpressaoBoleto, EmailPdfOpensOnlyWithItsPassword)
{
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdftoppm, zbarimg, qpdf or pdfinfo missing";
    boleto(faturaDe(5), 5005);
    booklets::TBoletoPdf pdf;
    pdf.pasta = dir.filePath(QStringLiteral("ClickSign"));
    // The id travels as text, so one with SQL appended has to be turned down with false.
    EXPECT_FALSE(pdf.MontaBoletoEnvio(QStringLiteral("1; drop table cntFatura")));
    ASSERT_TRUE(pdf.MontaBoletoEnvio(QString::number(faturaDe(5)))) << pdf.erro().toStdString();
    // The reference becomes part of the file name with its slash replaced: 05/2024 gives
    // Boleto_05_2024.pdf. The test only names the subfolder and never creates it.
    const QString arquivo = pdf.GerarBoletoEnvioEmail(QStringLiteral("11222"), QStringLiteral("05/2024"));
    ASSERT_EQ(arquivo, dir.filePath(QStringLiteral("ClickSign/Boleto_05_2024.pdf")));
    // qpdf answers this option through its exit code, where 0 means that a password is needed to
    // open the file.
    EXPECT_EQ(rodaProcesso(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), arquivo}), 0);
    EXPECT_NE(rodaProcesso(QStringLiteral("pdfinfo"), {arquivo}), 0);
    QString info;
    // Same tool and file as the line before, now with the user password, so the difference in exit
    // code comes from the password alone.
    EXPECT_EQ(rodaProcesso(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("11222"), arquivo}, &info), 0);
    // pdfinfo pads its columns and puts each field on its own line; collapsing the white space
    // lets neighbouring fields be matched as one string.
    const QString simples = info.simplified();
    EXPECT_TRUE(simples.contains(QStringLiteral("Author: Qor Creator: Quorvane"))) << info.toStdString();
    EXPECT_TRUE(simples.contains(QStringLiteral("Encrypted: yes (print:yes copy:yes change:yes addNotes:yes")))
        << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("FastReport")));
    const auto barras = testimpressao::barrasDasPaginas(arquivo, QStringLiteral("11222"));
    ASSERT_EQ(barras.size(), 1);
    // The code has 44 digits: 2379, then the number filled with zeros to 40 places, here 36 zeros
    // and 5005.
    EXPECT_EQ(barras[0], QStringList{QStringLiteral("2379") + QStringLiteral("5005").rightJustified(40, QLatin1Char('0'))});
    // The e-mail path marks nothing and writes no history.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto where flImpresso")), 0);
}

// Three contracts' boletos in one run: unequal counts refused with the per-contract lines and nothing
// marked; equal ones printed with the months interleaved, every boleto marked with the print.
TEST_F(ImpressaoBoleto, ThreeContractsPrintTogetherOrNotAtAll)
{
    if (!testimpressao::temFerramentasPdf())
        GTEST_SKIP() << "pdftoppm, zbarimg, qpdf or pdfinfo missing";
    // Both helpers below take the contract number and find the database id here. The map is const,
    // so a number that is not in it would give 0 and no invoice.
    const QMap<int, int> ids{{12345, idContrato}, {222, contrato(222, 5)}, {333, contrato(333, 5)}};
    // The number is built from contract and month, so each page can be recognised by its barcode:
    // 12345 in February gives 1234502, 222 in January gives 22201.
    auto boletoDe = [&](int cd, int mes) {
        boleto(conta(QStringLiteral("select idFatura from cntFatura where idContrato = :c and extract(month from dtVencimento) = :m"),
                     {{QStringLiteral("c"), ids[cd]}, {QStringLiteral("m"), mes}}),
               qlonglong(cd) * 100 + mes);
    };
    auto barras = [](int cd, int mes) {
        return QStringLiteral("2379") + QString::number(qlonglong(cd) * 100 + mes).rightJustified(40, QLatin1Char('0'));
    };
    for (int cd : {12345, 222})
        for (int mes : {1, 2})
            boletoDe(cd, mes);
    // Contract 333 gets January only, which makes the counts 2, 2 and 1 and provokes the refusal.
    boletoDe(333, 1);
    MessageRecorder rec;
    TfrmImpBoleto3 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    const QString pdf = dir.filePath(QStringLiteral("tres.pdf"));
    int impressas = 0;
    // The pages add up over clicks, so a total of 0 after the first click shows that no page was
    // exported.
    f.Imprime = [&](report::Report &r) { impressas += r.exportPdf(pdf); };
    const QStringList cds = {QStringLiteral("12345"), QStringLiteral("222"), QStringLiteral("333")};
    for (int i = 0; i < 3; ++i)
        f.edtContratos[i]->setText(cds[i]);
    f.edtRefInicial->setText(QStringLiteral("01/2024"));
    f.edtRefFinal->setText(QStringLiteral("02/2024"));
    f.btnImprimir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível imprimir os três boletos, pois eles não têm a mesma quantidade de folhas!\n\n"
                                         "    O contrato 12345 possui 2 folhas.\n    O contrato 222 possui 2 folhas.\n"
                                         "    O contrato 333 possui 1 folhas."));
    EXPECT_EQ(impressas, 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto where flImpresso")), 0);

    // The missing boleto is added while the screen stays open, so the second click must count the
    // rows afresh.
    boletoDe(333, 2);
    rec.clear();
    f.btnImprimir->click();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(impressas, 6);
    QList<QStringList> esperadas;
    // The month is the outer loop: the three contracts of January come first, then those of
    // February. Within a month they follow the contract number as a number, 222, 333, 12345, and
    // not the order typed.
    for (int mes : {1, 2})
        for (int cd : {222, 333, 12345})
            esperadas << QStringList{barras(cd, mes)};
    EXPECT_EQ(testimpressao::barrasDasPaginas(pdf), esperadas);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto where flImpresso")), 6);
}

// Adds the request screen on top of the boleto fixture and keeps a list of the jobs it sends.
class PedidoImpressao : public ImpressaoBoleto {
protected:
    // The request's data is filled in before show, so it is there when the screen opens. The range
    // covers three months, which is why a full booklet counts 3 pages in the tests.
    std::unique_ptr<TfrmImprimeContratoCarne> tela()
    {
        auto f = std::make_unique<TfrmImprimeContratoCarne>();
        f->idContrato = idContrato;
        f->cdReferenciaIni = QStringLiteral("01/2024");
        f->cdRefernciaFim = QStringLiteral("03/2024");
        f->flCPD = true;
        // This text ends up in the history row, after "IMPRESSÃO CARNÊ: ".
        f->dsTelaChamada = QStringLiteral("SOLICITAÇÃO CPD");
        f->Imprime = [this](report::Report &r) { impressoes << int(r.preparedPages().size()); };
        f->Visualiza = [this](report::Report &r) { previas << int(r.preparedPages().size()); };
        f->show();
        return f;
    }
    // One entry per job, holding its number of pages: {3, 3} means two jobs of three pages.
    QList<int> impressoes, previas;
};

TEST_F(PedidoImpressao, RetryPrintsOnceMoreAndThenTheContractIsMarked)
{
    MessageRecorder rec;
    auto f = tela();
    // Has to be registered before the click, because the confirmation dialog is modal and btn2's
    // click does not return until it is closed.
    testsupport::QuandoModal([](QWidget *w) {
        auto *c = qobject_cast<TfrmConfirmaImpressaoCarne *>(w);
        ASSERT_NE(c, nullptr);
        c->btnNovamente->click();
    });
    f->btn2->click();
    EXPECT_EQ(impressoes, (QList<int>{3, 3}));
    EXPECT_TRUE(ownerValue(QStringLiteral("select flImprimeCarne from cntContrato where cdContrato = 12345")).toBool());
    // History is written per print and not per request, so the repeated print leaves two rows.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 8"
                                   " and dsHistorico = 'IMPRESSÃO CARNÊ: SOLICITAÇÃO CPD'")),
              2);
    // From now on the request's print is refused; the preview still shows the notice and previews.
    rec.clear();
    f->btn2->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Atenção! Já existe um carnê/boleto impresso para esse contrato.\n"
                                         "Entre em contato com o CPD para solicitar um novo carnê"));
    // Still the two jobs from before: the refused click has added none.
    EXPECT_EQ(impressoes.size(), 2);
    rec.clear();
    f->btnVisuzlizarCarne->click();
    EXPECT_EQ(rec.texts().first(), QStringLiteral("Atenção! Já existe um carnê/boleto impresso para esse contrato."));
    EXPECT_EQ(previas, QList<int>{3});
}

// Only January has a boleto in the three-month range, so 1 page means that the boleto was chosen
// where a booklet would have had 3.
TEST_F(PedidoImpressao, PrintAndPreviewChooseTheBoletoAlike)
{
    boleto(faturaDe(1), 1001);
    // The contract's flag is set here and the screen's own flImprimirBoleto below; the test runs
    // with both on.
    sql(QStringLiteral("update cntContrato set flGeraBoleto = true where idContrato = %1").arg(idContrato));
    MessageRecorder rec;
    auto f = tela();
    f->flImprimirBoleto = true;
    f->btnVisuzlizarCarne->click();
    EXPECT_EQ(previas, QList<int>{1});
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoleto where flImpresso")), 1);
    // Confirms with btn1 instead of asking for another try, so a single job is expected.
    testsupport::QuandoModal([](QWidget *w) { qobject_cast<TfrmConfirmaImpressaoCarne *>(w)->btn1->click(); });
    f->btn2->click();
    EXPECT_EQ(impressoes, QList<int>{1});
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntCarne")), 0);
}

TEST_F(PedidoImpressao, SignedContractRefusesTheAnnex)
{
    MessageRecorder rec;
    auto f = tela();
    f->flAssinatura = true;
    // The recorder is cleared for each button, so each must give the refusal by itself and nothing
    // else.
    for (QPushButton *b : {f->btn1, f->btn3}) {
        rec.clear();
        b->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Não é possível imprimir! Este contrato está marcado como Assinatura Eletrônica!")});
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato")), 0);
}

// The annex of a request's contract goes to the text printer with room for 14 dependant lines before the
// values; more dependants push the values down.
class AnexoDoPedido : public testsupport::DbTest {
protected:
    // Works from the shared test contract and not from the booklet fixture, hence another user and
    // the fixed id 9001 in the test.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(testsupport::sqlContratoDeTeste());
        entraComo(990, QStringLiteral("IMPRESSOR"), {105020000});
    }
};

// The printer port is redirected to a file, and the distance between two known lines of the text
// gives the room left for dependants.
TEST_F(AnexoDoPedido, FourteenDependantLinesBeforeTheValues)
{
    // The expected distance is the larger of 14 and the number of dependants: 0 and 3 give 14, 16
    // gives 16.
    const struct { int dependentes; int linhas; } casos[] = {{0, 14}, {3, 14}, {16, 16}};
    // Kept outside the loop because the dependants stay in the database: the case of 3 inserts
    // three, the case of 16 only thirteen more. The cases must therefore stay in ascending order.
    int feitos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dependentes);
        for (; feitos < c.dependentes; ++feitos)
            sql(testsupport::sqlDependenteDeTeste(7100 + feitos, QStringLiteral("DEPENDENTE %1").arg(feitos + 1), feitos + 1, 5,
                                                  QStringLiteral("2000-01-01")));
        QTemporaryDir tmp;
        // Hands the report code a file path as its printer port, so the printed text can be read
        // back. Its messages are dropped.
        struct Porta : report::Host {
            QString c;
            QString printerPort() const override { return c; }
            void message(const QString &, bool) const override {}
        } porta;
        porta.c = tmp.filePath(QStringLiteral("lpt1"));
        report::setHost(&porta);
        MessageRecorder rec;
        TfrmImprimeContratoCarne f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.idContrato = 9001;
        f.show();
        // More than one kind of dialog may open during the click: the configuration dialog is told
        // to print, and others are just closed so that the click can return.
        testsupport::QuandoModal([](QWidget *w) {
            if (auto *cfg = qobject_cast<TfrmConfigurarImpressao *>(w))
                cfg->BtnImprimir->click();
            else
                w->close();
        });
        f.btn1->click();
        // porta is local to this pass, so the pointer must be taken back before it goes out of
        // scope. No ASSERT stands between setting and clearing it, as an early return would leave
        // it dangling.
        report::setHost(nullptr);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
        QFile arq(porta.c);
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = arq.readAll().split('\n');
        int cabecalho = -1, credito = -1;
        for (int i = 0; i < linhas.size(); ++i) {
            if (linhas[i].startsWith("  ORDEM "))
                cabecalho = i;
            if (linhas[i].startsWith("  CREDITO: R$"))
                credito = i;
        }
        // Stops here if the heading was not found, since the index arithmetic below would mean
        // nothing with -1.
        ASSERT_GT(cabecalho, 0);
        // Counts the lines strictly between the two: a heading at 20 and the values at 35 leave 35
        // - 20 - 1 = 14.
        EXPECT_EQ(credito - cabecalho - 1, c.linhas);
        // Dependants start right under the heading, one per line, so the last of 3 is three lines
        // below it.
        if (c.dependentes > 0)
            EXPECT_TRUE(linhas[cabecalho + c.dependentes].contains("DEPENDENTE " + QByteArray::number(c.dependentes)));
    }
}

} // namespace
