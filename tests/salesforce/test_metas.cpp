// Goals, scores and rewards without windows: the rules, the goal batch and the comparison's queries, and
// the procedures, which check codes, branches and values whatever client calls them.
#include "tests/support/PgFixture.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "salesforce/metas/Metas.h"

using namespace metas;
using util::Dinheiro;

// The share not typed is the total less the typed one: 100 - 30 = 70 and 1000,00 - 250,50 =
// 749,50. The deTexto result is dereferenced at once, so the text has to parse, with a comma
// before the cents.
TEST(RegrasMetas, DivisaoDaMeta)
{
    EXPECT_EQ(ParceiroQuantidade(100, 30), 70);
    EXPECT_EQ(ParceiroValor(Dinheiro::reais(1000), *Dinheiro::deTexto(u"250,50")).formatado(), QStringLiteral("749,50"));
}

// Most cases break more than one field and expect the message of the first one checked, which pins
// the order: competence, value, Vevev, links. Swapping two checks in ValidaNovaMeta would change
// what the user is told first.
TEST(RegrasMetas, NovaMetaNaOrdem)
{
    // The baseline has to pass, or a refusal below would say nothing about the field that the case
    // changed.
    NovaMeta ok{QStringLiteral("03/2024"), Dinheiro::reais(500), 1, {1, 2}};
    EXPECT_FALSE(ValidaNovaMeta(ok));
    // Each case holds a change to a valid goal and the message expected for it. In the third, -1
    // cent and Vevev 0 are both wrong and the value is reported, so a negative amount is refused
    // and comes before the group.
    struct Caso {
        std::function<void(NovaMeta &)> muda;
        const char *mensagem;
    } casos[] = {
        {[](NovaMeta &m) { m.competencia = QStringLiteral("13/2024"); m.valor = {}; }, "Informe uma Competência Válida"},
        {[](NovaMeta &m) { m.competencia = QStringLiteral("  /    "); }, "Informe uma Competência Válida"},
        {[](NovaMeta &m) { m.valor = Dinheiro::centavos(-1); m.idVevev = 0; }, "Informe O valor da Meta"},
        {[](NovaMeta &m) { m.idVevev = 0; m.links.clear(); }, "Informe o Vevev"},
        {[](NovaMeta &m) { m.links.clear(); }, "Informe Os Cargos que Serão Incluidos"},
    };
    for (const Caso &c : casos) {
        // A fresh copy of the valid goal, so that one case's damage does not leak into the next.
        NovaMeta m = ok;
        c.muda(m);
        const auto r = ValidaNovaMeta(m);
        // ASSERT and not EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
    }
}

// The period's bounds and N: whole days, the cut-off hour on the current end only, one day, bad input.
TEST(RegrasMetas, PeriodoDoComparativo)
{
    QString erro;
    // The texts carry day and month only; MontaPeriodo supplies the years, 2017 for the previous
    // period and 2018 for the current one. The hour "  :  " is an empty input mask and means no
    // cut-off.
    auto p = MontaPeriodo(QStringLiteral("01/10"), QStringLiteral("15/10"), QStringLiteral("  :  "), &erro);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->inicioAnterior, QDateTime(QDate(2017, 10, 1), QTime(0, 0)));
    // The end is midnight after the last day, 16/10 for a typed 15/10, so a payment at 23:00 on
    // the 15th is still inside.
    EXPECT_EQ(p->fimAnterior, QDateTime(QDate(2017, 10, 16), QTime(0, 0)));
    EXPECT_EQ(p->inicioAtual, QDateTime(QDate(2018, 10, 1), QTime(0, 0)));
    EXPECT_EQ(p->fimAtual, QDateTime(QDate(2018, 10, 16), QTime(0, 0)));
    // From 01/10 00:00 to 16/10 00:00 are 15 days. N is the factor that turns the daily goals into
    // the goal of the period.
    EXPECT_EQ(p->N, 15);
    EXPECT_EQ(p->lbHora(), QStringLiteral("Sem horário limite definido"));

    p = MontaPeriodo(QStringLiteral("01/10"), QStringLiteral("15/10"), QStringLiteral("17:30"), &erro);
    ASSERT_TRUE(p);
    // With an hour, the current end moves back from 16/10 00:00 to 15/10 17:30.
    EXPECT_EQ(p->fimAtual, QDateTime(QDate(2018, 10, 15), QTime(17, 30)));
    EXPECT_EQ(p->fimAnterior, QDateTime(QDate(2017, 10, 16), QTime(0, 0)));
    // The cut-off leaves less than 15 full days, yet N stays 15: the last day counts whole for the
    // goals.
    EXPECT_EQ(p->N, 15);
    EXPECT_EQ(p->lbHora(), QStringLiteral("Dados do período atual até as 17:30"));

    // The same day at both ends runs from 07/10 00:00 to 08/10 00:00, which is one day.
    p = MontaPeriodo(QStringLiteral("07/10"), QStringLiteral("07/10"), QString(), &erro);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->N, 1);
    // An end before the start is accepted, not refused. Counted plainly, 10/10 to 06/10 00:00
    // would be -4 days, so N has a floor of 1 and the goals never turn negative or zero through
    // it.
    p = MontaPeriodo(QStringLiteral("10/10"), QStringLiteral("05/10"), QString(), &erro);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->N, 1) << "an empty period counts its goals once";

    // 31/09 does not exist, 29/02 fails because neither 2017 nor 2018 is a leap year, the third is
    // an empty mask and the last has day zero.
    for (const char *dia : {"31/09", "29/02", "  /  ", "00/10"}) {
        // Cleared on each turn; otherwise the message of the previous day would satisfy the check
        // even if this one set none.
        erro.clear();
        EXPECT_FALSE(MontaPeriodo(QString::fromLatin1(dia), QStringLiteral("15/10"), QString(), &erro)) << dia;
        EXPECT_EQ(erro, QStringLiteral("Digite uma data valida!")) << dia;
    }
    // A blank hour means no limit, but a typed hour that does not exist stops the period with its
    // own message.
    EXPECT_FALSE(MontaPeriodo(QStringLiteral("01/10"), QStringLiteral("15/10"), QStringLiteral("25:10"), &erro));
    EXPECT_EQ(erro, QStringLiteral("Digite um horário válido!"));
}

