/*
 * Checks the sprint rules, first as plain functions (progress, dates, column order, dialog checks,
 * colours) and then against the database. The Sprints fixture inserts users, one unit, two sprints
 * and five protocols, and its helpers read statuses and row ids back after each operation. A
 * protocol enters a sprint through a row of its own, to which activities, progress and priority
 * belong; tests therefore add protocols first and then use linhaDe to find the row id the other
 * calls need. Priorities form one queue per sprint and responsible, and rows without a responsible
 * share a queue of their own.
 */
#include "tests/support/PgFixture.h"
#include "admin/sprints/Sprint.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

using testsupport::DbTest;

TEST(SprintRegras, ProgressTruncatesAndZeroWeightsGiveZero)
{
    struct Caso {
        QVector<TPesoAtividade> atividades;
        // Expected percentage: the concluded weight times 100 over the total weight, truncated.
        // Two of three equal weights give 200 / 3 = 66, and a done weight of 2 out of 4 gives 50.
        // A total weight of zero gives 0 rather than a division by zero.
        int esperado;
    } casos[] = {
        {{{1, true}, {1, true}, {1, false}}, 66},
        {{{2, true}, {1, false}, {1, false}}, 50},
        {{{2, true}, {1, true}, {1, true}}, 100},
        {{{1, false}}, 0},
        {{}, 0},
        {{{0, true}, {0, false}}, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TSprint::CalculaProgresso(c.atividades), c.esperado);
}

TEST(SprintRegras, ZeroDateIsNoDateAndColumnsSortByValue)
{
    EXPECT_TRUE(TSprint::DataVazia(QDateTime()));
    // 30/12/1899 at midnight is day zero of the OLE date count, so a stored zero reads as this
    // date and must count as empty.
    EXPECT_TRUE(TSprint::DataVazia(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    EXPECT_EQ(TSprint::FormataData(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), "");
    EXPECT_EQ(TSprint::FormataData(QDateTime(QDate(2026, 3, 5), QTime(10, 0))), "05/03/2026");

    // The column index chooses how the texts are compared; as plain text "10" would come before
    // "9".
    EXPECT_LT(TSprint::ComparaColunaProtocolos(0, "9", "10"), 0) << "numbers";
    EXPECT_LT(TSprint::ComparaColunaProtocolos(5, "2", "11"), 0) << "priorities";
    // The percent sign must not turn this into a text comparison, where "66%" would come first.
    EXPECT_LT(TSprint::ComparaColunaProtocolos(7, "9%", "66%"), 0) << "progress";
    // Compared as text, day 01 would put February before January 31.
    EXPECT_GT(TSprint::ComparaColunaProtocolos(8, "01/02/2026", "31/01/2026"), 0) << "dates";
    EXPECT_LT(TSprint::ComparaColunaProtocolos(8, "", "31/01/2026"), 0) << "no date first";
    EXPECT_LT(TSprint::ComparaColunaProtocolos(3, "abc", "ABD"), 0) << "text without case";
}

TEST(SprintRegras, ActivityDialogChecks)
{
    EXPECT_EQ(TSprint::ValidaAtividade("", 1, ""), "A descrição da atividade é obrigatória");
    // The description is not trimmed before the test, and a date mask with nothing typed in it
    // counts as no date.
    EXPECT_EQ(TSprint::ValidaAtividade("   ", 1, "__/__/____"), "") << "blanks pass";
    EXPECT_EQ(TSprint::ValidaAtividade("x", 0, ""), "O peso deve ser no mínimo 1");
    // The text has the right shape, but February has no day 31, so the calendar is checked as well
    // as the format.
    EXPECT_EQ(TSprint::ValidaAtividade("x", 1, "31/02/2026"), "A data digitada é inválida");
    EXPECT_EQ(TSprint::ValidaAtividade("x", 1, "28/02/2026"), "");
}

class Sprints : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Ana'), (6, 'Bruno'), (7, 'Carla')");
        sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'ana'), (6, 'bruno'), (7, 'carla')");
        sql("insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value values (1, 'TI')");
        // Both sprints belong to unit 1; sprint 2 serves as the target when rows are carried over
        // from sprint 1.
        sql("insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value values"
            " (1, '2026-11-01', '2026-11-14', 5, 1), (2, '2026-11-15', '2026-11-28', 5, 1)");
        // Production statuses differ on purpose: 101, 104 and 105 start at 1, 102 at 2 and 103 at
        // 4, which adding to a sprint must not change.
        sql("insert into proProtocolo (idProtocolo, nnProtocolo, dsTitulo, idSolicitante, idStatusSolicitacao, idStatusProducao)"
            " overriding system value values (101, 1, 'A', 7, 1, 1), (102, 2, 'B', 7, 1, 2), (103, 3, 'C', 7, 2, 4),"
            " (104, 4, 'D', 7, 1, 1), (105, 5, 'E', 7, 1, 1)");
        // User 5 is the one logged in, and so the inserting user expected for new rows.
        entraComo(5, QStringLiteral("ana"), {105012100, 105012101, 105012102, 105012104, 105012105, 105012106});
    }
    // Runs a new query on each call, so a call made after an operation shows the stored statuses
    // and not an earlier copy.
    TproProtocolo protocolo(int id)
    {
        db::Query q;
        q.setSQL("select P.*, S.nmStatusProducao from proProtocolo P join proStatusProducao S using (idStatusProducao)"
                 " where idProtocolo = :id");
        q.bind("id", id);
        q.open();
        TproProtocolo p;
        p.idProtocolo = id;
        p.idStatusSolicitacao = q.fieldByName("idStatusSolicitacao").asInteger();
        p.idStatusProducao = q.fieldByName("idStatusProducao").asInteger();
        p.nmStatusProducao = q.fieldByName("nmStatusProducao").asString();
        return p;
    }
    // The query must name its result column v, because that is the field read here.
    int inteiro(const QString &sqlText)
    {
        return Local->Volte(sqlText, "v", 0).toInt();
    }
    // Gives the id of the protocol's row in one sprint. The same protocol has a different row in
    // each sprint, so a copy never shares the id of its source.
    int linhaDe(int idSprint, int idProtocolo)
    {
        return inteiro(QString("select idProtocoloSprint v from proProtocoloSprint where idSprint = %1 and idProtocolo = %2")
                           .arg(idSprint).arg(idProtocolo));
    }
};

