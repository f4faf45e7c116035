// The back office's follow-up report (its three queries, the screen and the workbook read back with
// openpyxl), the hierarchy an attended add-on records, and the analytic production report.
#include "tests/backoffice/FixtureAcompanhamento.h"
#include "backoffice/cpd/frmImpAcompanhamentoSolicitacoes.h"
#include "backoffice/cpd/frmImpProducaoCPDAnalitico.h"
#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"
#include "backoffice/relatorios/ProducaoCPDAnalitico.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"
#include "tests/support/Peers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using testsupport::FixtureRelatorioCPD;
using testsupport::MessageRecorder;

namespace {

// Holds the base filter and the two readers that the listing and summary tests share. A test
// copies marco(), changes the fields it is about, and passes the filter to contratos() for the
// contract numbers or to resumo() for one branch's six figures. Both readers build the query from
// the filter and open it on the program's own connection, dm->ADOConnection1, while sql() and
// ownerValue() prepare and inspect the data around them. Expected values therefore depend on the
// fixture's rows plus whatever the test inserted first.
class RelatoriosCPD : public FixtureRelatorioCPD {
protected:
    // The base period is the whole of March 2026 as user 9001 sees it; fields not set here keep
    // the filter's defaults. It returns a new object on each call, so a test may alter its copy
    // without affecting another case.
    cpdrel::FiltroAcompanhamento marco() const
    {
        cpdrel::FiltroAcompanhamento f;
        f.idUsuario = 9001;
        f.inicio = QDate(2026, 3, 1);
        f.fim = QDate(2026, 3, 31);
        return f;
    }
    // Listed contracts in the listing's order.
    QStringList contratos(const cpdrel::FiltroAcompanhamento &f)
    {
        db::Query q(&dm->ADOConnection1);
        cpdrel::ConsultaAcompanhamento(f).abre(q);
        QStringList r;
        // Rows are collected in the order the query returns them, without sorting, so comparing
        // the list with an expected one also checks the order.
        for (q.first(); !q.eof(); q.next())
            r << q.value(QStringLiteral("cdContrato")).toString();
        return r;
    }
    // The summary row of "FILIAL A": its six columns as texts ("-" for null).
    QStringList resumo(const cpdrel::FiltroAcompanhamento &f, bool valor)
    {
        db::Query q(&dm->ADOConnection1);
        // The flag picks which summary is built: with false the columns hold counts (3 requests
        // keyed in), with true they hold the summed values of the same requests (220).
        cpdrel::ConsultaResumoAcompanhamento(f, valor).abre(q);
        QStringList r;
        // When the branch has no summary row the result is an empty list, which differs from a row
        // of six nulls, read as six "-".
        if (!q.locate(QStringLiteral("nmFilial"), QStringLiteral("FILIAL A")))
            return r;
        for (const QString &c : cpdrel::ColunasResumoAcompanhamento()) {
            const QVariant v = q.value(c);
            // The null test has to come before the conversion, since a null QVariant converts to 0
            // and a column left out by the filter would look like a real zero. Going through a
            // double gives counts and money the same text form: 220.00 reads as "220".
            r << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        // Branch B must not get a summary row for this user. The check runs after the six columns
        // are read, because the lookup may move the cursor off branch A's row.
        EXPECT_FALSE(q.locate(QStringLiteral("nmFilial"), QStringLiteral("FILIAL B")));
        return r;
    }
};

// One status and one printing status per request; add-ons without inclusion, changes that are no
// migration and requests of a branch the user does not see are never listed.
TEST_F(RelatoriosCPD, ListingDerivesOneStatusPerRequest)
{
    db::Query q(&dm->ADOConnection1);
    cpdrel::ConsultaAcompanhamento(marco()).abre(q);
    // Values are kept as the text a row should show, with "" for a missing date or role. Status
    // and printing texts carry accents and are decoded as UTF-8 below; the other columns are plain
    // ASCII, so Latin-1 is enough.
    struct Linha {
        const char *contrato, *status, *impresso, *dtImpresso, *dtEntregue, *valor, *cargo;
    };
    // Rows are compared by position, so this table also fixes the listing's order: by status text,
    // then by contract within one status, as 2005, 3001 and 3004 under DIGITADO show. The add-on,
    // 3001, is the row with its own value of 20 and no seller role.
    const Linha esperadas[] = {
        {"2002", "ATENDIDO", "IMPRESSO", "15/03/2026", "", "100", "CONSULTOR DE VENDAS"},
        {"2001", "AUDITADO", "PENDENTE IMPRESSÃO", "", "20/03/2026", "100", "CONSULTOR DE VENDAS"},
        {"2003", "CONCLUÍDO SEM AUDITORIA", "PENDENTE IMPRESSÃO", "", "", "100", "CONSULTOR DE VENDAS"},
        {"2005", "DIGITADO", "SEM INFORMAÇÃO", "", "", "100", "CONSULTOR DE VENDAS"},
        {"3001", "DIGITADO", "SEM INFORMAÇÃO", "", "", "20", ""},
        {"3004", "DIGITADO", "SEM INFORMAÇÃO", "", "", "100", "CONSULTOR DE VENDAS"},
        {"2004", "REJEITADO", "REJEITADO PELO CPD", "", "", "100", "CONSULTOR DE VENDAS"},
    };
    // A wrong count ends the test here, because the loop below advances the query once per
    // expected row and would otherwise read past the last one.
    ASSERT_EQ(q.recordCount(), int(std::size(esperadas)));
    q.first();
    for (const Linha &e : esperadas) {
        SCOPED_TRACE(e.contrato);
        EXPECT_EQ(q.value(QStringLiteral("cdContrato")).toString(), QLatin1String(e.contrato));
        EXPECT_EQ(q.value(QStringLiteral("nmStatus")).toString(), QString::fromUtf8(e.status));
        EXPECT_EQ(q.value(QStringLiteral("nmImpresso")).toString(), QString::fromUtf8(e.impresso));
        EXPECT_EQ(q.value(QStringLiteral("dtImpresso")).toString(), QLatin1String(e.dtImpresso));
        EXPECT_EQ(q.value(QStringLiteral("dtEntregue")).toString(), QLatin1String(e.dtEntregue));
        EXPECT_EQ(QString::number(q.value(QStringLiteral("vlServico")).toDouble()), QLatin1String(e.valor));
        EXPECT_EQ(q.value(QStringLiteral("Cargo")).toString(), QLatin1String(e.cargo));
        EXPECT_EQ(q.value(QStringLiteral("nmFilial")).toString(), QStringLiteral("FILIAL A"));
        // The date arrives as text, not as a date value; ten characters is the length of
        // dd/mm/yyyy.
        EXPECT_EQ(q.value(QStringLiteral("dtAdesao")).toString().size(), 10);
        q.next();
    }
    // The earliest booklet on or after the adhesion (the one before it and the contract are not shown).
    q.locate(QStringLiteral("cdContrato"), 2001);
    EXPECT_EQ(q.value(QStringLiteral("nmDocumento")).toString(), QStringLiteral("Carnê"));
    EXPECT_EQ(q.value(QStringLiteral("nmUsuarioEntrega")).toString().isEmpty(), false);
}

// A sale's printing is the latest event (greatest key) on or after its date, one at that very instant
// included; a row's booklet is the first delivered on or after its adhesion, that very instant included.
TEST_F(RelatoriosCPD, PrintingAndBookletOnOrAfterTheDate)
{
    // Each group has one row that must win and others that must lose. For contract 2005 the event
    // of 9 March 23:59 is too early, and of the two left the one dated the 16th wins over the 20th
    // because it was inserted last and has the greater key. For contract 603, listed as 3001, the
    // booklets of the 11th at 23:59 and of the 28th lose to the one of the 12th at midnight, the
    // adhesion's own instant.
    sql(QStringLiteral(
        "insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato) values"
        " (8, 'CARNÊ', '2026-03-10', 2003), (8, 'CARNÊ', '2026-03-09 23:59', 2005), (8, 'CARNÊ', '2026-03-20', 2005),"
        " (9, 'BOLETO', '2026-03-16', 2005);"
        "insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu) values"
        " (603, 1, '2026-03-11 23:59', 9001, 701), (603, 1, '2026-03-28', 9001, 701), (603, 1, '2026-03-12', 9001, 701)"));
    db::Query q(&dm->ADOConnection1);
    cpdrel::ConsultaAcompanhamento(marco()).abre(q);
    // In the plain listing 2005 has no printing information and 2003 is pending; a single matching
    // event turns either into IMPRESSO with that event's date. 2001 received no new rows and must
    // keep its earlier result.
    const struct {
        int contrato;
        const char *impresso, *dtImpresso, *dtEntregue;
    } casos[] = {
        {2003, "IMPRESSO", "10/03/2026", ""},
        {2005, "IMPRESSO", "16/03/2026", ""},
        {3001, "SEM INFORMAÇÃO", "", "12/03/2026"},
        {2001, "PENDENTE IMPRESSÃO", "", "20/03/2026"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.contrato);
        ASSERT_TRUE(q.locate(QStringLiteral("cdContrato"), c.contrato));
        EXPECT_EQ(q.value(QStringLiteral("nmImpresso")).toString(), QString::fromUtf8(c.impresso));
        EXPECT_EQ(q.value(QStringLiteral("dtImpresso")).toString(), QLatin1String(c.dtImpresso));
        EXPECT_EQ(q.value(QStringLiteral("dtEntregue")).toString(), QLatin1String(c.dtEntregue));
    }
}

// A sale with two services and an add-on request with two add-on rows: one row each, valued at the sum.
TEST_F(RelatoriosCPD, ValueSumsEveryServiceOfTheRow)
{
    // Sale 5 gains service 802, worth 20, on top of its 100, and request 7 gains service 801,
    // worth 100, on top of its 20. Both rows must therefore come to 120.
    sql(QStringLiteral(
        "insert into comServicoVenda (idVenda, idServico) values (5, 802);"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao, flAlteracao)"
        "  values (603, 7, 801, 50, '2026-03-12', true, false)"));
    db::Query q(&dm->ADOConnection1);
    cpdrel::ConsultaAcompanhamento(marco()).abre(q);
    // Seven is the count before the extra services were added. A join that produced one row per
    // service would give nine.
    EXPECT_EQ(q.recordCount(), 7);
    for (int contrato : {2005, 3001}) {
        SCOPED_TRACE(contrato);
        ASSERT_TRUE(q.locate(QStringLiteral("cdContrato"), contrato));
        EXPECT_EQ(QString::number(q.value(QStringLiteral("vlServico")).toDouble()), QStringLiteral("120"));
    }
}

// The filters: kinds and statuses checked, the request date's period (its end day whole), the places.
TEST_F(RelatoriosCPD, ListingFilters)
{
    // One filter variation: a name for the failure trace, a change applied to a fresh copy of the
    // base filter, and the contracts expected in listing order.
    struct Caso {
        const char *nome;
        std::function<void(cpdrel::FiltroAcompanhamento &)> ajusta;
        QStringList contratos;
    };
    // The request-day case sets both ends of the period to 12 March and still expects 3001, so an
    // equal start and end must select that whole day. Choosing branch B gives an empty list rather
    // than B's requests, because the user does not see that branch.
    const Caso casos[] = {
        {"concluded only", [](auto &f) { f.status = {cpdrel::kConcluidoSemAuditoria}; }, {"2003"}},
        {"add-on and change kinds", [](auto &f) { f.tipos = {3, 10}; }, {"3001", "3004"}},
        {"request day", [](auto &f) { f.porSolicitacao = true; f.inicio = f.fim = QDate(2026, 3, 12); }, {"3001"}},
        {"branch B chosen", [](auto &f) { f.idFilial = 2; }, {}},
        {"another regional", [](auto &f) { f.idRegional = 7; }, {}},
        {"April", [](auto &f) { f.inicio = QDate(2026, 4, 1); f.fim = QDate(2026, 4, 30); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The filter is rebuilt for each case; otherwise the statuses or kinds set by one case
        // would still narrow the next.
        cpdrel::FiltroAcompanhamento f = marco();
        c.ajusta(f);
        EXPECT_EQ(contratos(f), c.contratos);
    }
}

// Read a couple of rows at a time over its keys (as the screen hands it to the report and the workbook),
// the listing keeps its rows and their order.
TEST_F(RelatoriosCPD, ListingInBatchesKeepsItsOrder)
{
    const db::ConsultaMontada c = cpdrel::ConsultaAcompanhamento(marco());
    // The batch reader takes the SQL, its bound values and the listing's key columns, and fetches
    // two rows at a time. Such a small batch makes the seven rows cross several batch borders,
    // where a lost, repeated or misplaced row would show.
    report::QueryBatches lotes(c.sql(), c.valores(), cpdrel::ChavesAcompanhamento(), 2, &dm->ADOConnection1);
    const int contrato = lotes.fieldIndex(QStringLiteral("cdContrato"));
    QStringList lidos;
    // The row count is not asked for beforehand: seek() returning false past the last row ends the
    // loop.
    for (int n = 0; lotes.seek(n); ++n)
        lidos << lotes.value(contrato).toString();
    EXPECT_EQ(lidos, contratos(marco()));
    EXPECT_EQ(lidos.size(), 7);
    // Seven rows at two per batch need four reads (2 + 2 + 2 + 1). Fewer would mean that the rows
    // were not really read in batches.
    EXPECT_GT(lotes.batchesRead(), 3);
}

// Per-branch counts and values: status 8 counts as concluded without audit; pending printing counts every
// pending sale whatever statuses are checked.
TEST_F(RelatoriosCPD, SummariesPerBranch)
{
    // The first column counts the three DIGITADO requests 2005, 3001 and 3004, worth 100 + 20 +
    // 100 = 220 in the value summary. The last counts the pending printings of 2001 and 2003,
    // which are also counted under their own statuses, so the six columns add up to more than
    // seven.
    EXPECT_EQ(resumo(marco(), false), (QStringList{"3", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(resumo(marco(), true), (QStringList{"220", "100", "100", "100", "100", "200"}));
    cpdrel::FiltroAcompanhamento f = marco();
    f.status = {cpdrel::kConcluidoSemAuditoria};
    // Unchecked statuses come back null, not zero. Pending printing stays at 2 although 2001 is
    // AUDITADO, a status not checked here.
    EXPECT_EQ(resumo(f, false), (QStringList{"-", "-", "-", "-", "1", "2"}));
}

// Run after run on one connection, the listing and both summaries keep the plan made for their values.
TEST_F(RelatoriosCPD, PlannedForTheirValuesRunAfterRun)
{
    // PostgreSQL by default plans a prepared statement for its actual values on the first five
    // runs and may then switch to a generic plan. Ten runs go well past that point.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(contratos(marco()).size(), 7);
        EXPECT_EQ(resumo(marco(), false), (QStringList{"3", "1", "1", "1", "1", "2"}));
        EXPECT_EQ(resumo(marco(), true), (QStringList{"220", "100", "100", "100", "100", "200"}));
    }
    // pg_prepared_statements shows the current session's statements only, so the query must use
    // the connection that ran the reports.
    db::Query p(&dm->ADOConnection1);
    p.setSQL(QStringLiteral("select count(*) as n, coalesce(sum(generic_plans), 0) as genericos, min(custom_plans) as proprios"
                            " from pg_prepared_statements where statement like :t"));
    p.bind(QStringLiteral("t"), QStringLiteral("%vwVisibilidadeFilialUsuario%"));
    p.open();
    // Three statements are expected: the listing, the count summary and the value summary. The
    // minimum of custom_plans must be ten, so each of them was planned for its values on every run
    // and none was prepared again under another name.
    EXPECT_EQ(p.value(QStringLiteral("n")).toInt(), 3);
    EXPECT_EQ(p.value(QStringLiteral("genericos")).toInt(), 0);
    EXPECT_EQ(p.value(QStringLiteral("proprios")).toInt(), 10);
}

// Attending an add-on records its seller's hierarchy once; the commercial manager's filter then finds it.
// The migration's hierarchy is the seller's current one.
TEST_F(RelatoriosCPD, AttendedAddOnRecordsItsHierarchy)
{
    cpdrel::FiltroAcompanhamento f = marco();
    f.idGecom = 51;
    EXPECT_EQ(contratos(f), QStringList{"3004"});
    // Flattens the recorded hierarchy to one text, such as "50:0,51:5" for seller 50 without a
    // role type and manager 51 with role type 5. There is no distinct in it, so a person recorded
    // twice would appear twice.
    const QString hierarquia = QStringLiteral("select string_agg(idFuncionario || ':' || coalesce(idTipoCargo, 0), ',' order by idFuncionario)"
                                              " from vwHistoricoHierarquiaAditivo");
    // Setting the attendance date is all that happens here; the hierarchy rows must come from the
    // database's own reaction to this update. Before it, only the migration 3004 is found for
    // manager 51, and afterwards the add-on 3001 is found too.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = '2026-03-20 10:00', idUsuarioAtende = 9001 where idSolicitacao = 7"));
    EXPECT_EQ(ownerValue(hierarquia).toString(), QStringLiteral("50:0,51:5"));
    EXPECT_EQ(contratos(f), (QStringList{"3001", "3004"}));
    // Undone and attended again: the first rows stay, nothing is added.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = null where idSolicitacao = 7"));
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = '2026-03-21 10:00' where idSolicitacao = 7"));
    EXPECT_EQ(ownerValue(hierarquia).toString(), QStringLiteral("50:0,51:5"));
    f.idGecom = 0;
    // Employee 50 does stand in the recorded hierarchy, but as the seller. The empty result shows
    // that the technician filter looks at the role and not just at the person.
    f.idTecnicoVenda = 50;   // nobody is a sales technician
    EXPECT_TRUE(contratos(f).isEmpty());
}

// The workbook's cells and styles as a spreadsheet reads them.
QStringList LePlanilha(const QString &xlsx)
{
    QProcess py;
    // The script prints one line per fact, and callers rely on that order: the sheet names, the
    // header in row 10 of Analitico, its rows from 11 on, then a title line and the rows of each
    // summary. Formulas are printed as formulas, not results, because the workbook is loaded
    // without cached values. Whole floats lose their decimals, so 220.0 prints as 220.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "t = lambda v: '' if v is None else ('%g' % v if isinstance(v, float) else str(v))\n"
                             "print(','.join(wb.sheetnames))\n"
                             "a = wb['Analitico']\n"
                             "print('|'.join(str(c.value) for c in a[10]))\n"
                             "for r in range(11, a.max_row + 1):\n"
                             "    print(r, a.cell(r, 6).value, a.cell(r, 11).value, a.cell(r, 11).font.color.rgb if a.cell(r, 11).font.color else None,"
                             " a.cell(r, 1).fill.fgColor.rgb, ''.join(a.cell(r, c).number_format for c in (3, 4, 5, 12, 13)), a.cell(r, 3).value,"
                             " a.cell(r, 10).number_format)\n"
                             "for n in ('ResumoQtd', 'ResumoValor'):\n"
                             "    s = wb[n]\n"
                             "    print(n, s['A1'].value, s['A3'].value, s['A6'].value, s.page_setup.paperSize)\n"
                             "    for r in range(10, s.max_row + 1):\n"
                             "        print(n, r, '|'.join(t(c.value) for c in s[r]), s.cell(r, 1).fill.fgColor.rgb,"
                             " s.cell(r, 2).number_format)\n"),
              xlsx});
    py.waitForFinished(60000);
    const QString err = QString::fromUtf8(py.readAllStandardError());
    // An EXPECT is used because ASSERT macros need a function returning void. After a script error
    // the function still returns what was printed, and the caller's own checks report the rest.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The screen through its widgets: only visible branches offered, a wrong date stops with its message on
// its own field, the workbook's three sheets.
TEST_F(RelatoriosCPD, FollowUpScreenAndWorkbook)
{
    // Declared before the form, so it is destroyed after it and still there for a message raised
    // while the form closes.
    MessageRecorder rec;
    TfrmImpAcompanhamentoSolicitacoes f;
    f.show();
    QStringList filiais;
    for (int i = 0; i < f.cbbFilial->count(); ++i)
        filiais << f.cbbFilial->itemText(i);
    EXPECT_EQ(filiais, (QStringList{"--TODAS AS FILIAIS --", "FILIAL A"}));
    EXPECT_EQ(f.clbStatus->count(), 5);
    EXPECT_TRUE(f.rbAdesao->isChecked());

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("acompanhamento.xlsx"));
    int aberturas = 0;
    // Replaces the step that would open the workbook for the user: the workbook is saved to the
    // temporary folder and the call counted. Each later export overwrites the same file, so it has
    // to be read again after each click.
    f.AbrePlanilha = [&](office::PastaDeTrabalho &p) {
        ++aberturas;
        p.salvar(xlsx);
    };
    struct Recusa {
        const char *ini, *fim, *mensagem;
        QLineEdit *foco;
    };
    // The dates have the right shape but name days that do not exist. In the second case the start
    // date is valid, so the check gets as far as the end date and must put the focus on that
    // field.
    for (const Recusa &c : {Recusa{"31/02/2026", "31/03/2026", "A data Inicial digitada é inválida!", f.EdtDtIni},
                            Recusa{"01/03/2026", "32/03/2026", "A data Final digitada é inválida!", f.EdtDtFim}}) {
        rec.clear();
        f.EdtDtIni->setText(QLatin1String(c.ini));
        f.EdtDtFim->setText(QLatin1String(c.fim));
        f.btnExcel->click();
        EXPECT_EQ(rec.last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f.focusWidget(), c.foco);
    }
    EXPECT_EQ(aberturas, 0);

    f.EdtDtIni->setText(QStringLiteral("01/03/2026"));
    f.EdtDtFim->setText(QStringLiteral("31/03/2026"));
    f.btnExcel->click();
    ASSERT_EQ(aberturas, 1) << rec.texts().join('\n').toStdString();
    EXPECT_FALSE(rec.loadingOpen);
    const QStringList l = LePlanilha(xlsx);
    // Guards the fixed positions read below, which would otherwise index past the end if the
    // script printed little or nothing.
    ASSERT_GT(l.size(), 10);
    EXPECT_EQ(l.at(0), QStringLiteral("ResumoValor,ResumoQtd,Analitico"));
    EXPECT_EQ(l.at(1), QStringLiteral("REGIONAL|FILIAL|DT. ADESÃO|DT. SOLICITAÇÃO|DT. ATENDIMENTO|CONTRATO|TIPO DE SOLICITAÇÃO|"
                                      "USUÁRIO|STATUS|VALOR|IMPRESSÃO|DT. IMPRESSO|DT. ENTREGUE|DOCUMENTO|USUÁRIO ENTREGA|CARGO QUE VENDEU"));
    // Row 11 (odd, banded): 2002 printed, in black; row 12 (even, plain): 2001 pending, in red; row 13: 2003.
    EXPECT_EQ(l.at(2), QStringLiteral("11 2002 IMPRESSO FF000000 FFD7D9DB @@@@@ 10/03/2026 \"R$ \"###,##0.00"));
    // The first parts are row, contract, printing text, font colour, fill colour and the number
    // formats of the five date columns; "@" is the text format, so the dates stay as written.
    // Colours are ARGB: FFFF0000 is opaque red.
    EXPECT_TRUE(l.at(3).startsWith(QStringLiteral("12 2001 PENDENTE IMPRESSÃO FFFF0000 00000000 @@@@@ 10/03/2026"))) << l.at(3).toStdString();
    EXPECT_TRUE(l.at(4).startsWith(QStringLiteral("13 2003 PENDENTE IMPRESSÃO FFFF0000 FFD7D9DB @@@@@ "))) << l.at(4).toStdString();
    // The branch total adds columns B to F, the five statuses (3 + 1 + 1 + 1 + 1 = 7 requests).
    // Column G, pending printing, is left out because those requests are already counted under a
    // status.
    EXPECT_TRUE(l.contains(QStringLiteral("ResumoQtd 11 FILIAL A|3|1|1|1|1|2|=SUM(B11:F11) FFD7D9DB General")));
    // The grand total stands two rows below the last branch and its ranges end on the row just
    // above it: one branch on row 11 puts it on row 13, summing rows 11 to 12.
    EXPECT_TRUE(l.contains(QStringLiteral("ResumoQtd 13 TOTAL GERAL|=SUM(B11:B12)|=SUM(C11:C12)|=SUM(D11:D12)|=SUM(E11:E12)|"
                                          "=SUM(F11:F12)|=SUM(G11:G12)|=SUM(H11:H12) FF80FF80 General")))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("ResumoValor 11 FILIAL A|220|100|100|100|100|200|=SUM(B11:F11) FFD7D9DB \"R$ \"###,##0.00")))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("ResumoQtd Acompanhamento Solicitações - Resumo Por Filial - Qtd. Contrato"
                                          " Regional: --TODAS AS REGIONAIS-- Adesões De: 01/03/2026 Até 31/03/2026 9")));

    // Nothing in the period: the header row, an empty row 11 and the grand total on row 12.
    f.EdtDtIni->setText(QStringLiteral("01/03/2025"));
    f.EdtDtFim->setText(QStringLiteral("31/03/2025"));
    f.btnExcel->click();
    const QStringList v = LePlanilha(xlsx);
    EXPECT_TRUE(v.contains(QStringLiteral("ResumoQtd 12 TOTAL GERAL|=SUM(B11:B11)|=SUM(C11:C11)|=SUM(D11:D11)|=SUM(E11:E11)|"
                                          "=SUM(F11:F11)|=SUM(G11:G11)|=SUM(H11:H11) FF80FF80 General")))
        << v.join('\n').toStdString();
    EXPECT_TRUE(v.contains(QStringLiteral("ResumoQtd 11 ||||||| 00000000 General"))) << v.join('\n').toStdString();

    // The preview gets the three datasets and the filter texts.
    QString periodo;
    // Starts at -1 so that a preview that never ran can be told from one that ran over no rows.
    int linhas = -1;
    // The hook belongs to the form class, not to this form, and captures the test's locals by
    // reference. It must be cleared before the test ends, or a later preview would call into
    // variables that no longer exist.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        periodo = r.variable(QStringLiteral("Periodo")).toString();
        r.prepare();
        for (linhas = 0; f.lotesRelatorio->seek(linhas);)
            ++linhas;
    };
    // Switching to the request date changes both the wording of the period text and the column
    // filtered, which leaves a single row for 12 March.
    f.rbSolicitacao->click();
    f.EdtDtIni->setText(QStringLiteral("12/03/2026"));
    f.EdtDtFim->setText(QStringLiteral("12/03/2026"));
    f.btnVisualizar->click();
    TfrmImpContratoPai::Visualizador() = nullptr;
    EXPECT_EQ(periodo, QStringLiteral("Solicitações De: 12/03/2026 Até 12/03/2026")) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(linhas, 1);
}

