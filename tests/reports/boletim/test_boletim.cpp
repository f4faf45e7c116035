// The management bulletins: every section over one small fixture (counts once per key, the user's
// branches only, bands, NPS), and the filter checks.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "reports/boletim/Boletim.h"
#include "reports/boletim/PlanilhaBoletim.h"
#include "reports/telas/frmImpBoletimADM.h"
#include "reports/telas/frmImpBoletimADMNovo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using testsupport::DbTest;

// GoogleTest finds PrintTo through argument-dependent lookup, and QString lives in the global
// namespace, so this overload has to stay outside the unnamed namespace below. It makes a failed
// comparison print readable text instead of a container of characters.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Regionals NORTE (1, clRed) and SUL (2); branches CENTRO (10, NORTE), PRAIA (11, SUL) and OCULTA (13,
// NORTE), which the user 9100 does not see. Operations 1 (sale), 3 (contract change), 10 (add-on); sale
// types NOVA (1, in the bulletin) and OUTRA (2); rejection types DOCUMENTO (1) and ASSINATURA (2).
const char *const kBase = R"SQL(
insert into tbgRegional (idRegional, nmRegional, cdCor) overriding system value values (1, 'NORTE', 'clRed'), (2, 'SUL', null);
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value
    values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'FUNERÁRIO') on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa, idRamoDeAtividade) overriding system value
    values (10, 'CENTRO', 1, 1, 1), (11, 'PRAIA', 2, 2, 1), (13, 'OCULTA', 1, 1, 1);
insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (1, 'VENDA', false), (3, 'ALTERAÇÃO', true),
    (10, 'ADITIVO', true) on conflict (idOperacao) do update set nmOperacao = excluded.nmOperacao, flSolicitacao = excluded.flSolicitacao;
insert into comTipoVenda (idTipoVenda, nmTipoVenda, flBoletimAdmPosVenda) overriding system value
    values (1, 'NOVA', true), (2, 'OUTRA', false);
insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value
    values (1, 'DOCUMENTO'), (2, 'ASSINATURA');
delete from comPosVendaStatus;
insert into comPosVendaStatus (idPosVendaStatus, nmStatus) values (1, 'AUDITADA'), (2, 'PENDENTE');
insert into cntServico (idServico, dsServico, flUnico) overriding system value values (1, 'PLANO', true), (2, 'EXTRA', false);
insert into cntContrato (idContrato, cdContrato, dtAdesao, idFilial) overriding system value
    values (1, 5001, '2024-03-01', 10), (3, 5003, '2024-01-01', 10);
insert into cntServicoContrato (idContrato, idServico) values (1, 1), (1, 1);
insert into cpdSolicitacao (idSolicitacao, idOperacao, idFilial, idContrato, dtSolicitacao, dtAtendida) overriding system value values
    (1, 1, 10, null, '2024-03-05 10:00', '2024-03-06'),
    (2, 1, 10, null, '2024-03-10 10:00', null),
    (3, 1, 10, null, '2024-03-20 10:00', '2024-03-21'),
    (4, 1, 10, null, '2024-03-31 23:00', null),
    (5, 1, 10, null, '2024-03-05 11:00', '2024-03-07'),
    (6, 3, 10, 1, '2024-03-12 10:00', null),
    (7, 10, 10, 1, '2024-03-12 10:00', null),
    (8, 1, 10, null, '2024-03-15 10:00', null),
    (9, 1, 11, null, '2024-03-02 10:00', null),
    (10, 1, 13, null, '2024-03-03 10:00', '2024-03-04');
insert into comVenda (idVenda, idSolicitacao, idTipoVenda, dtVenda, idFilial, cdContrato) overriding system value values
    (1, 1, 1, '2024-03-04', 10, 5001), (2, 2, 1, '2024-03-07', 10, null), (3, 3, 1, '2024-03-05', 10, 5003),
    (4, 4, 1, '2024-02-29', 10, null), (5, 5, 1, '2024-03-08', 10, null), (8, 8, 2, '2024-03-14', 10, null),
    (9, 9, 1, '2024-03-01', 11, null), (10, 10, 1, '2024-03-01', 13, 5001);
insert into cpdAditivo (idSolicitacao, idContrato, idServico, dtAdesao, flInclusao) values
    (7, 1, 1, '2024-03-02', true), (7, 1, 2, '2024-03-02', true);
insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dtRetificada) values
    (1, 1, null), (1, 1, '2024-03-06'), (9, 1, null), (10, 1, null);
insert into comPosVenda (idVenda, idPosVendaStatus) values (1, 1), (10, 1);
)SQL";

// After-service: O1 (CENTRO) with 2 calls without grade and 3 complaints and a note of another kind; O2
// (CENTRO) with 20 calls graded on the graded question (10 promoters, 5 passives, 5 detractors) and one
// answer of grade 3 to an ungraded question; O3 (PRAIA) with a call without grade; O4 (OCULTA) graded 0.
const char *const kPosServico = R"SQL(
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (7001, 'FALECIDO', true), (7002, 'SOLICITANTE', true);
insert into tbgPessoaFisica (idPessoa) values (7001), (7002);
insert into funOS (idOS, cdOS, dtOS, idFilialCadastro, idFalecido, idSolicitante, flOSDeMembro, flOsForaAtuacao)
    overriding system value values (1, 101, '2024-03-02', 10, 7001, 7002, false, false),
    (2, 102, '2024-03-03', 10, 7001, 7002, false, false), (3, 103, '2024-03-04', 11, 7001, 7002, false, false),
    (4, 104, '2024-03-04', 13, 7001, 7002, false, false);
insert into funPerguntaPosOS (idPerguntaPosOS, dsPergunta, flNota) overriding system value
    values (1, 'NOTA', true), (2, 'ATENDIMENTO', false);
insert into funPOSOS (idOS, idPosOSStatus, dtFinalizado) values (1, 1, '2024-03-10'), (1, 1, '2024-03-10'),
    (3, 1, '2024-03-10'), (4, 1, '2024-03-10');
insert into funPOSOS (idOS, idPosOSStatus, dtFinalizado) select 2, 1, '2024-03-11' from generate_series(1, 20);
insert into funRespostaPosOS (idPosOS, idPerguntaPosOS, vlNota)
    select P.idPosOS, 1, case when n <= 10 then 10 when n <= 15 then 7 else 0 end
      from (select idPosOS, row_number() over (order by idPosOS) n from funPOSOS where idOS = 2) P;
insert into funRespostaPosOS (idPosOS, idPerguntaPosOS, vlNota) select min(idPosOS), 2, 3 from funPOSOS where idOS = 2;
insert into funRespostaPosOS (idPosOS, idPerguntaPosOS, vlNota) select idPosOS, 1, 0 from funPOSOS where idOS = 4;
insert into funTipoAssunto (idTipoAssunto, nmTipoAssunto) overriding system value values (1, 'ATRASO'), (2, 'ELOGIO');
insert into funInformacaoExtra (idOS, idTipoInclusao, idTipoAssunto, nmCliente, dtRegistro) values
    (1, 2, 1, ' ANA ', '2024-03-12'), (1, 2, 1, 'BIA', '2024-03-12'), (1, 2, 1, 'CAIO', '2024-04-02'),
    (1, 1, 2, 'DANI', '2024-03-12'), (4, 2, 1, 'OCULTO', '2024-03-12');
)SQL";

