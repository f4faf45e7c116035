// Commissions, upgrade pre-rewards and the telemedicine registration of attended requests, against the
// database as a logged user of the queue, and a local telemedicine peer.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "tests/support/HttpTestServer.h"

#include "backoffice/atendimento/ComissoesAtendimento.h"
#include "backoffice/atendimento/TelemedicinaAtendimento.h"
#include "contracts/parceiros/Telemedicina.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

#include <QDate>

using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

namespace {

// Rights added to the fixture's own by codigos(). The test without rights logs in with an empty
// list instead and expects the writing of commissions to fail.
constexpr int kFila = 104240000;
constexpr int kDesfazer = 103071000;

// Seller 60 (level 71, superior 61 at level 81, counter sale), 62 without a career, 63 and 64 sharing a name;
// fee 801 (25,00 / 10,00, last year 20,00 / 8,00, 3.5 points in force, an expired 9), 802 billed per person
// (30,00 / 5,00), 803 telemedicine per person; plans 809 "PLANO BRONZE" 59,90 and "PLANO OURO" 811 (70,00)
// and 812 (79,90) of other related services, "PLANO PRATA" 813 (49,90) and "PLANO BRONZE PLUS" 814 (69,90) of
// the bronze family.
const char *const kVendas = R"(
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (7, 'VENDEDOR', 1), (8, 'SUPERVISOR', 1);
insert into dbFolha.folCargoNivel (idCargoNivel, idCargo, nmCargoNivel) overriding system value values (71, 7, 'VENDEDOR I'), (81, 8, 'SUPERVISOR I');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values
    (60, 'VENDEDOR UM'), (61, 'SUPERVISOR UM'), (62, 'SEM CARREIRA'), (63, 'HOMONIMO'), (64, 'HOMONIMO');
insert into dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idCargoNivel, dtInicio, idFuncionarioSuperior, flVendaBalcao)
    overriding system value values (601, 61, 8, 81, '2020-01-01', null, false), (602, 60, 7, 71, '2020-01-01', 61, true),
                                   (603, 63, 7, 71, '2020-01-01', null, false), (604, 64, 7, 71, '2020-01-01', null, false);
insert into cntServicoRelacionado (idServicoRelacionado, nmServicoRelacionado) overriding system value values
    (1, 'BRONZE'), (2, 'OURO'), (3, 'PRATA');
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, flTaxaDoFunerario,
                        flCobrancaIndividual, flPorDependente, flAcessoTeleMedicina, flUnico, idServicoRelacionado)
    overriding system value values
    (801, 'TAXA FUNERAL', 10, 25, 8, 20, true, false, false, false, false, null),
    (802, 'SEGURO POR PESSOA', 5, 30, 4, 28, false, true, false, false, false, null),
    (803, 'TELEMEDICINA', 4, 10, 4, 10, false, true, false, true, false, null),
    (809, 'PLANO BRONZE', 59.90, 0, 55, 0, false, false, false, false, true, 1),
    (811, 'PLANO OURO', 70, 0, 70, 0, false, false, false, false, true, 2),
    (812, 'PLANO OURO', 79.90, 0, 75, 0, false, false, false, false, true, 2),
    (813, 'PLANO PRATA', 49.90, 0, 45, 0, false, false, false, false, true, 3),
    (814, 'PLANO BRONZE PLUS', 69.90, 0, 65, 0, false, false, false, false, true, 1);
insert into comPontoServico (idServico, nnPontuacao, dtInicio, dtFim) values
    (801, 3.5, current_date - 30, current_date + 30), (801, 9, '2019-01-01', '2019-12-31');
insert into comServicoPontosMigracao (idServicoAntigo, idServicoMigra, nnPontuacaoMigra) values (809, 812, 2);
)";