TEST_F(Sprints, AddingGivesConsecutivePrioritiesEntersSprintStatusAndRefusesDuplicates)
{
    // Responsible 6 already holds priorities 1 and 2 in this sprint, so the next protocols must
    // get 3, 4 and 5. One of these rows is 104, which is passed again below.
    sql("insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade) values"
        " (105, 1, 6, 1), (104, 1, 6, 2)");
    QList<int> ja;
    // Four protocols are passed and three are added; the one already present is skipped and its
    // protocol id goes into ja, without failing the batch.
    const int n = TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101), protocolo(102), protocolo(103), protocolo(104)}, 6, 1, &ja);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ja, QList<int>{104}) << "a protocol cannot be added twice to one sprint";
    EXPECT_EQ(inteiro("select nrPrioridade v from proProtocoloSprint where idSprint = 1 and idProtocolo = 101"), 3);
    EXPECT_EQ(inteiro("select nrPrioridade v from proProtocoloSprint where idSprint = 1 and idProtocolo = 102"), 4);
    EXPECT_EQ(inteiro("select nrPrioridade v from proProtocoloSprint where idSprint = 1 and idProtocolo = 103"), 5);
    EXPECT_EQ(inteiro("select count(*) v from proProtocoloSprint where idSprint = 1 and idProtocolo = 104"), 1);
    // The inserting user is the logged-in 5, not the responsible 6.
    EXPECT_EQ(inteiro("select idUsuarioInseriu v from proProtocoloSprint where idSprint = 1 and idProtocolo = 101"), 5);

    // Statuses 1 and 2 enter "Em Sprint" with a history line; other statuses stay.
    EXPECT_EQ(protocolo(101).idStatusProducao, 3);
    EXPECT_EQ(protocolo(102).idStatusProducao, 3);
    EXPECT_EQ(protocolo(103).idStatusProducao, 4);
    EXPECT_EQ(protocolo(101).idStatusSolicitacao, 1) << "request status unchanged";
    // Protocol 102 began at status 2, so the line carries that status name as the old one, in
    // quotes.
    EXPECT_EQ(Local->Volte("select dsHistorico v from proHistorico where idProtocolo = 102", "v").toString(),
              "Status da Produção alterado de \"Em Análise\" para \"Em Sprint\"");
    EXPECT_EQ(inteiro("select count(*) v from proHistorico where idProtocolo = 103"), 0);

    // Without a responsible the queue is the one of "no responsible", numbered too.
    TSprint::AdicionaProtocolos(*Local, 2, {protocolo(101), protocolo(102)}, 0, 1);
    EXPECT_EQ(inteiro("select nrPrioridade v from proProtocoloSprint where idSprint = 2 and idProtocolo = 102"), 2);
    // A responsible of 0 is stored as null, not as user 0.
    EXPECT_EQ(inteiro("select count(*) v from proProtocoloSprint where idSprint = 2 and idUsuarioResponsavel is null"), 2);
}

