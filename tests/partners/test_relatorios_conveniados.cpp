/*
 * Runs the partner reports against a test database and checks row counts and a few values, then
 * prints the health card to PDF and reads its text back. The fixture enters user 9400 and two
 * partners on different branches. Each report test adds its own agreements, visits or ratings with
 * SQL, fills a filter and hands it with a db::Query to an Abre function. Query and filter are
 * reused within a test, so a later step starts from the filter values the earlier one left.
 */
#include "tests/support/PgFixture.h"

#include "partners/convenios/RelatoriosConveniados.h"

#include "core/db/Query.h"
#include "core/report/Report.h"
#include "partners/telas/frmImpCartaoSaude2.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;
using namespace conveniados;

namespace {

// Branches 1 "MATRIZ" (the user's) and 2; service 1; partner 10 (branch 1) with addresses in two cities; partner 11 on branch 2, which the user does not see.
class RelatoriosConveniados : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure inside DbTest::SetUp leaves only that function, so it has to be checked
        // here before the inserts run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        // Comes before the SQL because the update of segUsuario in it changes nothing unless the
        // row of person 9400 already exists.
        entraComo(9400, QStringLiteral("conv"), {});
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA') on conflict do nothing;
insert into conCategoria (idCategoria, nmCategoria) overriding system value values (1, 'CLÍNICA');
insert into conServico (idServico, nmServico) overriding system value values (1, 'CONSULTA');
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial,
                           idCategoria, dsURL, nmContato1) overriding system value
values (10, false, 'CLINICA DEZ', '11.222.333/0001-81', '62999990001', 'clinica', upper(md5('segredo')), 1, 1, 'c.pdf', 'ANA');
update segUsuario set idFilial = 1 where idPessoa = 9400;
insert into segVisibilidadeFilial (idUsuario, idFilial) values (9400, 1) on conflict do nothing;
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (91, 'GOIÁS', 'GO') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) values (91, 'GOIANIA', 91), (92, 'ANAPOLIS', 91) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) values (91, 'CENTRO', 91), (92, 'JUNDIAI', 92) on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) overriding system value
    values (91, 'RUA A', 91), (92, 'RUA B', 92) on conflict do nothing;
insert into conEnderecoConveniado (idConveniado, idLogradouro, nnEndereco) values (10, 91, '1'), (10, 92, '2');
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial,
                           idCategoria, dsURL, nmContato1, nnQualificacao) overriding system value
values (11, false, 'CLINICA ONZE', '11.444.777/0001-61', '62999990002', 'onze', upper(md5('x')), 2, 1, 'a.pdf', 'BIA', 0);
insert into conEnderecoConveniado (idConveniado, idLogradouro, nnEndereco) values (11, 91, '3');
)"));
    }
    // Counts by walking the whole result, which leaves the query at its end; callers go back with
    // first() before they read a value.
    int linhas(db::Query &q)
    {
        int n = 0;
        for (q.first(); !q.eof(); q.next())
            ++n;
        return n;
    }
};

// Two agreements in force count the partner twice in the summary, once in the distinct detail; a
// deactivated price and a partner outside the visible branches are left out; a city filter narrows.
TEST_F(RelatoriosConveniados, ServicosOferecidos)
{
    // Partner 10 has an agreement ending today, one running for 30 more days and one that ended
    // yesterday. The expected count of 2 means that the last day still counts as in force and the
    // day after does not.
    sql(QStringLiteral("insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, current_date - 10, current_date),"
                       " (10, current_date - 1, current_date + 30), (11, current_date - 1, current_date + 30), (10, current_date - 30, current_date - 1);"
                       "insert into conServico (idServico, nmServico) overriding system value values (2, 'EXAME');"
                       "insert into conServicoConveniado (idServico, idConveniado, flDesativado) values (1, 10, false), (2, 10, true), (1, 11, false);"));
    db::Query q;
    FiltroListaServicos f;
    f.idUsuarioLogado = 9400;
    f.idCidade = 91;
    AbreListaServicos(q, f);
    ASSERT_EQ(linhas(q), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("nmConveniado")).toString(), QStringLiteral("CLINICA DEZ"));
    AbreResumoServicos(q, f);
    ASSERT_EQ(linhas(q), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("Qtd")).toInt(), 2);
    f.idCidade = 0;
    // The only price of service 2 is the deactivated one of partner 10, so the list must be empty
    // although that partner has agreements in force.
    f.servicos = {2};
    AbreListaServicos(q, f);
    EXPECT_EQ(linhas(q), 0) << "a deactivated price is not offered";
}

TEST_F(RelatoriosConveniados, ClassificacaoSemEstrelas)
{
    // Partner 11 moves to the user's branch so that visibility does not hide it here. It was
    // inserted with rating 0, while partner 10 gets 3.
    sql(QStringLiteral("update conConveniado set nnQualificacao = 3 where idConveniado = 10;"
                       "update conConveniado set idFilial = 1 where idConveniado = 11;"));
    db::Query q;
    // Zero is a rating to match like the others, not a sign for "no filter": {0} gives partner 11
    // alone.
    AbreClassificacao(q, {0}, 9400);
    ASSERT_EQ(linhas(q), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("nmConveniado")).toString(), QStringLiteral("CLINICA ONZE"));
    AbreClassificacao(q, {0, 3}, 9400);
    ASSERT_EQ(linhas(q), 2);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("nnQualificacao")).toInt(), 3) << "best first";
}