// Base of the commission tests. The helpers prepare a request as add-on, run the writing of
// commissions in a transaction of its own and read the resulting row back by request id. Sellers,
// prices and points come from the data above, so a change there moves the expected numbers below.
class Comissoes : public testsupport::FixtureSolicitacao {
protected:
    QList<int> codigos() const override
    {
        // Extends the base list, so the rights the fixture already grants stay in force.
        return FixtureSolicitacao::codigos() << kFila << kDesfazer;
    }

    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself, and the inserts
        // would then fail for a second, misleading reason.
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(kVendas));
    }

    // The connection the code under test writes through, as the logged user. Transactions in the
    // tests must be opened on this same connection to cover those writes.
    db::Connection &c() { return dm->ADOConnection1; }

    // An add-on inclusion of `servico` sold by 60 on `adesao`, paid with `forma`; the contract gets the service.
    int aditivo(int servico, const QString &adesao, int forma = 1)
    {
        // Uses $S, $A and $F because %1 is reserved for the request id, which solicitacao fills
        // in. `adesao` goes in unquoted as an SQL expression, so current_date works while a bare
        // date text would not. Two rows are written: the add-on line and the service on the
        // contract.
        return solicitacao(10, QStringLiteral(
            "insert into cpdAditivo (idSolicitacao, idContrato, idServico, idFuncionario, dtAdesao, flInclusao, idFormaPagamento)"
            " values (%1, 501, $S, 60, $A, true, $F);"
            "insert into cntServicoContrato (idContrato, idServico, dtAdesao, idFuncionario) values (501, $S, $A, 60);")
            .replace(QStringLiteral("$S"), QString::number(servico)).replace(QStringLiteral("$A"), adesao)
            .replace(QStringLiteral("$F"), QString::number(forma)));
    }

    QVariantMap comissao(int idSolicitacao)
    {
        // Reads one column per query, which supposes a single commission for the request. With
        // several rows the values could come from different ones, so tests check the number
        // written as well.
        QVariantMap m;
        for (const char *campo : {"vlAdesao", "vlServico", "nnPontuacao", "QtdFaturaVencida", "idTipoVenda",
                                  "idCargoNivel", "idFuncionarioSuperior", "idCargoNivelSupervisor", "flVendaBalcao",
                                  "idCarreira", "idFilial"})
            m[QString::fromLatin1(campo)] = ownerValue(QStringLiteral("select %1 from comComissao where idSolicitacao = :s")
                                                           .arg(QString::fromLatin1(campo)),
                                                       {{QStringLiteral("s"), idSolicitacao}});
        return m;
    }

    int escreveAditivo(int id)
    {
        // Commits before returning, so a second call meets the rows of the first. This is what
        // lets the repetition test expect 1 and then 0.
        db::Transaction t(c());
        const int n = atendimento::InsereComissoesAditivo(c(), *Local, id);
        t.commit();
        return n;
    }
};

// ---------------------------------------------------------------- add-on inclusion

TEST_F(Comissoes, AditivoValoresPorFormaDePagamentoEAno)
{
    // The adhesion is kept as SQL text, evaluated by the database, and the last three numbers are
    // the values expected in the commission row.
    struct Caso {
        const char *nome;
        QString adesao;
        int forma;
        double vlAdesao, vlServico, pontos;
    };
    const QString esteAno = QStringLiteral("current_date");
    // 1 June of the previous year. Taking the year from the database keeps the case in last year
    // on whatever day the test runs.
    const QString anoPassado = QStringLiteral("make_date(extract(year from current_date)::int - 1, 6, 1)");
    // The first case takes the current prices 25 and 10, and 3.5 points; the expired 9 is neither
    // chosen nor added. Payment form 2 brings all three down to zero. With an adhesion last year
    // the prices fall to 20 and 8 but the points stay 3.5, although their period began only 30
    // days ago, so points do not follow the adhesion date.
    const QList<Caso> casos = {
        {"boleto, este ano: preços e pontos em vigor", esteAno, 1, 25, 10, 3.5},
        {"forma 2: tudo zero", esteAno, 2, 0, 0, 0},
        {"adesão do ano passado: preços antigos", anoPassado, 1, 20, 8, 3.5},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case puts service 801 on contract 501 again. Without the delete the rows would pile
        // up and the count of one commission per case would no longer hold.
        sql(QStringLiteral("delete from cntServicoContrato where idServico = 801"));
        const int id = aditivo(801, k.adesao, k.forma);
        EXPECT_EQ(escreveAditivo(id), 1);
        const QVariantMap m = comissao(id);
        EXPECT_DOUBLE_EQ(m.value("vlAdesao").toDouble(), k.vlAdesao);
        EXPECT_DOUBLE_EQ(m.value("vlServico").toDouble(), k.vlServico);
        EXPECT_DOUBLE_EQ(m.value("nnPontuacao").toDouble(), k.pontos);
        EXPECT_EQ(m.value("QtdFaturaVencida").toInt(), 0);   // the contract has no overdue row
        // Add-ons are stored as sale type 127; the migration test further down expects 126.
        EXPECT_EQ(m.value("idTipoVenda").toInt(), 127);
        EXPECT_EQ(m.value("idFilial").toInt(), 1);
        // These values come from the seller's career at work: employee 60 has career 602 at level
        // 71 under superior 61. The superior's own level, 81, is found through a second career,
        // 601.
        EXPECT_EQ(m.value("idCargoNivel").toInt(), 71);
        EXPECT_EQ(m.value("idFuncionarioSuperior").toInt(), 61);
        EXPECT_EQ(m.value("idCargoNivelSupervisor").toInt(), 81);
        EXPECT_EQ(m.value("idCarreira").toInt(), 602);
        EXPECT_TRUE(m.value("flVendaBalcao").toBool());
    }
}