TEST_F(Sprints, BatchAddIsOneTransaction)
{
    // A failing protocol in the middle leaves nothing written: statuses, history and rows roll back.
    sql("alter table proProtocoloSprint add constraint ck_teste check (idProtocolo <> 102)");
    // Protocol 101 passes the added check and 102 does not, so there is finished work to undo when
    // the exception comes.
    EXPECT_THROW(TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101), protocolo(102)}, 6, 1), db::DbError);
    EXPECT_EQ(inteiro("select count(*) v from proProtocoloSprint"), 0);
    EXPECT_EQ(protocolo(101).idStatusProducao, 1);
    EXPECT_EQ(inteiro("select count(*) v from proHistorico"), 0);
    // A failed batch must also close its transaction, or later statements on this connection would
    // run inside it.
    EXPECT_FALSE(DM->ADOConnection1.inTransaction());
}

TEST_F(Sprints, ActivitiesLeaveTheStoredProgressAndRefreshTheForecast)
{
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101)}, 6, 1);
    const int ps = linhaDe(1, 101);
    TproAtividade a1, a2, a3;
    // Activities hang from the sprint row, not from the protocol, so each sprint keeps its own
    // set.
    a1.idProtocoloSprint = a2.idProtocoloSprint = a3.idProtocoloSprint = ps;
    a1.dsAtividade = "Análise"; a1.nrPeso = 1;
    a2.dsAtividade = "Código"; a2.nrPeso = 1; a2.dtPrevisao = QDateTime(QDate(2026, 11, 10), QTime(0, 0));
    a3.dsAtividade = "Teste"; a3.nrPeso = 1;
    TSprint::IncluiAtividade(a1);
    TSprint::IncluiAtividade(a2);
    TSprint::IncluiAtividade(a3);
    // The orders were left unset; IncluiAtividade assigns the next one and writes it back into the
    // object passed.
    EXPECT_EQ((QList<int>{a1.nrOrdem, a2.nrOrdem, a3.nrOrdem}), (QList<int>{1, 2, 3}));

    // Only the protocol editor's confirmation stores the progress: concluding, reweighing and removing
    // activities leave the stored value as it was.
    sql(QString("update proProtocoloSprint set nrProgresso = 10 where idProtocoloSprint = %1").arg(ps));
    // With two of three equal weights concluded, the calculated progress would be 66; the stored
    // 10 must remain.
    a1.flConcluida = a2.flConcluida = true;
    TSprint::AlteraAtividade(a1);
    TSprint::AlteraAtividade(a2);
    EXPECT_EQ(TSprint::ProgressoGravado(ps), 10);
    // The weights are now 2 done, 1 open and 1 open, which would calculate to 50, and removing
    // every activity would give 0. The stored 10 differs from all of these, so any recalculation
    // would show.
    a1.nrPeso = 2;
    a2.flConcluida = false;
    TSprint::AlteraAtividade(a1);
    TSprint::AlteraAtividade(a2);
    TSprint::RemoveAtividade(a3.idAtividade);
    TSprint::RemoveAtividade(a1.idAtividade);
    TSprint::RemoveAtividade(a2.idAtividade);
    EXPECT_EQ(TSprint::ProgressoGravado(ps), 10);

    // Gaps in the order: the next is the highest plus one.
    TproAtividade b;
    // An order given by the caller is kept. Only this activity is left, so a next order based on
    // the count would be 2 instead of 8.
    b.idProtocoloSprint = ps; b.dsAtividade = "x"; b.nrPeso = 1; b.nrOrdem = 7;
    TSprint::IncluiAtividade(b);
    EXPECT_EQ(TSprint::ProximaOrdem(ps), 8);

    // The remaining activity has no forecast. The earlier one of 10 November never reached the row
    // either, since including an activity does not update the row's forecast by itself.
    TSprint::AtualizaPrevisao(ps);
    EXPECT_TRUE(Local->Volte(QString("select dtPrevisao v from proProtocoloSprint where idProtocoloSprint = %1").arg(ps), "v").isNull())
        << "without forecasts the row's stays as it was";
    b.dtPrevisao = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
    TSprint::AlteraAtividade(b);
    // The activity's date reaches the sprint row only through this call, which has to follow the
    // change to the activity.
    TSprint::AtualizaPrevisao(ps);
    EXPECT_EQ(TSprint::LeProtocoloNoSprint(ps)->dtPrevisao.date(), QDate(2026, 11, 20));
}

