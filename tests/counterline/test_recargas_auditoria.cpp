// Top-up reports and open values, the top-up audit with its stock return, and the card protocols'
// server checks.
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/DbError.h"
#include "counterline/recargas/AuditoriaRecarga.h"
#include "counterline/recargas/RelatorioRecargas.h"
#include "tests/support/PgFixture.h"

#include <gtest/gtest.h>

using namespace recargas;

namespace {

// Fixture for the top-up tests. It signs in an auditor who sees branches 1 and 2 but not 3, so a
// launch made in branch 3 must stay out of what the reports return.
class RecargasAuditoria : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Comes before the branches, which refer to it by id.
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value"
            " values (1, 'ADM')");
        sql("insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa) overriding system value"
            " values (1, 'MATRIZ', 1), (2, 'OUTRA', 1), (3, 'ESCONDIDA', 1)");
        usuario = entraComo(601, QStringLiteral("AUDITOR"), {106040030, 106040020, 107051005, 107050003});
        // The user's own branch is 1; the protocol test relies on it to tell that branch from the
        // one passed by the caller.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           " insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1), (%1, 2)")
                .arg(usuario));
    }
    // pin: a null QVariant for a launch made by hand.
    int lanca(const QString &momento, const QString &valor, int filial = 1, const QVariant &pin = false,
              const QString &operadora = QStringLiteral("OI"))
    {
        // Moment and amount travel as text and are cast in the SQL. The cast on the flag also
        // gives a null its type. The insert goes past the application's rules, so a launch can be
        // placed on a chosen date and branch.
        return ownerValue(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento,"
                                         " idFilialLancamento, nmOperadora, flPIN) values (cast(:m as timestamp),"
                                         " cast(:v as numeric), :u, :f, :o, cast(:p as boolean)) returning idLancamento"),
                          {{QStringLiteral("m"), momento}, {QStringLiteral("v"), valor}, {QStringLiteral("u"), usuario},
                           {QStringLiteral("f"), filial}, {QStringLiteral("o"), operadora}, {QStringLiteral("p"), pin}})
            .toInt();
    }
    // Runs a report and copies its rows into maps, so that the query can be closed before the
    // checks.
    QList<QVariantMap> linhas(const db::ConsultaMontada &c)
    {
        db::Query q;
        c.abre(q);
        QList<QVariantMap> out;
        for (q.first(); !q.eof(); q.next()) {
            QVariantMap m;
            for (const QString &n : {QStringLiteral("idLancamento"), QStringLiteral("online"), QStringLiteral("nmFilial"),
                                     QStringLiteral("vlAcumulado"), QStringLiteral("vlTotal"), QStringLiteral("nmOperadora")})
                if (q.hasField(n))
                    m.insert(n, q.fieldByName(n).value());
            out << m;
        }
        return out;
    }
    // CLARO is left out of the operators on purpose: a launch with it must not appear in a report
    // that uses this filter.
    FiltroRecargas filtro(const QDate &ini, const QDate &fim)
    {
        FiltroRecargas f;
        f.idUsuarioSessao = usuario;
        f.inicio = ini;
        f.fim = fim;
        f.operadoras = {QStringLiteral("OI"), QStringLiteral("TIM")};
        return f;
    }
    int n(const QString &s) { return ownerValue(s).toInt(); }
    int usuario = 0;
};

} // namespace

// Several cases break more than one rule at once, which fixes the order of the messages: initial
// date, operators, final date, then the boleto number.
TEST(FiltroRecargas, RecusasNaOrdemDaTela)
{
    FiltroRecargas ok;
    ok.inicio = ok.fim = QDate(2026, 3, 1);
    ok.operadoras = {QStringLiteral("OI")};
    // An empty text means the filter is accepted.
    EXPECT_EQ(ValidaFiltroRecargas(ok), QString());
    const struct {
        QDate ini, fim;
        QStringList ops;
        FiltroBoleto bol;
        const char *cd, *msg;
    } casos[] = {
        {QDate(), QDate(), {}, fbSemFiltro, "", "A data inicial é inválida!"},
        {ok.inicio, QDate(), {}, fbSemFiltro, "", "Selecione ao menos uma operadora!"},
        {ok.inicio, QDate(), ok.operadoras, fbSemFiltro, "", "A data final é inválida!"},
        {ok.inicio, ok.fim, ok.operadoras, fbNumeroBoleto, "  ", "Boleto não Informado!"},
    };
    // The first case lacks both dates and the operators and must still complain about the initial
    // date. The last shows that a number made of spaces counts as not informed.
    for (const auto &c : casos) {
        FiltroRecargas f;
        f.inicio = c.ini;
        f.fim = c.fim;
        f.operadoras = c.ops;
        f.boleto = c.bol;
        f.cdBoleto = QString::fromUtf8(c.cd);
        EXPECT_EQ(ValidaFiltroRecargas(f), QString::fromUtf8(c.msg));
    }
    // Each name goes in single quotes, separated by a comma and a space.
    EXPECT_EQ(ListaOperadoras({QStringLiteral("CLARO"), QStringLiteral("OI")}), QStringLiteral("'CLARO', 'OI'"));
}