// Follows one add-on through a seller without career, arrears and repetition, then takes a second
// one billed per person.
TEST_F(Comissoes, AditivoSemCarreiraPorPessoaAtrasoERepeticao)
{
    // A second contract service of 801 sold by an employee without career earns nothing.
    const int id = aditivo(801, QStringLiteral("current_date"));
    // The contract now holds service 801 twice, sold by 60 and by 62. Employee 62 has no career
    // row, so only one commission may come out.
    sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico, dtAdesao, idFuncionario) values (501, 801, current_date, 62)"));
    // Two months unpaid before the adhesion and never anything paid: 2 + 1 months in arrears.
    sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                       " values (501, 'x', (date_trunc('month', current_date) - interval '2 months')::date + 9, 30, 2)"));
    // The unpaid invoice falls due on the 10th of the month two months ago: in May that is 10
    // March. Those two months plus one more, because nothing was ever paid, give the 3 read back
    // here.
    EXPECT_EQ(escreveAditivo(id), 1);
    EXPECT_EQ(comissao(id).value("QtdFaturaVencida").toInt(), 3);
    // Marked again: nothing duplicated.
    EXPECT_EQ(escreveAditivo(id), 0);
    // The second call reports 0 rows, and this count confirms it in the table: marking, undoing
    // and marking again must not pay the seller twice.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao where idSolicitacao = %1").arg(id)), 1);

    // Billed per person: three persons on the add-on.
    const int pp = aditivo(802, QStringLiteral("current_date"));
    // For a service charged individually the prices are multiplied by the persons listed here: 3 x
    // 30 = 90 for the adhesion and 3 x 5 = 15 for the service.
    sql(QStringLiteral("insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico)"
                       " values (701, %1, 802), (702, %1, 802), (703, %1, 802)").arg(pp));
    EXPECT_EQ(escreveAditivo(pp), 1);
    EXPECT_DOUBLE_EQ(comissao(pp).value("vlAdesao").toDouble(), 90);
    EXPECT_DOUBLE_EQ(comissao(pp).value("vlServico").toDouble(), 15);
}