TEST_F(Sprints, CarryOverCopiesRowsAndActivitiesKeepingNullDates)
{
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101), protocolo(102)}, 6, 1);
    // Added without a responsible, so its copy should be numbered in a queue separate from that of
    // responsible 6.
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(104)}, 0, 1);
    const int ps101 = linhaDe(1, 101), ps102 = linhaDe(1, 102), ps104 = linhaDe(1, 104);
    // The inserting user becomes 7, unlike the logged-in 5, so that the copy shows whether it
    // takes the source's user or the current one.
    sql(QString("update proProtocoloSprint set dtEntrega = '2026-11-10', idUsuarioInseriu = 7, dsObservacoes = null,"
                " nrProgresso = 50 where idProtocoloSprint = %1").arg(ps101));
    TproAtividade a;
    a.idProtocoloSprint = ps101; a.dsAtividade = "feita"; a.nrPeso = 2; a.flConcluida = true;
    a.dtPrevisao = QDateTime(QDate(2026, 11, 3), QTime(0, 0));
    TSprint::IncluiAtividade(a);
    TproAtividade b;
    b.idProtocoloSprint = ps101; b.dsAtividade = "aberta"; b.nrPeso = 2;
    TSprint::IncluiAtividade(b);
    // Sprint 2 already has a row of responsible 6 with priority 4.
    sql("insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade) values (105, 2, 6, 4)");

    QList<int> ja;
    // The list takes ids of rows in the source sprint, whereas ja returns protocol ids.
    EXPECT_EQ(TSprint::ImportaDoAnterior(*Local, 2, {ps101, ps102, ps104}, &ja), 3);
    EXPECT_TRUE(ja.isEmpty());
    const auto c101 = TSprint::LeProtocoloNoSprint(linhaDe(2, 101));
    ASSERT_TRUE(c101);
    // The highest priority of responsible 6 in sprint 2 was 4, so the first copy gets 5.
    EXPECT_EQ(c101->nrPrioridade, 5);
    EXPECT_EQ(TSprint::LeProtocoloNoSprint(linhaDe(2, 102))->nrPrioridade, 6) << "consecutive after the highest";
    EXPECT_EQ(c101->nrProgresso, 50);
    EXPECT_EQ(c101->idUsuarioInseriu, 7) << "the source's inserting user";
    // One copied activity has a forecast of 3 November, yet the row's date stays empty: the row
    // value is copied, not worked out from the activities.
    EXPECT_FALSE(c101->dtPrevisao.isValid()) << "a null date stays null";
    EXPECT_EQ(c101->dtEntrega.date(), QDate(2026, 11, 10));
    const auto c104 = TSprint::LeProtocoloNoSprint(linhaDe(2, 104));
    EXPECT_EQ(c104->idUsuarioResponsavel, 0);
    // Nobody was in the queue without responsible in sprint 2, so it starts at 1, whatever the
    // other queue holds.
    EXPECT_EQ(c104->nrPrioridade, 1);
    const auto atividades = TSprint::Atividades(c101->idProtocoloSprint);
    ASSERT_EQ(atividades.size(), 2);
    // The copy keeps the conclusion flag and the forecast of each activity; nothing is reopened
    // for the new sprint.
    EXPECT_TRUE(atividades[0].flConcluida);
    EXPECT_EQ(atividades[0].dtPrevisao.date(), QDate(2026, 11, 3));
    EXPECT_EQ(TSprint::Atividades(ps101).size(), 2) << "the source keeps its rows";

    // Carrying over again adds nothing twice.
    EXPECT_EQ(TSprint::ImportaDoAnterior(*Local, 2, {ps101}, &ja), 0);
    EXPECT_EQ(ja, QList<int>{101});
}

