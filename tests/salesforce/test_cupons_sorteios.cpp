// Coupons and draws: the nearest coupons to a drawn number, the retroactive batch, the individual draw and
// the 2017 winners; and the desk's referral discount, counted up to the promotion's limit.
#include "tests/salesforce/FixturePromocoes.h"

#include "cashdesk/baixa/BaixaMensalidade.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "salesforce/promocoes/CuponsPremiados.h"
#include "salesforce/promocoes/CuponsRetroativos.h"
#include "salesforce/promocoes/Sorteios.h"

#include <QSet>

using namespace promocoes;

namespace {

QList<qint64> coluna(db::Query &q, const QString &campo)
{
    QList<qint64> r;
    for (q.first(); !q.eof(); q.next())
        r << q.fieldByName(campo).asString().toLongLong();
    return r;
}

} // namespace

class Cupons : public testsupport::FixturePromocoes {};

TEST(LeituraCupons, NumeroEQuantidadeInteiros)
{
    QString m;
    EXPECT_TRUE(LeSorteioCupons(QStringLiteral(" 100 "), QStringLiteral("3"), m));
    EXPECT_FALSE(LeSorteioCupons(QStringLiteral("10a"), QStringLiteral("3"), m));
    EXPECT_FALSE(LeSorteioCupons(QStringLiteral("100"), QStringLiteral("0"), m));
    EXPECT_EQ(m, QStringLiteral("Informe a Qtd de Cupons (um número inteiro maior que zero)."));
    EXPECT_FALSE(LeSorteioCupons(QStringLiteral("100"), QStringLiteral("1; drop table x"), m));
}

// N = 100, K = 3 over coupons 98, 99, 101, 102 and 150 gives 101, 99, 102 in every printout; the twenty-year
// one keeps to the period (a whole end day) and the branches checked (none: all); the 2018 one skips
// non-numeric numbers and places a sale's coupon at the sale's branch.
TEST_F(Cupons, MaisProximosDoNumeroSorteado)
{
    const QDate hoje = QDate::currentDate();
    int id = 1;
    for (int n : {98, 99, 101, 102, 150}) {
        fatura(id, n == 150 ? 502 : 501, QStringLiteral("01/2026"), QStringLiteral("2026-01-10"), QStringLiteral("2026-01-09"));
        ownerValue(QStringLiteral("insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato) values"
                                  " (:n, localtimestamp, :f, :c) returning idCupom"),
                   {{"n", n}, {"f", id}, {"c", n == 150 ? 502 : 501}});
        ++id;
    }
    sql("insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato, flCupomPorAno, nnAno)"
        " values (100, localtimestamp - interval '2 day', 1, 501, true, 1)");
    db::Query q;
    const SorteioCupons s{100, 3};
    AbreCuponsPremiados(q, s, hoje, hoje, {});
    EXPECT_EQ(coluna(q, "Cupom"), (QList<qint64>{101, 99, 102}));
    AbreCuponsPremiados(q, s, hoje, hoje, {2});
    EXPECT_EQ(coluna(q, "Cupom"), QList<qint64>{150});
    AbreCuponsPremiados(q, SorteioCupons{100, 1}, hoje.addDays(-2), hoje.addDays(-2), {});
    EXPECT_EQ(coluna(q, "Cupom"), QList<qint64>{100});

    sql("insert into odlCupomSorteio (nnCupom, idFilial) select n, 1 from unnest(array[98, 99, 101, 102, 150]) n");
    AbreCuponsPremiadosOndrela(q, s, {});
    EXPECT_EQ(coluna(q, "Cupom"), (QList<qint64>{101, 99, 102}));

    sql(R"(
insert into promoCPTipoCupom (idTipoCupom, dsTipo) overriding system value values (1, 'CAIXA');
insert into comVenda (idVenda, cdContrato, idFilial, idTipoVenda, dtVenda, nmCliente) overriding system value
    values (801, 7001, 2, 114, localtimestamp, 'CLIENTE DA VENDA');
insert into promoCPCupom (idTipoCupom, cdContrato, nnCupom, flContrato) values
    (1, 1001, '98', true), (1, 1001, '99', true), (1, 1003, '101', true), (1, 7001, '102', false),
    (1, 1001, '150', true), (1, 1001, 'ABC', true), (1, 1001, ' 100x', true);
)");
    AbreCuponsPremiados2018(q, s, {});
    EXPECT_EQ(coluna(q, "nnCupom"), (QList<qint64>{101, 99, 102}));
    q.last();
    EXPECT_EQ(q.fieldByName("nmFilial").asString(), QStringLiteral("FILIAL NORTE")) << "the sale's branch";
    AbreCuponsPremiados2018(q, s, {7});
    EXPECT_EQ(coluna(q, "nnCupom"), QList<qint64>{102});
}