// Optical: one sale with calls graded 3 and 10, the second with a negative feedback.
const char *const kOtica = R"SQL(
insert into dbComercial.tbgRegiao (idRegiao, nmRegiao) overriding system value values (1, 'REGIAO A');
insert into dbComercial.tbgLoja (idLoja, nmLoja, idRegiao) overriding system value values (1, 'LOJA 1', 1);
insert into dbComercial.tbgUnidade (idUnidade, nmUnidade, idLoja) overriding system value values (1, 'UNIDADE 1', 1);
insert into dbComercial.tbgPessoa (idPessoa, nmPessoa) overriding system value values (1, 'CLIENTE');
insert into dbComercial.tbgUsuario (idUsuario, nmLogin) overriding system value values (1, 'ATENDENTE');
insert into dbComercial.tbgVenda (idVenda, cdVenda, dtVenda, idLoja, idUnidade, idPessoa) overriding system value
    values (1, 'V1', '2024-03-05', 1, 1, 1), (2, 'V2', '2024-03-06', 1, null, 1);
insert into dbComercial.comTipoFeedback (idTipoFeedback, dsTipoFeedback, flNegativo) overriding system value
    values (1, 'RECLAMAÇÃO', true), (2, 'ELOGIO', false);
insert into dbComercial.comFeedback (idFeedback, idTipoFeedback, idVenda, idUsuario, dtRegistro) overriding system value
    values (1, 1, 1, 1, '2024-03-10'), (2, 2, 2, 1, '2024-03-10');
insert into dbComercial.comPosVenda (idVenda, idStatusPosVenda, nnNPS, idFeedBack, dtFim) values
    (1, 2, 3, null, '2024-03-10'), (1, 2, 10, 1, '2024-03-10');
)SQL";

// The rows of a query, each as its named columns joined by "|".
QStringList linhas(const db::ConsultaMontada &c, const QStringList &colunas)
{
    // Rows are kept in the order the query returns them, so comparing the result with a fixed list
    // also checks the ordering of the section. For a query without an order, the caller has to
    // sort the result.
    db::Query q;
    c.abre(q);
    QStringList r;
    for (q.first(); !q.eof(); q.next()) {
        // A null column reads as empty text: request 6 of the base set, which has no day count and
        // no band, comes out as 6|NORTE|clRed|||0|0|0.
        QStringList l;
        for (const QString &col : colunas)
            l << q.fieldByName(col).asString();
        r << l.join('|');
    }
    return r;
}

} // namespace

// Loads the three data sets, signs in as user 9100 and swaps the report preview for a hook that
// leaves the printed text, the period and a counter in the fields below. Tests either pass f
// straight to the section queries or drive a screen and read those fields. The data is shared, so
// one more row in the SQL constants can shift the expected counts of several tests.
class Boletim : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base rows go in before the after-service ones, whose orders refer to branches 10, 11
        // and 13 created here. fromUtf8 keeps accented names such as FUNERÁRIO intact.
        sql(QString::fromUtf8(kBase));
        sql(QString::fromUtf8(kPosServico));
        sql(QString::fromUtf8(kOtica));
        entraComo(9100, QStringLiteral("gerente"));
        // Branch 13 gets no visibility row, so request 10, order 4 and the complaint of OCULTO
        // must stay out of the expected results. If one of them is counted, a query has lost its
        // visibility condition.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9100, 10), (9100, 11)"));
        f.idUsuario = 9100;
        // The second range starts in February so that it covers sale 4, dated 29 February, which
        // gives the fixture its longest interval of 31 days.
        f.iniSegunda = QDate(2024, 2, 1);
        f.fimSegunda = QDate(2024, 3, 31);
        // The screens take their starting dates from this fixed server date: 01/03/2024 to
        // 20/03/2024 on one, 03/2024 on the other. It has to be set before a form is created.
        Local->dtServidor = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
        // Takes the place of the preview: the report is exported to PDF and its text read back, so
        // a test can look for titles and names that were really printed.
        TfrmImpContratoPai::Visualizador() = [this](report::Report &r) {
            ++previas;
            // Each preview overwrites the same file, and texto and periodo with it, so a test has
            // to check one preview before asking for the next.
            const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
            r.exportPdf(pdf);
            texto = testsupport::pdfText(pdf, 0, nullptr);
            periodo = r.variable(QStringLiteral("Periodo")).toString();
        };
    }
    void TearDown() override
    {
        // The hooks are reached through static functions and outlive the test object, while their
        // lambdas capture this or locals of a test. Clearing them here keeps a later test from
        // calling into a destroyed object.
        TfrmImpContratoPai::Visualizador() = nullptr;
        TfrmImpBoletimADMNovo::AbrePlanilha() = nullptr;
        DbTest::TearDown();
    }
    // Call this once the data and the server date are in place, since the tests expect the date
    // fields and lists to be filled as soon as the form is shown.
    TfrmImpBoletimADMNovo *tela()
    {
        auto *t = new TfrmImpBoletimADMNovo;
        t->show();
        return t;
    }
    // The after-service orders by their destination branch too.
    void destino() { sql(QStringLiteral("update funOS set idFilialDestino = idFilialCadastro")); }
    // Starting filter for the tests that call the section queries directly. The screens build
    // their own from their fields, so changing f has no effect on them.
    boletim::Filtro f;
    // The PDF and the workbooks are written here; QTemporaryDir removes the folder and its
    // contents when the test object is destroyed.
    QTemporaryDir dir;
    QString texto, periodo;
    // Counts the calls of the preview hook: still 0 after a click proves that the screen refused
    // the filter before producing a report.
    int previas = 0;
    testsupport::MessageRecorder mensagens;
};

// Runs without the database, since ChecaDatas works on the texts of the fields alone: it fills the
// filter with parsed dates and returns the period text, or a message and the name of the field at
// fault.
TEST(BoletimFiltros, DatesAndPeriodText)
{
    boletim::Filtro f;
    boletim::Datas d;
    auto r = boletim::ChecaDatas(d, f);
    EXPECT_EQ(r.mensagem, QStringLiteral("Filtro Por Pelo Menos um Tipo de Data"));
    EXPECT_EQ(r.campo, QStringLiteral("chkAdesao"));

    // The values are positional: the two flags, then start and end of the attendance range, then
    // start and end of the second range.
    d = {true, true, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("01/01/2024"),
         QStringLiteral("31/01/2024")};
    r = boletim::ChecaDatas(d, f);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.periodo, QStringLiteral("Atendimento: 01/03/2024 Até 31/03/2024 | Adesão: 01/01/2024 Até 31/01/2024"));
    EXPECT_EQ(f.iniAtendimento, QDate(2024, 3, 1));
    EXPECT_EQ(f.fimSegunda, QDate(2024, 1, 31));

    // The same f is passed again on purpose: it still holds the attendance dates of the previous
    // call, and a range that is switched off must be cleared, or it would go on filtering without
    // appearing in the period text.
    d.chkAtendimento = false;
    r = boletim::ChecaDatas(d, f);
    EXPECT_EQ(r.periodo, QStringLiteral("Adesão: 01/01/2024 Até 31/01/2024"));
    EXPECT_TRUE(f.iniAtendimento.isNull());

    // Each case has one wrong date, so the message can be tied to its field. 31/02/2024 and
    // 32/03/2024 have the right shape but are no calendar days, and the blank mask stands for a
    // field left empty.
    const struct {
        bool aten;
        const char *ini, *fim, *mensagem, *campo;
    } casos[] = {
        {true, "31/02/2024", "01/03/2024", "Informe a data inicial do Atendimento", "dtIniAtendimento"},
        {true, "01/03/2024", "  /  /    ", "Informe a data Final do Atendimento", "dtFimAtendimento"},
        {false, "", "01/03/2024", "Informe a data inicial da Adesão", "dtIniAdesao"},
        {false, "01/03/2024", "32/03/2024", "Informe a data Final da Adesão", "dtFimAdesao"},
    };
    for (const auto &c : casos) {
        // A fresh Datas for each case leaves the other range switched off, so the message can come
        // only from the range under test.
        boletim::Datas e;
        (c.aten ? e.chkAtendimento : e.chkSegunda) = true;
        (c.aten ? e.iniAtendimento : e.iniSegunda) = QString::fromUtf8(c.ini);
        (c.aten ? e.fimAtendimento : e.fimSegunda) = QString::fromUtf8(c.fim);
        r = boletim::ChecaDatas(e, f);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.ini << " " << c.fim;
        EXPECT_EQ(r.campo, QString::fromUtf8(c.campo));
    }
}