// The priorities of a carry-over are those the copy one row at a time gave: per responsible, the next
// after the target's highest, in list order; repeated, present and missing rows are passed over.
TEST_F(Sprints, CarryOverNumbersPrioritiesInListOrderPerResponsible)
{
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101), protocolo(102), protocolo(103)}, 6, 1);
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(104), protocolo(105)}, 0, 1);
    // Adding had moved these protocols to status 3. Setting them back to 1 gives the carry-over
    // two status changes to make, while 102 stays at 3 and 103 at 4.
    sql("update proProtocolo set idStatusProducao = 1 where idProtocolo in (101, 104)");
    sql("insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade) values (105, 2, 6, 4)");
    // The additions above already wrote history lines, so only the difference from this count
    // belongs to the carry-over.
    const int historicos = inteiro("select count(*) v from proHistorico");

    QList<int> ja;
    // In list order: 101 gets 5, 104 starts the other queue at 1, 102 gets 6, the second 101 and
    // the present 105 are skipped, 999999 matches no row, and 103 gets 7. That makes four copies,
    // and skipped rows use up no number.
    EXPECT_EQ(TSprint::ImportaDoAnterior(*Local, 2, {linhaDe(1, 101), linhaDe(1, 104), linhaDe(1, 102), linhaDe(1, 101),
                                             linhaDe(1, 105), 999999, linhaDe(1, 103)}, &ja),
              4);
    // The repeated and the already present protocol are reported; the id that matches no row is
    // not.
    EXPECT_EQ(ja, (QList<int>{101, 105}));
    const struct { int protocolo, prioridade; } esperado[] = {{101, 5}, {104, 1}, {102, 6}, {103, 7}, {105, 4}};
    for (const auto &e : esperado)
        EXPECT_EQ(TSprint::LeProtocoloNoSprint(linhaDe(2, e.protocolo))->nrPrioridade, e.prioridade) << e.protocolo;
    EXPECT_LT(linhaDe(2, 101), linhaDe(2, 104)) << "rows are created in list order";
    EXPECT_LT(linhaDe(2, 104), linhaDe(2, 102));

    // Only the protocols not produced yet change status, each with its history line, in list order.
    EXPECT_EQ(inteiro("select count(*) v from proHistorico") - historicos, 2);
    // 104 comes after 101 in the list, so its history line must be the latest.
    EXPECT_EQ(inteiro("select idProtocolo v from proHistorico order by idHistorico desc limit 1"), 104);
    EXPECT_EQ(inteiro("select count(*) v from proProtocolo where idProtocolo in (101, 104) and idStatusProducao = 3"), 2);
}

