/*
 * Runs the contract reports against a PostgreSQL test database: a test inserts rows, then opens a
 * query directly or fills in a screen and clicks its button. Two hooks stand in for the user's
 * programs: the report viewer is replaced by one that exports to PDF and keeps the extracted text,
 * and the workbook opener by one that keeps the file path. Both hooks are shared by the whole
 * process, so the fixtures set them before a test and clear them after it. What they captured
 * stays until the next report, so a test that expects no output clears it before clicking.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include "contracts/relatorios/frmImpAdesoes1e2Mensalidade.h"
#include "contracts/relatorios/frmImpContratosComCPFCNPJInvalido.h"
#include "contracts/relatorios/frmImpContratosPendentes.h"
#include "contracts/relatorios/frmImpHistoricoContrato.h"
#include "contracts/relatorios/frmImpServicosFunerario.h"
#include "contracts/relatorios/frmImptransferenciaConcorrente.h"
#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/db/Query.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;

namespace {

// Contracts on two branches of two companies; persons 100.. are holders.
const char *const kBase = R"SQL(
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'CANCELADO', false),
    (3, 'SUSPENSO', false), (4, 'EM NEGOCIAÇÃO', true);
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) values (1, 'ALFA', 'ALFA SERVIÇOS LTDA'),
    (2, 'BETA', 'BETA FUNERÁRIA LTDA'), (3, 'GAMA', 'GAMA DESATIVADA LTDA');
update tbgEmpresa set flDesativado = true where idEmpresa = 3;
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA');
insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)
    values (1, 'ADM NORTE', 1, 1), (2, 'ADM SUL', 2, 2);
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idFilialAdministrativa, idRamoDeAtividade)
    values (10, 'LOJA ALDEOTA', 1, 1, 1, 1), (11, 'LOJA MESSEJANA', 2, 2, 2, 1);
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia, nnOrdem) values (1, 'ADIMPLENTE', 1),
    (2, 'INADIMPLENTE', 2);
insert into cntServico (idServico, dsServico, vlServico, vlServicoAntigo, vlServicoNovo, flAtivo, flQuorvane,
                        flFunerario, flUnico)
    values (1, 'PLANO FAMÍLIA', 59.90, 54.90, 64.90, true, true, true, true),
           (2, 'PLANO OURO', 99.90, 89.90, 109.90, true, true, true, true),
           (3, 'PLANO AVULSO', 10.00, 9.00, 11.00, true, true, true, false),
           (4, 'TAXA DE CARTÃO', 5.00, 5.00, 5.00, true, true, false, false);
)SQL";

// Turns a report into searchable text by way of a real PDF. The extraction code is checked because
// a failed run could give an empty text, and the tests that look for missing words would then
// pass. Reports of the same name reuse one file.
QString pdfDe(report::Report &r, const QTemporaryDir &dir, const QString &nome)
{
    const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
    r.exportPdf(pdf);
    int code = 0;
    const QString t = testsupport::pdfText(pdf, 0, &code);
    EXPECT_EQ(code, 0);
    return t;
}

} // namespace

// Gives each test the base companies, branches, statuses and services, and puts the text of the
// last report in texto. Tests add their own contracts and payments on top.
class RelatoriosContratos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Comes after the base class has the database ready and before the test's own rows, which
        // refer to these branches, statuses and services by number.
        sql(QString::fromUtf8(kBase));
        // Visualizador() hands back the shared viewer itself, so assigning to it changes what the
        // report screens call. The lambda holds this fixture's address and so must not outlive it.
        TfrmImpContratoPai::Visualizador() = [this](report::Report &r) { texto = pdfDe(r, dir, QStringLiteral("r")); };
    }
    void TearDown() override
    {
        // The viewer still points into this fixture, which is about to be destroyed.
        TfrmImpContratoPai::Visualizador() = nullptr;
        DbTest::TearDown();
    }
    // A holder (natural person with a CPF, or a company with a CNPJ) and his contract.
    void contrato(int id, int cd, int status, int filial, const char *cpf, const char *cnpj = nullptr,
                  const char *adesao = "2025-01-10")
    {
        // Person numbers follow the contract number: contract 1 belongs to person 101. Tests that
        // update persons directly rely on this.
        const int pessoa = 100 + id;
        // Each arg() fills the lowest marker left, so the chain must keep the order of the
        // numbers: person, code, kind, CPF, CNPJ, contract, branch, status, adhesion. A CNPJ makes
        // the holder a company, %3 becomes false and the "where" then skips the natural person's
        // record. CPF and CNPJ carry their own quotes so that a missing one can be a bare null.
        sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdCNPJ)"
                           " values (%1, 'TITULAR %2', %3, %4, %5);"
                           "insert into tbgPessoaFisica (idPessoa, cdCPF) select %1, %4 where %3;"
                           "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAdesao,"
                           " ddVencimento, idStatusAdimplenciaComercial) values (%6, %2, %1, %7, %8, '%9', 10, 1)")
                .arg(pessoa)
                .arg(cd)
                .arg(cnpj ? QStringLiteral("false") : QStringLiteral("true"))
                .arg(cpf ? QStringLiteral("'%1'").arg(QString::fromLatin1(cpf)) : QStringLiteral("null"))
                .arg(cnpj ? QStringLiteral("'%1'").arg(QString::fromLatin1(cnpj)) : QStringLiteral("null"))
                .arg(id)
                .arg(filial)
                .arg(status)
                .arg(QString::fromLatin1(adesao)));
    }
    // Makes the screen on the heap and shows it. Callers end with close() and do not touch the
    // pointer afterwards.
    template <class T> T *abre()
    {
        auto *f = new T;
        f->show();
        return f;
    }
    QTemporaryDir dir;
    // Text of the latest report. A refused click leaves it as it was, so it must be cleared before
    // checking that nothing was printed.
    QString texto;
    testsupport::MessageRecorder mensagens;
};

// Pending = a new-contract entry and no printed entry; every entry of a pending contract is listed.
TEST_F(RelatoriosContratos, PendingContractsHaveKindSixWithoutKindSeven)
{
    // 5001 has both kinds and 5003 just the printed one, so neither is pending. 5002 has two
    // new-contract entries and 5004 has one, on the other branch; that makes three lines for two
    // contracts.
    sql("insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato, idFilial) values"
        " (6, 'NOVO CONTRATO', now() - interval '10 days', 5001, 10), (7, 'IMPRESSO', now() - interval '9 days', 5001, 10),"
        " (6, 'NOVO CONTRATO', now() - interval '5 days', 5002, 10), (6, 'NOVO CONTRATO DE NOVO', now() - interval '3 days', 5002, 10),"
        " (7, 'SÓ IMPRESSO', now() - interval '1 day', 5003, 11), (6, 'NOVO CONTRATO', now() - interval '2 days', 5004, 11)");
    auto *f = abre<TfrmImpContratosPendentes>();
    f->btnSintetico->click();
    EXPECT_FALSE(texto.contains("5001"));
    EXPECT_FALSE(texto.contains("5003"));
    EXPECT_TRUE(texto.contains("NOVO CONTRATO DE NOVO"));
    EXPECT_TRUE(texto.contains("5004"));
    db::Query q;
    contratos::AbrePendentes(q, {});
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.value("cdContrato").toInt(), 5002);
    // Counted in whole days from the entry's own moment, not from the contract's first entry: the
    // two lines of 5002 give 5 and 3.
    EXPECT_EQ(q.value("qtdDias").toInt(), 5);
    q.next();
    EXPECT_EQ(q.value("qtdDias").toInt(), 3);
    // the branch filter
    contratos::FiltroPendentes f11;
    f11.idFilial = 11;
    // The same query object is opened again and stands on its first record, so values can be read
    // at once.
    contratos::AbrePendentes(q, f11);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value("cdContrato").toInt(), 5004);
    f->close();
}

// A one-day period holds every moment of that day; the contract code narrows, 0 does not.
TEST_F(RelatoriosContratos, HistoryPeriodKeepsTheWholeLastDay)
{
    // The entries sit on both sides of the limit: 23:59:59 on the 2nd belongs to the period and
    // 00:00 on the 3rd does not. Comparing with the end date taken as midnight would lose the
    // whole day.
    sql("insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato, idFilial) values"
        " (6, 'MANHA', '2026-03-02 08:00', 7001, 10), (7, 'NOITE', '2026-03-02 23:59:59', 7001, 10),"
        " (6, 'OUTRO DIA', '2026-03-03 00:00', 7002, 10), (6, 'OUTRO CONTRATO', '2026-03-02 12:00', 7003, 11)");
    auto *f = abre<TfrmImpHistoricoContrato>();
    f->edtRefInicial->setText("02/03/2026");
    f->edtRefFinal->setText("02/03/2026");
    f->btnSintetico->click();
    EXPECT_TRUE(texto.contains("MANHA"));
    EXPECT_TRUE(texto.contains("NOITE"));
    EXPECT_TRUE(texto.contains("OUTRO CONTRATO"));
    EXPECT_FALSE(texto.contains("OUTRO DIA"));
    // a bad date stops with the screen's message
    f->edtRefFinal->setText("31/02/2026");
    texto.clear();
    f->btnSintetico->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A data final é inválida!"));
    EXPECT_TRUE(texto.isEmpty());
    f->close();

    contratos::FiltroHistorico h;
    // Two of the three entries of that day belong to 7001; 'OUTRO CONTRATO' is the one the code
    // filter leaves out.
    h.inicio = h.fim = QDate(2026, 3, 2);
    h.cdContrato = 7001;
    db::Query q;
    contratos::AbreHistorico(q, h);
    EXPECT_EQ(q.recordCount(), 2);
}

// The first and second fee: counted by the monthly fees due before the paid one since the new adhesion; a first
// fee paid late stays the first; detail and summary give the same totals.
TEST_F(RelatoriosContratos, AdhesionFirstAndSecondFee)
{
    contrato(1, 8001, 1, 10, "52998224725", nullptr, "2026-01-05");
    contrato(2, 8002, 1, 11, "52998224725", nullptr, "2025-06-01");   // adhered before the date asked: never counted
    sql("insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (1, 1, '2026-01-05'), (2, 1, '2025-06-01');"
        "insert into cntFatura (idContrato, idTipoFatura, dtVencimento, dtPago, vlFatura, vlPago) values"
        " (1, 14, '2026-01-05', '2026-01-05', 50, 50),"          // adhesion fee
        " (1, 2, '2026-02-10', '2026-02-20', 59.90, 59.90),"     // first fee, paid late
        " (1, 2, '2026-03-10', '2026-03-10', 59.90, 59.95),"     // second fee
        " (1, 2, '2026-04-10', '2026-04-09', 59.90, 59.90),"     // third: not counted
        " (2, 14, '2025-06-01', '2026-02-01', 50, 50),"
        " (2, 2, '2026-02-10', '2026-02-10', 59.90, 59.90)");
    contratos::FiltroAdesoes f;
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 4, 30);
    // Decides contract 2: its two payments fall inside the period, but it adhered in June 2025,
    // before this date, so neither counts.
    f.adesao = QDate(2026, 1, 1);
    db::Query det, res;
    contratos::AbreAdesoes(det, res, f);
    ASSERT_EQ(res.recordCount(), 3);
    // The totals come from the amount paid, not the amount billed: the second fee was billed at
    // 59.90 and paid at 59.95. The query must return the lines in this order, since the loop below
    // steps through both together.
    const struct { const char *ds; int qt; double total; } esperado[] = {
        {"Taxa de Adesão", 1, 50.0}, {"1ª Mensalidade", 1, 59.90}, {"2ª Mensalidade", 1, 59.95}};
    for (const auto &e : esperado) {
        EXPECT_EQ(res.value("dsFatura").toString(), QString::fromUtf8(e.ds));
        EXPECT_EQ(res.value("qtFaturas").toInt(), e.qt) << e.ds;
        EXPECT_DOUBLE_EQ(res.value("vlTotalPago").toDouble(), e.total) << e.ds;
        res.next();
    }
    ASSERT_EQ(det.recordCount(), 3);
    // Contract 2 is on the other branch, so this name on every line shows that none of its
    // payments slipped in.
    for (det.first(); !det.eof(); det.next())
        EXPECT_EQ(det.value("nmFilial").toString(), QStringLiteral("LOJA ALDEOTA"));

    // through the screen: the three lines in the PDF; a period without payments keeps the three summary lines
    auto *s = abre<TfrmImpAdesoes1e2Mensalidade>();
    s->edtDtIni->setText("01/01/2026");
    s->edtDtFim->setText("30/04/2026");
    s->edtDtAdesao->setText("01/01/2026");
    s->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("2a Mensalidade")) << texto.toStdString() << mensagens.texts().join("|").toStdString();   // "ª" as the text extraction gives it
    // 59,95 belongs to the second fee alone, and it also shows the decimal comma in print.
    EXPECT_TRUE(texto.contains("59,95"));
    // What the input mask holds when nothing is typed. The adhesion date is required, so the
    // report stops with a message.
    s->edtDtAdesao->setText("  /  /    ");
    texto.clear();
    s->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data de Adesão digitada é inválida!"));
    s->close();
    f.inicio = f.fim = QDate(2027, 1, 1);
    contratos::AbreAdesoes(det, res, f);
    EXPECT_EQ(det.recordCount(), 0);
    // The summary has its three fixed lines even when no payment matches, while the detail is
    // empty.
    EXPECT_EQ(res.recordCount(), 3);
}

// Only contracts in statuses 1 and 4 with a document the server rejects; kind of person and the document as stored.
TEST_F(RelatoriosContratos, InvalidDocumentsOfActiveContractsOnly)
{
    // Eleven equal digits satisfy the CPF check digit arithmetic, so they have to be refused by a
    // rule of their own. 12345678900 fails on the digits, which should be 09, and the invalid CNPJ
    // differs from the valid one just in its last two.
    contrato(1, 9001, 1, 10, "11111111111");                      // invalid CPF, active
    contrato(2, 9002, 4, 10, "12345678900");                      // invalid CPF, negotiating
    contrato(3, 9003, 3, 10, "11111111111");                      // invalid CPF, suspended
    contrato(4, 9004, 1, 10, "52998224725");                      // valid CPF
    contrato(5, 9005, 1, 11, nullptr, "11222333000199");          // invalid CNPJ
    contrato(6, 9006, 1, 11, nullptr, "11222333000181");          // valid CNPJ
    auto *f = abre<TfrmImpContratosComCPFCNPJInvalido>();
    // The six contracts have the helper's default adhesion of 10/01/2025, earlier than this date,
    // and the invalid ones are still listed; the date is not a lower limit.
    f->edtDtAdesao->setText("01/01/2026");
    f->btnVisualizar->click();
    for (const char *sim : {"9001", "9002", "9005", "Pes. Física", "Pes. Jurídica", "12345678900", "11222333000199",
                            "Adesão: 01/01/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(sim))) << sim << texto.toStdString();
    // 9003 has the same bad CPF as 9001, so its status alone keeps it out; the other two have good
    // documents.
    for (const char *nao : {"9003", "9004", "9006"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(nao))) << nao;
    f->close();
}

// A deceased holder with two service orders is listed once; without an order naming him, not at all.
TEST_F(RelatoriosContratos, DeceasedHolderOncePerContract)
{
    contrato(1, 9101, 1, 10, "52998224725");
    contrato(2, 9102, 1, 10, "52998224725");
    contrato(3, 9103, 2, 10, "52998224725");
    // All three holders are dead, as persons 101 to 103. Contract 1 has two orders for its holder,
    // contract 2 has none, and contract 3 has one but is cancelled, so just the first remains.
    sql("update tbgPessoaFisica set dtFalecimento = '2025-10-01' where idPessoa in (101, 102, 103);"
        "insert into funOS (cdOS, idContrato, idFalecido) values (1, 1, 101), (2, 1, 101), (3, 3, 103);"
        "insert into tbgPessoa (idPessoa, nmPessoa) values (200, 'DEPENDENTE UM');"
        "insert into tbgPessoaFisica (idPessoa, dtNascimento) values (200, '2001-05-06');"
        "insert into cntDependente (idContrato, idPessoa, sqDependente) values (1, 200, 1);"
        "insert into cntFatura (idContrato, idTipoFatura, dtVencimento, dtPago, vlFatura, vlPago) values"
        " (1, 2, '2025-09-10', '2025-09-10', 10, 10), (1, 2, '2025-10-10', null, 10, null)");
    db::Query q;
    contratos::AbreFalecidos(q, {});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value("cdContrato").toInt(), 9101);
    // The two orders are joined into one text; a plain join would have given the contract a line
    // for each.
    EXPECT_EQ(q.value("cdOS").toString(), QStringLiteral("1, 2"));
    EXPECT_EQ(q.value("nmDependente").toString(), QStringLiteral("DEPENDENTE UM"));
    EXPECT_EQ(q.value("dtNascimento").toString(), QStringLiteral("06/05/2001"));
    // The October bill is unpaid, so the last paid one is that of September.
    EXPECT_EQ(q.value("UltimaPaga").toDate(), QDate(2025, 9, 10));

    auto *f = abre<TfrmImpContratosTitularesFalecidos>();
    EXPECT_FALSE(f->EdtDtIni->isEnabled());
    f->chkFiltroData->click();
    // Turning the filter on frees the dates and starts with the adhesion date chosen; the death
    // date has to be picked after this click.
    EXPECT_TRUE(f->rbDataAdesao->isChecked());
    f->rbDataFalecimento->click();
    // A one-day period on the very day of death, so both ends must be included. The contract
    // adhered in January, so it can match by the death date alone.
    f->EdtDtIni->setText("01/10/2025");
    f->EdtDtFim->setText("01/10/2025");
    f->btnVisualiza->click();
    EXPECT_TRUE(texto.contains("9101"));
    EXPECT_TRUE(texto.contains("Data de Falecimento"));
    // Starts one day after the death, so the contract must drop out.
    f->EdtDtIni->setText("02/10/2025");
    f->EdtDtFim->setText("31/12/2025");
    texto.clear();
    f->btnVisualiza->click();
    EXPECT_FALSE(texto.contains("9101"));
    f->close();
}

// A contract with two chosen plans counts once; the plan adhesion period restricts.
TEST_F(RelatoriosContratos, ContractsPerPlanCountEachContractOnce)
{
    contrato(1, 9201, 1, 10, "52998224725");
    contrato(2, 9202, 1, 10, "52998224725");
    contrato(3, 9203, 4, 10, "52998224725");
    // Contract 1 took both plans in 2025, contract 2 took one in 2024, and contract 3 took one in
    // 2025 but is in status 4.
    sql("insert into cntServicoContrato (idContrato, idServico, dtAdesao) values"
        " (1, 1, '2025-02-01'), (1, 2, '2025-02-01'), (2, 1, '2024-02-01'), (3, 1, '2025-02-01')");
    contratos::FiltroPlanos f;
    f.servicos = {1, 2};
    f.inicio = QDate(2025, 1, 1);
    f.fim = QDate(2025, 12, 31);
    db::Query q;
    contratos::AbreContratosPorPlano(q, f);
    ASSERT_EQ(q.recordCount(), 1);
    // Contract 1 alone counts, once for its two plans: contract 2 is outside the period and
    // contract 3 is left out by its status, although that status is flagged active.
    EXPECT_EQ(q.value("Qtd").toInt(), 1);
    f.inicio = QDate(2024, 1, 1);
    contratos::AbreContratosPorPlano(q, f);
    // The wider period brings in contract 2. Contract 3 still does not count, which confirms that
    // its status and not its date excludes it.
    EXPECT_EQ(q.value("Qtd").toInt(), 2);
}

// Transfers of type 4 with their competitor or "N/D"; "Sim" keeps only those with one; the summaries count.
TEST_F(RelatoriosContratos, TransfersWithCompetitorAndSummaries)
{
    contrato(1, 9301, 1, 10, "52998224725");
    contrato(2, 9302, 1, 11, "52998224725");
    contrato(3, 9303, 1, 11, "52998224725");
    // The first update makes all three contracts type 4 and the last takes it away from contract
    // 3, so their order matters. Contract 1 has a competitor and contract 2 none; contract 2
    // adhered on 31/05, the last day of the period asked.
    sql("insert into cntTipoContrato (idTipo, dsTipo) values (4, 'TRANSFERÊNCIA');"
        "insert into tbgConcorrente (idConcorrente, nmConcorrente) values (1, 'PAX ESPERANÇA');"
        "update cntContrato set idTipo = 4; update cntContrato set idConcorrente = 1 where idContrato = 1;"
        "update cntContrato set idTipo = null where idContrato = 3;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values"
        " (1, 1, '2026-05-02'), (2, 2, '2026-05-31'), (3, 1, '2026-05-03'), (1, 3, '2026-05-02')");
    auto *f = abre<TfrmImptransferenciaConcorrente>();
    f->edtIni->setText("01/05/2026");
    f->edtFim->setText("31/05/2026");
    f->btnVisualizar->click();
    for (const char *sim : {"9301", "9302", "PAX ESPERANÇA", "N/D", "POR CONCORRENTE", "POR SERVIÇO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(sim))) << sim << texto.toStdString();
    EXPECT_FALSE(texto.contains("9303"));
    EXPECT_FALSE(texto.contains("PLANO AVULSO"));   // not a single-plan service
    f->rbFiltroConcorrente[1]->click();             // "Sim"
    f->rbTipoRelatorio[1]->click();                 // "Analítico"
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains("9301"));
    // 9302 was in the previous text, so its absence also proves that a new report replaced it; no
    // clearing is needed here.
    EXPECT_FALSE(texto.contains("9302"));
    EXPECT_FALSE(texto.contains("POR CONCORRENTE"));
    f->close();
}

namespace {

// Path of the last workbook handed to the opener; empty means that none was produced since it was
// cleared. It sits outside the fixture, so the opener needs no pointer to the test.
QString arquivoAberto;

} // namespace

// Adds the workbook side to the report fixture: a button that would open a spreadsheet program
// just leaves its path here, and lida() reads that file back.
class PlanilhasContratos : public RelatoriosContratos {
protected:
    void SetUp() override
    {
        RelatoriosContratos::SetUp();
        arquivoAberto.clear();
        // Returning true tells the caller that the file was opened, so the screen goes on as after
        // a normal run.
        office::definirAbridor([](const QString &arquivo) {
            arquivoAberto = arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        // Undone before the base class, in the reverse order of the setup.
        office::definirAbridor({});
        RelatoriosContratos::TearDown();
    }
    // Reads the file again at each call, so it must come after the click that makes it. With no
    // path captured the read fails and the test is marked as failed.
    office::PlanilhaLida lida()
    {
        office::PlanilhaLida p;
        QString erro;
        EXPECT_TRUE(office::LeitorXlsx::ler(arquivoAberto, p, QString(), &erro)) << erro.toStdString();
        return p;
    }
};

// 37 active contracts of the competence: rows 6 to 42 and the count over F5:F42; month 13 is refused;
// the due-day filter and an empty result.
TEST_F(PlanilhasContratos, CompetenceWorkbookThroughTheScreen)
{
    // Contracts 1 to 37 fall due on day 10, and 38 to 40 on day 5; the last is inactive in the
    // month's results. Names are padded with a zero so that they sort like the numbers. The "case"
    // has no "else", so odd clients have no landline, which gives rows with one contact and rows
    // with two.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdTelefones, cdFoneSMS)"
        " select 1000 + g, 'CLIENTE ' || lpad(g::text, 2, '0'), true, '52998224725', case when g % 2 = 0 then '(85) 3222-0000' end,"
        " '85999990000' from generate_series(1, 40) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAdesao, ddVencimento)"
        " select g, 20000 + g, 1000 + g, 10, 1, date '2024-01-01' + g, case when g <= 37 then 10 else 5 end"
        " from generate_series(1, 40) g;"
        "insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia, flAtivo)"
        " select g, '05/2026', g <= 39 from generate_series(1, 40) g;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) select g, 1, '2024-01-01' from generate_series(1, 40) g");
    auto *f = abre<TfrmImpContratosPorMesVencimento>();
    f->edtCompetencia->setText("13/2026");
    f->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Informe a Competência"));
    EXPECT_TRUE(arquivoAberto.isEmpty());

    f->edtCompetencia->setText("05/2026");
    f->cbbVencimento->setCurrentIndex(10);   // day 10
    f->btnExcel->click();
    ASSERT_FALSE(arquivoAberto.isEmpty()) << mensagens.last().toStdString();
    const office::PlanilhaLida p = lida();
    EXPECT_EQ(p.nome, QStringLiteral("Contratos"));
    EXPECT_EQ(p.valor(2, 1).toString(), QStringLiteral("Competência: 05/2026"));
    EXPECT_EQ(p.valor(6, 6).toLongLong(), 20001);
    // The adhesion is 1 January plus the contract's number in days, hence the 2nd for contract 1.
    EXPECT_EQ(p.valor(6, 7).toString(), QStringLiteral("02/01/2024"));
    EXPECT_EQ(p.valor(6, 10).toString(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(p.valor(6, 11).toString(), QStringLiteral("85999990000"));
    // Contract 2 has both phones, joined with a bar; contract 1 on the row above shows its single
    // one without a separator.
    EXPECT_EQ(p.valor(7, 11).toString(), QStringLiteral("(85) 3222-0000 | 85999990000"));
    EXPECT_EQ(p.valor(6, 12).toString(), QStringLiteral("PLANO FAMÍLIA"));
    EXPECT_EQ(p.valor(42, 6).toLongLong(), 20037);
    EXPECT_EQ(p.valor(43, 1).toString(), QStringLiteral("TOTAIS"));
    EXPECT_EQ(p.formula(43, 10), QStringLiteral("=COUNT(F5:F42)"));

    // "--TODOS": the two of day 5 join (the inactive one does not)
    arquivoAberto.clear();
    f->cbbVencimento->setCurrentIndex(0);
    f->btnExcel->click();
    // 37 and 2 make 39 contracts, on rows 6 to 44, so the totals move down to row 45.
    EXPECT_EQ(lida().formula(45, 10), QStringLiteral("=COUNT(F5:F44)"));

    arquivoAberto.clear();
    // A valid month without results gets a different message from an invalid one, and again no
    // file is made.
    f->edtCompetencia->setText("06/2026");
    f->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Não Há dados a serem Mostrados!"));
    EXPECT_TRUE(arquivoAberto.isEmpty());
    f->close();
}

// Checking a company refills and unchecks the lists below it.
TEST_F(PlanilhasContratos, CheckingACompanyRefillsTheLowerLists)
{
    auto *f = abre<TfrmImpContratosPorMesVencimento>();
    ASSERT_EQ(f->clbEmpresa->count(), 2);
    ASSERT_EQ(f->clbFilial->count(), 2);
    // Checked beforehand, so that the test can see the mark disappear when the company changes.
    f->clbFilial->item(0)->setCheckState(Qt::Checked);
    f->clbEmpresa->item(1)->setCheckState(Qt::Checked);   // BETA
    // BETA has one branch, in region SUL, so both lists shrink to one entry.
    ASSERT_EQ(f->clbRegional->count(), 1);
    EXPECT_EQ(f->clbRegional->item(0)->text(), QStringLiteral("SUL"));
    ASSERT_EQ(f->clbFilial->count(), 1);
    EXPECT_EQ(f->clbFilial->item(0)->text(), QStringLiteral("LOJA MESSEJANA"));
    EXPECT_EQ(f->clbFilial->item(0)->checkState(), Qt::Unchecked);
    // Going back to every company brings both branches back.
    f->chkEmpresa->click();                                // every company
    EXPECT_EQ(f->clbFilial->count(), 2);
    f->close();
}

// A service of two companies is in the third section once under each, both companies from column F on; one
// company with two components stays in the first section once; a deactivated company is only named in F on.
TEST_F(PlanilhasContratos, FuneralServicesWorkbook)
{
    // Service 1 belongs to two active companies, 2 to an active and a deactivated one, 3 to BETA
    // alone and 5 to none. Service 4 also has no company, but it is not a funeral service and must
    // not show up. Service 2 has two components, which must not double its line.
    sql("insert into cntServicoEmpresa (idServico, idEmpresa) values (1, 1), (1, 2), (2, 1), (2, 3), (3, 2);"
        "insert into funComponente (idServico, nmComponente) values (1, 'URNA'), (2, 'URNA'), (2, 'TRANSLADO'),"
        " (3, 'COROA'), (4, 'NADA');"
        "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flFunerario)"
        " values (5, 'PLANO SEM EMPRESA', 1.5, true, true, true);"
        "insert into funComponente (idServico, nmComponente) values (5, 'URNA')");
    auto *f = abre<TfrmImpServicosFunerario>();
    ASSERT_EQ(f->LsvEmpresas->topLevelItemCount(), 2);   // the deactivated company is not offered
    f->btnVisualizar->click();
    ASSERT_FALSE(arquivoAberto.isEmpty()) << mensagens.last().toStdString();
    const office::PlanilhaLida p = lida();
    EXPECT_EQ(p.valor(2, 4).toString(), QStringLiteral("Empresas:  Todas as Empresas"));
    // section 1: BETA with PLANO AVULSO (one company, one component)
    EXPECT_EQ(p.valor(4, 1).toString(), QStringLiteral("Empresa: BETA FUNERÁRIA LTDA"));
    EXPECT_EQ(p.valor(6, 2).toString(), QStringLiteral("PLANO AVULSO"));
    EXPECT_EQ(p.valor(7, 3).toInt(), 1);
    EXPECT_EQ(p.valor(10, 3).toInt(), 1);                 // Total Geral
    // section 2 at row 12
    EXPECT_EQ(p.valor(12, 1).toString(), QStringLiteral("Serviços Sem Empresas"));
    EXPECT_EQ(p.valor(15, 2).toString(), QStringLiteral("PLANO SEM EMPRESA"));
    // section 3 at row 19: PLANO FAMÍLIA under ALFA and BETA, PLANO OURO under ALFA (GAMA is deactivated)
    EXPECT_EQ(p.valor(19, 1).toString(), QStringLiteral("Serviços Repetido por Empresas"));
    // Each line is flattened to service, column F and column G, so one comparison checks both the
    // content and the order of rows 22 to 24.
    QStringList servicos;
    for (int l = 22; l <= 24; ++l)
        servicos << p.valor(l, 2).toString() + QLatin1Char('|') + p.valor(l, 6).toString() + QLatin1Char('|') +
                        p.valor(l, 7).toString();
    // Lines are grouped by company: ALFA's two services, then BETA's. The deactivated GAMA gets no
    // line of its own but still makes PLANO OURO a repeated service.
    EXPECT_EQ(servicos, (QStringList{QStringLiteral("PLANO FAMÍLIA|ALFA SERVIÇOS LTDA|BETA FUNERÁRIA LTDA"),
                                     QStringLiteral("PLANO OURO|ALFA SERVIÇOS LTDA|GAMA DESATIVADA LTDA"),
                                     QStringLiteral("PLANO FAMÍLIA|ALFA SERVIÇOS LTDA|BETA FUNERÁRIA LTDA")}));
    EXPECT_EQ(p.valor(26, 3).toInt(), 3);

    // choosing BETA names it in the header and keeps only its links
    arquivoAberto.clear();
    // Position 1 is BETA, as in the other screen's company list. With nothing checked, as in the
    // first run, all companies are taken.
    f->LsvEmpresas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    f->btnVisualizar->click();
    const office::PlanilhaLida b = lida();
    EXPECT_EQ(b.valor(2, 4).toString(), QStringLiteral("Empresas:  BETA FUNERÁRIA LTDA"));
    f->close();
}