// ---------------------------------------------------------------- analytic production

class ProducaoCPD : public FixtureRelatorioCPD {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the rows added below refer to its contract, branch
        // and user.
        FixtureRelatorioCPD::SetUp();
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // checked here before more data is inserted.
        if (HasFatalFailure())
            return;
        // Two attendants named alike (9002, 9003) and one with 30 attendances of 20 hours (600 hours).
        sql(QString::fromUtf8(R"(
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (9002, 'ANA LIMA', true), (9003, 'ANA LIMA', true),
    (9004, 'BRUNO COSTA', true);
insert into segUsuario (idPessoa, nmLogin) values (9002, 'ana'), (9003, 'ana2'), (9004, 'bruno');
insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida,
                            idUsuarioAtende, tempoAtendimento)
select 603, 1, 9001, op, 1, '2026-03-01', at::timestamp, u, t from (values
    (5, '2026-03-02 10:00', 9002, '00:00:01'), (5, '2026-03-03 10:00', 9002, '00:00:01'), (5, '2026-03-31 23:00', 9002, '00:00:02'),
    (10, '2026-03-04 10:00', 9002, '00:00:05'), (5, '2026-03-05 10:00', 9003, '00:00:10'),
    (5, '2026-03-06 10:00', 9002, null), (5, '2026-03-06 11:00', 9002, 'abc'), (5, '2026-04-01 00:00', 9002, '00:00:09')) v (op, at, u, t);
insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida,
                            idUsuarioAtende, tempoAtendimento)
select null, 1, 9001, 3, 1, '2026-03-01', '2026-03-10'::timestamp + g * interval '1 minute', 9004, '20:00:00'
  from generate_series(1, 30) g;
)"));
    }
    cpdrel::FiltroProducaoCPD marco() const
    {
        cpdrel::FiltroProducaoCPD f;
        f.inicio = QDate(2026, 3, 1);
        f.fim = QDate(2026, 3, 31);
        return f;
    }
};