TEST(RegrasMetas, CoresEAlcance)
{
    // The second argument is the limit between orange and green, and it belongs to green: 17.9 of
    // 18 is orange, 10 of 10 is green. Below zero the result is red.
    EXPECT_EQ(CorDoPercentual(-0.1, 18), Cor::Vermelho);
    EXPECT_EQ(CorDoPercentual(17.9, 18), Cor::Laranja);
    EXPECT_EQ(CorDoPercentual(10, 10), Cor::Verde);
    TSessaoUsuario s;
    EXPECT_EQ(AlcanceDoUsuario(s), Alcance::DoUsuario) << "no code: only his branches";
    s.Permissoes = {QStringLiteral("105020002")};
    EXPECT_EQ(AlcanceDoUsuario(s), Alcance::DoCoordenador);
    // Holding both codes gives the wider scope, so 105020001 has to be tested before 105020002.
    s.Permissoes << QStringLiteral("105020001");
    EXPECT_EQ(AlcanceDoUsuario(s), Alcance::Todas);
    // The denial cancels its own code and nothing else: 105020002 is still granted, so the scope
    // falls back to the coordinator's and not to the user's.
    s.Negacoes = {QStringLiteral("105020001")};
    EXPECT_EQ(AlcanceDoUsuario(s), Alcance::DoCoordenador) << "a denial counts";
}

namespace {

// Branches 1 "MATRIZ" and 2 "NORTE" (company 1, coordinator 11 of person 801) and 3 "SUL" (company 3,
// coordinator 12); payroll roles 3 and 4, units 31 and 32; careers 61 (role 3, unit 31), 62 (role 3,
// unit 32), 63 (role 3, no unit), 64 (role 4, unit 31), 65 (role 3, unit 31, ended); groups 1 and 2.
class Metas : public testsupport::DbTest {
protected:
    // Operation codes that SetUp grants to user 9400. 109000264 is among them on purpose: the
    // denial tests rely on a code that is both granted and denied.
    static QList<int> codigos()
    {
        return {106060050, 109000150, 109000259, 109000260, 109000262, 109000263, 109000264, 102019001, 102019002,
                102019005, 102032301, 102032302, 102032305, 106315125, 106315126};
    }
    // Rows go in parents first, with fixed ids that the tests quote. Branches may already exist,
    // in which case the insert skips them, so the update after it sets company and coordinator in
    // both cases. Explicit ids do not advance a sequence; setval to 10 makes the next link 11,
    // clear of links 1 to 3.
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base SetUp returns from that method only, so without this test
        // the inserts would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value
    values (1, 'UM', 'EMPRESA UM'), (3, 'TRES', 'EMPRESA TRES') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value
    values (801, 'COORD UM', true), (802, 'COORD DOIS', true), (811, 'Joao Vendedor Externo', true), (812, 'MARIA BALCAO', true),
           (813, 'CLIENTE', true);
insert into TbgCoordenador (idCoordenador, idPessoaFisica, nmCoordenacao) overriding system value
    values (11, 801, 'COORDENACAO UM'), (12, 802, 'COORDENACAO DOIS');
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idCoordenador) overriding system value
    values (1, 'MATRIZ', 1, 11), (2, 'NORTE', 1, 11), (3, 'SUL', 3, 12), (121, 'EXCLUIDA', 1, 11) on conflict do nothing;
update tbgFilial set idEmpresa = case idFilial when 3 then 3 else 1 end, idCoordenador = case idFilial when 3 then 12 else 11 end
 where idFilial in (1, 2, 3, 121);
insert into dbFolha.folCargo (idCargo, nmCargo, nmCtps) overriding system value values (3, 'VENDEDOR', 'VENDEDOR'), (4, 'GERENTE', 'GERENTE');
insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value values (31, 'UNIDADE A'), (32, 'UNIDADE B');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
    values (51, 'ANA'), (52, 'BIA'), (53, 'CAIO'), (54, 'DANI'), (55, 'EDU');
insert into dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idFilial, idUnidadeFilial, dtInicio, dtFim) overriding system value
    values (61, 51, 3, 1, 31, '2020-01-01', null), (62, 52, 3, 1, 32, '2020-01-01', null), (63, 53, 3, 1, null, '2020-01-01', null),
           (64, 54, 4, 1, 31, '2020-01-01', null), (65, 55, 3, 1, 31, '2020-01-01', '2021-01-01');
insert into xvdVevev (id, nmVevev) overriding system value values (1, 'GRUPO UM'), (2, 'GRUPO DOIS');
insert into xvdCargoVevev (id, idVevev, idCargo, idLotacao) overriding system value
    values (1, 1, 3, null), (2, 1, 3, 31), (3, 2, 4, 31);
select setval(pg_get_serial_sequence('xvdcargovevev', 'id'), 10);
insert into appTipoMetaGerente (idTipoMeta, nmTipoMeta) values (1, 'VENDAS'), (4, 'NOVOS CLIENTES');
)"));
        entraComo(9400, QStringLiteral("metas"), codigos());
        // User 9400 sees branches 1 and 2. Branch 3 is left out so that the tests have an existing
        // branch outside his scope.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9400, 1), (9400, 2)"));
    }

    // Runs a procedure and turns its outcome into text: empty when it is accepted, the refusal
    // message otherwise. Other exceptions are not caught and fail the test, so a broken call
    // cannot pass for a refusal.
    QString chama(const QString &proc, const QList<db::ArgProc> &args, QVariantMap *saida = nullptr)
    {
        try {
            const QVariantMap r = db::executaProc(proc, args);
            // The output values are copied only after an accepted call; on a refusal the caller's
            // map keeps what it had.
            if (saida)
                *saida = r;
            return QString();
        } catch (const db::ProcedimentoRecusado &e) {
            return e.message();
        }
    }
    // An output parameter goes in with an empty value, since only its name and direction matter on
    // the way in.
    static db::ArgProc saida(const char *nome) { return {QString::fromLatin1(nome), QVariant(), db::ParamDir::Out}; }
    // Arguments for inserting a branch goal. Money travels as text with a point, such as "250.50",
    // which avoids a binary fraction on the way to the database.
    static QList<db::ArgProc> metaFilial(int filial, int ano, int qt, const char *vl, int qtBalcao, const char *vlBalcao,
                                         int qtComercial, const char *vlComercial)
    {
        return {{"idFilial", filial}, {"nnAno", ano}, {"qtMeta", qt}, {"vlMeta", QString::fromLatin1(vl)},
                {"qtMetaBalcao", qtBalcao}, {"vlMetaBalcao", QString::fromLatin1(vlBalcao)},
                {"qtMetaComercial", qtComercial}, {"vlMetaComercial", QString::fromLatin1(vlComercial)},
                saida("idMeta"), saida("Retorno")};
    }
    // Folds a one-column query into one line with its rows separated by spaces, so a whole table
    // compares in a single check. string_agg gives null over no rows; coalesce makes that an empty
    // text. The caller's query carries the order by, without which the text could vary.
    QString linhas(const QString &sql) { return ownerValue(QStringLiteral("select coalesce(string_agg(x, ' '), '') from (%1) t(x)").arg(sql)).toString(); }
};

} // namespace