// Calls the database function directly, so each way of counting persons is checked apart from the
// writing of commissions.
TEST_F(Comissoes, ValorVendaPorServicoRespostasConhecidas)
{
    // Persons 701 and 703 are billed on the request. 703 is given a date of death below, which
    // separates the two ways of counting.
    const int id = solicitacao(10, QStringLiteral(
        "insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico) values (701, %1, 802), (703, %1, 802)"));
    // Sale 9101 has three dependants but a single service row, so its two modes must give
    // different totals.
    sql(QStringLiteral(
        "insert into comVenda (idVenda, cdContrato, dtVenda) overriding system value values (9101, 1001, current_date);"
        "insert into comDependenteVenda (idVenda, nmDependente) values (9101, 'A'), (9101, 'B'), (9101, 'C');"
        "insert into comServicoCliente (idVenda, idServico) values (9101, 802);"
        "update tbgPessoaFisica set dtFalecimento = '2024-01-01' where idPessoa = 703;"));
    // `tipo` decides what `origem` is: 2 makes it a request id and 1 a sale id. `modo` picks the
    // persons to count, 1 for dependants and 2 for persons billed.
    struct Caso { int origem; double preco; int modo, tipo; double esperado; };
    // The result is the price times the persons counted: 12.5 x 3 = 37.5 for the dependants of the
    // sale. A death matters only in mode 1: the request gives 10 x 1 there, but 10 x 2 in mode 2,
    // where 703 still counts as billed.
    const QList<Caso> casos = {
        {id, 10, 1, 2, 10},      // the contract's living dependants: 702 (703 died)
        {id, 10, 2, 2, 20},      // two persons billed on the request
        {9101, 12.5, 1, 1, 37.5},// three dependants on the sale
        {9101, 12.5, 2, 1, 12.5},// one person billed on the sale
        {id, 10, 3, 2, 0},       // an unknown mode bills nobody
    };
    for (const Caso &k : casos) {
        const QVariant v = db::Volte(QStringLiteral("select fnRetornaValorVendaPorServico(:o, :p, :m, :t) as v"),
                                     QStringLiteral("v"),
                                     {{QStringLiteral("o"), k.origem}, {QStringLiteral("p"), k.preco},
                                      {QStringLiteral("m"), k.modo}, {QStringLiteral("t"), k.tipo}}, 0, &c());
        EXPECT_DOUBLE_EQ(v.toDouble(), k.esperado) << k.origem << " " << k.modo << " " << k.tipo;
    }
}

// ---------------------------------------------------------------- migration and undo