TEST(BoletimFiltros, Bands)
{
    // The cases sit on the edges of the bands: 2 and 3, 15 and 16, 30 and 31. A negative count,
    // from a request dated before its sale, belongs to the first band, and the last band has no
    // upper limit.
    const struct { int dias; const char *faixa; } casos[] = {
        {-3, "00 - 02"}, {2, "00 - 02"}, {3, "03 - 05"}, {5, "03 - 05"}, {8, "06 - 08"},
        {15, "09 - 15"}, {16, "16 - 30"}, {30, "16 - 30"}, {31, "31 - acima"}, {400, "31 - acima"}};
    for (const auto &c : casos)
        EXPECT_EQ(boletim::Intervalo(c.dias), QString::fromUtf8(c.faixa)) << c.dias;
}

// One row per request of the three parts (an add-on adding two services once), the band of each, and no
// request of a branch the user does not see.
TEST_F(Boletim, BaseSetOneRowPerRequest)
{
    // The set has no order of its own.
    QStringList base = linhas(boletim::BasePosVenda(f), {"idSolicitacao", "nmDados", "cdCor", "qtdDiasIntervalo", "Intervalo",
                                                         "QtdAtendida", "QtdRejeitada", "QtdRejeitadaCorrigida"});
    // Sorting as text matches the order of the ids here because the visible requests, 1 to 9, have
    // one digit each.
    base.sort();
    // The days run from the sale, or the add-on's adhesion, to the request. Request 4 goes from 29
    // February to 31 March 2024, a leap year, which makes 31 days; request 5 was made on 5 March
    // for a sale of 8 March, which makes -3. Request 6, a contract change, has neither days nor
    // band.
    EXPECT_EQ(base.join('\n'),
              QStringLiteral("1|NORTE|clRed|1|00 - 02|1|1|1\n2|NORTE|clRed|3|03 - 05|0|0|0\n3|NORTE|clRed|15|09 - 15|1|0|0\n"
                             "4|NORTE|clRed|31|31 - acima|0|0|0\n5|NORTE|clRed|-3|00 - 02|1|0|0\n"
                             "6|NORTE|clRed|||0|0|0\n7|NORTE|clRed|10|09 - 15|0|0|0\n"
                             "8|NORTE|clRed|1|00 - 02|0|0|0\n9|SUL|clWindow|1|00 - 02|0|1|0"));
}

// Follows the same requests through the two grouped sections, first per regional and then per
// branch with one operation chosen.
TEST_F(Boletim, RequestsPerGroupAndOperation)
{
    // NORTE: 8 requests, 3 attended, request 1 with an open and a corrected rejection adds 2: 2 / 3.
    // SUL: nothing attended, the ratio divides by 1.
    EXPECT_EQ(linhas(boletim::PosVendaTipo(f), {"nmDados", "cdCor", "QtdSolicitada", "QtdAtendida", "QtdRejeitada",
                                                 "QtdRejeitadaCorrigida", "RejeicaoXAtendida"}),
              (QStringList{"NORTE|clRed|8|3|1|1|66.67", "SUL|clWindow|1|0|1|0|100"}));
    // Grouping 2 names the branches instead of the regionals. With operation 1 alone, the contract
    // change 6 and the add-on 7 leave CENTRO, so its 8 requests become 6, of which 1, 3 and 5 are
    // attended.
    f.agrupamento = 2;
    f.operacoes = {1};
    EXPECT_EQ(linhas(boletim::PosVendaTipoSolicitacao(f), {"nmDados", "nmOperacao", "QtdSolicitada", "QtdAtendida"}),
              (QStringList{"CENTRO|VENDA|6|3", "PRAIA|VENDA|1|0"}));
    // The second range keeps the typed end day whole.
    f = {};
    // The reset above also drops the user, on whom the visible branches depend, so it has to be
    // set again. Grouping and operations return to their defaults, which is why the row below
    // reads NORTE again.
    f.idUsuario = 9100;
    // A range of one day, start and end alike, must still find the requests attended on that day:
    // request 1 is the one attended on 6 March.
    f.iniAtendimento = f.fimAtendimento = QDate(2024, 3, 6);
    EXPECT_EQ(linhas(boletim::PosVendaTipo(f), {"nmDados", "QtdSolicitada"}), QStringList{"NORTE|1"});
}

// Checks that a group without rejections of some type still gets a row for it with 0, so that
// every group shows the same list of types.
TEST_F(Boletim, RejectionTypesListEveryTypeForEveryGroup)
{
    // Request 1 has an open and a corrected rejection, both of DOCUMENTO, so NORTE counts 2 of its
    // 2, and request 9 gives SUL 1 of 1. The overall total is 2 + 1 = 3, while the percentage is
    // taken within the group.
    EXPECT_EQ(linhas(boletim::PosVendaTipoRejeicao(f), {"nmDados", "dsTipoRejeicao", "QTD_Dados", "TotalDados",
                                                         "TotalGeral", "PercentualDados"}),
              (QStringList{"NORTE|ASSINATURA|0|2|3|0", "NORTE|DOCUMENTO|2|2|3|100",
                           "SUL|ASSINATURA|0|1|3|0", "SUL|DOCUMENTO|1|1|3|100"}));
}

