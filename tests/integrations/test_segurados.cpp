// The insured-contract sheets: the MAG selection (bands, persons, deaths, removed dependants, what is left
// out), its marks and three-sheet workbook, the MAPFRE selection and its sheet.
#include "tests/integrations/FixtureSegurados.h"

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "integrations/seguradoras/Segurados.h"
#include "tests/support/Peers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace seguradoras;

namespace {

// "contract person coverage premium band-start" per row, sorted.
QStringList linhas(db::Query &q)
{
    // Turns the open query into comparable text. An empty premium or age becomes "-", which keeps
    // "no band" apart from a real 0. The five-argument arg() fills all places in one pass, so a
    // percent sign in a name does no harm.
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.fieldByName("cdContrato").asString(), q.fieldByName("nmPessoa").asString(),
                        q.fieldByName("nmCobertura").asString(),
                        q.fieldByName("vlPremio").isNull() ? QStringLiteral("-") : q.fieldByName("vlPremio").asString(),
                        q.fieldByName("idadeInicio").isNull() ? QStringLiteral("-") : q.fieldByName("idadeInicio").asString());
    // Sorted as text, so the checks do not depend on the order in which the query returns rows.
    out.sort();
    return out;
}

// Contract numbers of the open query, one entry for each contract however many persons and
// coverages it has.
QStringList contratos(db::Query &q)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName("cdContrato").asString();
    out.removeDuplicates();
    out.sort();
    return out;
}

// The workbook read back by openpyxl: {sheet: {cell: value as text}} for the cells asked.
QJsonObject lePlanilha(const QString &arquivo, const QString &celulas)
{
    // Sizes are read before the cells because openpyxl creates a cell when it is asked for, and
    // that would enlarge max_row and max_column. Dates become ISO text, as json cannot write them.
    // Formulas are not evaluated: a cell holding one would come back as its text.
    const QString script = QStringLiteral(
        "import openpyxl, sys, json, datetime\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "out = {'_folhas': wb.sheetnames}\n"
        "for ws in wb.worksheets:\n"
        "    d = {'_colunas': ws.max_column, '_linhas': ws.max_row}\n"
        "    for c in sys.argv[2].split(','):\n"
        "        v = ws[c].value\n"
        "        d[c] = v.isoformat() if isinstance(v, (datetime.date, datetime.datetime)) else v\n"
        "    d['_largD'] = ws.column_dimensions['D'].width\n"
        "    out[ws.title] = d\n"
        "print(json.dumps(out))\n");
    QProcess py;
    // With -c, argv[0] is "-c" itself, so the file is argv[1] and the list of cells argv[2].
    py.start(testsupport::systemPython(), {QStringLiteral("-c"), script, arquivo, celulas});
    py.waitForFinished(30000);
    EXPECT_EQ(py.exitCode(), 0) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    // If the script fails, its output does not parse and the object is empty; the callers' checks
    // then fail on empty values.
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

} // namespace

class SeguradosMAG : public testsupport::FixtureSegurados {
protected:
    // The base case: user 9001, March 2024 given as its first day, and no limit on contract,
    // branch or service. Tests change a fresh copy.
    FiltroMAG filtro(bool empresa = false)
    {
        FiltroMAG f;
        f.empresa = empresa;
        f.competencia = QDate(2024, 3, 1);
        f.idUsuario = 9001;
        return f;
    }
    // Shared within a test: each AbreMAG replaces the rows of the one before.
    db::Query q;
};