TEST_F(Comissoes, MigracaoSoPlanoUnicoEDesfazerRemoveSoOsDaSolicitacao)
{
    // The migration points at an invoice of the contract, so it must exist before the request's
    // detail row can carry its id.
    const int fatura = ownerValue(QStringLiteral(
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values (501, '01/2025', current_date, 59.90, 2)"
        " returning idFatura")).toInt();
    // The contract receives plan 812, which names 809 as the service it replaces, and fee 801,
    // which replaces nothing. %1 is left for the request id and $F takes the invoice.
    const int id = solicitacao(3, QStringLiteral(
        "insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, idFaturaMigracao, dtAdesaoPara) values (%1, true, $F, current_date);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao, idFuncionario, idServicoAnterior) values (501, 812, current_date, 60, 809);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao, idFuncionario) values (501, 801, current_date, 60);")
        .replace(QStringLiteral("$F"), QString::number(fatura)));
    // An audit commission of the same contract, not written by a request.
    sql(QStringLiteral("insert into comComissao (idContrato, idTipoVenda, idFilial, idServico, idFuncionario) values (501, 126, 1, 812, 60)"));
    {
        // One commission for two contract services of the same seller. It is committed so that the
        // removal below works on stored rows.
        db::Transaction t(c());
        EXPECT_EQ(atendimento::InsereComissoesMigracao(c(), *Local, id), 1);   // 801 is not a single plan
        t.commit();
    }
    const QVariantMap m = comissao(id);
    EXPECT_EQ(m.value("idTipoVenda").toInt(), 126);
    EXPECT_DOUBLE_EQ(m.value("vlAdesao").toDouble(), 59.90);
    // 79.90 is the current price of the new plan 812, not its former 75, and the 2 points come
    // from the row for moving from 809 to 812.
    EXPECT_DOUBLE_EQ(m.value("vlServico").toDouble(), 79.90);
    EXPECT_DOUBLE_EQ(m.value("nnPontuacao").toDouble(), 2);

    {
        db::Transaction t(c());
        // Removal goes by request id and returns the number of rows deleted. The other commission
        // shares contract, seller and service with this one, so matching on those columns would
        // have taken both.
        EXPECT_EQ(atendimento::RemoveComissoesAtendimento(c(), *Local, id), 1);
        t.commit();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao where idSolicitacao = %1").arg(id)), 0);
    // The audit commission has no request id and must still be there after the undo.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao where idSolicitacao is null")), 1);
}

// The right is enforced by the server, at the moment of writing, so a caller that skipped its own
// check would still be stopped.
TEST_F(Comissoes, SemDireitoNaFilaNadaEhGravado)
{
    const int id = aditivo(801, QStringLiteral("current_date"));
    // Switches the login after the add-on is prepared. From here on c() belongs to a user without
    // any right.
    entraComo(9002, QStringLiteral("outro"), {});
    db::Transaction t(c());
    EXPECT_THROW(atendimento::InsereComissoesAditivo(c(), *Local, id), db::DbError);
    // After an error PostgreSQL refuses further statements in the same transaction, so it has to
    // be ended before the connection can be used again.
    t.rollback();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao")), 0);
}

// A caller that reads a missing seller as 0 (the manual monitoring does) is refused, not failed on a key.
TEST_F(Comissoes, ComissaoSemVendedorEhRecusada)
{
    db::Transaction t(c());
    // The procedure is called directly because the commission functions above take the seller from
    // the contract and would not send 0. EXPECT_THROW accepts only this exception type or one
    // derived from it, so a refusal by the procedure is told apart from other errors. Output
    // parameters are passed with an empty value.
    EXPECT_THROW(db::executaProc(QStringLiteral("SPIcomComissao"),
                                 {{QStringLiteral("idComissao"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("idContrato"), 501}, {QStringLiteral("idTipoVenda"), 1},
                                  {QStringLiteral("idFilial"), 1}, {QStringLiteral("dtAdesao"), QDate::currentDate()},
                                  {QStringLiteral("vlAdesao"), 10}, {QStringLiteral("vlServico"), 5},
                                  {QStringLiteral("idServico"), 801}, {QStringLiteral("idFuncionario"), 0},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()),
                 db::ProcedimentoRecusado);
    t.rollback();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao")), 0);
}

// ---------------------------------------------------------------- upgrade pre-rewards

TEST_F(Comissoes, PrePremiacaoUpgrade)
{
    // Plans and seller are given by name, as the contract change stores them, so the code has to
    // find the matching ids itself.
    struct Caso {
        const char *nome;
        const char *de, *para, *vendedor;
        int esperado;
    };
    // A reward needs a dearer plan, another related service and a seller whose name fits one
    // employee. From 59.90 to 49.90 is cheaper. 69.90 is dearer but still belongs to bronze.
    // 'HOMONIMO' fits both 63 and 64, and no guess is made between them.
    const QList<Caso> casos = {
        {"plano mais caro de outra família", "PLANO BRONZE", "PLANO OURO", "VENDEDOR UM", 1},
        {"vendedor homônimo", "PLANO BRONZE", "PLANO OURO", "HOMONIMO", 0},
        {"plano mais barato", "PLANO BRONZE", "PLANO PRATA", "VENDEDOR UM", 0},
        {"mesma família", "PLANO BRONZE", "PLANO BRONZE PLUS", "VENDEDOR UM", 0},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // A reward left by an earlier case would block the next one in the same month and spoil
        // the count.
        sql(QStringLiteral("delete from comPrePremiacaoUpgrade"));
        // The four values are replaced in one pass, so passing "%1" for the first keeps that mark
        // in the text for solicitacao to fill with the request id. Chained single calls would
        // replace it with a plan name instead.
        const int id = solicitacao(3, QStringLiteral(
            "insert into cpdAlteracaoContratual (idSolicitacao, flAlteraPlano, dsPlanoDe, dsPlanoPara, nmFuncionarioPlanoPara, dtAdesaoPara)"
            " values (%1, true, '%2', '%3', '%4', '2025-03-15')")
            .arg(QStringLiteral("%1"), QString::fromLatin1(k.de), QString::fromLatin1(k.para), QString::fromLatin1(k.vendedor)));
        db::Transaction t(c());
        EXPECT_EQ(atendimento::InserePrePremiacaoUpgrade(c(), *Local, id), k.esperado);
        t.commit();
        EXPECT_EQ(conta(QStringLiteral("select count(*) from comPrePremiacaoUpgrade")), k.esperado);
    }
    // The first case again: 20,00 for the highest "PLANO OURO", reference "04/2025"; once per month.
    const int id = solicitacao(3, QStringLiteral(
        "insert into cpdAlteracaoContratual (idSolicitacao, flAlteraPlano, dsPlanoDe, dsPlanoPara, nmFuncionarioPlanoPara, dtAdesaoPara)"
        " values (%1, true, 'PLANO BRONZE', 'PLANO OURO', 'VENDEDOR UM', '2025-03-15')"));
    // The loop above ended with a refused case, so the table is empty here. The first round writes
    // the reward and the second, for the same request, writes none.
    for (int vez : {1, 0}) {
        db::Transaction t(c());
        EXPECT_EQ(atendimento::InserePrePremiacaoUpgrade(c(), *Local, id), vez);
        t.commit();
    }
    // Two plans are called "PLANO OURO", at 70.00 and 79.90. The dearer one counts: 79.90 - 59.90
    // = 20.00, stored with service 812. The adhesion in March 2025 is paid in the following month,
    // hence 04/2025.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlDiferenca::text || ' ' || cdReferenciaPagamento || ' ' || idServico || ' ' || idFuncionario"
                                        " from comPrePremiacaoUpgrade")).toString(),
              QStringLiteral("20.00 04/2025 812 60"));
}