// The bulletin's base set made once: every section read from it gives the rows, columns and order it
// gives computing the set itself, whatever the filters; a second bulletin replaces the first's set.
TEST_F(Boletim, SectionsFromTheBulletinsSetAsFromTheirOwn)
{
    using Secao = db::ConsultaMontada (*)(const boletim::Filtro &, const boletim::BaseDoBoletim *);
    const Secao secoes[] = {boletim::PosVendaTipo, boletim::PosVendaTipoSolicitacao, boletim::PosVendaTipoRejeicao,
                            boletim::PosVendaMapaSolicitacoes, boletim::PosVendaIntervaloEnvio};
    // Unlike linhas, this reads whatever columns the query has and puts their names in the first
    // entry, so a missing, renamed or reordered column fails the comparison too. The rows are not
    // sorted, because their order is part of the check.
    const auto tudo = [](const db::ConsultaMontada &c) {
        db::Query q;
        c.abre(q);
        QStringList r{q.fieldNames().join('|')};
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << q.field(i).asString();
            r << l.join('|');
        }
        return r;
    };
    // Five copies of the fixture's filter, the first left as it is. The others vary sale type,
    // grouping, operations, attendance range and regional, so the shared set is tried with each
    // kind of filter.
    std::vector<boletim::Filtro> filtros(5, f);
    filtros[1].tiposVenda = {2};
    filtros[2].agrupamento = 2;
    filtros[2].operacoes = {1, 10};
    filtros[3].agrupamento = 1;
    filtros[3].iniAtendimento = QDate(2024, 3, 1);
    filtros[3].fimAtendimento = QDate(2024, 3, 31);
    filtros[4].idRegional = 1;
    // Clears the start of the second range and leaves its end, so this filter relies on the
    // attendance range set in the next two lines.
    filtros[4].iniSegunda = QDate();
    filtros[4].iniAtendimento = QDate(2024, 1, 1);
    filtros[4].fimAtendimento = QDate(2024, 12, 31);
    for (size_t i = 0; i < filtros.size(); ++i) {
        // The set is built from the very filter its sections receive and lives for one pass of the
        // loop. Passing a section a set made from another filter would compare different requests.
        const boletim::BaseDoBoletim base(filtros[i]);
        for (size_t k = 0; k < std::size(secoes); ++k) {
            // A null set makes the section compute its own base, which is the reference for the
            // shared one.
            const QStringList proprio = tudo(secoes[k](filtros[i], nullptr));
            // The first entry holds the column names, so more than one entry means at least one
            // row. Without this check, two empty results would count as agreement.
            EXPECT_GT(proprio.size(), 1) << i << ' ' << k;
            EXPECT_EQ(tudo(secoes[k](filtros[i], &base)), proprio) << i << ' ' << k;
        }
    }
}

// Sale requests of the flagged (or chosen) types and add-ons only; 31 day rows per month at least; the
// bands of a group add up to 100.
TEST_F(Boletim, MapAndInterval)
{
    const QStringList mapa = linhas(boletim::PosVendaMapaSolicitacoes(f), {"nmDados", "Dia", "QTD_Dados", "QTD_TotalDados",
                                                                           "PercentualDados", "DiaSolicitacao_T"});
    // Six requests of NORTE qualify: 1 to 5, sales of type NOVA, and the add-on 7. Two of them
    // fall on day 05, which gives 2 / 6 = 33.33, and each of the other days has 1 / 6 = 16.67.
    // Request 8 is of the unflagged type and 6 is a contract change.
    EXPECT_EQ(mapa.filter(QStringLiteral("NORTE|")),
              (QStringList{"NORTE|05|2|6|33.33|05_T", "NORTE|10|1|6|16.67|10_T", "NORTE|12|1|6|16.67|12_T",
                           "NORTE|20|1|6|16.67|20_T", "NORTE|31|1|6|16.67|31_T"}));
    EXPECT_EQ(mapa.filter(QStringLiteral("SUL|")), QStringList{"SUL|02|1|1|100|02_T"});
    // The days without a request come as rows of a group named VAZIO. Days 02, 05, 10, 12, 20 and
    // 31 are taken, so 31 - 6 = 25 are left.
    EXPECT_EQ(mapa.filter(QStringLiteral("VAZIO|")).size(), 25);
    EXPECT_EQ(mapa.size(), 31);

    db::Query q;
    boletim::PosVendaIntervaloEnvio(f).abre(q);
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("nmDados")).asString(), QStringLiteral("NORTE"));
    QStringList contagens;
    double soma = 0;
    // The columns are named after the bands, with _T for the count and _P for the percentage, so
    // reading them through Faixas also ties the query's column names to that list.
    for (const QString &b : boletim::Faixas()) {
        contagens << q.fieldByName(b + QStringLiteral("_T")).asString();
        soma += q.fieldByName(b + QStringLiteral("_P")).asString().toDouble();
    }
    // Requests 1 (1 day) and 5 (-3) fall in the first band, 2 (3 days) in the second, 3 (15) and 7
    // (10) in the fourth, and 4 (31) in the last. They add up to the six requests of the map.
    EXPECT_EQ(contagens.join(','), QStringLiteral("2,1,0,2,0,1"));
    EXPECT_NEAR(soma, 100.0, 1e-9);

    // A chosen sale type replaces the flag; contract requests never reach these sections.
    f.tiposVenda = {2};
    // With type 2 chosen, request 8 of day 15 comes in and the sales of type 1 go out. The add-on
    // of day 12 stays, since it has no sale type to be filtered by.
    EXPECT_EQ(linhas(boletim::PosVendaMapaSolicitacoes(f), {"nmDados", "Dia", "QTD_Dados"}).filter(QStringLiteral("NORTE|")),
              (QStringList{"NORTE|12|1", "NORTE|15|1"}));
}

// Sales without an after-sales record count only in the totals; the floor of the sale dates is a parameter.
TEST_F(Boletim, AuditPerStatus)
{
    const QStringList cols{"nmDados", "Tipo", "QTD_Dados", "TotalDados", "TotalGeral"};
    // The totals are made of sales 1 and 3, the two in visible branches that carry a contract
    // code. Sale 1 is AUDITADA; sale 3 has no after-sales record and so appears in no status,
    // which leaves 1 of 2.
    EXPECT_EQ(linhas(boletim::PosVendaAuditoriaMotivo(f), cols),
              (QStringList{"NORTE|AUDITADA|1|2|2", "NORTE|PENDENTE|0|2|2", "SUL|AUDITADA|0|0|2", "SUL|PENDENTE|0|0|2"}));
    sql(QStringLiteral("insert into cntParametro (nmParametro, vlData) values ('dtInicioAuditoriaPosVenda', '2024-03-05')"));
    // The floor includes its own day: sale 3 of 5 March stays and sale 1 of 4 March drops out, so
    // the total falls to 1 and no audited sale is left.
    EXPECT_EQ(linhas(boletim::PosVendaAuditoriaMotivo(f), cols).first(), QStringLiteral("NORTE|AUDITADA|0|1|1"));
}