TEST_F(Sprints, SavingTheEditorRowAndRemovingAProtocol)
{
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101)}, 6, 1);
    // Each protocol is first in its own queue: both have priority 1, one under responsible 6 and
    // the other without any.
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(102)}, 0, 1);
    const int ps102 = linhaDe(1, 102);
    auto l = *TSprint::LeProtocoloNoSprint(ps102);
    l.idUsuarioResponsavel = 6;   // had none: goes last in Bruno's queue
    // This value must be overruled: the row changes queue, where 101 already holds 1, so it is
    // saved with 2.
    l.nrPrioridade = 1;
    l.nrProgresso = 40;
    l.dsObservacoes = "obs";
    const TStatusProducao antes{3, "Em Sprint", 2}, depois{4, "Em Desenvolvimento", 2};
    // The 0 is the responsible the row had before the edit; its difference from the 6 in l is what
    // sends the row to the end of the new queue.
    TSprint::SalvaProtocoloNoSprint(*Local, l, 0, antes, depois);
    const auto s = *TSprint::LeProtocoloNoSprint(ps102);
    EXPECT_EQ(s.nrPrioridade, 2);
    EXPECT_EQ(s.nrProgresso, 40);
    EXPECT_EQ(s.idStatusProducao, 4);
    // The editor's history line has no quotes round the status names, unlike the line written when
    // a protocol is added.
    EXPECT_EQ(Local->Volte("select dsHistorico v from proHistorico where idProtocolo = 102 order by idHistorico desc limit 1", "v")
                  .toString(), "Status da Produção alterado de Em Sprint para Em Desenvolvimento");
    const int historicos = inteiro("select count(*) v from proHistorico");
    // The previous responsible is passed as 6, the same as in the row, so the row keeps its place
    // at priority 2.
    TSprint::SalvaProtocoloNoSprint(*Local, s, 6, depois, depois);
    EXPECT_EQ(inteiro("select count(*) v from proHistorico"), historicos) << "same status, no history line";

    // Exchange priorities of two rows of the same responsible.
    const int ps101 = linhaDe(1, 101);
    // Both rows are in the queue of responsible 6, so exchanging 2 and 1 leaves the numbers unique
    // there.
    TSprint::TrocaPrioridade(ps102, ps101);
    EXPECT_EQ(TSprint::LeProtocoloNoSprint(ps102)->nrPrioridade, 1);
    EXPECT_EQ(TSprint::LeProtocoloNoSprint(ps101)->nrPrioridade, 2);

    TproAtividade a;
    a.idProtocoloSprint = ps102; a.dsAtividade = "x"; a.nrPeso = 1;
    // Gives the row an activity, so that its removal has a dependent record to take along.
    TSprint::IncluiAtividade(a);
    TSprint::RemoveProtocolo(ps102);
    EXPECT_FALSE(TSprint::LeProtocoloNoSprint(ps102));
    EXPECT_EQ(inteiro("select count(*) v from proAtividade"), 0);
    EXPECT_EQ(protocolo(102).idStatusProducao, 4) << "removing changes no status";
}

