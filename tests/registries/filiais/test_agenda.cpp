/*
 * Exports the branch address book to PDF and checks the extracted text. The fixture supplies
 * branches of two regionals, AgendaFiliais::PreparaRelatorio binds filter, query and report, and
 * the test compares text positions for grouping and order and text presence for the show/hide
 * flags. The report is built twice, first with one block shown and then with all of them.
 */
#include "tests/support/Pdf.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "registries/filiais/AgendaFiliais.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QProcess>
#include <QTemporaryDir>

using testsupport::DbTest;

namespace {

QString pdfText(const QString &pdf)
{
    // The extraction status is checked because a failed run could give an empty text, and the
    // "does not contain" checks would then pass for the wrong reason.
    int code = 0;
    const QString text = testsupport::pdfText(pdf, 0, &code);
    EXPECT_EQ(code, 0);
    return text;
}

} // namespace

class Agenda : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // By id the branches go NORTE, SUL, NORTE, so grouping them correctly requires sorting by
        // regional and not the insertion order.
        sql("insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'ALFA SERVIÇOS LTDA');"
            "insert into TbgTipoFilial (idTipoFilial, nmTipoFilial) values (1, 'LOJA DE RUA');"
            "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (1, 'FORTALEZA', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (1, 'CENTRO', 1);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (1, 'RUA DAS FLORES', '60000-000', 1);"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idLogradouro, nnEndereco, idTipoFilial,"
            " cdCNPJ, cdTelefones, cdEmail) values"
            " (10, 'LOJA ALDEOTA', 1, 1, 1, '10', 1, '11111111000191', '(85) 3222-1111', 'aldeota@alfa.example'),"
            " (11, 'LOJA MESSEJANA', 1, 2, 1, '20', 1, '11111111000272', '(85) 3222-2222', 'messejana@alfa.example'),"
            " (12, 'LOJA BENFICA', 1, 1, 1, '30', 1, '11111111000353', '(85) 3222-3333', 'benfica@alfa.example')");
    }
    // Holds the exported PDFs and is removed with its content when the fixture is destroyed.
    QTemporaryDir dir;
    testsupport::MessageRecorder mensagens;
};

// The address book PDF groups the branches by regional and shows only the ticked blocks.
TEST_F(Agenda, PdfGroupedByRegionalWithShowHideFlags)
{
    TAgendaFiltro f;
    f.exibe[3] = true;   // TELEFONES only
    // Declared before the report, so it is destroyed after it.
    db::Query q;
    report::Report r;
    ASSERT_TRUE(AgendaFiliais::PreparaRelatorio(*Local, r, q, f)) << mensagens.last().toStdString();
    const QString pdf = dir.filePath("agenda.pdf");
    EXPECT_GE(r.exportPdf(pdf), 1);
    const QString t = pdfText(pdf);
    // indexOf gives -1 for a missing text, so the headings are asserted first; the comparisons
    // below would mean little without them.
    const int norte = t.indexOf("Regional: NORTE"), sul = t.indexOf("Regional: SUL");
    ASSERT_GE(norte, 0);
    ASSERT_GT(sul, norte);
    // branches under their regional, by name
    EXPECT_GT(t.indexOf("LOJA ALDEOTA"), norte);
    EXPECT_GT(t.indexOf("LOJA BENFICA"), t.indexOf("LOJA ALDEOTA"));
    // Lying between the two headings proves that the branch belongs to NORTE.
    EXPECT_LT(t.indexOf("LOJA BENFICA"), sul);
    EXPECT_GT(t.indexOf("LOJA MESSEJANA"), sul);
    EXPECT_TRUE(t.contains("(85) 3222-1111"));
    EXPECT_FALSE(t.contains("aldeota@alfa.example"));
    EXPECT_FALSE(t.contains("ALFA SERVIÇOS"));
    EXPECT_FALSE(t.contains("RUA DAS FLORES"));

    // every block shown
    for (bool &b : f.exibe)
        b = true;
    // The second run uses a fresh query and report, so nothing is left over from the first.
    db::Query q2;
    report::Report r2;
    ASSERT_TRUE(AgendaFiliais::PreparaRelatorio(*Local, r2, q2, f));
    const QString pdf2 = dir.filePath("agenda2.pdf");
    r2.exportPdf(pdf2);
    const QString t2 = pdfText(pdf2);
    // One sample per block. The CNPJ is stored as bare digits and printed with its punctuation,
    // and the address is joined from several tables.
    for (const char *s : {"aldeota@alfa.example", "ALFA SERVIÇOS LTDA", "11.111.111/0001-91",
                          "RUA DAS FLORES, 10", "FORTALEZA - CE, 60000-000", "LOJA DE RUA"})
        EXPECT_TRUE(t2.contains(QString::fromUtf8(s))) << s;
}