// ---------------------------------------------------------------- telemedicine after the attendance

class TelemedicinaAtendida : public Comissoes {
protected:
    // An attended add-on of 803 for the three persons of contract 501.
    int atendida()
    {
        // Person 701 is listed twice, once for 803 and once for 802. Only 803 gives access to
        // telemedicine, so the request must come out with three persons and not four.
        return solicitacao(10, QStringLiteral(
            "insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico)"
            " values (701, %1, 803), (702, %1, 803), (703, %1, 803), (701, %1, 802);"
            "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;"));
    }

    // Points the client at the given address, normally the local test peer, with a limit of 3
    // seconds so that a silent peer cannot hold up the run.
    parceiros::ConfigTelemedicina config(const QString &url)
    {
        parceiros::ConfigTelemedicina cfg;
        cfg.url = url;
        cfg.usuario = QStringLiteral("conta");
        cfg.senha = QStringLiteral("segredo");
        cfg.tempoLimiteMs = 3000;
        return cfg;
    }
    // Collects the notices of the telemedicine client through the callback given to it; the
    // callback's second argument is ignored.
    QStringList msgs;
};

TEST_F(TelemedicinaAtendida, UmTokenTresCadastrosPorNomeEJaCadastradosPulados)
{
    // The peer hands out a token on the token path and answers any other path with an empty
    // object, which the client takes as a successful registration.
    HttpTestServer peer([](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        resp.body = r.path == "/lhapi/V1/api/token" ? QByteArray(R"({"access_token":"tok"})") : QByteArray("{}");
        return resp;
    });
    const int id = atendida();
    parceiros::TTelemedicina t(config(peer.baseUrl()), [&](const QString &m, bool) { msgs << m; }, &c());
    const atendimento::TResultadoTelemedicina r = atendimento::RegistraTelemedicinaAtendimento(c(), id, t);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.qtPessoas, 3);
    EXPECT_EQ(r.qtCadastradas, 3);
    const auto reqs = peer.requests();
    // One token request and three registrations: the token is fetched once and reused. ASSERT is
    // used because the lines below index up to 3.
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs[0].path, QByteArray("/lhapi/V1/api/token"));
    QStringList nomes;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(reqs[i].path, QByteArray("/lhapi/v2/api/CadastroPessoa"));
        // Cuts the name out of the raw body: the text after "Nome":" up to the next quote. This
        // relies on compact JSON with no blank after the colon.
        nomes << QString::fromUtf8(reqs[i].body).section(QStringLiteral("\"Nome\":\""), 1).section(QLatin1Char('"'), 0, 0);
    }
    // Persons are sent in order of name, not of id: 703 was inserted last but comes first.
    EXPECT_EQ(nomes, QStringList({"ANA DA SILVA", "JOAO DA SILVA", "MARIA DA SILVA"}));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgAssinaturaTopMed where idContrato = 501 and idServico = 803")), 3);

    // Again: everybody is registered already, the provider is not called.
    const atendimento::TResultadoTelemedicina de_novo = atendimento::RegistraTelemedicinaAtendimento(c(), id, t);
    // The second run finds the three registrations stored by the first. The peer's total stays at
    // 4, so not even a new token was asked for.
    EXPECT_EQ(de_novo.qtJaCadastradas, 3);
    EXPECT_EQ(peer.requests().size(), 4);
}