// The branch goal: shares must add up, one goal per branch and year, the branch in the user's scope.
TEST_F(Metas, MetaFilialNoServidor)
{
    // Both pairs add up: 30 + 70 = 100 and 250.50 + 749.50 = 1000.00. This is the goal that later
    // calls collide with.
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(1, 2018, 100, "1000.00", 30, "250.50", 70, "749.50")), QString());
    // The shares are right here (5 + 5 = 10), so the repeated branch and year are the sole reason
    // for the refusal.
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(1, 2018, 10, "10.00", 5, "5.00", 5, "5.00")),
              QStringLiteral("Esta filial já tem uma meta para o ano informado."));
    // 30 + 60 is 90, not 100, while the money still adds up; the quantity message has to come from
    // the quantities alone.
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(2, 2018, 100, "1000.00", 30, "250.50", 60, "749.50")),
              QStringLiteral("As quantidades de Balcão e Comercial devem somar a quantidade total da meta."));
    // Now the quantities are right and the money is 50 cents short: 250.00 + 749.50 = 999.50.
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(2, 2018, 100, "1000.00", 30, "250.00", 70, "749.50")),
              QStringLiteral("Os valores de Balcão e Comercial devem somar o valor total da meta."));
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(3, 2018, 1, "1.00", 1, "1.00", 0, "0.00")),
              QStringLiteral("A filial da meta não está entre as suas filiais."));
    EXPECT_EQ(chama("SPItbgMetaFilial", metaFilial(2, 2017, 1, "1.00", 1, "1.00", 0, "0.00")), QString());
    // The two earlier attempts for branch 2 were refused and left no row, so the branch has
    // exactly one goal and this query finds its id. The update that follows aims at branch 1 and
    // 2018, which the first goal holds.
    const int id2017 = ownerValue("select idMeta from tbgMetaFilial where idFilial = 2").toInt();
    // Moving it onto the year the first branch... of its own branch already holding 2018 is fine; a
    // second 2017 goal of branch 2 is not.
    EXPECT_EQ(chama("SPUtbgMetaFilial", {{"idMeta", id2017}, {"idFilial", 1}, {"nnAno", 2018}, {"qtMeta", 1}, {"vlMeta", "1.00"},
                                         {"qtMetaBalcao", 1}, {"vlMetaBalcao", "1.00"}, {"qtMetaComercial", 0},
                                         {"vlMetaComercial", "0.00"}, saida("Retorno")}),
              QStringLiteral("Esta filial já tem uma meta para o ano informado."));
    // The refused update left both goals as they were: the 2017 one still belongs to branch 2,
    // with its counter value of 1.00.
    EXPECT_EQ(linhas("select idFilial || ':' || nnAno || ':' || qtMetaComercial || ':' || vlMetaBalcao from tbgMetaFilial order by 1"),
              QStringLiteral("1:2018:70:250.50 2:2017:0:1.00"));
    EXPECT_EQ(chama("SPDtbgMetaFilial", {{"idMeta", id2017}, saida("Retorno")}), QString());
    EXPECT_EQ(ownerValue("select count(*) from tbgMetaFilial").toInt(), 1);
}

// App goals: one scope with its key, the customer kind only for type 4, the screen's messages.
TEST_F(Metas, MetaAppGerenteNoServidor)
{
    // Builds the arguments of an app goal. A branch of 0 is sent as null, the way to say that none
    // was chosen.
    auto meta = [&](int tipo, bool geral, bool filial, int idFilial, const QVariant &associado) {
        return QList<db::ArgProc>{{"idTipoMeta", tipo}, {"idFilial", idFilial ? QVariant(idFilial) : QVariant()},
                                  {"vlMeta", "100.00"}, {"dtInicio", QDateTime(QDate(2024, 3, 1), QTime())},
                                  {"dtFinal", QDateTime(QDate(2024, 3, 31), QTime())}, {"flGeral", geral},
                                  {"flPercentual", false}, {"flAssociado", associado}, {"flFilial", filial},
                                  {"flFilialAdm", false}, {"idFilialAdministrativa", QVariant()},
                                  saida("idMetaGerente"), saida("Retorno")};
    };
    EXPECT_EQ(chama("SPIappMetaGerente", meta(4, true, false, 0, false)), QString());
    // The call sends branch 2 and customer kind true, and the procedure accepts it but stores
    // neither: the scope is general and the type is not 4. The final check reads this row as
    // 1:true:-:null.
    EXPECT_EQ(chama("SPIappMetaGerente", meta(1, true, false, 2, true)), QString()) << "Geral keeps no branch";
    EXPECT_EQ(chama("SPIappMetaGerente", meta(1, false, true, 0, QVariant())), QStringLiteral("Escolha Uma Filial!"));
    EXPECT_EQ(chama("SPIappMetaGerente", meta(1, false, true, 3, QVariant())),
              QStringLiteral("A filial da meta não está entre as suas filiais."));
    // Type 0 stands for nothing chosen and is refused even though the scope is valid.
    EXPECT_EQ(chama("SPIappMetaGerente", meta(0, true, false, 0, QVariant())), QStringLiteral("O Tipo de Meta é Obrigatório!"));
    // General and branch are both marked. Exactly one scope is allowed, and a valid branch does
    // not settle which one is meant.
    EXPECT_EQ(chama("SPIappMetaGerente", meta(1, true, true, 1, QVariant())),
              QStringLiteral("Escolha se a meta é por Filial, por Filial Adm ou Geral."));
    EXPECT_EQ(chama("SPIappMetaGerente", meta(1, false, true, 1, QVariant())), QString());
    // Of the seven calls three were accepted, and these are their rows; the four refusals left
    // nothing. The missing values are spelled out because null in a concatenation would make the
    // whole text null.
    EXPECT_EQ(linhas("select idTipoMeta || ':' || flGeral || ':' || coalesce(idFilial::text, '-') || ':' ||"
                     " coalesce(flAssociado::text, 'null') from appMetaGerente order by idMetaGerente"),
              QStringLiteral("4:true:-:false 1:true:-:null 1:false:1:null"));
}

