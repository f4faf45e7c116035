// The memorial plot-fee report: its filters, the period's bounds and the sheet read back with openpyxl.
#include "booklets/telas/frmTaxaJazigoMemorial.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Each test starts from two companies with one branch each, one contract, and five payments chosen
// around the report's filters. planilha then drives the form's Excel button and returns what
// openpyxl reads from the saved workbook, so the checks are made on the file and not on the form's
// data.
class TaxaMemorial : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the inserts then go from company to branch to contract,
        // since later rows use the ids of earlier ones. Those ids are fixed because the tests and
        // paga name them directly.
        DbTest::SetUp();
        sql("insert into tbgEmpresa (idEmpresa, nmRazaoSocial, cdCNPJBasico) overriding system value values"
            " (1, 'Memorial Ltda', '11222333'), (2, 'Outra Ltda', '44555666')");
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idEmpresa)"
            " overriding system value values (1, 'Adm Memorial', 1), (2, 'Adm Outra', 2)");
        sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa) overriding system value values"
            " (1, 'Memorial Centro', 1, 1), (2, 'Outra Sede', 2, 2)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (701, 'Maria da Silva')");
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value"
            " values (1, 5001, 701, 1, '2020-01-01')");
        // Services already in the table are left as they are, so the insert also works where these
        // ids exist.
        sql("insert into cntServico (idServico, dsServico) overriding system value values"
            " (1410, 'TAXA JAZIGO'), (1411, 'TAXA JAZIGO 2'), (1412, 'TAXA JAZIGO 3'), (1, 'PLANO')"
            " on conflict do nothing");
        // User 50 is the one paga writes as idPessoaBaixa; the two places must keep the same id.
        entraComo(50, QStringLiteral("CAIXA1"), {107051034});
        // paid on the last day at 23:30 (inside), the day after (outside), another company, another service,
        // a line of 0 on a paid invoice (listed)
        paga("2024-03-31 23:30", 1, 1410, "25.50");
        // Midnight of 1 April is the first moment outside a period ending on 31 March. Together
        // with the 23:30 payment it fixes the upper bound: the whole last day, and nothing after
        // it.
        paga("2024-04-01 00:00", 1, 1410, "99.00");
        paga("2024-03-10 10:00", 2, 1411, "7.00");
        paga("2024-03-11 10:00", 1, 1, "50.00");
        paga("2024-03-12 10:00", 1, 1412, "0.00");
    }
    // Adds a paid invoice with one service line. The invoice is always 30, and valor goes to the
    // line's vlPago, so a 25.5 in the sheet shows that the report reads the service line and not
    // the invoice.
    void paga(const char *quando, int filial, int servico, const char *valor)
    {
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago,"
                                                " dtPago, idPessoaBaixa, idFilialBaixa, idTipoFatura) values (1, '03/2024',"
                                                " '2024-03-05', 30, 30, cast(:q as timestamp), 50, :f, 2) returning idFatura"),
                                 {{QStringLiteral("q"), QLatin1String(quando)}, {QStringLiteral("f"), filial}})
                          .toInt();
        // The returned idFatura ties the line to its invoice. valor is put into the SQL unquoted,
        // so it has to be written as a plain number such as 25.50.
        sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (%1, %2, 30, %3)")
                .arg(f)
                .arg(servico)
                .arg(QLatin1String(valor)));
    }
    // The sheet's cells, one line per row, then the checks of its layout.
    QStringList planilha(TfrmTaxaJazigoMemorial &f)
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("taxa.xlsx"));
        // Replaces the opening of the workbook with a save to a known path. The lambda refers to
        // this call's xlsx, and each call of planilha installs its own before clicking.
        f.AbrePlanilha = [&](office::PastaDeTrabalho &p) { p.salvar(xlsx); };
        f.btnExcel->click();
        QProcess py;
        // The script prints one line per sheet row and then three lines on merged cells, fonts and
        // formats. openpyxl loads formulas as text by default, so the total can be compared as a
        // formula.
        py.start(testsupport::systemPython(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "ws = wb['Taxa Memorial Solvina']\n"
                                 "for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):\n"
                                 "    print('|'.join('' if v is None else str(v) for v in row))\n"
                                 "print(sorted(str(m) for m in ws.merged_cells.ranges))\n"
                                 "print(ws.page_setup.paperSize, ws['A1'].font.name, ws['A1'].font.b, ws['A1'].font.sz,"
                                 " ws['A7'].fill.fgColor.rgb, ws['H8'].font.name)\n"
                                 "print(ws['D8'].is_date, ws['F8'].number_format)\n"),
                  xlsx});
        py.waitForFinished(30000);
        // Blank sheet rows survive SkipEmptyParts because they print as seven bars. If Python
        // fails, the list comes back short and the callers' size checks stop the test.
        return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(TaxaMemorial, SheetAndReport)
{
    MessageRecorder rec;
    TfrmTaxaJazigoMemorial f;
    f.show();
    // Two companies were inserted, so the list holds one entry besides them; the two branch lists
    // below count the same way, one extra plus one match.
    ASSERT_EQ(f.cbbEmpresa->count(), 3);
    // choosing a company narrows both lists below it
    f.cbbEmpresa->setCurrentIndex(f.cbbEmpresa->findText(QStringLiteral("Memorial Ltda")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to run the form's reaction.
    emit f.cbbEmpresa->activated(f.cbbEmpresa->currentIndex());
    EXPECT_EQ(f.cbbFilialAdministrativa->count(), 2);
    EXPECT_EQ(f.cbbFilial->count(), 2);

    // both buttons check the dates
    f.edtInicio->setText(QStringLiteral("31/02/2024"));
    f.edtFim->setText(QStringLiteral("31/03/2024"));
    f.btnExcel->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Data inválida, verifique"));
    // Without this the message from the Excel button would satisfy the check on the other button.
    rec.clear();
    int mostrados = 0;
    f.MostraRelatorio = [&](report::Report &) { ++mostrados; };
    f.btnVisualizar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Data inválida, verifique"));
    EXPECT_EQ(mostrados, 0);

    // Correcting the start alone is enough, since the end was valid before. The counter then goes
    // from 0 to exactly 1.
    f.edtInicio->setText(QStringLiteral("01/03/2024"));
    f.btnVisualizar->click();
    EXPECT_EQ(mostrados, 1) << rec.texts().join('\n').toStdString();

    const QStringList l = planilha(f);
    // Ten sheet rows and the three closing lines. Index i holds sheet row i + 1, so l[7] is row 8,
    // the first with data.
    ASSERT_EQ(l.size(), 13) << l.join('\n').toStdString();
    EXPECT_EQ(l[0], QStringLiteral("TAXA JAZIGO MEMORIAL SOLVINA|||||||"));
    EXPECT_EQ(l[1], QStringLiteral("De: 01/03/2024 até 31/03/2024|||||||"));
    EXPECT_EQ(l[2], QStringLiteral("Empresa: Memorial Ltda|||||||"));
    EXPECT_EQ(l[5], QStringLiteral("|||||||"));
    EXPECT_EQ(l[6], QStringLiteral("CONTRATO|SERVIÇO|REFERÊNCIA|VENCIMENTO|PAGAMENTO|VALOR|USUÁRIO|FILIAL"));
    // the user's column holds the cashier's name, whatever the fixture gave him
    auto semUsuario = [](QString t) {
        QStringList c = t.split(QLatin1Char('|'));
        // A line with too few columns is returned unchanged, so it fails the comparison instead of
        // being indexed past its end.
        if (c.size() > 6)
            c[6] = QStringLiteral("*");
        return c.join(QLatin1Char('|'));
    };
    // The payment of 12 March comes before the one of 31 March, and its amount of 0 is still
    // listed. Both payment cells show midnight: the time of day is left out of the sheet.
    EXPECT_EQ(semUsuario(l[7]),
              QStringLiteral("5001|TAXA JAZIGO 3|03/2024|2024-03-05 00:00:00|2024-03-12 00:00:00|0|*|Memorial Centro"));
    EXPECT_EQ(semUsuario(l[8]),
              QStringLiteral("5001|TAXA JAZIGO|03/2024|2024-03-05 00:00:00|2024-03-31 00:00:00|25.5|*|Memorial Centro"));
    // With n lines the total stands in row 8 + n and adds F8 to F(7 + n): two lines give F8:F9 in
    // row 10, none gives F8:F7 in row 8.
    EXPECT_EQ(l[9], QStringLiteral("|||||=SUM(F8:F9)||"));
    EXPECT_EQ(l[10], QStringLiteral("['A1:C1', 'A2:C2', 'A3:C3', 'A4:C4', 'A5:C5']"));
    EXPECT_TRUE(l[11].startsWith(QStringLiteral("9 Tahoma True 12.0 "))) << l[11].toStdString();
    // Looks for the colour inside the text because openpyxl puts an alpha value before the RGB
    // digits.
    EXPECT_TRUE(l[11].contains(QStringLiteral("CECECE"))) << l[11].toStdString();
    // Shows that the due date is stored as a real date and not as text; the number format printed
    // after it is left open.
    EXPECT_TRUE(l[12].startsWith(QStringLiteral("True "))) << l[12].toStdString();

    // an empty period: the sum lands on row 8
    f.edtInicio->setText(QStringLiteral("01/01/2020"));
    f.edtFim->setText(QStringLiteral("01/01/2020"));
    // The company filter is still set from above, so the dates are the one thing that differs from
    // the first sheet.
    const QStringList vazio = planilha(f);
    ASSERT_GE(vazio.size(), 8) << vazio.join('\n').toStdString();
    EXPECT_EQ(vazio[7], QStringLiteral("|||||=SUM(F8:F7)||"));
}