// A failure at the provider must stay separate from the attendance: it is returned and stored as
// pending, and the request remains attended.
TEST_F(TelemedicinaAtendida, RecusaOuProvedorForaDoArFicamPendentesEAtendimentoFica)
{
    HttpTestServer peer([](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        if (r.path == "/lhapi/V1/api/token") {
            resp.body = R"({"access_token":"tok"})";
            return resp;
        }
        // Of the three names only that of person 703 contains this text, so exactly one
        // registration gets a server error while the token and the other two succeed.
        resp.status = r.body.contains("ANA") ? 500 : 200;
        return resp;
    });
    const int id = atendida();
    parceiros::TTelemedicina t(config(peer.baseUrl()), [&](const QString &m, bool) { msgs << m; }, &c());
    atendimento::TResultadoTelemedicina r = atendimento::RegistraTelemedicinaAtendimento(c(), id, t);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_EQ(r.falhas[0].nmPessoa, QStringLiteral("ANA DA SILVA"));
    // The refused person is the first one sent, so two successes show that a failure does not stop
    // those after it.
    EXPECT_EQ(r.qtCadastradas, 2);
    EXPECT_TRUE(msgs.contains(QStringLiteral("Erro ao Cadastrar O CLiente: \rANA DA SILVA\r na Top MED")));
    // The failure leaves an unresolved row for the person, from which the registration can be
    // taken up later.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntIntegracaoPendente where idPessoa = 703 and dtResolvido is null")), 1);

    // The provider gone: nothing thrown, the one left is pending again, the attendance stays.
    parceiros::TTelemedicina fora(config(QStringLiteral("http://127.0.0.1:1")), [&](const QString &m, bool) { msgs << m; }, &c());
    // Nothing is expected to answer at this address, so the failure already occurs when asking for
    // the token. Two persons were registered in the first run and are skipped, which leaves only
    // 703 to try.
    r = atendimento::RegistraTelemedicinaAtendimento(c(), id, fora);
    EXPECT_EQ(r.qtJaCadastradas, 2);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_EQ(r.falhas[0].dsErro, QStringLiteral("Sem token de acesso"));
    // Each failed attempt adds its own pending row: one from the server error and one from the
    // missing token make 2.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntIntegracaoPendente where idPessoa = 703 and dtResolvido is null")), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null").arg(id)), 1);
}

TEST_F(TelemedicinaAtendida, SemPessoaDeTelemedicinaNaoChamaNada)
{
    // Declared before the peer because the peer's handler holds a reference to it. Locals are
    // destroyed in reverse order, so the counter outlives the handler.
    int chamadas = 0;
    HttpTestServer peer([&](const HttpTestRequest &) { ++chamadas; return HttpTestResponse(); });
    // The request bills one person, but for service 802, which gives no access to telemedicine.
    const int id = solicitacao(10, QStringLiteral(
        "insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico) values (701, %1, 802)"));
    parceiros::TTelemedicina t(config(peer.baseUrl()), [&](const QString &m, bool) { msgs << m; }, &c());
    const atendimento::TResultadoTelemedicina r = atendimento::RegistraTelemedicinaAtendimento(c(), id, t);
    EXPECT_EQ(r.qtPessoas, 0);
    // Counts calls of any kind, the token included, so the list of persons must be checked before
    // the provider is contacted.
    EXPECT_EQ(chamadas, 0);
    EXPECT_TRUE(msgs.isEmpty());
}

} // namespace