TEST_F(SeguradosMAG, PadraoFaixasPessoasEExclusoes)
{
    // Five contracts with two coverages each make ten rows. Both sides are joined into one text,
    // so a failure prints the whole lists.
    AbreMAG(q, filtro());
    EXPECT_EQ(linhas(q).join(QStringLiteral(" | ")).toStdString(), QStringList({
                             QStringLiteral("501 ANA ZERO FUNERAL 2 0"), QStringLiteral("501 ANA ZERO MORTE 5 18"),
                             QStringLiteral("502 BETO FUNERAL 2 0"), QStringLiteral("502 BETO MORTE 7.5 31"),
                             QStringLiteral("503 CAIO FUNERAL 2 0"), QStringLiteral("503 CAIO MORTE - -"),
                             QStringLiteral("520 PESSOA 120 FUNERAL 2 0"), QStringLiteral("520 PESSOA 120 MORTE - -"),
                             QStringLiteral("530 TITULAR FALECIDO FUNERAL 2 0"), QStringLiteral("530 TITULAR FALECIDO MORTE - -")}).join(QStringLiteral(" | ")).toStdString())
        << "age 30 first band, 31 second, none outside; the lowest person of a contract-level service; the dead holder "
           "once, as himself; coverage type 2, MAPFRE, the G36 flag, status 3/7/8/22, 3 overdue, another branch and "
           "April's adhesion give no row";
}

TEST_F(SeguradosMAG, FiltrosDeContratoRegionalEServico)
{
    FiltroMAG f = filtro();
    f.cdContrato = 502;
    AbreMAG(q, f);
    EXPECT_EQ(contratos(q), QStringList{QStringLiteral("502")});
    // Starts again from the base filter, otherwise contract 502 would still limit the next
    // selection.
    f = filtro();
    f.idFilial = 2;
    AbreMAG(q, f);
    EXPECT_EQ(contratos(q), QStringList{QStringLiteral("530")}) << "the death rows are not limited by the branch choice";
    f = filtro();
    f.servicos = {11};
    AbreMAG(q, f);
    EXPECT_EQ(contratos(q), QStringList{QStringLiteral("530")});
    EXPECT_EQ(CodigoContrato(QStringLiteral("502")), std::optional<int>(502));
    // Digits alone are accepted, so no other text can get into the selection. The last case is all
    // digits but does not fit in an int.
    for (const char *ruim : {"", "5a", "1;drop table x", "-3", "99999999999"})
        EXPECT_FALSE(CodigoContrato(QString::fromLatin1(ruim)).has_value()) << ruim;
}

TEST_F(SeguradosMAG, EmpresaTodasAsPessoasEODependenteRemovido)
{
    AbreMAG(q, filtro(true));
    QStringList pessoas;
    // Limited to one coverage, so that a person with several does not appear more than once.
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("nmCobertura").asString() == QStringLiteral("MORTE"))
            pessoas << q.fieldByName("cdContrato").asString() + QLatin1Char(' ') + q.fieldByName("nmPessoa").asString();
    pessoas.sort();
    EXPECT_EQ(pessoas, (QStringList{QStringLiteral("521 DEPENDENTE REMOVIDO"), QStringLiteral("521 PESSOA 121"),
                                    QStringLiteral("521 PESSOA 153"), QStringLiteral("521 PESSOA 154")}));
    FiltroMAG abril = filtro(true);
    // April is the month after the removal, so the dependant listed for March must be gone.
    abril.competencia = QDate(2024, 4, 1);
    AbreMAG(q, abril);
    EXPECT_FALSE(linhas(q).join(' ').contains(QStringLiteral("REMOVIDO"))) << "only in the month of the removal";
}