// The batch: an adhesion six years and one day old earns six year coupons with the first invoice's
// coupon and one for the next invoice; a second run issues nothing; an older unpaid plan invoice due from
// 01/07/2016 blocks until it is paid; a contract overdue today, a deleted invoice and a company other than
// 1, 3 and 102 get nothing.
TEST_F(Cupons, LoteRetroativo)
{
    sql("update cntContrato set dtAdesao = current_date - interval '6 years' - interval '1 day' where idContrato = 501");
    fatura(1, 501, QStringLiteral("07/2016"), QStringLiteral("2016-07-10"), QStringLiteral("2016-07-08"));
    fatura(2, 501, QStringLiteral("08/2016"), QStringLiteral("2016-08-10"), QStringLiteral("2016-08-09"));
    // Contract 502: 09/2016 paid while 07/2016 (due 2016-07-10) was still open.
    fatura(3, 502, QStringLiteral("07/2016"), QStringLiteral("2016-07-10"), QString());
    fatura(4, 502, QStringLiteral("09/2016"), QStringLiteral("2016-09-10"), QStringLiteral("2016-09-12"));
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (2, 'EMPRESA DOIS');"
        "update tbgFilial set idEmpresa = 2 where idFilial = 3");
    fatura(5, 503, QStringLiteral("07/2016"), QStringLiteral("2016-07-10"), QStringLiteral("2016-07-08"));   // company 2
    fatura(6, 501, QStringLiteral("09/2016"), QStringLiteral("2016-09-10"), QStringLiteral("2016-09-08"), true, true);

    QStringList status;
    TCuponsRetroativos lote;
    lote.Status = [&](const QString &t) { status << t; };
    QString erro;
    ASSERT_TRUE(lote.Executa(erro)) << erro.toStdString();
    EXPECT_EQ(status.first(), QStringLiteral("Fazendo select... "));
    EXPECT_EQ(lote.Candidatos(), 2);
    EXPECT_EQ(lote.Cupons(), 8);
    EXPECT_EQ(conta("select count(*) from cntCupomPromocao where flCupomPorAno and idFatura = 1 and flRetroativo"), 6);
    EXPECT_EQ(conta("select count(*) from cntCupomPromocao where not flCupomPorAno"), 2);
    EXPECT_EQ(conta("select count(distinct nnCupom) from cntCupomPromocao"), 8);

    ASSERT_TRUE(lote.Executa(erro));
    EXPECT_EQ(lote.Cupons(), 0);
    EXPECT_EQ(conta("select count(*) from cntCupomPromocao"), 8);

    // Once 502's older invoice is paid, its 09/2016 invoice earns; overdue today, nothing.
    sql("update cntFatura set dtPago = '2016-07-09', vlPago = 50 where idFatura = 3");
    fatura(7, 502, QStringLiteral("01/2020"), QStringLiteral("2020-01-10"), QString());
    ASSERT_TRUE(lote.Executa(erro));
    EXPECT_EQ(lote.Cupons(), 0);
    sql("update cntFatura set dtPago = '2020-01-10', vlPago = 50 where idFatura = 7");
    ASSERT_TRUE(lote.Executa(erro));
    EXPECT_EQ(conta("select count(*) from cntCupomPromocao where idContrato = 502 and not flCupomPorAno"), 2);

    // The year coupons of a contract are never issued past its whole years, even called one by one.
    try {
        db::executaProc("SPIcntCupomPromocao_Retrativo", {{"dtGeracao", QVariant()}, {"idFatura", 2}, {"flCupomPorAno", true},
                                                          {"flRetroativo", true}, {"idCupom", QVariant(), db::ParamDir::Out},
                                                          {"nnCupom", QVariant(), db::ParamDir::Out},
                                                          {"Retorno", QVariant(), db::ParamDir::Out}});
        ADD_FAILURE() << "a seventh year coupon was issued";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O contrato já recebeu os cupons dos seus anos de adesão."));
    }
}