// The goal batch: one goal per covered career and group, updated by a second batch; a link without unit
// covers only careers with a unit; ended careers are left out; refusals write nothing.
TEST_F(Metas, LoteDeMetas)
{
    // The batch names group 1, but link 3 belongs to group 2 and its goal is stored under group 2:
    // the group of the row comes from the link.
    NovaMeta m{QStringLiteral("03/2024"), Dinheiro::reais(500), 1, {1, 2, 3}};
    // Link 1 asks for role 3 in any unit, which fits 61 and 62 but not 63, whose unit is null.
    // Link 2 reaches 61 again and adds no second goal. Career 65 ended in 2021, before the
    // competence.
    EXPECT_EQ(GravaMetas(m), 3);   // careers 61 and 62 by link 1 (61 again by link 2), 64 by link 3
    const QString consulta = QStringLiteral("select idCarreira || ':' || idVevev || ':' || vlMeta from xvdMeta order by idCarreira, idVevev");
    EXPECT_EQ(linhas(consulta), QStringLiteral("61:1:500.00 62:1:500.00 64:2:500.00"));
    m.valor = Dinheiro::reais(650);
    // The same competence, careers and groups again: the three rows take the new value and no row
    // is added.
    GravaMetas(m);
    EXPECT_EQ(linhas(consulta), QStringLiteral("61:1:650.00 62:1:650.00 64:2:650.00"));
    m.competencia = QStringLiteral("04/2024");
    // Link 2 asks for unit 31, so career 61 is left as the only match; 62 is in unit 32. The new
    // competence makes it a new row beside the one for March.
    m.links = {2};
    GravaMetas(m);
    EXPECT_EQ(ownerValue("select count(*) from xvdMeta where competencia = '04/2024'").toInt(), 1);

    for (const auto &[competencia, valor, links, mensagem] :
         {std::tuple{"13/2024", 10, QList<int>{1}, "Informe uma Competência Válida"},
          std::tuple{"05/2024", 0, QList<int>{1}, "Informe O valor da Meta"},
          std::tuple{"05/2024", 10, QList<int>{99}, "Informe Os Cargos que Serão Incluidos"}}) {
        // Each batch has one fault. In the last the list is not empty, but link 99 does not exist,
        // and that counts as no role chosen.
        NovaMeta r{QString::fromLatin1(competencia), Dinheiro::reais(valor), 1, links};
        try {
            GravaMetas(r);
            // Without this line a batch that was wrongly accepted would pass unnoticed, because
            // the message is checked only in the catch.
            ADD_FAILURE() << competencia << " written";
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(mensagem));
        }
    }
    // Three goals for March and one for April; the refused batches added none.
    EXPECT_EQ(ownerValue("select count(*) from xvdMeta").toInt(), 4);
}

// Denials win: a user whose denials hold 109000264 cannot delete a goal; links need 109000260 / 109000262.
TEST_F(Metas, NegacoesDoPrograma)
{
    // Link 2 covers career 61 alone, so there is a single goal and the next query needs no filter.
    GravaMetas({QStringLiteral("03/2024"), Dinheiro::reais(100), 1, {2}});
    const int id = ownerValue("select id from xvdMeta").toInt();
    // A group with flExclusao 1 holds the operation and is tied to user 9400. SetUp also granted
    // him 109000264, so the refusal below shows that the denial outweighs the grant.
    sql(QStringLiteral("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values (9401, 'NEGA METAS', 1);"
                       "insert into segOperacaoVevev (idOperacao, idVevev) select idOperacao, 9401 from segOperacao where cdOperacao = 109000264;"
                       "insert into segUsuarioVevev (idPessoa, idVevev) values (9400, 9401)"));
    EXPECT_EQ(chama("SPDxvdMeta", {{"id", id}, saida("Retorno")}), QStringLiteral("Sem Permissão Para Remover"));
    EXPECT_EQ(ownerValue("select count(*) from xvdMeta").toInt(), 1);
    EXPECT_EQ(chama("SPIxvdCargoVevev", {{"idVevev", 0}, {"idCargo", 3}, {"idLotacao", QVariant()}, saida("id"), saida("Retorno")}),
              QStringLiteral("Escolha um Vevev"));
    // The denial touches goal removal only; adding a link still works. Group 2 with role 3 and no
    // unit is a pair that SetUp did not create.
    EXPECT_EQ(chama("SPIxvdCargoVevev", {{"idVevev", 2}, {"idCargo", 3}, {"idLotacao", QVariant()}, saida("id"), saida("Retorno")}),
              QString());
    // Link 3 can go: the goal of this test came from link 2.
    EXPECT_EQ(chama("SPDxvdCargoVevev", {{"id", 3}, saida("Retorno")}), QString());
}