TEST_F(SeguradosMAG, PlanilhaEscritaAntesDasMarcasEFalhaNaoMarca)
{
    // The writer passed in throws as a full disk might. ExecutaMAG must let the exception out and
    // leave no mark, which is why the marks come after the writer has returned.
    EXPECT_THROW(ExecutaMAG(q, filtro(), true, [](office::PastaDeTrabalho &) { throw std::runtime_error("sem disco"); }),
                 std::runtime_error);
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36").toInt(), 0) << "a failed workbook marks nothing";

    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("mag.xlsx"));
    // The ASSERT inside the lambda leaves the lambda and not the test, so a failed save is
    // recorded but the lines below still run.
    const ResultadoMAG r = ExecutaMAG(q, filtro(), true, [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(arq)); });
    // Rows and marks are counted differently: ten rows, one for each person and coverage, but five
    // contracts and so five marks.
    EXPECT_EQ(r.linhas, 10);
    EXPECT_EQ(r.marcados, 5);
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36 where cdCompetencia = '03/2024'").toInt(), 5);

    // Row 1 holds the validity date, row 2 the headings with the premium total, and data starts at
    // row 3. Row 5 is the third contract, whose holder is outside the age bands.
    const QJsonObject w = lePlanilha(arq, QStringLiteral("A1,B1,A3,D3,H3,N3,K2,J2,A4,N5,H5,C3"));
    EXPECT_EQ(w["_folhas"].toArray().toVariantList(), (QVariantList{"VG", "Remissivo", "Funeral"}));
    const QJsonObject vg = w["VG"].toObject();
    EXPECT_EQ(vg["A1"].toString(), QStringLiteral("VIGÊNCIA DE FATURAMENTO"));
    EXPECT_TRUE(vg["B1"].toString().startsWith(QStringLiteral("2024-03-01"))) << "B1 a date";
    EXPECT_EQ(vg["A3"].toString(), QStringLiteral("ANA ZERO"));
    // toString() gives an empty text for a number, so this passes only if the CPF was written as
    // text.
    EXPECT_EQ(vg["D3"].toString(), QStringLiteral("01234567890")) << "the CPF keeps its zero";
    EXPECT_EQ(vg["N3"].toString(), QStringLiteral("P - 18 a 30 anos"));
    EXPECT_DOUBLE_EQ(vg["K2"].toDouble(), 12.5) << "the sum of the sheet's premiums (5.00 + 7.50 + empty ones)";
    EXPECT_EQ(vg["J2"].toString(), QStringLiteral("PRÊMIO VG"));
    EXPECT_EQ(vg["N5"].toString(), QStringLiteral("P -  a  anos")) << "no band: empty bounds";
    EXPECT_DOUBLE_EQ(vg["H5"].toDouble(), 0) << "no band: a premium of 0";
    // Two heading rows and one row for each of the five contracts.
    EXPECT_EQ(w["Funeral"].toObject()["_linhas"].toInt(), 7);
    EXPECT_EQ(w["Remissivo"].toObject()["_linhas"].toInt(), 2) << "headers only";

    // a second run finds nothing unless the printed ones are asked for
    AbreMAG(q, filtro());
    EXPECT_EQ(q.recordCount(), 0);
    FiltroMAG com = filtro();
    com.incluirImpressos = true;
    // The writer does nothing here, as the marks alone are under test: the five contracts are
    // listed again but already marked, so none is added.
    EXPECT_EQ(ExecutaMAG(q, com, true, [](office::PastaDeTrabalho &) {}).marcados, 0) << "one mark per contract and competence";
    // ExecutaMAG leaves the query open, so its rows can still be counted after the call.
    EXPECT_EQ(q.recordCount(), 10);
}

TEST_F(SeguradosMAG, EmpresaTemTresColunas)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("emp.xlsx"));
    // The false turns marking off, while the workbook is written as usual.
    ExecutaMAG(q, filtro(true), false, [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(arq)); });
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36").toInt(), 0) << "marking off";
    const QJsonObject w = lePlanilha(arq, QStringLiteral("A2,B2,C2,D2,K2"));
    for (const QString &folha : {QStringLiteral("VG"), QStringLiteral("Remissivo"), QStringLiteral("Funeral")}) {
        const QJsonObject f = w[folha].toObject();
        EXPECT_EQ(f["_colunas"].toInt(), 3) << folha.toStdString();
        EXPECT_EQ(f["C2"].toString(), QStringLiteral("CPF"));
        // isNull() is false for a missing key, so this also shows that the sheet was found and the
        // cell looked up.
        EXPECT_TRUE(f["K2"].isNull());
    }
    // Two heading rows plus the four persons of contract 521, the removed dependant among them.
    EXPECT_EQ(w["VG"].toObject()["_linhas"].toInt(), 6);
}