// Means cut to the second, namesakes apart, 600 hours summed without overflow; rows without a readable
// time or outside the period are not counted.
TEST_F(ProducaoCPD, MeansPerAttendantAndKind)
{
    db::Query q(&dm->ADOConnection1);
    cpdrel::ConsultaResumoProducaoCPD(marco()).abre(q);
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << QStringList{q.value(QStringLiteral("nmUsuario")).toString(), q.value(QStringLiteral("nmOperacao")).toString(),
                              q.value(QStringLiteral("QtdTotal")).toString(), q.value(QStringLiteral("TempoMedio")).toString(),
                              q.value(QStringLiteral("TempoMedioGeral")).toString(),
                              q.value(QStringLiteral("QtdTotalGeral")).toString()}
                      .join(QLatin1Char('|'));
    // The first user's pre-contracts took 1, 1 and 2 seconds: 4 / 3 is cut to 1. With the 5-second
    // add-on his general mean is 9 / 4, cut to 2 over 4 attendances. His namesake keeps a separate
    // line with 10 seconds. The null time, the 'abc' and the attendance at midnight of 1 April add
    // nothing.
    const QStringList esperadas{
        QStringLiteral("ANA LIMA|Aditivo|1|00:00:05|00:00:02|4"),
        QStringLiteral("ANA LIMA|Pré-Contrato|3|00:00:01|00:00:02|4"),
        QStringLiteral("ANA LIMA|Pré-Contrato|1|00:00:10|00:00:10|1"),
        QStringLiteral("BRUNO COSTA|Alteração Contratual|30|20:00:00|20:00:00|30"),
    };
    EXPECT_EQ(linhas, esperadas);

    db::Query d(&dm->ADOConnection1);
    cpdrel::ConsultaProducaoCPD(marco()).abre(d, cpdrel::OrdemProducaoCPD());
    ASSERT_TRUE(d.locate(QStringLiteral("tempoAtendimento"), QStringLiteral("00:00:02")));
    // Each detail row repeats the totals of its attendant and kind, here in milliseconds: 1 + 1 +
    // 2 seconds is 4000. The row found is the one of 31 March at 23:00, so the period's last day
    // counts in full.
    EXPECT_EQ(d.value(QStringLiteral("TempoTotal")).toLongLong(), 4000);
    EXPECT_EQ(d.value(QStringLiteral("QtdTotal")).toInt(), 3);
    EXPECT_EQ(d.value(QStringLiteral("cdContrato")).toInt(), 3001);
    ASSERT_TRUE(d.locate(QStringLiteral("tempoAtendimento"), QStringLiteral("20:00:00")));
    // Thirty attendances of 20 hours make 2,160,000,000 milliseconds, above the 32-bit maximum of
    // 2,147,483,647, so the sum must be kept and read as 64-bit.
    EXPECT_EQ(d.value(QStringLiteral("TempoTotal")).toLongLong(), 2160000000LL);
    EXPECT_TRUE(d.value(QStringLiteral("cdContrato")).isNull());
    // Four rows of the first attendant, one of his namesake and thirty of the third: a request
    // without a contract is still listed.
    EXPECT_EQ(d.recordCount(), 35);

    cpdrel::FiltroProducaoCPD f = marco();
    f.usuarios = {9003};
    cpdrel::ConsultaProducaoCPD(f).abre(d);
    EXPECT_EQ(d.recordCount(), 1);
    // An emptied user list means every user again, so only the kind and the single day narrow this
    // run.
    f.usuarios = {};
    f.tipos = {10};
    f.inicio = f.fim = QDate(2026, 3, 4);
    cpdrel::ConsultaProducaoCPD(f).abre(d);
    EXPECT_EQ(d.recordCount(), 1);
}