TEST_F(RecargasAuditoria, RelatorioPeriodoManuaisEFiliaisVisiveis)
{
    // One minute before the end of the last day, and the next launch at midnight after it:
    // together they show that the final date covers its whole day and nothing more.
    const int ultimo = lanca(QStringLiteral("2026-03-10 23:59:00"), QStringLiteral("10"));
    lanca(QStringLiteral("2026-03-11 00:00:00"), QStringLiteral("20"));
    // The null flag marks the launch as made by hand; it is placed in branch 2, which the user
    // sees.
    const int manual = lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("5"), 2, QVariant());
    lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("7"), 3);                    // branch not seen
    lanca(QStringLiteral("2026-03-10 11:00:00"), QStringLiteral("9"), 1, false, QStringLiteral("CLARO"));

    const auto an = linhas(ConsultaRecargasAnalitico(filtro(QDate(2026, 3, 1), QDate(2026, 3, 10))));
    // Of five launches two remain. The 20 falls after the period, the 7 is in the hidden branch
    // and the 9 belongs to an operator not chosen.
    ASSERT_EQ(an.size(), 2);
    QMap<int, QString> online;
    for (const auto &l : an)
        online.insert(l.value(QStringLiteral("idLancamento")).toInt(), l.value(QStringLiteral("online")).toString());
    // The column comes from the flag being filled in, not from its value: false gives SIM and null
    // gives NÃO.
    EXPECT_EQ(online.value(ultimo), QStringLiteral("SIM"));
    EXPECT_EQ(online.value(manual), QStringLiteral("NÃO"));

    auto f = filtro(QDate(2026, 3, 1), QDate(2026, 3, 10));
    f.somenteManuais = true;
    EXPECT_EQ(linhas(ConsultaRecargasAnalitico(f)).size(), 1);
    f.somenteManuais = false;
    // No launch has a boleto yet, so asking for those with one returns nothing.
    f.boleto = fbComBoleto;
    EXPECT_TRUE(linhas(ConsultaRecargasAnalitico(f)).isEmpty());

    // The period now reaches the 11th, which brings in the 20. MATRIZ adds up to 10 + 20 = 30 and
    // comes ahead of OUTRA with 5.
    const auto rk = linhas(ConsultaRecargasRanking(filtro(QDate(2026, 3, 1), QDate(2026, 3, 11))));
    ASSERT_EQ(rk.size(), 2);
    EXPECT_EQ(rk[0].value(QStringLiteral("nmFilial")).toString(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(rk[0].value(QStringLiteral("vlTotal")).toDouble(), 30.0);
    const auto rs = linhas(ConsultaRecargasResumoSintetico(filtro(QDate(2026, 3, 1), QDate(2026, 3, 11))));
    ASSERT_EQ(rs.size(), 1);
    // Both visible branches together: 30 + 5 = 35.
    EXPECT_EQ(rs[0].value(QStringLiteral("vlTotal")).toDouble(), 35.0);
    EXPECT_EQ(linhas(ConsultaRecargasSintetico(filtro(QDate(2026, 3, 1), QDate(2026, 3, 11)))).size(), 2);
}

// Open values leave out launches already on a boleto or awaiting confirmation, and take the others
// however old they are.
TEST_F(RecargasAuditoria, ValoresEmAbertoSoFaturaveisEAcimaDoMinimo)
{
    lanca(QStringLiteral("2020-01-01 10:00:00"), QStringLiteral("30"));                         // old, still counts
    lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("20"));
    const int faturado = lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("100"));
    const int aguardando = lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("100"));
    lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("51"), 2);
    lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("500"), 3);                     // not seen
    // Takes the two launches of 100 out of the open total, each for a different reason. If either
    // still counted, branch 1 would show 150 instead of 50.
    sql(QStringLiteral("update cardLancamento set idBoleto = 9 where idLancamento = %1;"
                       " update cardLancamento set flAguardaConfirmacao = true where idLancamento = %2")
            .arg(faturado).arg(aguardando));

    FiltroValoresEmAberto f;
    f.idUsuarioSessao = usuario;
    f.vlMinimo = util::Dinheiro::reais(50);
    auto r = linhas(ConsultaValoresEmAberto(f));
    ASSERT_EQ(r.size(), 2);
    // 30 + 20 = 50, exactly the minimum set above, which prepares the next check.
    EXPECT_EQ(r[0].value(QStringLiteral("vlAcumulado")).toDouble(), 50.0);
    f.acimaLimite = true;   // equal to the minimum: out
    r = linhas(ConsultaValoresEmAberto(f));
    // With the limit on the comparison is strict: 50 is not above 50, so branch 1 leaves and
    // branch 2 stays with 51.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(QStringLiteral("nmFilial")).toString(), QStringLiteral("OUTRA"));
    EXPECT_EQ(linhas(ConsultaValoresEmAbertoResumo(f)).size(), 1);
    EXPECT_EQ(linhas(ConsultaValoresEmAbertoAnalitico(f)).size(), 3);   // the minimum does not apply
    f.idFilial = 1;
    // The two open launches of branch 1, of 30 and 20; the 51 belongs to branch 2.
    EXPECT_EQ(linhas(ConsultaValoresEmAbertoAnalitico(f)).size(), 2);
}