TEST_F(SeguradosMAG, MarcaSoContratosDasFiliaisDoUsuario)
{
    // Written out instead of using EXPECT_THROW because the message is checked too: it must name
    // the contract that was refused.
    try {
        MarcaImpressos({511}, QStringLiteral("03/2024"));
        ADD_FAILURE() << "another branch's contract marked";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O contrato 511 não é de uma filial do usuário."));
    }
    // Contract 501 is one the user may mark, so the one-digit month is what gets refused.
    EXPECT_THROW(MarcaImpressos({501}, QStringLiteral("3/2024")), db::ProcedimentoRecusado);
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36").toInt(), 0);
}

// ---------------------------------------------------------------- MAPFRE

class SeguradosMAPFRE : public testsupport::FixtureSegurados {
protected:
    void SetUp() override
    {
        // The base data must be in place first, since the SQL below updates contracts and persons
        // by their ids.
        FixtureSegurados::SetUp();
        if (HasFatalFailure())
            return;
        // 501 and 502 move to MAPFRE with the remission service: 501's holder 74 at the adhesion, 502's 75;
        // 503 with 3 overdue invoices; 506 (status 3); 520 with service 13 only.
        sql(R"(
update cntContrato set flMapfre = true where idContrato in (501, 502, 503, 506, 520);
update tbgPessoaFisica set dtNascimento = '1950-01-10' where idPessoa = 101;
update tbgPessoaFisica set dtNascimento = '1949-01-10' where idPessoa = 102;
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
    (501, 12, '2024-01-10'), (502, 12, '2024-01-10'), (503, 12, '2024-01-10'), (506, 12, '2024-01-10'), (520, 13, '2024-01-10');
insert into cntFatura (idContrato, dtVencimento, vlFatura)
select 503, date '2023-01-10' + (i || ' month')::interval, 50 from generate_series(0, 2) i;
-- a dependant of 501 died on 31/01/2024
insert into cntDependente (idContrato, idPessoa) values (501, 155);
update tbgPessoaFisica set dtFalecimento = '2024-01-31' where idPessoa = 155;
insert into funOS (cdOS, idContrato, idFalecido, flOSDeMembro) values (2, 501, 155, true);
)");
    }
    // No dates and no death condition: adhesions of any day are selected. Tests narrow a copy.
    FiltroMAPFRE filtro()
    {
        FiltroMAPFRE f;
        f.idUsuario = 9001;
        return f;
    }
    db::Query q;
};

TEST_F(SeguradosMAPFRE, IdadeCoberturasEExclusoes)
{
    // Both birthdays fall on the adhesion day, 10 January 2024, so the holders are exactly 74 and
    // 75 on that day and the limit is tested at its edge.
    AbreMAPFRE(q, filtro());
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << q.fieldByName("cdContrato").asString() + QLatin1Char(' ') + q.fieldByName("nmCobertura").asString();
    // Not sorted here, so the order in which the query returns the coverages is checked as well.
    EXPECT_EQ(r, (QStringList{QStringLiteral("501 MAPFRE AUXILIO"), QStringLiteral("501 MAPFRE REMISSAO")}))
        << "aged 74 listed, 75 not; two coverages two rows; 3 overdue, status 3 and services without remission left out";
}