// Scores: a type is required, names take 50 characters, a type with items is kept.
TEST_F(Metas, ScoresNoServidor)
{
    QVariantMap r;
    // The id goes in as 0 for a new record and comes back in the same parameter. 51 characters are
    // one too many; the next call uses exactly 50, the longest name accepted.
    EXPECT_EQ(chama("SPIscoTipoScore", {{"idTipoScore", 0, db::ParamDir::InOut}, {"nmTipoScore", QString(51, 'x')},
                                        {"flDesativado", false}, saida("Retorno")}),
              QStringLiteral("O nome do Tipo de Score tem mais de 50 caracteres."));
    EXPECT_EQ(chama("SPIscoTipoScore", {{"idTipoScore", 0, db::ParamDir::InOut}, {"nmTipoScore", QString(50, 'x')},
                                        {"flDesativado", true}, saida("Retorno")}, &r), QString());
    // This type is saved deactivated, which the activity below depends on.
    const int tipo = r.value("idTipoScore").toInt();
    EXPECT_GT(tipo, 0);
    // A type id of 0 counts as none chosen.
    EXPECT_EQ(chama("SPIscoItem", {{"idItem", 0, db::ParamDir::InOut}, {"nmItem", "ITEM"}, {"qtPontoLimite", 10},
                                   {"flDesativado", false}, {"idTipoScore", 0}, saida("Retorno")}),
              QStringLiteral("Informe um Tipo de Score!"));
    EXPECT_EQ(chama("SPIscoAtividade", {{"idAtividade", 0, db::ParamDir::InOut}, {"nmAtividade", "ATIV"}, {"qtPonto", 2},
                                        {"flDesativado", false}, {"idTipoScore", tipo}, saida("Retorno")}), QString())
        << "a deactivated type is still chosen";
    // The item above was refused, so the activity alone is what keeps the type from being deleted.
    EXPECT_EQ(chama("SPDscoTipoScore", {{"idTipoScore", tipo}, saida("Retorno")}),
              QStringLiteral("Este Tipo de Score tem itens ou atividades e não pode ser excluído."));
}

// Brisko: type and representative must be chosen; a payment date at most 10 days before the server's date.
TEST_F(Metas, BriskoNoServidor)
{
    QVariantMap r;
    // ASSERT, because the processes below need the id of this type.
    ASSERT_EQ(chama("SPItbgTipoProcessoBrisko", {{"dsTipoProcesso", "JUDICIAL"}, {"vlPremiacaoPrincipal", "10.00"},
                                                 saida("idTipoProcesso"), saida("Retorno")}, &r), QString());
    const int tipo = r.value("idTipoProcesso").toInt();
    // The date is read from the database and not from the local clock: the limit of 10 days is
    // counted from the server's date, and the two could differ around midnight.
    const QDate hoje = ownerValue("select current_date").toDate();
    // Arguments of a process with the type, representative and payment date left open; the capture
    // date is 40 days back, so the 10-day limit does not apply to it.
    auto processo = [&](int t, int rep, const QVariant &pagamento) {
        return QList<db::ArgProc>{{"dtCaptacao", QDateTime(hoje.addDays(-40), QTime())}, {"vlNegociado", "1000.00"},
                                  {"idTipoProcesso", t}, {"idRepresentante", rep}, {"dtPagamento", pagamento},
                                  saida("idProcesso"), saida("Retorno")};
    };
    EXPECT_EQ(chama("SPItbgProcessoBrisko", processo(0, 51, QVariant())), QStringLiteral("Selecione o tipo de processo."));
    // Representatives are given by employee id. 55 exists as an employee, but his only career
    // ended in 2021.
    EXPECT_EQ(chama("SPItbgProcessoBrisko", processo(tipo, 55, QVariant())), QStringLiteral("Selecione o representante."))
        << "an ended career is no representative";
    // The two sides of the limit: 11 days back is refused, 10 days back is accepted.
    EXPECT_EQ(chama("SPItbgProcessoBrisko", processo(tipo, 51, QDateTime(hoje.addDays(-11), QTime()))),
              QStringLiteral("A data não pode ser mais de 10 dias inferior à data atual!"));
    EXPECT_EQ(chama("SPItbgProcessoBrisko", processo(tipo, 51, QDateTime(hoje.addDays(-10), QTime()))), QString());
    // The payment date is optional; a process without one is saved with null.
    EXPECT_EQ(chama("SPItbgProcessoBrisko", processo(tipo, 51, QVariant())), QString());
    EXPECT_EQ(ownerValue("select count(*) from tbgProcessoBrisko where dtPagamento is null").toInt(), 1);
}