// Up to about two months of attendance the sales, contracts and rejections are read request by request,
// beyond it the whole tables are joined: over the fixture (all attended in March 2024) both give the same
// base set and sections, with the chosen filters and the second range.
TEST_F(Boletim, ShortAndLongAttendancePeriodsAgree)
{
    // The contract change and the add-on attended too, so that every part has rows.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = '2024-03-13' where idSolicitacao in (6, 7)"));
    // The rows are sorted because the base set has no order of its own and the two ways of reading
    // may return it differently.
    const auto tudo = [](const db::ConsultaMontada &c) {
        db::Query q;
        c.abre(q);
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << q.field(i).asString();
            r << l.join('|');
        }
        r.sort();
        return r;
    };
    using Secao = db::ConsultaMontada (*)(const boletim::Filtro &);
    // The last two functions take the shared set as a second, defaulted parameter. A function
    // pointer does not carry default arguments, so the lambdas bring them to the one-parameter
    // signature.
    const Secao secoes[] = {boletim::BasePosVenda, boletim::PosVendaAuditoriaMotivo,
                            [](const boletim::Filtro &x) { return boletim::PosVendaTipo(x); },
                            [](const boletim::Filtro &x) { return boletim::PosVendaMapaSolicitacoes(x); }};
    struct Caso { const char *nome; QList<int> tipos; int agrupamento; bool segunda; };
    const Caso casos[] = {{"todos", {}, 0, false}, {"tipo e filial", {2}, 2, false}, {"com adesão", {}, 1, true}};
    for (const Caso &k : casos) {
        boletim::Filtro curto = f;
        curto.tiposVenda = k.tipos;
        curto.agrupamento = k.agrupamento;
        // Without the second range the attendance dates alone limit the requests; both ends are
        // cleared, as the fixture's filter sets both.
        if (!k.segunda)
            curto.iniSegunda = curto.fimSegunda = QDate();
        curto.iniAtendimento = QDate(2024, 3, 1);
        // 1 March to 30 April is 61 days and takes the short way; the copy below runs to 30 June,
        // 122 days, and takes the long one. Nothing in the fixture is attended between those two
        // ends, so the results must be equal. New data attended in May or June would break that.
        curto.fimAtendimento = QDate(2024, 4, 30);
        boletim::Filtro longo = curto;
        longo.fimAtendimento = QDate(2024, 6, 30);
        for (size_t i = 0; i < std::size(secoes); ++i) {
            const QStringList a = tudo(secoes[i](curto));
            // Two empty lists would be equal too, so the short period has to return something
            // before the comparison means anything.
            EXPECT_FALSE(a.isEmpty()) << k.nome << ' ' << i;
            EXPECT_EQ(a, tudo(secoes[i](longo))) << k.nome << ' ' << i;
        }
    }
    // Request 1's open and corrected rejections are counted over the short period too.
    boletim::Filtro curto = f;
    // Request 1 is the one attended on 6 March. Its two rejections must end up in separate columns
    // without doubling the request itself.
    curto.iniAtendimento = curto.fimAtendimento = QDate(2024, 3, 6);
    EXPECT_EQ(linhas(boletim::PosVendaTipo(curto), {"nmDados", "QtdSolicitada", "QtdRejeitada", "QtdRejeitadaCorrigida"}),
              QStringList{"NORTE|1|1|1"});
}

// Order 1 has 2 calls and 3 complaints, so a plain join of the two would yield 6 rows. The
// expected numbers hold only if orders, calls, grades and complaints are each counted by their own
// key.
TEST_F(Boletim, AfterServiceCountsEachKeyOnce)
{
    // The fixture fills only the branch where an order was registered. Copying it to the
    // destination gives the orders the same branch whichever of the two columns a section reads.
    destino();
    f.iniSegunda = QDate(2024, 3, 1);
    // NORTE has 2 + 20 = 22 calls, 20 of them graded: 5 detractors make 25%, 10 promoters 50%, and
    // the NPS is 50 - 25 = 25. The grade 3 given to the ungraded question must stay out, or there
    // would be 6 detractors. SUL has a call without a grade and gets zeros instead of a division
    // by zero.
    EXPECT_EQ(linhas(boletim::PosServicoResumo(f), {"nmDados", "QtdOS", "QtdPosVenda", "QtdDetrator", "QtdPromotor",
                                                     "QtCalculoNPS", "prDetrator", "prPromotor", "NPS"}),
              (QStringList{"NORTE|2|22|5|10|20|25|50|25", "SUL|1|1|0|0|0|0|0|0"}));
    // Three complaints over 22 calls make 13.64%. The note of DANI is of another kind and is not
    // counted.
    EXPECT_EQ(linhas(boletim::PosServicoResumoIndiceInsatisfacao(f), {"nmDados", "QtdOS", "QtdPosVenda", "QtdReclamacao", "prProporcao"}),
              (QStringList{"NORTE|2|22|3|13.64", "SUL|1|1|0|0"}));
    f.agrupamento = 2;
    // There is one column per grade, empty rather than 0 when nobody gave that grade, as Nota5
    // shows. Unlike the summary, this section does count the grade 3 of the ungraded question. The
    // mid call keeps just the CENTRO row, because PRAIA has no grade and therefore no row.
    EXPECT_EQ(linhas(boletim::PosServicoResumoPorNota(f), {"nmDados", "Nota0", "Nota3", "Nota7", "Nota10", "Nota5"}),
              (QStringList{"CENTRO|5|1|5|10|", "PRAIA|||||"}).mid(0, 1));
    // The detailed list has the three complaints and also the note of DANI, while the summary by
    // type below leaves the note out. CAIO's complaint of 2 April belongs here because the range
    // in force concerns the orders.
    EXPECT_EQ(linhas(boletim::PosServicoReclamacaoDetalhada(f), {"nmDados", "cdOS", "dtOS", "nmCliente", "nmTipoAssunto"}).size(), 4);
    EXPECT_EQ(linhas(boletim::PosServicoResumoReclamacaoPorTipo(f), {"nmDados", "nmTipoAssunto", "QtdTipoAssunto", "QtdReclamacao"}),
              QStringList{"CENTRO|ATRASO|3|3"});
    // The attendance range: calls finalized in it; complaints registered in it.
    f.iniAtendimento = f.fimAtendimento = QDate(2024, 3, 10);
    // On 10 March the 2 calls of order 1 and the one of order 3 were finalized. The 20 calls of
    // order 2 are of 11 March, so that order drops out of QtdOS as well.
    EXPECT_EQ(linhas(boletim::PosServicoResumo(f), {"nmDados", "QtdOS", "QtdPosVenda"}),
              (QStringList{"CENTRO|1|2", "PRAIA|1|1"}));
    f.iniAtendimento = f.fimAtendimento = QDate(2024, 3, 12);
    // ANA and BIA complained on 12 March and CAIO on 2 April, so 2 are left.
    EXPECT_EQ(linhas(boletim::PosServicoResumoReclamacaoPorTipo(f), {"nmDados", "QtdTipoAssunto"}), QStringList{"CENTRO|2"});
    // The client stored as ' ANA ' must come back without its spaces.
    EXPECT_EQ(linhas(boletim::PosServicoReclamacaoDetalhada(f), {"nmCliente"}), (QStringList{"ANA", "BIA", "DANI"}));
}

// The optical bulletin reads its own tables under dbComercial, with regions and units in place of
// regionals and branches, so the branches of user 9100 play no part in the fixture's rows.
TEST_F(Boletim, OpticalSummaryGradesAndFeedback)
{
    f.iniSegunda = QDate(2024, 3, 1);
    // Sale 2 has no call, so one sale is counted with its 2 calls. Grade 3 is a detractor and
    // grade 10 a promoter, 50% each, and the NPS is 50 - 50 = 0.
    EXPECT_EQ(linhas(boletim::PosVendaOticaResumo(f), {"nmDados", "QtdVenda", "QtdPosVenda", "QtdDetrator", "QtdPromotor",
                                                        "QtdReclamacao", "NPS"}),
              QStringList{"REGIAO A|1|2|1|1|1|0"});
    EXPECT_EQ(linhas(boletim::PosVendaOticaPorNota(f), {"nmDados", "Nota3", "Nota10", "Nota0"}), QStringList{"REGIAO A|1|1|"});
    f.agrupamento = 2;
    // Both kinds of feedback are listed here, while the summary counts the negative one as a
    // complaint. Sale 2 has no unit, so its group is empty text, and it must still be listed,
    // before the named unit.
    EXPECT_EQ(linhas(boletim::PosVendaOticaFeedback(f), {"nmDados", "cdVenda", "dtVenda", "nmPessoa", "dsTipoFeedback"}),
              (QStringList{"|V2|06/03/2024|CLIENTE|ELOGIO", "UNIDADE 1|V1|05/03/2024|CLIENTE|RECLAMAÇÃO"}));
}