// Two addresses: each visit twice, once per city; a city filter keeps the line of that city; the
// period takes the whole end day.
TEST_F(RelatoriosConveniados, VisitasPorEndereco)
{
    // With both period dates on 10 March, the visit at 17:30 is in and the one at 08:00 the next
    // day is out. The one visit left gives two lines, one for each address of partner 10.
    sql(QStringLiteral("insert into conConveniadoVisita (idConveniado, idUsuarioVisita, dtVisita, dsObservacao)"
                       " values (10, 9400, '2026-03-10 17:30', 'OK'), (10, 9400, '2026-03-11 08:00', 'FORA');"));
    db::Query q;
    FiltroPeriodo f;
    f.idUsuarioLogado = 9400;
    f.de = QDate(2026, 3, 10);
    f.ate = QDate(2026, 3, 10);
    AbreVisitas(q, f);
    EXPECT_EQ(linhas(q), 2);
    f.idCidade = 92;
    AbreVisitas(q, f);
    ASSERT_EQ(linhas(q), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("nmCidade")).toString(), QStringLiteral("ANAPOLIS"));
    // The report gives the date as day/month/year text without the 17:30 of the stored value.
    EXPECT_EQ(q.value(QStringLiteral("dtVisita")).toString(), QStringLiteral("10/03/2026"));
}

// Two agreements starting in the period: listed and counted twice; no registering user: "SEM INFORMAÇÃO".
TEST_F(RelatoriosConveniados, CadastradosPorUsuario)
{
    // Start dates on both edges of the period, 1 and 31 March, are counted and 1 April is not,
    // hence 2 in the detail and in the summary.
    sql(QStringLiteral("update conConveniado set idUsuarioCadastro = null where idConveniado = 10;"
                       "insert into conConvenio (idConveniado, dtInicio, dtFim) values (10, '2026-03-01', null), (10, '2026-03-31', null),"
                       " (10, '2026-04-01', null);"));
    db::Query q;
    FiltroPeriodo f;
    f.idUsuarioLogado = 9400;
    f.de = QDate(2026, 3, 1);
    f.ate = QDate(2026, 3, 31);
    AbreCadastradosAnalitico(q, f);
    EXPECT_EQ(linhas(q), 2);
    AbreCadastradosResumo(q, f);
    ASSERT_EQ(linhas(q), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("nmUsuario")).toString(), QString::fromUtf8("SEM INFORMAÇÃO"));
    EXPECT_EQ(q.value(QStringLiteral("Qtd")).toInt(), 2);
}

// Highlight levels by name; the listed branches narrow the report; no branch listed, the visible ones.
TEST_F(RelatoriosConveniados, Profissionais)
{
    sql(QStringLiteral("insert into conEspecialidade (idEspecialidade, nmEspecialidade) overriding system value values (1, 'PEDIATRIA');"
                       "insert into conEspecialidadeConveniado (idEspecialidade, idConveniado) values (1, 10), (1, 11);"
                       "update conConveniado set destaqueSite = 2, destaqueApp = null where idConveniado = 10;"));
    db::Query q;
    FiltroProfissionais f;
    f.idUsuarioLogado = 9400;
    // Branch 2 is listed although the user does not see it, and its partner still appears: a
    // filled list takes the place of the visibility rule, which applies once the list is empty.
    f.filiais = {1, 2};
    AbreProfissionais(q, f);
    EXPECT_EQ(linhas(q), 3) << "partner 10 at two addresses, partner 11 at one";
    f.filiais = {1};
    AbreProfissionais(q, f);
    ASSERT_EQ(linhas(q), 2);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("destaqueSite")).toString(), QStringLiteral("Prata"));
    EXPECT_EQ(q.value(QStringLiteral("destaqueApp")).toString(), QString::fromUtf8("Não Informado"));
    f.filiais.clear();
    AbreProfissionais(q, f);
    EXPECT_EQ(linhas(q), 2) << "only the visible branch";
}

// The card prints the names as typed, quotes included; "Limpar Campos" clears the ten fields.
TEST_F(RelatoriosConveniados, CartaoSaude)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartao.pdf"));
    // The hook receives the finished report in place of a preview window, so the test can export
    // it to a file.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) { r.exportPdf(pdf); };
    TfrmImpCartaoSaude2 t;
    // Fills the first and the last of the ten fields, so a card that stops short of the tenth name
    // fails; the apostrophe checks that quotes reach the page unchanged.
    t.edtNomes.at(0)->setText(QStringLiteral("JOANA D'ARC"));
    t.edtNomes.at(9)->setText(QStringLiteral("PEDRO"));
    t.btnVisualizar->click();
    // The lambda refers to local variables of this test, so it must be taken out of the shared
    // hook before they go out of scope.
    TfrmImpContratoPai::Visualizador() = nullptr;
    QProcess p;
    // The "-" sends the extracted text to standard output, where it is read without a second file.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("JOANA D'ARC"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PEDRO"))) << texto.toStdString();
    t.btnAtualizaCartao->click();
    for (const QLineEdit *e : t.edtNomes)
        EXPECT_TRUE(e->text().isEmpty());
}

} // namespace