// The comparison's queries over payments of both years, adhesions and goals: a branch paying only in
// 2017 shows zero current values; 2017 goal rows are absent from Meta3Sub; "vendedor" ignores case;
// branch 121 never counts; an empty key list gives an empty report.
TEST_F(Metas, ConsultasDoComparativo)
{
    // Each payment probes one rule: number 2 is at 23:00 on the last day of 2017's period, 4 is at
    // 17:45 and so after the cut-off, 5 is in March, 6 is marked excluded and 7 was paid at branch
    // 121. Contracts 902 and 903 lie on either side of 17:30 in the same way.
    sql(QString::fromUtf8(R"(
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idRepresentante) overriding system value
    values (901, 901, 813, 1, '2018-10-03 10:00', 811), (902, 902, 813, 1, '2018-10-15 17:00', 812),
           (903, 903, 813, 1, '2018-10-15 18:00', 812), (904, 904, 813, 121, '2018-10-04', 812);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (71, 'PLANO', 50.00), (72, 'EXTRA', 10.00)
    on conflict do nothing;
update cntServico set vlServico = case idServico when 71 then 50.00 else 10.00 end where idServico in (71, 72);
insert into cntServicoContrato (idServicoContrato, idContrato, idServico)
    values (1, 901, 71), (2, 901, 72), (3, 902, 71), (4, 903, 71), (5, 904, 71);
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into cntFatura (idFatura, idContrato, idTipoFatura, dtPago, vlPago, flExcluida, idFilialBaixa) overriding system value
    values (1, 901, 2, '2017-10-05', 40.00, false, 1), (2, 901, 2, '2017-10-15 23:00', 40.00, false, 2),
           (3, 901, 2, '2018-10-05', 50.00, false, 1), (4, 901, 2, '2018-10-15 17:45', 50.00, false, 1),
           (5, 901, 2, '2018-03-05', 90.00, false, 1), (6, 901, 2, '2018-10-05', 50.00, true, 1),
           (7, 901, 2, '2018-10-05', 50.00, false, 121);
insert into tbgMetaFilial (idFilial, nnAno, qtMeta, vlMeta, qtMetaBalcao, vlMetaBalcao, qtMetaComercial, vlMetaComercial)
    values (1, 2018, 2, 100.00, 1, 40.00, 1, 60.00), (1, 2017, 2, 90.00, 1, 30.00, 1, 60.00);
)"));
    // Companies, coordinators and branches, in that order. Listing all three branches keeps the
    // filter from hiding a row that the queries themselves should drop or keep.
    const FiltroComparativo todos{{1, 3}, {11, 12}, {1, 2, 3}};
    auto p = MontaPeriodo(QStringLiteral("01/10"), QStringLiteral("15/10"), QStringLiteral("17:30"), nullptr);
    ASSERT_TRUE(p);
    // Runs one of the query builders with the shared period and folds its rows into text: columns
    // joined by ':' and rows by a space, in the order in which the query gives them.
    auto le = [&](void (*monta)(db::Query &, const PeriodoComparativo &, const FiltroComparativo &),
                  const FiltroComparativo &f, const QStringList &colunas) {
        // A new query for each run, so no text or parameter is left over from the previous
        // builder.
        db::Query q;
        monta(q, *p, f);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList r;
            for (const QString &c : colunas)
                r << q.fieldByName(c).asString();
            rows << r.join(':');
        }
        return rows.join(' ');
    };
    // Quantidade and Valor are 2017, the columns ending in P are 2018. MATRIZ has payment 1 (40)
    // against payment 3 (50). Payment 2 counts for NORTE although its contract belongs to branch
    // 1: the branch is the one where it was paid.
    EXPECT_EQ(le(MontaRelatorio, todos, {"Filial", "Quantidade", "Valor", "QuantidadeP", "ValorP"}),
              QStringLiteral("MATRIZ:1:40:1:50 NORTE:1:40:0:0"));
    EXPECT_EQ(le(MontaMeta2, todos, {"Filial", "Quantidade", "QuantidadeMes", "ValorMes", "QuantidadeP"}),
              QStringLiteral("MATRIZ:1:0:10:1"));
    // Adhesions, not payments: contract 901 has services of 50 + 10 and 902 has 50, so 2 contracts
    // and 110. 903 came at 18:00, after the cut-off. The goals are per day: 2 x 15 = 30 and 100 x
    // 15 = 1500.
    EXPECT_EQ(le(MontaMeta3, todos, {"Filial", "QuantidadeAtual", "ValorAtual", "QuantidadeMeta", "ValorMeta"}),
              QStringLiteral("MATRIZ:2:110:30:1500"));
    // The same 110 split by representative: 811, with "Vendedor" in the name, makes 60 commercial,
    // and 812 makes 50 at the counter. The goals are 40 x 15 = 600 and 60 x 15 = 900. The 2017 row
    // would have shown 30 x 15 = 450.
    EXPECT_EQ(le(MontaMeta3Sub, todos, {"idFilial", "tipo", "vlMeta", "ValorAtual"}),
              QStringLiteral("1:Balcão:600:50 1:Comercial:900:60"));
    // An empty branch list selects nothing; it is not read as no filter.
    EXPECT_EQ(le(MontaRelatorio, {{1, 3}, {11, 12}, {}}, {"Filial"}), QString()) << "an \"all\"-only list";
    // The filters apply together. Branches 1 and 2 are of company 1 but coordinator 11, and branch
    // 3 has coordinator 12 but company 3, so none fits both.
    EXPECT_EQ(le(MontaMeta3Sub, {{1}, {12}, {1, 2, 3}}, {"idFilial"}), QString());
}

// The filter lists: without a code only the user's branches, with 105020002 the coordinator's.
TEST_F(Metas, ListasDoComparativo)
{
    auto textos = [](const QList<ItemLista> &l) {
        QStringList t;
        for (const ItemLista &i : l)
            t << i.texto;
        return t.join('|');
    };
    // Full scope ignores the user's visibility. Companies show their registered name, and UM
    // before TRES shows that the list is not sorted by name.
    EXPECT_EQ(textos(Empresas(Alcance::Todas, 9400)), QStringLiteral("EMPRESA UM|EMPRESA TRES"));
    EXPECT_EQ(textos(Empresas(Alcance::DoUsuario, 9400)), QStringLiteral("EMPRESA UM"));
    // Company 3 is in the filter, but the user sees no branch of it, so coordinator 12 is missing.
    // The text is the person's name, not that of the coordination.
    EXPECT_EQ(textos(Coordenadores(Alcance::DoUsuario, 9400, {1, 3})), QStringLiteral("COORD UM"));
    // Branch 121 has company 1 and coordinator 11 like the first two, and is still left out of the
    // list.
    EXPECT_EQ(textos(Filiais(Alcance::Todas, 9400, {1, 3}, {11, 12})), QStringLiteral("MATRIZ|NORTE|SUL"));
    // In this scope the second argument is the coordinator's person id, 802, and not a user id
    // such as 9400. Person 802 is coordinator 12, who has branch 3.
    EXPECT_EQ(textos(Filiais(Alcance::DoCoordenador, 802, {1, 3}, {11, 12})), QStringLiteral("SUL"));
    EXPECT_EQ(textos(Filiais(Alcance::DoUsuario, 9400, {1}, {11})), QStringLiteral("MATRIZ|NORTE"));
}

// ---------------------------------------------------------------- screens
#include "core/report/Report.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "salesforce/telas/frmCadMetaFilial.h"
#include "salesforce/telas/frmComparativoPromocao.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