// The screen: only attendants listed, the date checks, the variables of the chosen users and kinds.
TEST_F(ProducaoCPD, ScreenThroughItsWidgets)
{
    MessageRecorder rec;
    TfrmImpProducaoCPDAnalitico f;
    f.show();
    QStringList usuarios;
    for (int i = 0; i < f.clbUsuarios->count(); ++i)
        usuarios << f.clbUsuarios->item(i)->text();
    // User 9001 made these requests but attended none, so he is not offered. The login in front of
    // the name is what tells the two namesakes apart.
    EXPECT_EQ(usuarios, (QStringList{"ana - ANA LIMA", "ana2 - ANA LIMA", "bruno - BRUNO COSTA"}));

    QStringList vars;
    int linhas = -1;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        vars = QStringList{r.variable(QStringLiteral("Periodo")).toString(), r.variable(QStringLiteral("Usuarios")).toString(),
                           r.variable(QStringLiteral("Operacao")).toString()};
        linhas = f.qryRelatorio.recordCount();
        r.prepare();
    };
    f.EdtDtIni->setText(QStringLiteral("30/02/2026"));
    f.btnVisualiza->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A data inicial digitada é inválida."));
    EXPECT_EQ(f.focusWidget(), f.EdtDtIni);
    // Still the starting value: the refused date stopped the screen before the preview was called.
    EXPECT_EQ(linhas, -1);

    f.EdtDtIni->setText(QStringLiteral("01/03/2026"));
    f.EdtDtFim->setText(QStringLiteral("31/03/2026"));
    f.btnVisualiza->click();
    EXPECT_EQ(vars, (QStringList{"Período: de 01/03/2026 até 31/03/2026", "Usuários: Todos Os Usuários",
                                 "Operações: Todas As Operações"}))
        << rec.texts().join('\n').toStdString();
    EXPECT_EQ(linhas, 35);

    // The second item is the second namesake, user 9003, who has a single attendance in the
    // period.
    f.clbUsuarios->item(1)->setCheckState(Qt::Checked);
    f.btnVisualiza->click();
    EXPECT_EQ(vars.value(1), QStringLiteral("Usuários: ana2 - ANA LIMA"));
    EXPECT_EQ(linhas, 1);
    f.chkTodosUsuarios->click();   // all checked reads as all
    f.btnVisualiza->click();
    EXPECT_EQ(vars.value(1), QStringLiteral("Usuários: Todos Os Usuários"));
    EXPECT_EQ(linhas, 35);
    TfrmImpContratoPai::Visualizador() = nullptr;
}

} // namespace