// One billed launch in the middle of the list stops the whole deletion. The first launch, which
// could have gone on its own, must still be there afterwards.
TEST_F(RecargasAuditoria, SegundoFaturadoNenhumExcluidoENomeado)
{
    lanca(QStringLiteral("2026-03-10 08:00:00"), QStringLiteral("10"));
    const int b = lanca(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("20"));
    lanca(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("30"));
    sql(QStringLiteral("update cardLancamento set idBoleto = 5 where idLancamento = %1").arg(b));
    // The listing includes the billed launch; the refusal comes when deleting, not by hiding it.
    const auto lista = ListaAuditoria(1, 0, QDate(2026, 3, 10), QDate(2026, 3, 10));
    ASSERT_EQ(lista.size(), 3);
    const auto r = ExcluiRecargas(lista);
    EXPECT_EQ(r.excluidos, 0);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Não é possível excluir!"))) << r.erro.toStdString();
    // The message identifies the launch by its amount, written with a decimal comma.
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Valor: 20,00"))) << r.erro.toStdString();
    EXPECT_EQ(n("select count(*) from cardLancamento"), 3);
}

// The list is a picture of an earlier moment. Deleting must look at the launch's present state,
// not at what the list said.
TEST_F(RecargasAuditoria, FaturadoDepoisDaListagemRecusado)
{
    lanca(QStringLiteral("2026-03-10 08:00:00"), QStringLiteral("10"));
    const int b = lanca(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("20"));
    // Taken before the boleto is set, so the list still holds the launch as free.
    const auto lista = ListaAuditoria(1, 0, QDate(2026, 3, 10), QDate(2026, 3, 10));
    ASSERT_EQ(lista.size(), 2);
    sql(QStringLiteral("update cardLancamento set idBoleto = 5 where idLancamento = %1").arg(b));   // another connection
    const auto r = ExcluiRecargas(lista);
    EXPECT_EQ(r.excluidos, 0);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Valor: 20,00"))) << r.erro.toStdString();
    // The server refuses it on its own too.
    EXPECT_THROW(db::executaProc(QStringLiteral("SPDcardLancamento2"),
                                 {{QStringLiteral("idLancamento"), b}, {QStringLiteral("idUsuario"), QVariant()},
                                  {QStringLiteral("nmMSG"), QStringLiteral("x")}}),
                 db::DbError);
    // Neither the refused list nor the direct call removed anything, including the launch that was
    // never billed.
    EXPECT_EQ(n("select count(*) from cardLancamento"), 2);
}

// Deleting a launch also undoes the stock movement tied to it, while a movement that belongs to no
// launch cannot be removed by the same user.
TEST_F(RecargasAuditoria, ChipVoltaAoEstoqueEMovimentoAlheioRecusado)
{
    sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (1, 'SAIDA');"
        " insert into estLocal (idLocal, nmLocal, idFilial) overriding system value values (1, 'LOJA', 1);"
        " insert into estItem (idItem, nmItem) overriding system value values (1, 'CHIP');"
        " insert into estItemLocal (idItem, idLocal, qtEstoque) values (1, 1, 4)");
    const int il = n("select idItemLocal from estItemLocal");
    const int mov = n(QStringLiteral("insert into estMovimento (idTipoMovimento, idItem, idLocal, idItemLocal, qtMovimento)"
                                     " values (1, 1, 1, %1, 1) returning idMovimento").arg(il));
    // Same item and place as the first movement, but no launch points to it.
    const int alheio = n(QStringLiteral("insert into estMovimento (idTipoMovimento, idItem, idLocal, idItemLocal, qtMovimento)"
                                        " values (1, 1, 1, %1, 1) returning idMovimento").arg(il));
    const int comChip = lanca(QStringLiteral("2026-03-10 08:00:00"), QStringLiteral("10"), 1, QVariant());
    const int semChip = lanca(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("15"));
    // Ties the first movement to the launch, which is what makes its removal part of that launch's
    // deletion.
    sql(QStringLiteral("update cardLancamento set idMovimento = %1 where idLancamento = %2").arg(mov).arg(comChip));

    // The audit's code alone removes no movement outside a launch's deletion.
    EXPECT_THROW(db::executaProc(QStringLiteral("SPDestMovimento"),
                                 {{QStringLiteral("idMovimento"), alheio}, {QStringLiteral("AlteraEstoqueLocal"), true}}),
                 db::DbError);

    const auto r = ExcluiRecargas(ListaAuditoria(1, 0, QDate(2026, 3, 10), QDate(2026, 3, 10)));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.excluidos, 2);
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
    EXPECT_EQ(n(QStringLiteral("select count(*) from estMovimento where idMovimento = %1").arg(mov)), 0);
    // The stock began at 4 and one unit came back, 4 + 1 = 5. The unrelated movement returned
    // nothing.
    EXPECT_EQ(n("select qtEstoque::int from estItemLocal"), 5);
    // The deleted launch is kept in a table of its own with the reason, here for the one that had
    // no movement.
    EXPECT_EQ(n(QStringLiteral("select count(*) from cardLancamentoExcluido where idLancamento = %1"
                               " and nmMSG = 'Auditagem de Recarga'").arg(semChip)), 1);
}