// The index advances when the responsible differs from the row before, so rows must come grouped
// by responsible for a group to keep one colour.
TEST(SprintRegras, ColourGroupsWrapAfterEightAndLighten)
{
    // No responsible before the first keeps -1; each change of responsible advances; the ninth wraps to 0.
    EXPECT_EQ(TSprint::IndicesDeCor({0, 0, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
              (QVector<int>{-1, -1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(TSprint::CorDoGrupo(0, -1), QColor(0, 255, 0)) << "lime without responsible";
    // With index 7, the last before the wrap, the group is white.
    EXPECT_EQ(TSprint::CorDoGrupo(12, 7), QColor(Qt::white));
    // Each channel is averaged with 255 and rounded up at the half: 0 gives 127.5, so 128, and 100
    // gives 177.5, so 178. A channel at 255 cannot change.
    EXPECT_EQ(TSprint::Clareia(QColor(0, 255, 100)), QColor(128, 255, 178));
    EXPECT_EQ(TSprint::CorDoStatus(7), QColor(255, 0, 0));
    // An invalid colour is the answer for a status that has none, so callers must test isValid.
    EXPECT_FALSE(TSprint::CorDoStatus(3).isValid());
}

TEST_F(Sprints, ListsOfTheScreens)
{
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values"
        " (50, 'Ana'), (60, 'Bruno')");
    // Employee 50 has an open career in unit 1 and employee 60 one that ended; user 7 is linked to
    // no employee at all.
    sql("insert into dbFolha.vwCarreira (idFuncionario, idUnidadeFilial, dtFim) values (50, 1, null), (60, 1, '2020-01-01')");
    sql("update segUsuario set idFuncionarioDorvik = 50 where idPessoa = 5");
    sql("update segUsuario set idFuncionarioDorvik = 60 where idPessoa = 6");
    // Department 0 means no filter by department.
    auto r = TSprint::Responsaveis(0);
    QStringList nomes;
    for (r->first(); !r->eof(); r->next())
        nomes << r->fieldByName("nmUsuario").asString();
    EXPECT_EQ(nomes, (QStringList{"Ana", "Carla"})) << "ended careers are not listed; no career at all is";
    r = TSprint::Responsaveis(1);
    // Filtering by unit 1 leaves only user 5: user 7 has no career there and user 6's has ended.
    EXPECT_EQ(r->recordCount(), 1);
    EXPECT_EQ(TSprint::DepartamentoDoUsuario(5), 1);
    // A user without a career gives department 0, the same value that means no filter in
    // Responsaveis.
    EXPECT_EQ(TSprint::DepartamentoDoUsuario(7), 0);

    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(101)}, 0, 1);
    TSprint::AdicionaProtocolos(*Local, 1, {protocolo(102)}, 6, 1);
    auto ps = TSprint::ProtocolosDoSprint(1, 0, 0);
    ASSERT_EQ(ps->recordCount(), 2);
    EXPECT_EQ(ps->fieldByName("idProtocolo").asInteger(), 101) << "no responsible first";
    EXPECT_EQ(ps->fieldByName("nmUsuarioInseriu").asString(), "ana - Ana");
    // The last argument filters by responsible, and 0 there brings all rows, as in the call above.
    EXPECT_EQ(TSprint::ProtocolosDoSprint(1, 0, 6)->recordCount(), 1);

    // Picker: protocols in a current sprint are left out unless asked; an ended sprint counts as none.
    sql("update proSprint set dtFim = current_date - 1 where idSprint = 1");
    // Only 101 and 102 are in a sprint, and it ended yesterday, so all five protocols are offered.
    // Dates relative to the current day keep the result the same whenever the test runs.
    TFiltroInclusao f;
    EXPECT_EQ(TSprint::ProtocolosParaIncluir(f)->recordCount(), 5);
    sql("update proSprint set dtFim = current_date where idSprint = 1");
    // The last day still belongs to the sprint: with the end set to today, 101 and 102 leave the
    // list and three remain.
    EXPECT_EQ(TSprint::ProtocolosParaIncluir(f)->recordCount(), 3);
    f.somenteForaDeSprint = false;
    // The title filter ignores case: "b" finds protocol 102, titled "B", which appears because the
    // sprint filter is now off.
    f.dsTitulo = "b";
    auto q = TSprint::ProtocolosParaIncluir(f);
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("qtSprint").asInteger(), 1);

    // Of the two sprints of unit 1, the one passed as second argument is left out.
    EXPECT_EQ(TSprint::OutrosSprintsDoDepartamento(1, 2)->recordCount(), 1);
    EXPECT_EQ(TSprint::ProtocolosParaImportar(1)->recordCount(), 2);
    sql("update proProtocolo set idStatusSolicitacao = 4 where idProtocolo = 101");
    EXPECT_EQ(TSprint::ProtocolosParaImportar(1)->recordCount(), 1) << "request status 1 or 2 only";
    auto pa = TSprint::ProtocolosDaAbaAtividades(1, 0, 0);
    // The activities tab does not filter by request status: 101 now has status 4 and is still
    // listed, although it has left the import list.
    ASSERT_EQ(pa->recordCount(), 2);
    EXPECT_EQ(pa->fieldByName("dsProtocolo").asString(), "1  -  " + QString(30, ' ') + "  |   A");
}
