/*
 * Tests the SVA register and what is built from it: the stored procedures, the editing screen, the
 * mailing of contract additives as PDF files, and the monthly count per SVA. CadastroSVA creates
 * its rows through the insert procedure, so its user needs the screen's code. MalaDireta writes
 * its rows with plain SQL, then opens a query that the grouping, PDF or spreadsheet functions
 * read. Prices are chosen so that each expected value can be worked out from the inserted rows.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "partners/convenios/MalaDiretaSVA.h"
#include "partners/convenios/SVACompetencia.h"
#include "core/office/Planilha.h"
#include "partners/telas/frmCadSVA.h"
#include "partners/telas/frmMalaDiretaSVA.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/DataGrid.h"
#include <QToolButton>

#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Turns a refusal into text: an empty result means the procedure accepted the call. Just
// ProcedimentoRecusado is caught, so an exception outside that type leaves the helper and fails
// the test instead of passing for a refusal.
QString recusa(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const db::ProcedimentoRecusado &e) {
        // The server's own text comes first; the exception's message stands in when the server
        // sent none, to keep a refusal apart from the empty string of success.
        return e.mensagemServidor().isEmpty() ? e.message() : e.mensagemServidor();
    }
    return QString();
}

// Holds the arguments that insert and update share. The old and new prices stay 0 and only the
// current ones vary; the caller adds idSVA, as output for an insert or input for an update, and
// Retorno.
QList<db::ArgProc> valores(const QString &ds, double custo, double venda)
{
    return {{QStringLiteral("dsSVA"), ds},
            {QStringLiteral("vlCustoAntigo"), 0},
            {QStringLiteral("vlCustoAtual"), custo},
            {QStringLiteral("vlCustoNovo"), 0},
            {QStringLiteral("vlVendaAntigo"), 0},
            {QStringLiteral("vlVendaAtual"), venda},
            {QStringLiteral("vlVendaNovo"), 0}};
}

class CadastroSVA : public DbTest {
protected:
    // Returns the procedure's output values, from which the tests read the new idSVA. A refusal
    // arrives as an exception, so calls expected to fail are wrapped in recusa.
    QVariantMap inclui(const QString &ds, double custo, double venda)
    {
        QList<db::ArgProc> a = valores(ds, custo, venda);
        a.append({QStringLiteral("idSVA"), QVariant(), db::ParamDir::Out});
        a.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
        return db::executaProc(QStringLiteral("SPIfisSVA"), a);
    }
    // gtest builds a new fixture object for each test, so the recorder starts empty and holds the
    // messages of one test only.
    MessageRecorder msgs;
};

// Without the screen's code nothing is written; negative values are refused; the text is kept as typed.
TEST_F(CadastroSVA, GravaComCodigoEValores)
{
    entraComo(9500, QStringLiteral("semcodigo"), {});
    EXPECT_FALSE(recusa([&] { inclui(QStringLiteral("X"), 1, 2); }).isEmpty());
    entraComo(9501, QStringLiteral("sva"), {102031700});
    EXPECT_NE(recusa([&] { inclui(QStringLiteral("X"), -1, 2); }), QString());
    // The count below looks for this text of 251 characters and for 'X' together, so none of the
    // three refused inserts may have left a row.
    const QString longa(251, QLatin1Char('a'));
    EXPECT_NE(recusa([&] { inclui(longa, 1, 2); }), QString());
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from fisSVA where dsSVA in ('X', '%1')").arg(longa)).toInt(), 0);
    // Zero is the lowest accepted price, next to the refused -1. The outer spaces and the quote in
    // the text must come back unchanged.
    const int id = inclui(QStringLiteral(" Telemedicina d'Ouro "), 0, 0).value(QStringLiteral("idSVA")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select dsSVA from fisSVA where idSVA = %1").arg(id)).toString(),
              QStringLiteral(" Telemedicina d'Ouro "));
    QList<db::ArgProc> u = valores(QStringLiteral("T"), 1.5, 9.9);
    // Here idSVA is an input that picks the row, where the insert returns it.
    u.prepend({QStringLiteral("idSVA"), id});
    u.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
    EXPECT_EQ(recusa([&] { db::executaProc(QStringLiteral("SPUfisSVA"), u); }), QString());
    EXPECT_EQ(ownerValue(QStringLiteral("select vlVendaAtual from fisSVA where idSVA = %1").arg(id)).toDouble(), 9.9);
}

// An SVA linked to a service stays; the value without SVA subtracts the current sale values of the
// service's SVAs, nothing when the contract's SVAs are switched off.
TEST_F(CadastroSVA, ExclusaoEValorSemSVA)
{
    entraComo(9501, QStringLiteral("sva"), {102031700});
    const int a = inclui(QStringLiteral("A"), 1, 10).value(QStringLiteral("idSVA")).toInt();
    const int b = inclui(QStringLiteral("B"), 1, 5).value(QStringLiteral("idSVA")).toInt();
    const int livre = inclui(QStringLiteral("C"), 1, 5).value(QStringLiteral("idSVA")).toInt();
    sql(QStringLiteral(
        "insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'PLANOS');"
        "insert into cntServico (idServico, dsServico, idVevevServico) overriding system value values (60, 'PLANO', 6);"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA', true);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo) overriding system value"
        " values (502, 1002, 701, 1, 1);"));
    const int idServico = 60;
    // A and B become linked to the service and C stays free, which gives one SVA that must be kept
    // and one that can be deleted.
    sql(QStringLiteral("insert into fisSVAServico (idSVA, idServico) values (%1, %3), (%2, %3);").arg(a).arg(b).arg(idServico));
    // Gives the refusal text, or an empty string when the row was deleted.
    auto exclui = [&](int id) {
        return recusa([&] {
            db::executaProc(QStringLiteral("SPDfisSVA"), {{QStringLiteral("idSVA"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
    };
    EXPECT_NE(exclui(a), QString());
    EXPECT_EQ(exclui(livre), QString());
    // Both ids are counted at once: 1 means that A survived the refused deletion and C is really
    // gone.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from fisSVA where idSVA in (%1, %2)").arg(a).arg(livre)).toInt(), 1);
    const int idContrato = 502;
    // The price of 100 is passed in, as the service row has none set. The same query runs twice,
    // so the cancellation row inserted in between is the only cause of the different results.
    const QString valor = QStringLiteral("select fnVlServicoSemSVA(%1, %2, 100)").arg(idContrato).arg(idServico);
    // 100 less the sale values 10 of A and 5 of B; their cost of 1 each plays no part.
    EXPECT_EQ(ownerValue(valor).toDouble(), 85.0);
    sql(QStringLiteral("insert into cntContratoSVACancelado (idContrato, idUsuario) values (%1, 9501);").arg(idContrato));
    EXPECT_EQ(ownerValue(valor).toDouble(), 100.0);
}

// The search takes a quote literally; a new row shows alone after the save.
TEST_F(CadastroSVA, TelaBuscaEGrava)
{
    entraComo(9501, QStringLiteral("sva"), {102031700});
    inclui(QStringLiteral("PLANO D'OURO"), 1, 2);
    inclui(QStringLiteral("PLANO PRATA"), 1, 2);
    TfrmCadSVA t;
    t.show();
    // The fragment lies in the middle of "PLANO D'OURO", so the search must match inside the text
    // and not only at its start.
    t.edtTextoLocaliza->setText(QStringLiteral("D'OU"));
    t.btnLocaliza->click();
    ASSERT_EQ(t.QRY.recordCount(), 1);
    EXPECT_EQ(t.QRY.fieldByName(QStringLiteral("dsSVA")).asString(), QStringLiteral("PLANO D'OURO"));
    t.tbtCancela->click();
    t.dbg->selectRow(0);
    t.tbtAltera->click();
    ASSERT_EQ(t.GetOp(), TOperacao::u);
    t.edtVlVendaAtual->setValor(7.5);
    t.tbtGrava->click();
    EXPECT_NE(t.GetOp(), TOperacao::u);
    // No message is expected, so each one is reported as a failure with its text, which shows why
    // a save was refused.
    for (const auto &m : msgs.messages)
        ADD_FAILURE() << m.text.toStdString();
    // Both rows were inserted with a sale value of 2, so a count of 1 shows that the save changed
    // the selected row and left the other alone.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from fisSVA where vlVendaAtual = 7.5")).toInt(), 1);
}

// The row loaded for alteration keeps its version: saved unchanged it is written; changed meanwhile by
// another connection it is refused, nothing written, the typing kept.
TEST_F(CadastroSVA, VersaoDoRegistro)
{
    entraComo(9501, QStringLiteral("sva"), {102031700});
    const int id = inclui(QStringLiteral("PLANO OURO"), 1, 2).value(QStringLiteral("idSVA")).toInt();
    TfrmCadSVA t;
    t.show();
    // Finds the row in the query, selects the same position in the grid and starts the alteration,
    // which loads the row with its version. A failed ASSERT in here leaves only the lambda, so the
    // test itself goes on.
    auto altera = [&] {
        ASSERT_TRUE(t.QRY.locate(QStringLiteral("idSVA"), id));
        t.dbg->selectRow(t.QRY.recNo());
        t.tbtAltera->click();
        ASSERT_EQ(t.GetOp(), TOperacao::u);
    };
    altera();
    t.tbtGrava->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_NE(t.GetOp(), TOperacao::u);

    // The row has to be loaded before the other connection writes; loaded afterwards, it would
    // carry the new version and the save would not be refused.
    altera();
    db::Connection outra(QStringLiteral("qv_test_outro_usuario"));
    outra.setParams(database->ownerParams());
    outra.open();
    // A plain update, made outside the screen and its procedures, is enough to make the loaded
    // version stale.
    outra.exec(QStringLiteral("update fisSVA set vlVendaAtual = 3 where idSVA = %1").arg(id));
    t.edtVlVendaAtual->setValor(9);
    t.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O registro foi alterado por outro usuário. Carregue-o novamente."));
    EXPECT_EQ(t.GetOp(), TOperacao::u);
    // Three values tell the outcomes apart: 2 was loaded, 3 was written by the other connection
    // and 9 was typed. The screen keeps 9 and the table keeps 3.
    EXPECT_EQ(t.edtVlVendaAtual->Valor(), 9.0);
    EXPECT_EQ(ownerValue(QStringLiteral("select vlVendaAtual from fisSVA where idSVA = %1").arg(id)).toDouble(), 3.0);
}

// Active contracts 1001.. of branch 1 holding service 60 (SVAs 1 and 2) and some service 61 (SVAs 3
// and 4); contract 999 has an inactive status.
class MalaDireta : public DbTest {
protected:
    MessageRecorder msgs;
    void SetUp() override
    {
        DbTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so without this
        // check the inserts would run on a set-up that did not complete.
        if (HasFatalFailure())
            return;
        // Service 60 costs 100 with SVAs of 10 and 5, leaving 85; service 61 costs 50 with SVAs of
        // 3 and 2, leaving 45. Contract 999 holds service 60 like the active ones, so only its
        // status can keep it out.
        sql(QStringLiteral(
            "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;"
            "insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'PLANOS');"
            "insert into cntServico (idServico, dsServico, idVevevServico, vlServico) overriding system value"
            " values (60, 'PLANO A', 6, 100), (61, 'PLANO B', 6, 50);"
            "insert into fisSVA (idSVA, dsSVA, vlVendaAtual) overriding system value"
            " values (1, 'SVA 1', 10), (2, 'SVA 2', 5), (3, 'SVA 3', 3), (4, 'SVA 4', 2);"
            "insert into fisSVAServico (idSVA, idServico) values (1, 60), (2, 60), (3, 61), (4, 61);"
            "insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'CANCELADO', false) on conflict do nothing;"
            "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA', true);"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial) overriding system value"
            " values (999, 999, 701, 2, 1, 1);"
            "insert into cntServicoContrato (idContrato, idServico) values (999, 60);"));
    }
    // Creates contracts 1001 to 1000 + n, all of person 701 and each with service 60 alone. A
    // second call in the same test would insert the same ids again.
    void contratos(int n)
    {
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial) overriding system value"
                           " select 1000 + g, 1000 + g, 701, 1, 1, 1 from generate_series(1, %1) g;"
                           "insert into cntServicoContrato (idContrato, idServico) select 1000 + g, 60 from generate_series(1, %1) g;").arg(n));
    }
    // Counts the contracts in each group. A contract spans several rows, one per service or SVA,
    // so only its row with numero 1 is counted.
    QList<int> contratosPorGrupo(db::Query &q)
    {
        QList<int> r;
        for (q.first(); !q.eof(); q.next()) {
            const int g = q.value(QStringLiteral("GroupNumber")).toInt();
            // Group numbers start at 1, so the list grows until index g - 1 exists. A group
            // without a row of numero 1 would show as 0 instead of vanishing.
            while (r.size() < g)
                r << 0;
            if (q.value(QStringLiteral("numero")).toInt() == 1)
                ++r[g - 1];
        }
        return r;
    }
};

// Files of exactly Q contracts: 25 give 10, 10 and 5; 20 give two files; the inactive contract is out.
TEST_F(MalaDireta, GruposDeQContratos)
{
    contratos(25);
    db::Query q;
    conveniados::AbreMalaDiretaSVA(q, 1, {60}, 10);
    EXPECT_EQ(contratosPorGrupo(q), (QList<int>{10, 10, 5}));
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("qtContratosTotal")).toInt(), 25);
    // Leaves service 60 with contracts 1001 to 1020 and the inactive 999. Twenty is an exact
    // multiple of 10, the case where a wrong rounding would add an empty third group.
    sql(QStringLiteral("delete from cntServicoContrato where idContrato > 1020;"));
    conveniados::AbreMalaDiretaSVA(q, 1, {60}, 10);
    EXPECT_EQ(contratosPorGrupo(q), (QList<int>{10, 10}));
    EXPECT_EQ(conveniados::GruposMalaDireta(q), (QList<int>{1, 2}));
    conveniados::AbreMalaDiretaSVA(q, 2, {60}, 10);
    EXPECT_TRUE(conveniados::GruposMalaDireta(q).isEmpty()) << "no contract: no file";
}

// Two services with two SVAs each: two service rows at their value without SVA, then four SVA rows;
// SVAs switched off: the service rows alone at the full price.
TEST_F(MalaDireta, LinhasDoAditivo)
{
    contratos(1);
    sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico) values (1001, 61);"));
    db::Query q;
    conveniados::AbreMalaDiretaSVA(q, 1, {60, 61}, 10);
    // FiltrarAntes is 1 on service rows and 0 on SVA rows. The SVA rows reuse dsServico for the
    // SVA's name and vlServicoMenosSVA for its sale value.
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << QStringLiteral("%1 %2 %3").arg(q.value(QStringLiteral("FiltrarAntes")).toInt())
                      .arg(q.value(QStringLiteral("dsServico")).toString())
                      .arg(q.value(QStringLiteral("vlServicoMenosSVA")).toDouble());
    // The six values add up to 150, the full price of both services: splitting out the SVAs must
    // not change the contract's total.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 PLANO A 85"), QStringLiteral("1 PLANO B 45"), QStringLiteral("0 SVA 1 10"),
                                   QStringLiteral("0 SVA 2 5"), QStringLiteral("0 SVA 3 3"), QStringLiteral("0 SVA 4 2")}));
    sql(QStringLiteral("insert into cntContratoSVACancelado (idContrato) values (1001);"));
    conveniados::AbreMalaDiretaSVA(q, 1, {60, 61}, 10);
    linhas.clear();
    for (q.first(); !q.eof(); q.next())
        linhas << QStringLiteral("%1 %2").arg(q.value(QStringLiteral("dsServico")).toString()).arg(q.value(QStringLiteral("vlServicoMenosSVA")).toDouble());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("PLANO A 100"), QStringLiteral("PLANO B 50")}));
}

// One PDF per group, named by branch and group, with the author and creator of the additives.
TEST_F(MalaDireta, ArquivosPdf)
{
    contratos(3);
    db::Query q;
    // Three contracts at two per file give one file with two contracts and one with a single
    // contract.
    conveniados::AbreMalaDiretaSVA(q, 1, {60}, 2);
    QTemporaryDir dir;
    const QStringList arquivos = conveniados::GravaArquivosMalaDireta(q, QStringLiteral("MalaDiretaSVA"), dir.path(), QStringLiteral("MATRIZ"));
    ASSERT_EQ(arquivos, (QStringList{dir.filePath(QStringLiteral("MATRIZ-1.pdf")), dir.filePath(QStringLiteral("MATRIZ-2.pdf"))}));
    QProcess p;
    // Needs the pdfinfo program on the machine; if it cannot be started, the wait returns false
    // and the ASSERT ends the test.
    p.start(QStringLiteral("pdfinfo"), {arquivos.first()});
    ASSERT_TRUE(p.waitForFinished());
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Comercial\\n")))) << info.toStdString();
    // The first file holds two contracts of two pages each, hence 4.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << "two pages a contract: " << info.toStdString();
}

TEST(CompetenciaSVA, Validade)
{
    // A competence needs a two-digit month from 01 to 12 before the year. The text of blanks
    // around a slash is an input left unfilled and is invalid as well.
    for (const auto &[texto, valida] : std::vector<std::pair<QString, bool>>{{QStringLiteral("02/2024"), true},
                                                                           {QStringLiteral("13/2024"), false},
                                                                           {QStringLiteral("00/2024"), false},
                                                                           {QStringLiteral("  /    "), false},
                                                                           {QStringLiteral("1/2024"), false}})
        EXPECT_EQ(conveniados::CompetenciaValida(texto), valida) << texto.toStdString();
}

// The month's active contracts count each SVA of their single administrative services; an empty month
// keeps the title, the competence line and the headings.
TEST_F(MalaDireta, SVAPorCompetencia)
{
    contratos(3);
    // Only service 60 gets both flags. Contract 1003 is inactive in 03/2026 and active in 04/2026,
    // so it shows whether the count goes by the month asked for or by activity in just any month.
    sql(QStringLiteral("update cntServico set flUnico = true, flQuorvane = true where idServico = 60;"
                       "insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia, flAtivo)"
                       " values (1001, '03/2026', true), (1002, '03/2026', true), (1003, '03/2026', false), (1003, '04/2026', true);"));
    db::Query q;
    conveniados::AbreSVAPorCompetencia(q, QStringLiteral("03/2026"));
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << QStringLiteral("%1 %2 %3").arg(q.value(QStringLiteral("dsSVA")).toString())
                      .arg(q.value(QStringLiteral("vlSVA")).toDouble()).arg(q.value(QStringLiteral("qtSVA")).toInt());
    // Contracts 1001 and 1002 count once for each SVA of service 60. SVAs 3 and 4 belong to
    // service 61, which no contract here holds.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("SVA 1 10 2"), QStringLiteral("SVA 2 5 2")}));
    office::PastaDeTrabalho cheia;
    conveniados::MontaPlanilhaSVAPorCompetencia(cheia, QStringLiteral("03/2026"), q);
    // Cells count from 1. The headings are in row 4 and the data starts in row 5, so row 6 is SVA
    // 2 and column 3 its quantity.
    EXPECT_EQ(cheia.planilha(0)->celula(6, 3)->valor.toInt(), 2);

    conveniados::AbreSVAPorCompetencia(q, QStringLiteral("05/2026"));
    office::PastaDeTrabalho vazia;
    conveniados::MontaPlanilhaSVAPorCompetencia(vazia, QStringLiteral("05/2026"), q);
    const office::Planilha *p = vazia.planilha(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nome(), QString::fromUtf8("SVA por Competência"));
    EXPECT_EQ(p->celula(1, 1)->valor.toString(), QString::fromUtf8("SVA por Competência"));
    EXPECT_EQ(p->celula(2, 1)->valor.toString(), QString::fromUtf8("Competência: 05/2026"));
    EXPECT_EQ(p->celula(4, 3)->valor.toString(), QStringLiteral("Quantidade"));
    // Four rows means that the sheet ends at the headings when the month has no data.
    EXPECT_EQ(p->linhas(), 4);
}

// The screen refuses a run without branch, service, quantity or folder, and writes the files of the
// checked branches.
TEST_F(MalaDireta, TelaLancaArquivos)
{
    contratos(25);
    sql(QStringLiteral("insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA') on conflict do nothing;"
                       "update tbgFilial set idRamoDeAtividade = 1 where idFilial = 1;"
                       "update cntServico set flQuorvane = true;"));
    entraComo(9502, QStringLiteral("mala"), {106050200});
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9502, 1);"));
    QTemporaryDir dir;
    TfrmMalaDiretaSVA t;
    t.show();
    ASSERT_EQ(t.lsvFiliais->count(), 1);
    ASSERT_EQ(t.lsvServicos->count(), 2);
    // Each click on btnLancar comes after one more input has been filled in, so the six clicks
    // meet the checks in turn: branch, service, quantity, empty folder, folder that does not
    // exist, and finally success.
    t.btnLancar->click();
    t.chbMarcarTodasFiliais->click();
    t.btnLancar->click();
    t.lsvServicos->item(0)->setCheckState(Qt::Checked);
    t.btnLancar->click();
    t.edtQtContratos->setValue(10);
    t.btnLancar->click();
    // This subfolder of the temporary directory is never created, which separates an invalid
    // folder from one left empty.
    t.edtDsCaminho->setText(dir.filePath(QStringLiteral("nada")));
    t.btnLancar->click();
    t.edtDsCaminho->setText(dir.path());
    t.btnLancar->click();
    QStringList textos;
    for (const auto &m : msgs.messages)
        textos << m.text;
    // The whole list is compared, so an extra, missing or reordered message fails the test too.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Marque pelo menos uma filial na lista"), QStringLiteral("Marque pelo menos um serviço na lista"),
                                   QStringLiteral("Digite a quantidade de contratos"),
                                   QString::fromUtf8("É necessário definir a pasta onde os arquivos serão salvos."),
                                   QString::fromUtf8("A pasta definida é inválida."), QString::fromUtf8("Operação concluída!")}));
    // 25 contracts at 10 per file give files of 10, 10 and 5. This also depends on the first item
    // in the list being service 60, since these contracts hold no other.
    EXPECT_EQ(t.ArquivosGerados.size(), 3);
}

} // namespace