TEST_F(SeguradosMAPFRE, PeriodoEFalecimentoNoUltimoDia)
{
    FiltroMAPFRE f = filtro();
    f.falecimentoNoPeriodo = true;
    f.inicio = QDate(2024, 1, 1);
    f.fim = QDate(2024, 1, 31);
    AbreMAPFRE(q, f);
    // Two rows because contract 501 has two coverages. Its adhesion on 10 January and its
    // dependant's death on 31 January both lie in the period.
    EXPECT_EQ(q.recordCount(), 2) << "a death on the final date counts";
    // One day shorter, and the death falls outside. The adhesion is still inside, so an adhesion
    // alone is not enough when deaths are asked for.
    f.fim = QDate(2024, 1, 30);
    AbreMAPFRE(q, f);
    EXPECT_EQ(q.recordCount(), 0);
    f.falecimentoNoPeriodo = false;
    // A period of a single day, the adhesion date itself, so both ends have to be inclusive.
    f.inicio = f.fim = QDate(2024, 1, 10);
    AbreMAPFRE(q, f);
    EXPECT_EQ(q.recordCount(), 2) << "an adhesion on the final date counts";

    // campo tells which date is wrong: 0 none, 1 the initial, 2 the final. Two blank masks are
    // accepted unless deaths are asked for. A blank initial date with a final one gives 1, and so
    // does 31/02/2024 even though the other date is also impossible to fault.
    const struct {
        const char *ini, *fim;
        bool obito;
        int campo;
    } casos[] = {{"  /  /    ", "  /  /    ", false, 0}, {"01/01/2024", "  /  /    ", false, 2}, {"  /  /    ", "31/01/2024", false, 1},
                 {"  /  /    ", "  /  /    ", true, 1}, {"31/02/2024", "31/03/2024", false, 1}, {"01/01/2024", "31/01/2024", true, 0}};
    for (const auto &c : casos) {
        const PeriodoDigitado p = LePeriodo(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim), c.obito);
        EXPECT_EQ(p.campo, c.campo) << c.ini << " " << c.fim;
        if (c.campo == 1) {
            EXPECT_EQ(p.erro, QStringLiteral("A Data Inicial digitada é inválida!"));
        } else if (c.campo == 2) {
            EXPECT_EQ(p.erro, QStringLiteral("A Data Final digitada é inválida!"));
        }
    }
}

TEST_F(SeguradosMAPFRE, Planilha)
{
    AbreMAPFRE(q, filtro());
    office::PastaDeTrabalho p;
    // The three texts are the lines above the table. The third, the period, lands in D4; two blank
    // masks without deaths read as an adhesion on any date.
    PlanilhaMAPFRE(p, q, {QStringLiteral("Filiais: Todas as Filiais"), QString(),
                          TextoPeriodo(QStringLiteral("  /  /    "), QStringLiteral("  /  /    "), false)});
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("mapfre.xlsx"));
    ASSERT_TRUE(p.salvar(arq));
    // Row 6 holds the column headings and row 7 the first data row, which is contract 501.
    const QJsonObject w = lePlanilha(arq, QStringLiteral("A1,D2,D4,A6,F6,A7,B7,D7,F7,I7,N7"));
    const QJsonObject s = w["Contratos MAPFRE"].toObject();
    EXPECT_EQ(s["A1"].toString(), QStringLiteral("Contratos MAPFRE"));
    EXPECT_EQ(s["D4"].toString(), QStringLiteral("Adesão em qualquer data"));
    EXPECT_EQ(s["F6"].toString(), QStringLiteral("Vl. Prêmio"));
    EXPECT_EQ(s["A7"].toString(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(s["B7"].toString(), QStringLiteral("501"));
    EXPECT_TRUE(s["D7"].toString().startsWith(QStringLiteral("1950-01-10")));
    // The premium is stored as a number; as text it would read back as 0.
    EXPECT_DOUBLE_EQ(s["F7"].toDouble(), 1.2);
    EXPECT_EQ(s["I7"].toString(), QStringLiteral("01234567890"));
    EXPECT_DOUBLE_EQ(s["_largD"].toDouble(), 18);
    // With deaths asked for, the sentence names both events; this is checked on the text alone,
    // without a second workbook.
    EXPECT_EQ(TextoPeriodo(QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"), true),
              QStringLiteral("Adesão e Falecimento entre 01/01/2024 e 31/01/2024"));
}