// The share split on the screen: 30 of 100 gives 70, 250,50 of 1.000,00 gives 749,50, a new total leaves
// the shares; the save goes through the server, which refuses a second goal of the branch and year.
TEST_F(Metas, TelaMetaFilial)
{
    // Created before the window, so that it is in place for the first message the window gives.
    testsupport::MessageRecorder msgs;
    TfrmCadMetaFilial f;
    f.show();
    f.tbtInclui->click();
    f.cbbFilial->setCurrentIndex(f.cbbFilial->findText(QStringLiteral("MATRIZ")));
    f.edtAno->setText(QStringLiteral("2018"));
    f.edtQuantidade->setText(QStringLiteral("100"));
    // Typing one share fills the other at once. The quantity is split from the counter side and
    // the value below from the commercial side, so both directions are covered.
    f.edtQtdBalcao->setText(QStringLiteral("30"));
    EXPECT_EQ(f.edtQtdComercial->Valor(), 70);
    f.edtValor->setText(QStringLiteral("1000"));
    f.edtVlComercial->setText(QStringLiteral("250,50"));
    EXPECT_EQ(f.edtVlBalcao->text(), QStringLiteral("749,50"));
    // The shares stay at 30 and 70, so they now add up to 100 against a total of 120 and the save
    // below has to fail.
    f.edtQuantidade->setText(QStringLiteral("120"));
    EXPECT_EQ(f.edtQtdBalcao->Valor(), 30) << "a new total leaves the shares";
    EXPECT_EQ(f.edtQtdComercial->Valor(), 70);
    f.tbtGrava->click();
    // The screen puts its own line before the server's message; the sum is checked by the server
    // and not by the form.
    EXPECT_EQ(msgs.last(), QStringLiteral("Tentativa de Inserir falhou!\r\rAs quantidades de Balcão e Comercial devem somar a quantidade total da meta."))
        << msgs.texts().join('|').toStdString();
    EXPECT_EQ(ownerValue("select count(*) from tbgMetaFilial").toInt(), 0);
    // The refusal keeps the form in edit with its fields. Typing 50 recalculates the commercial
    // share from the new total: 120 - 50 = 70.
    f.edtQtdBalcao->setText(QStringLiteral("50"));
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue("select qtMetaBalcao || ':' || qtMetaComercial || ':' || vlMetaBalcao from tbgMetaFilial").toString(),
              QStringLiteral("50:70:749.50"));
    f.tbtInclui->click();
    f.cbbFilial->setCurrentIndex(f.cbbFilial->findText(QStringLiteral("MATRIZ")));
    f.edtAno->setText(QStringLiteral("2018"));
    f.tbtGrava->click();
    // endsWith, because the screen's own line comes before the text of the procedure.
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("Esta filial já tem uma meta para o ano informado."))) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from tbgMetaFilial").toInt(), 1);
    // Leaves the refused include before the search below is used.
    f.tbtCancela->click();
    // "Ano" lists only that year's goals.
    sql(QStringLiteral("insert into tbgMetaFilial (idFilial, nnAno) values (2, 2017)"));
    f.cmbLocalizaPor->setCurrentIndex(1);
    f.EdtTextoLocaliza->setText(QStringLiteral("2018"));
    f.BtnLocaliza->click();
    // The table holds MATRIZ for 2018 and NORTE for 2017; the search for 2018 leaves one of them.
    EXPECT_EQ(f.QRY.recordCount(), 1);
}