TEST_F(RecargasAuditoria, ProtocolosConferidosNoServidor)
{
    sql("insert into tvnProtocoloCardStatus (nmStatusCard) values ('ABERTO')");
    // The status id is generated by the database, so it is read back instead of assumed.
    const int st = n("select idStatusCard from tvnProtocoloCardStatus");
    // Passes user 0 and branch 3 on purpose. The server must ignore both, so the check below
    // expects 1 * 1000 + 1 = 1001: the user's own branch 1 and the session user.
    auto insere = [&](const QString &nome, const QString &cpf) {
        return db::executaProc(QStringLiteral("SPItvnProtocoloCard2"),
                               {{QStringLiteral("idProtocoloCard"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("nmCliente"), nome}, {QStringLiteral("cdCPF"), cpf},
                                {QStringLiteral("idStatus"), st}, {QStringLiteral("idUsuario"), 0},
                                {QStringLiteral("idFilial"), 3}})
            .value(QStringLiteral("idProtocoloCard"))
            .toInt();
    };
    // A name of spaces alone is refused, and so is a CPF of seven digits.
    EXPECT_THROW(insere(QStringLiteral("   "), QStringLiteral("52998224725")), db::DbError);
    EXPECT_THROW(insere(QStringLiteral("ANA"), QStringLiteral("5299822")), db::DbError);
    const int id = insere(QStringLiteral(" ANA "), QStringLiteral("52998224725"));
    ASSERT_GT(id, 0);
    // Registered by the session user at the user's own branch, whatever was passed.
    EXPECT_EQ(n(QStringLiteral("select idFilial * 1000 + (idUsuario = %1)::int from tvnProtocoloCard").arg(usuario)), 1001);
    // The spaces around the name were removed on the server; the call sent " ANA ".
    EXPECT_EQ(ownerValue("select nmCliente from tvnProtocoloCard").toString(), QStringLiteral("ANA"));

    // Moves the protocol to the branch the user does not see, where deleting is refused.
    sql(QStringLiteral("update tvnProtocoloCard set idFilial = 3 where idProtocoloCard = %1").arg(id));
    EXPECT_THROW(db::executaProc(QStringLiteral("SPDtvnProtocoloCard"), {{QStringLiteral("idProtocoloCard"), id}}),
                 db::DbError);
    // Branch 2 is not the user's own but is visible, and that is enough to alter the protocol.
    sql(QStringLiteral("update tvnProtocoloCard set idFilial = 2 where idProtocoloCard = %1").arg(id));
    db::executaProc(QStringLiteral("SPUtvnProtocoloCard2"),
                    {{QStringLiteral("idProtocoloCard"), id}, {QStringLiteral("nmCliente"), QStringLiteral("ANA B")},
                     {QStringLiteral("cdCPF"), QStringLiteral("52998224725")}, {QStringLiteral("idStatus"), st},
                     {QStringLiteral("idUsuarioAltera"), 0}});
    // The call passed 0 as the altering user; the one recorded is the session's.
    EXPECT_EQ(n(QStringLiteral("select idUsuarioAltera from tvnProtocoloCard")), usuario);

    // From here the session has no permission codes, so the deletion must fail for that user and
    // the protocol remain.
    entraComo(602, QStringLiteral("SEMCODIGO"), {});
    EXPECT_THROW(db::executaProc(QStringLiteral("SPDtvnProtocoloCard"), {{QStringLiteral("idProtocoloCard"), id}}),
                 db::DbError);
    EXPECT_EQ(n("select count(*) from tvnProtocoloCard"), 1);
}