// Column letters count in base 26 without a zero digit, so the hard cases are the multiples of 26:
// 52 is AZ, not B followed by a zero, and 702 = 26 * 26 + 26 is ZZ, the last pair before AAA.
TEST(BoletimPlanilha, ColumnLetters)
{
    const struct { int c; const char *l; } casos[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto &c : casos)
        EXPECT_EQ(boletim::LetraColunaExcel(c.c), QString::fromLatin1(c.l)) << c.c;
}

// The screen: dates required, the period text, the lists disabled away from after-sales, the preview
// without the audit-by-category page and a cross table without the empty days' column.
TEST_F(Boletim, ScreenChecksAndPreview)
{
    // Needed for the second bulletin further down, whose pages are expected to hold the fixture's
    // orders and complaints.
    destino();
    auto *t = tela();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Boletim ADM NOVO"));
    // These are the first day of the month of the fixed server date and that date itself.
    EXPECT_EQ(t->dtIniAdesao->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(t->dtFimAdesao->text(), QStringLiteral("20/03/2024"));
    EXPECT_FALSE(t->dtIniAtendimento->isEnabled());
    EXPECT_EQ(t->cbbRegional->count(), 3);   // all, NORTE, SUL
    EXPECT_EQ(t->clbTipoVenda->count(), 1);
    t->chkAdesao->setChecked(false);
    t->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Filtro Por Pelo Menos um Tipo de Data"));
    EXPECT_EQ(previas, 0);

    t->chkAdesao->setChecked(true);
    t->dtIniAdesao->setText(QStringLiteral("01/02/2024"));
    t->dtFimAdesao->setText(QStringLiteral("31/03/2024"));
    t->chkAtendimento->setChecked(true);
    EXPECT_TRUE(t->dtIniAtendimento->isEnabled());
    t->dtIniAtendimento->setText(QStringLiteral("01/03/2024"));
    t->dtFimAtendimento->setText(QStringLiteral("31/03/2024"));
    t->btnVisualiza->click();
    // The recorded messages are printed on failure, since a missing preview usually means that the
    // screen refused a field and said why.
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(periodo, QStringLiteral("Atendimento: 01/03/2024 Até 31/03/2024 | Adesão: 01/02/2024 Até 31/03/2024"));
    EXPECT_TRUE(texto.contains(QStringLiteral("POR TIPO DE REJEIÇÃO - CPD"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("AUDITORIA POR MOTIVO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("AUDITORIA POR CATEGORIA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MAPA DE SOLICITAÇÕES POR DIA")));
    // The cross table must skip the group that carries the empty days, or VAZIO would be printed
    // as if it were a regional.
    EXPECT_FALSE(texto.contains(QStringLiteral("VAZIO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("OCULTA")));

    t->rgBoletim->botao(1)->click();
    EXPECT_EQ(t->chkAdesao->text(), QStringLiteral("Filtrar Por Data da OS"));
    EXPECT_FALSE(t->btnExcel->isEnabled());
    EXPECT_FALSE(t->clbOperacao->isEnabled());
    // Leaves the order date as the only range, so the complaints are no longer limited by the day
    // they were registered.
    t->chkAtendimento->setChecked(false);
    t->btnVisualiza->click();
    ASSERT_EQ(previas, 2) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ÍNDICE DE INSATISFAÇÃO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("BIA"))) << texto.toStdString();   // the detailed complaints, read in batches

    t->rgBoletim->botao(2)->click();
    EXPECT_EQ(t->chkAdesao->text(), QStringLiteral("Filtrar Por Data da Venda"));
    EXPECT_EQ(t->cbbRegional->itemText(1), QStringLiteral("REGIAO A"));
    t->btnVisualiza->click();
    ASSERT_EQ(previas, 3) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FEEDBACKS")));

    t->rgBoletim->botao(0)->click();
    EXPECT_TRUE(t->btnExcel->isEnabled());
    t->chkOperacao->click();
    EXPECT_TRUE(ui::MarcadosClb(t->clbOperacao).size() > 0);
    // Going to another bulletin and back must drop the choice of operations. Otherwise marks made
    // earlier would go on filtering a list the user believes to be fresh.
    t->rgBoletim->botao(1)->click();
    t->rgBoletim->botao(0)->click();
    EXPECT_TRUE(ui::MarcadosClb(t->clbOperacao).isEmpty());
    EXPECT_FALSE(t->chkOperacao->isChecked());
    t->close();
}

// The workbook read back: tab order, merged band labels, totals over the data rows, the map's 31 days and
// totals in row 38, zeros for an empty section; LibreOffice recalculates it without an error.
TEST_F(Boletim, WorkbookReadBack)
{
    auto *t = tela();
    t->dtIniAdesao->setText(QStringLiteral("01/02/2024"));
    t->dtFimAdesao->setText(QStringLiteral("31/03/2024"));
    const QString xlsx = dir.filePath(QStringLiteral("b.xlsx"));
    // Stands in for opening the workbook and saves it where Python can read it. An ASSERT inside
    // the lambda leaves only the lambda, so the test itself has to check afterwards that the file
    // exists.
    TfrmImpBoletimADMNovo::AbrePlanilha() = [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(xlsx)); };
    t->btnExcel->click();
    ASSERT_TRUE(QFileInfo::exists(xlsx)) << mensagens.texts().join('\n').toStdString();
    QProcess py;
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "print(','.join(wb.sheetnames))\n"
                             "r = wb['Resumo']\n"
                             "print(r['A1'].value, '|', r['A6'].value, r['B6'].value, r['F6'].value, '|', r['A8'].value, r['B8'].value, r['F8'].value)\n"
                             "i = wb['IntervaloEnvio']\n"
                             "print(sorted(str(m) for m in i.merged_cells.ranges)[0], i['B5'].value, i['B9'].value)\n"
                             "m = wb['Mapa']\n"
                             "print(m['A7'].value, m['A37'].value, m['A38'].value, m['B5'].value, m['B11'].value, m['B38'].value, m['D5'].value)\n"
                             "a = wb['AuditoriMotivo']\n"
                             "print(a.page_setup.paperSize, r['A6'].font.name, r['B5'].font.color.rgb)\n"),
              xlsx});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList l = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The script prints five lines, and the split adds an empty entry after the last line break. A
    // script that fails prints fewer, and its error output then explains why.
    ASSERT_GE(l.size(), 6) << l.join('\n').toStdString() << py.readAllStandardError().toStdString();
    EXPECT_EQ(l[0], QStringLiteral("Mapa,AuditoriMotivo,IntervaloEnvio,TipoRejeicao,TipoSolicitacao,Resumo"));
    // The data rows start at row 6, one per group, so with NORTE and SUL the totals land in row 8.
    // The total ratio is worked out again from the summed columns, not by adding up percentages,
    // and skips the division when nothing was attended.
    EXPECT_EQ(l[1], QStringLiteral("BOLETIM POS VENDA POR REGIONAL | NORTE 8 66.67% | TOTAIS =SUM(B6:B7) =IF(C8>0,(D8+E8)/C8,D8+E8)*100"));
    // Each band takes two columns under a merged label, and its data starts at row 7, so two
    // groups put the total in row 9.
    EXPECT_EQ(l[2], QStringLiteral("B5:C5 0 - 2 =SUM(B7:B8)"));
    // Day d sits in row 6 + d: day 1 in row 7, day 5 in row 11 with the 2 requests of NORTE, day
    // 31 in row 37. Each group takes two columns, which puts SUL in column D.
    EXPECT_EQ(l[3], QStringLiteral("1 31 Totais NORTE 2 =SUM(B7:B37) SUL"));
    EXPECT_EQ(l[4], QStringLiteral("9 Tahoma FFFFFFFF"));

    // An empty section: totals of zeros right under the header.
    office::PastaDeTrabalho pasta;
    db::Query vazia;
    // The false condition returns no rows but still gives the columns the summary sheet reads by
    // name.
    vazia.setSQL(QStringLiteral("select '' as nmDados, 0 as QtdSolicitada, 0 as QtdAtendida, 0 as QtdRejeitada,"
                                " 0 as QtdRejeitadaCorrigida, 0 as RejeicaoXAtendida where false"));
    vazia.open();
    db::Query s1, s2, s3, s4, s5;
    boletim::Filtro nada;
    // The fixture gives user 1 no visible branch, so the sections opened below have no requests to
    // count.
    nada.idUsuario = 1;
    boletim::PosVendaTipoSolicitacao(nada).abre(s1);
    boletim::PosVendaTipoRejeicao(nada).abre(s2);
    boletim::PosVendaIntervaloEnvio(nada).abre(s3);
    boletim::PosVendaAuditoriaMotivo(nada).abre(s4);
    boletim::PosVendaMapaSolicitacoes(nada).abre(s5);
    // The queries go in the reverse of the tab order: the summary comes first here and is the last
    // sheet, index 5, while the map comes last and is sheet 0.
    boletim::PlanilhaPosVenda(pasta, {}, vazia, s1, s2, s3, s4, s5);
    // Thirteen groups run the map past column Z; the empty group stays out.
    {
        office::PastaDeTrabalho larga;
        db::Query mapa;
        // The group numbers are padded to two digits because the query sorts by name as text,
        // where G10 would come before G2. G13 is then the last group before VAZIO.
        mapa.setSQL(QStringLiteral("select nmDados, Dia, QTD_Dados, PercentualDados from (select 'G' || lpad(g::text, 2, '0') as nmDados,"
                                   " '03' as Dia, g as QTD_Dados, 100 as PercentualDados from generate_series(1, 13) g"
                                   " union all select 'VAZIO', '04', 0, 0) X order by 1"));
        mapa.open();
        boletim::PlanilhaPosVenda(larga, {}, vazia, s1, s2, s3, s4, mapa);
        const office::Planilha *m = larga.planilha(0);
        ASSERT_EQ(m->nome(), QStringLiteral("Mapa"));
        // Group n starts at column 2n, so the thirteenth begins at 26, which is Z, and its
        // percentage goes to 27, which is AA. This is where a single-letter column name would
        // fail.
        EXPECT_EQ(m->celula(5, 26)->valor.toString(), QStringLiteral("G13"));
        // Day 03 sits in row 6 + 3 = 9, and the query gives each group its own number as the
        // count.
        EXPECT_EQ(m->celula(9, 26)->valor.toInt(), 13);
        EXPECT_EQ(m->celula(38, 26)->valor.toString(), QStringLiteral("=SUM(Z7:Z37)"));
        EXPECT_TRUE(m->mesclas().contains(QStringLiteral("Z5:AA5")));
        EXPECT_EQ(m->celula(6, 27)->valor.toString(), QStringLiteral("Percentual"));
        // VAZIO would be the fourteenth group and start at column 28. A null cell shows that
        // nothing was written there.
        EXPECT_EQ(m->celula(5, 28), nullptr);
    }
    const office::Planilha *resumo = pasta.planilha(5);
    ASSERT_EQ(resumo->nome(), QStringLiteral("Resumo"));
    EXPECT_EQ(resumo->celula(6, 1)->valor.toString(), QStringLiteral("TOTAIS"));
    // Without data rows there is no range to sum, so the totals hold the plain number 0 and no
    // formula.
    EXPECT_FALSE(resumo->celula(6, 2)->formula);
    EXPECT_EQ(resumo->celula(6, 2)->valor.toInt(), 0);
    const QString vaziaXlsx = dir.filePath(QStringLiteral("v.xlsx"));
    ASSERT_TRUE(pasta.salvar(vaziaXlsx));
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice the test ends here and passes. Checks that do not need it belong above
    // this line.
    if (soffice.isEmpty())
        return;
    QProcess lo;
    // The last value of the filter options picks the sheet to export: 6 is the sixth one, Resumo.
    // With a sheet chosen, LibreOffice adds its name to the output file, hence v-Resumo.csv below.
    lo.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,6"),
                       QStringLiteral("--outdir"), dir.path(), vaziaXlsx});
    ASSERT_TRUE(lo.waitForFinished(120000));
    QFile csv(dir.filePath(QStringLiteral("v-Resumo.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << lo.readAllStandardError().toStdString();
    const QString conteudo = QString::fromUtf8(csv.readAll());
    // LibreOffice has recalculated the sheet by now, so this line shows results and not stored
    // formulas: the ratio must come out as 0 although nothing was attended.
    EXPECT_TRUE(conteudo.contains(QStringLiteral("TOTAIS,0,0,0,0,0"))) << conteudo.toStdString();
    EXPECT_FALSE(conteudo.contains(QStringLiteral("#DIV"))) << conteudo.toStdString();
}

// The first screen: one month from its first day to before the next month's; operations 1, 2 and 4 never
// count; corrected rejections and those of attended requests never count.
TEST_F(Boletim, MonthlyBulletin)
{
    QDate d;
    EXPECT_TRUE(boletim::mensal::Competencia(QStringLiteral("12/2024"), d));
    EXPECT_EQ(d, QDate(2024, 12, 1));
    // The refused texts are a month past 12, a blank month in the mask, month zero, and a text too
    // short for the MM/yyyy form.
    for (const char *t : {"13/2024", "  /2024", "00/2024", "1/20"})
        EXPECT_FALSE(boletim::mensal::Competencia(QString::fromLatin1(t), d)) << t;

    // The December rows sit around the limits of the month: 15 is asked at midnight on 1 January
    // and must stay out, 16 a minute earlier and must count, and 11 is asked in November but
    // attended on 1 December. Requests 14 and 17 use the excluded operations 2 and 4, and 18
    // belongs to the hidden branch.
    sql(QStringLiteral(
        "insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (2, 'DOIS', true), (4, 'QUATRO', true)"
        " on conflict (idOperacao) do nothing;"
        "insert into cpdSolicitacao (idSolicitacao, idOperacao, idFilial, dtSolicitacao, dtAtendida) overriding system value values"
        " (11, 3, 10, '2024-11-28', '2024-12-01'), (12, 3, 10, '2024-12-05', '2024-12-06'), (13, 3, 10, '2024-12-07', null),"
        " (14, 2, 10, '2024-12-10', '2024-12-11'), (15, 3, 10, '2025-01-01 00:00', null), (16, 3, 10, '2024-12-31 23:59', null),"
        " (17, 4, 11, '2024-12-10', null), (18, 3, 13, '2024-12-10', null);"
        "insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dtRejeitada, dtRetificada) values"
        " (13, 1, '2024-12-08', null), (13, 2, '2024-12-08', '2024-12-09'), (12, 2, '2024-12-05', null),"
        " (17, 2, '2024-12-10', null), (18, 2, '2024-12-10', null);"
        "insert into comVenda (idVenda, idSolicitacao, idTipoVenda, dtVenda, idFilial, cdContrato) overriding system value"
        " values (11, 12, 1, '2024-12-05', 10, 5001);"
        "insert into comPosVenda (idVenda, idPosVendaStatus) values (11, 1);"));
    boletim::mensal::Filtro m;
    m.idUsuario = 9100;
    m.mes = QDate(2024, 12, 1);
    // Requests 12, 13 and 16 were asked in December, while 11 and 12 were attended in it, so the
    // two counts do not cover the same requests. One rejection is left, the open one of 13, and
    // SUL has no row because its only request is of operation 4.
    EXPECT_EQ(linhas(boletim::mensal::ListaTabela(m), {"nmDados", "cdCor", "QtdSolicitada", "QtdAtendida", "QtdRejeitada", "QtdAuditada"}),
              QStringList{"NORTE|clRed|3|2|1|1"});
    // The other type disappears because each ASSINATURA rejection is ruled out: 13's is corrected,
    // 12 is attended, 17 is of operation 4 and 18 is hidden.
    EXPECT_EQ(linhas(boletim::mensal::RankRejeicao(m), {"dsTiporejeicao", "Qtd"}), QStringList{"DOCUMENTO|1"});
    EXPECT_EQ(linhas(boletim::mensal::RankStatus(m), {"nmStatus", "Qtd"}), QStringList{"AUDITADA|1"});

    m.mes = QDate(2024, 3, 1);
    // The rule differs from the other bulletin's summary: the grade 3 of the ungraded question
    // counts, giving 6 low grades, and the percentages are taken over all 22 calls. 6 / 22 is 27,
    // 10 / 22 is 45, and 45 - 27 gives 18. The orders are found without calling destino().
    EXPECT_EQ(linhas(boletim::mensal::ListaRegionaisOS(m), {"nmDados", "QtdOs", "QtdPosVenda", "QtdRejeicao", "QtdNota06",
                                                             "QtdNota910", "perc06", "perc910", "NPS"}),
              (QStringList{"NORTE|2|22|3|6|10|27|45|18", "SUL|1|1|0|0|0|0|0|0"}));
    // CAIO's complaint counts for March although it was registered in April, because its order is
    // of March.
    EXPECT_EQ(linhas(boletim::mensal::ListaTipoRejeicaoOS(m), {"nmDados", "nmTipoAssunto", "QtdRejeicao"}),
              QStringList{"NORTE|ATRASO|3"});
    EXPECT_EQ(linhas(boletim::mensal::DadosOtica(m), {"nmDados", "QtdVenda", "QtdPosVenda", "QtdRejeicao", "QtdNota06",
                                                       "QtdNota910", "NPS"}),
              QStringList{"REGIAO A|1|2|1|1|1|0"});
    EXPECT_EQ(linhas(boletim::mensal::RejeicoesOtica(m), {"nmDados", "dsTipoFeedback", "QtdRejeicao"}),
              QStringList{"REGIAO A|RECLAMAÇÃO|1"});

    auto *t = new TfrmImpBoletimADM;
    t->show();
    EXPECT_EQ(t->EdtDtIni->text(), QStringLiteral("03/2024"));
    t->EdtDtIni->setText(QStringLiteral("13/2024"));
    t->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Competência inválida, verifique"));
    // A refused month must stop before the report is built, not just show the message.
    EXPECT_EQ(previas, 0);
    t->EdtDtIni->setText(QStringLiteral("12/2024"));
    t->btnVisualiza->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(periodo, QStringLiteral("Competência: 12/2024"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Rejeições por Tipo"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DOCUMENTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("AUDITADA")));
    t->EdtDtIni->setText(QStringLiteral("03/2024"));
    t->rgBoletim->botao(1)->click();
    t->btnVisualiza->click();
    ASSERT_EQ(previas, 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Reclamações por Assunto"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ATRASO")));
    t->rgBoletim->botao(2)->click();
    EXPECT_EQ(t->cbbRegional->itemText(1), QStringLiteral("REGIAO A"));
    t->btnVisualiza->click();
    ASSERT_EQ(previas, 3);
    EXPECT_TRUE(texto.contains(QStringLiteral("Feedbacks Negativos por Tipo"))) << texto.toStdString();
    t->close();
}

// The first screen's pages: the totals close the rows on the first page (the charts come after, wherever they
// fit), and a regional's colour tints its rows lightly enough for their dark text to read.
TEST_F(Boletim, MonthlyBulletinTotalsAndTint)
{
    auto *t = new TfrmImpBoletimADM;
    t->show();
    t->EdtDtIni->setText(QStringLiteral("03/2024"));
    // Runs the after-sales bulletin (0) and then the after-service one (1) on the same form; the
    // trace tells which of them failed.
    for (int boletim : {0, 1}) {
        SCOPED_TRACE(boletim);
        int paginaTotais = 0;
        QList<QColor> tintas;
        // Replaces the fixture's hook in order to inspect the prepared pages instead of the PDF
        // text, which gives neither colours nor positions. It captures the locals of this pass by
        // reference, so it is assigned again on each pass.
        TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
            r.prepare();
            for (const auto &p : r.preparedPages())
                for (const auto &it : p.items) {
                    // Keeps the first page where the totals appear; a later TOTAIS does not
                    // overwrite it.
                    if (it.kind == report::Item::Text && it.text == QStringLiteral("TOTAIS") && !paginaTotais)
                        paginaTotais = p.number;
                    if (it.kind == report::Item::Shade && it.fill.isValid())
                        tintas << it.fill;
                }
        };
        t->rgBoletim->botao(boletim)->click();
        t->btnVisualiza->click();
        EXPECT_EQ(paginaTotais, 1);
        ASSERT_FALSE(tintas.isEmpty());
        // NORTE is clRed: a pale red, never the full colour under black text.
        const QColor norte = tintas.first();
        // Lightness is the mean of the strongest and weakest channel: pure red has (255 + 0) / 2,
        // or 0.5, and fails, while a tint such as 255, 128, 128 gives about 0.75.
        EXPECT_GE(norte.lightnessF(), 0.75) << norte.name().toStdString();
        // White or grey would pass the lightness check as well, so the red channel must still
        // stand out.
        EXPECT_GT(norte.red(), norte.green());
    }
    // GoogleTest evaluates the text after << only when the check fails, so last() is not called on
    // an empty list.
    EXPECT_TRUE(mensagens.messages.isEmpty()) << mensagens.last().toStdString();
    t->close();
}