// The batch in one call gives what handing the candidates over one by one gave: the same coupons in the
// same order of numbers; and a candidate one of whose coupons fails keeps none of them (a year coupon
// refused takes the invoice's coupon with it), those before it keep theirs and the batch stops there,
// whether the failing candidate is the first, one in the middle or the last.
TEST_F(Cupons, LoteEmConjuntoIgualAoDeUmEmUm)
{
    sql("update cntContrato set dtAdesao = current_date - interval '3 years' - interval '1 day' where idContrato = 501;"
        "update cntContrato set dtAdesao = current_date - interval '2 years' - interval '1 day' where idContrato = 502;"
        "update cntContrato set dtAdesao = current_date - 100 where idContrato = 503");
    fatura(1, 501, QStringLiteral("07/2016"), QStringLiteral("2016-07-10"), QStringLiteral("2016-07-08"));
    fatura(2, 501, QStringLiteral("08/2016"), QStringLiteral("2016-08-10"), QStringLiteral("2016-08-09"));
    fatura(3, 502, QStringLiteral("07/2016"), QStringLiteral("2016-07-10"), QStringLiteral("2016-07-09"));
    fatura(4, 502, QStringLiteral("09/2016"), QStringLiteral("2016-09-10"), QStringLiteral("2016-09-12"));
    fatura(5, 503, QStringLiteral("08/2016"), QStringLiteral("2016-08-10"), QStringLiteral("2016-08-08"));
    // Each coupon as "invoice:year", in the order of their numbers.
    const auto cupons = [this] {
        return ownerValue(QStringLiteral("select string_agg(idFatura || ':' || coalesce(nnAno, 0), ',' order by nnCupom)"
                                         " from cntCupomPromocao")).toString();
    };
    const auto umAUm = [this] {
        db::Query q;
        q.setSQL(QStringLiteral("select idFatura from fnCuponsRetroativosCandidatos()"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            db::executaProc(QStringLiteral("SPGeraCuponsRetroativosFatura"),
                            {{QStringLiteral("idFatura"), q.fieldByName(QStringLiteral("idFatura")).asInteger()},
                             {QStringLiteral("qtCupons"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    };
    umAUm();
    const QString esperado = cupons();
    EXPECT_EQ(esperado, QStringLiteral("1:0,1:1,1:2,1:3,2:0,3:0,3:1,3:2,4:0,5:0"));
    sql("delete from cntCupomPromocao");

    TCuponsRetroativos lote;
    QString erro;
    ASSERT_TRUE(lote.Executa(erro)) << erro.toStdString();
    EXPECT_EQ(lote.Candidatos(), 5);
    EXPECT_EQ(lote.Cupons(), 10);
    EXPECT_EQ(cupons(), esperado);
    EXPECT_EQ(conta("select count(distinct nnCupom) from cntCupomPromocao"), 10);

    // The coupon refused ("invoice:year"), and what is left.
    sql("create table tmpCupomRecusado (cdCupom varchar);"
        "create function fnRecusaCupomTeste() returns trigger language plpgsql as $$"
        " begin if exists (select 1 from tmpCupomRecusado where cdCupom = new.idFatura || ':' || coalesce(new.nnAno, 0))"
        " then raise exception 'Cupom recusado pelo teste.'; end if; return new; end $$;"
        "create trigger tgRecusaCupomTeste before insert on cntCupomPromocao"
        " for each row execute function fnRecusaCupomTeste()");
    const struct {
        const char *recusado;
        int qtCupons;
        const char *restam;
    } casos[] = {
        {"3:2", 5, "1:0,1:1,1:2,1:3,2:0"},
        {"1:0", 0, ""},
        {"5:0", 9, "1:0,1:1,1:2,1:3,2:0,3:0,3:1,3:2,4:0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.recusado);
        sql(QStringLiteral("delete from cntCupomPromocao; delete from tmpCupomRecusado;"
                           "insert into tmpCupomRecusado values ('%1')").arg(QLatin1String(c.recusado)));
        EXPECT_FALSE(lote.Executa(erro));
        EXPECT_EQ(erro, QStringLiteral("Cupom recusado pelo teste."));
        EXPECT_EQ(lote.Candidatos(), 5);
        EXPECT_EQ(lote.Cupons(), c.qtCupons);
        EXPECT_EQ(cupons(), QString::fromLatin1(c.restam));
    }
}

// A thousand draws never give an invoice of the Galardo list, a deleted one, one of regional 7 or of
// company 3, nor one paid outside the period (the end day counts whole); registering puts the invoice in
// the list, once; with nothing to draw there is no row.
TEST_F(Cupons, SorteioIndividual)
{
    fatura(1, 501, QStringLiteral("05/2026"), QStringLiteral("2026-05-10"), QStringLiteral("2026-05-31 23:59"));
    fatura(2, 501, QStringLiteral("04/2026"), QStringLiteral("2026-04-10"), QStringLiteral("2026-05-02"));
    fatura(3, 501, QStringLiteral("03/2026"), QStringLiteral("2026-03-10"), QStringLiteral("2026-05-03"), true, true);
    fatura(4, 502, QStringLiteral("05/2026"), QStringLiteral("2026-05-10"), QStringLiteral("2026-05-03"));   // regional 7
    fatura(5, 503, QStringLiteral("05/2026"), QStringLiteral("2026-05-10"), QStringLiteral("2026-05-03"));   // company 3
    fatura(6, 501, QStringLiteral("06/2026"), QStringLiteral("2026-06-10"), QStringLiteral("2026-06-01 00:00"));
    fatura(7, 501, QStringLiteral("02/2026"), QStringLiteral("2026-02-10"), QStringLiteral("2026-05-04"));
    sql("insert into tbgPromocaoGalardo (idFatura) values (7)");
    QSet<int> sorteadas;
    for (int i = 0; i < 1000; ++i) {
        const auto f = SorteiaFatura(QDate(2026, 5, 1), QDate(2026, 5, 31));
        ASSERT_TRUE(f);
        sorteadas.insert(f->idFatura);
    }
    EXPECT_EQ(sorteadas, (QSet<int>{1, 2}));

    RegistraSorteio(2, 17);
    EXPECT_EQ(ownerValue("select nnSorteio from tbgPromocaoGalardo where idFatura = 2").toInt(), 17);
    try {
        RegistraSorteio(2, 18);
        ADD_FAILURE() << "an invoice was registered twice";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Esta fatura já foi sorteada."));
    }
    EXPECT_ANY_THROW(RegistraSorteio(4, 19)) << "an invoice that cannot be drawn";
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(SorteiaFatura(QDate(2026, 5, 1), QDate(2026, 5, 31))->idFatura, 1);
    RegistraSorteio(1, 20);
    EXPECT_FALSE(SorteiaFatura(QDate(2026, 5, 1), QDate(2026, 5, 31)));
    EXPECT_EQ(conta("select count(*) from tbgPromocaoGalardo"), 3);
}

TEST_F(Cupons, Ganhadores2017)
{
    fatura(1, 501, QStringLiteral("03/2017"), QStringLiteral("2017-03-10"), QStringLiteral("2017-03-09"));
    fatura(2, 502, QStringLiteral("02/2017"), QStringLiteral("2017-02-10"), QStringLiteral("2017-02-08"));
    sql("insert into tbgSorteio2017 (idPremio, nmPremio) overriding system value values (1, 'MOTO'), (2, 'TV');"
        "insert into tbgFaturaSorteio2017 (idFatura, idPremio) values (1, 1), (2, 2)");
    db::Query q;
    ASSERT_TRUE(AbreGanhadores2017(q, 1, QStringLiteral("silv")));
    EXPECT_EQ(coluna(q, "cdContrato"), QList<qint64>{1001});
    ASSERT_TRUE(AbreGanhadores2017(q, 0, QString()));
    EXPECT_EQ(coluna(q, "cdContrato"), (QList<qint64>{1002, 1001})) << "by payment date";
    ASSERT_TRUE(AbreGanhadores2017(q, 0, QStringLiteral("1002")));
    EXPECT_EQ(coluna(q, "cdContrato"), QList<qint64>{1002});
    EXPECT_FALSE(AbreGanhadores2017(q, 0, QStringLiteral("1002 or 1=1")));
}

// Two referrals at 10 % lower the invoice 20 %; a third one with nnQtd 2 changes nothing and stays
// unapplied when the invoice is settled (the server refuses it); the value never goes below zero.
TEST_F(Cupons, DescontoDeIndicacaoAteOLimite)
{
    fatura(1, 501, QStringLiteral("05/2026"), QStringLiteral("2026-05-10"), QString());
    sql(R"(
insert into cpdSolicitacao (idSolicitacao, dtAtendida) overriding system value values (1, localtimestamp);
insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, vlPorcentagem, nnQtd, dtInicio, dtFinal)
    overriding system value values (7, 'INDIQUE', 10, 2, '2026-01-01', '2026-12-31');
insert into comVenda (idVenda, cdContrato, idFilial, idTipoVenda, dtVenda, nmCliente, idSolicitacao) overriding system value
    values (801, 7001, 1, 114, localtimestamp, 'A', 1), (802, 7002, 1, 114, localtimestamp, 'B', 1),
           (803, 7003, 1, 114, localtimestamp, 'C', 1);
insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto, flAdesaoBaixa)
    select v, 7, 501, '05/2026', true from unnest(array[801, 802]) v;
)");
    auto valor = [&] {
        auto q = db::NovaQuery(cashdesk::SqlFaturasAbertasMensalidade(false), nullptr, {{"id", 501}});
        return q->fieldByName("vlFatura").asString();
    };
    const QString vinte = valor();
    EXPECT_EQ(vinte.toDouble(), 40.0);
    EXPECT_EQ(ownerValue("select fnDescontoPermitidoBaixa(1)").toDouble(), 10.0);
    sql("insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto, flAdesaoBaixa)"
        " values (803, 7, 501, '05/2026', true)");
    EXPECT_EQ(valor().toDouble(), 40.0);
    EXPECT_EQ(ownerValue("select fnDescontoPermitidoBaixa(1)").toDouble(), 10.0);
    EXPECT_EQ(conta("select count(*) from fnIndicacoesDaFatura(501, '05/2026') where flConta"), 2);
    sql("update comPromocaoIndicouGanhou set vlPorcentagem = 60");
    EXPECT_EQ(valor().toDouble(), 0.0) << "never below zero";

    // Once the invoice is paid the desk marks the two that count; the third is refused and stays unapplied.
    sql("update cntFatura set dtPago = localtimestamp, vlPago = 20 where idFatura = 1");
    entraComo(9310, QStringLiteral("caixa"), {103010000});
    sql("update segUsuario set idFilial = 1 where idPessoa = 9310");
    auto aplica = [](int idVendaIndicacao) {
        try {
            db::executaProc("SPUcomVendaIndicacaoBaixaFatura", {{"idVendaIndicacao", idVendaIndicacao},
                                                                {"flDescontoAplicado", true},
                                                                {"Retorno", QVariant(), db::ParamDir::Out}});
            return QString();
        } catch (const db::ProcedimentoRecusado &e) {
            return e.message();
        }
    };
    const QList<int> ids = [&] {
        QList<int> r;
        auto q = db::NovaQuery("select idVendaIndicacao from comVendaIndicacao order by idVendaIndicacao");
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asInteger();
        return r;
    }();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(aplica(ids[0]), QString());
    EXPECT_EQ(aplica(ids[1]), QString());
    EXPECT_EQ(aplica(ids[2]), QStringLiteral("A fatura já recebeu a quantidade de descontos de indicação permitida."));
    EXPECT_EQ(conta("select count(*) from comVendaIndicacao where flDescontoAplicado"), 2);
}