// The report through its window: an invalid day stops it; with the hour the preview names it, shows the
// branches the user sees and the goals' counter and commercial rows.
TEST_F(Metas, TelaComparativo)
{
    // One payment of 2017 at branch 2, which the user sees, and one of 2018 at branch 3, which he
    // does not. The goal and the adhesion belong to branch 1.
    sql(QString::fromUtf8(R"(
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idRepresentante) overriding system value
    values (901, 901, 813, 1, '2018-10-03 10:00', 811);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (71, 'PLANO', 50.00) on conflict do nothing;
update cntServico set vlServico = 50.00 where idServico = 71;
insert into cntServicoContrato (idServicoContrato, idContrato, idServico) values (1, 901, 71);
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into cntFatura (idFatura, idContrato, idTipoFatura, dtPago, vlPago, flExcluida, idFilialBaixa) overriding system value
    values (1, 901, 2, '2017-10-05', 40.00, false, 2), (2, 901, 2, '2018-10-05', 50.00, false, 3);
insert into tbgMetaFilial (idFilial, nnAno, qtMeta, vlMeta, qtMetaBalcao, vlMetaBalcao, qtMetaComercial, vlMetaComercial)
    values (1, 2018, 2, 100.00, 1, 40.00, 1, 60.00);
)"));
    testsupport::MessageRecorder msgs;
    QTemporaryDir dir;
    QString texto;
    // The window hands its report to this hook in place of a preview. The test exports it to a PDF
    // and reads the text back, so the checks see what would be printed.
    TfrmComparativoPromocao::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("comparativo.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    TfrmComparativoPromocao f;
    f.show();
    EXPECT_EQ(f.cbbFilial->count(), 3) << "the user's two branches after the \"all\" item";
    f.edtInicio->setText(QStringLiteral("31/09"));
    f.edtFim->setText(QStringLiteral("15/10"));
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite uma data valida!"));
    // The hook has not run: the invalid day stopped the window before any report was built.
    EXPECT_TRUE(texto.isEmpty());
    f.edtInicio->setText(QStringLiteral("01/10"));
    f.edthora->setText(QStringLiteral("17:30"));
    f.btnVisualizar->click();
    // The hook holds references to local variables of this test, so it has to be emptied before
    // they go out of scope.
    TfrmComparativoPromocao::Visualizador() = nullptr;
    EXPECT_TRUE(texto.contains(QStringLiteral("Dados do período atual até as 17:30"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NORTE"))) << "paid only in 2017";
    // Branch 3 has a payment inside the period, so its absence comes from the user's scope and not
    // from a lack of data.
    EXPECT_FALSE(texto.contains(QStringLiteral("SUL"))) << "not a branch of the user";
    EXPECT_TRUE(texto.contains(QStringLiteral("Comercial")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00"))) << "100,00 a day over 15 days";
}

#include "core/Local.h"
#include "core/ui/DataEdt.h"
#include "core/ui/RadioGrupo.h"
#include "salesforce/telas/frmCadItemScore.h"
#include "salesforce/telas/frmCadMetaAppGerente.h"
#include "salesforce/telas/frmMetaXvdBordo.h"

#include <QRadioButton>
#include <QTreeWidget>

// Items: a search by "Tipo Score" matches the beginning of the type's name; a save without a type is
// refused with the screen's message and writes nothing.
TEST_F(Metas, TelaItemScore)
{
    // "VISITA CASA" holds "CA" in the middle, to tell a search by beginning from a search
    // anywhere. "CARTEIRA" is deactivated and its item still has to be found.
    sql(QStringLiteral("insert into scoTipoScore (idTipoScore, nmTipoScore, flDesativado) overriding system value"
                       "  values (1, 'CAPTAÇÃO', false), (2, 'CARTEIRA', true), (3, 'VISITA CASA', false);"
                       "insert into scoItem (nmItem, qtPontoLimite, idTipoScore) values ('A', 1, 1), ('B', 1, 2), ('C', 1, 3)"));
    testsupport::MessageRecorder msgs;
    TfrmCadItemScore f;
    f.show();
    EXPECT_EQ(f.QRY.recordCount(), 3);
    f.cmbLocalizaPor->setCurrentIndex(1);
    // Lower case on purpose: the names are stored in capitals and have to match all the same.
    f.EdtTextoLocaliza->setText(QStringLiteral("ca"));
    f.BtnLocaliza->click();
    QStringList itens;
    for (f.QRY.first(); !f.QRY.eof(); f.QRY.next())
        itens << f.QRY.fieldByName(QStringLiteral("nmItem")).asString();
    EXPECT_EQ(itens, (QStringList{"A", "B"}));
    f.EdtTextoLocaliza->clear();
    // An empty search text is refused with a message instead of listing everything.
    f.BtnLocaliza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o que desejar pesquisar."));
    f.tbtInclui->click();
    f.edtNome->setText(QStringLiteral("NOVO"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe um Tipo de Score!"));
    EXPECT_EQ(ownerValue("select count(*) from scoItem").toInt(), 3);
}

// App goals: an include in March 2024 proposes the month; type 4 shows "Por Tipo" and "Particular" stores
// 0; a branch scope without a branch is refused.
TEST_F(Metas, TelaMetaAppGerente)
{
    testsupport::MessageRecorder msgs;
    // The proposed dates come from this server date and not from the clock of the machine, so the
    // test gives the same result in any month.
    Local->dtServidor = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    TfrmCadMetaAppGerente f;
    f.show();
    f.tbtInclui->click();
    EXPECT_EQ(f.edtInicio->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.edtFim->text(), QStringLiteral("31/03/2024"));
    // isVisible is true only for a widget whose window is shown, so f.show() has to come before
    // these two checks.
    EXPECT_FALSE(f.rgPorTipo->isVisible());
    f.cbbTipoMeta->setCurrentIndex(f.cbbTipoMeta->findText(QStringLiteral("NOVOS CLIENTES")));
    EXPECT_TRUE(f.rgPorTipo->isVisible());
    // The window starts in the branch scope with no branch chosen, so this save is refused.
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha Uma Filial!"));
    // The third button is the general scope. It needs no branch, so the branch list is disabled
    // and the earlier refusal no longer applies.
    f.rgTipo->botao(2)->click();
    EXPECT_FALSE(f.cbbEscopo->isEnabled());
    f.rgPorTipo->botao(1)->click();
    f.edtMeta->setText(QStringLiteral("40"));
    f.tbtGrava->click();
    // flAssociado has no coalesce: were it null, the whole text would be null and the check would
    // fail. The result therefore proves a stored false and not a missing value.
    EXPECT_EQ(ownerValue("select flGeral || ':' || coalesce(idFilial::text, '-') || ':' || flAssociado from appMetaGerente").toString(),
              QStringLiteral("true:-:false"));
}

// The goal list: 13/2024 is no competence; a user whose denials hold 109000264 cannot remove a goal.
TEST_F(Metas, TelaListaDeMetas)
{
    // Written before the window opens, because the list is read on opening; link 2 gives one goal,
    // for ANA.
    GravaMetas({QStringLiteral("03/2024"), Dinheiro::reais(100), 1, {2}});
    testsupport::MessageRecorder msgs;
    // Set to the month of the goal, so that the window lists it without a click on the button.
    Local->dtServidor = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    TfrmMetaXvdBordo f;
    f.show();
    ASSERT_EQ(f.lsvMetas->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvMetas->topLevelItem(0)->text(0), QStringLiteral("ANA"));
    f.edtCompetencia->setText(QStringLiteral("13/2024"));
    f.btnListar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe uma Competência Válida"));
    f.edtCompetencia->setText(QStringLiteral("03/2024"));
    // The denial goes into the session alone, with no denial row in the database as in
    // NegacoesDoPrograma. It is added before the second window is created, so that its buttons
    // already follow it.
    Local->Negacoes << QStringLiteral("109000264");
    TfrmMetaXvdBordo g;
    g.show();
    EXPECT_FALSE(g.btnNovaMeta->isEnabled());
    // A goal is selected first, so that the refusal cannot come from having nothing to remove.
    g.lsvMetas->setCurrentItem(g.lsvMetas->topLevelItem(0));
    g.Remove();
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem Permissão Para Remover"));
    EXPECT_EQ(ownerValue("select count(*) from xvdMeta").toInt(), 1);
}

#include "salesforce/telas/frmCadProcessoBrisko.h"

// A process on the screen: a payment date 11 days before the server's date is refused before any call,
// 10 days before is saved.
TEST_F(Metas, TelaProcessoBrisko)
{
    // The type has to exist before the window fills its list; findText gives -1 for a missing
    // text, which would leave no type chosen.
    sql(QStringLiteral("insert into tbgTipoProcessoBrisko (idTipoProcesso, dsTipoProcesso) overriding system value values (1, 'JUDICIAL')"));
    testsupport::MessageRecorder msgs;
    const QDate hoje = ownerValue("select current_date").toDate();
    TfrmCadProcessoBrisko f;
    f.show();
    f.tbtInclui->click();
    f.edtCaptacao->setData(hoje.addDays(-30));
    f.cbbTipoProcesso->setCurrentIndex(f.cbbTipoProcesso->findText(QStringLiteral("JUDICIAL")));
    f.cbbRepresentante->setCurrentIndex(f.cbbRepresentante->findText(QStringLiteral("ANA")));
    f.edtPagamento->setData(hoje.addDays(-11));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data não pode ser mais de 10 dias inferior à data atual!"));
    // The refusal keeps the other fields, so correcting the date is enough to save. The count of 1
    // also shows that the first attempt wrote nothing.
    f.edtPagamento->setData(hoje.addDays(-10));
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue("select count(*) from tbgProcessoBrisko where idRepresentante = 51").toInt(), 1) << msgs.texts().join('|').toStdString();
}
