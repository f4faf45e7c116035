// Promotions and referral of a sale, and the repricing of the existing contract's overdue invoices.
#include "tests/sales/FixtureVenda.h"
#include "core/db/Connection.h"
#include "sales/venda/FaturasVencidas.h"
#include "sales/venda/Promocoes.h"

using namespace venda;

// Seeds a database with sale promotions, contracts and invoices, then checks the lookups and the
// repricing against those rows, so the expected lists and sums depend on what is inserted here.
// SetUp logs in user 9001 at branch 1 and links five promotions to a sale type, a branch and a
// role. The first two tests vary the date, branch, role or contract passed to the lookup
// functions. The last one stores a sale through TVenda, completes it by SQL and calls
// AtualizarFaturasVencidas inside a transaction that the test itself opens and closes.
class PromocoesVenda : public testsupport::FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // seeding below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // User 9002 of the repricing test gets only the first and third of these codes, and the
        // same repricing then fails.
        entraComo(9001, QStringLiteral("vendedora"), {106060018, 109000008, 109000009, 102031014});
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");   // the seller's branch
        // Promotions of type 114 at branch 1 for role 3: two in force (B mandatory, C mandatory), one expired
        // (A), one of another branch (D), one without effect (E).
        sql(R"(
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS');
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (3, 'VENDEDOR', 1), (99, 'OUTRO', 1);
insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraCarencia, flZeraAdesao,
    flObrigatoria, flCarenciaReduzida, nnQtdDias) overriding system value values
    (1, 'A VENCIDA', localtimestamp - interval '60 day', localtimestamp - interval '30 day', true, false, false, false, 0),
    (2, 'B OBRIGATORIA', localtimestamp - interval '1 day', localtimestamp + interval '1 day', false, true, true, false, 0),
    (3, 'C OBRIGATORIA', localtimestamp - interval '1 day', localtimestamp + interval '1 day', false, false, true, true, 30),
    (4, 'D OUTRA FILIAL', localtimestamp - interval '1 day', localtimestamp + interval '1 day', true, false, false, false, 0),
    (5, 'E SEM EFEITO', localtimestamp - interval '1 day', localtimestamp + interval '1 day', false, false, false, false, 0);
insert into comPromocaoVendaCarenciaValorAdesaoTipoVenda select g, 114 from generate_series(1, 5) g;
insert into comPromocaoVendaCarenciaValorAdesaoFilial select g, case when g = 4 then 169 else 1 end from generate_series(1, 5) g;
insert into comPromocaoVendaCarenciaValorAdesaoCargo select g, 3 from generate_series(1, 5) g;
)");
    }
    // Keeps the list's order, so comparing the result checks the sorting as well as the content.
    static QStringList nomes(const QList<TcomPromocaoVendaCarenciaValorAdesao> &l)
    {
        QStringList r;
        for (const auto &p : l)
            r << p.nmPromocao;
        return r;
    }
};

TEST_F(PromocoesVenda, ListaDePromocoes)
{
    const QDate hoje = QDate::currentDate();
    // A null date yields an empty list, although the same type, branch and role match two
    // promotions in the next call.
    EXPECT_TRUE(MontaPromocao(QDate(), 114, 1, 3, 0).isEmpty());
    const auto emVigor = MontaPromocao(hoje, 114, 1, 3, 0);
    EXPECT_EQ(nomes(emVigor), (QStringList{QStringLiteral("B OBRIGATORIA"), QStringLiteral("C OBRIGATORIA")}));
    // B and C are both mandatory; the index returned is that of the first one, 0.
    EXPECT_EQ(IndicePromocaoObrigatoria(emVigor), 0);
    // The sale's own expired promotion is still listed.
    EXPECT_EQ(nomes(MontaPromocao(hoje, 114, 1, 3, 1)),
              (QStringList{QStringLiteral("A VENCIDA"), QStringLiteral("B OBRIGATORIA"), QStringLiteral("C OBRIGATORIA")}));
    // Role 99 exists as a row, but the promotions are linked to role 3 only.
    EXPECT_TRUE(MontaPromocao(hoje, 114, 1, 99, 0).isEmpty());
    // The proposed waiting period.
    TcomPromocaoVendaCarenciaValorAdesao p;
    EXPECT_EQ(DataCarenciaProposta(hoje, nullptr), hoje.addDays(90));
    p.flCarenciaReduzida = true;
    p.nnQtdDias = 30;
    EXPECT_EQ(DataCarenciaProposta(hoje, &p), hoje.addDays(30));
    // The reduced period of 30 days is still set on p, so this shows that zeroing wins over
    // reducing: the result is today, not today plus 30.
    p.flZeraCarencia = true;
    EXPECT_EQ(DataCarenciaProposta(hoje, &p), hoje);
}

TEST_F(PromocoesVenda, ContratoIndicado)
{
    // Contract 502 holds service 60 of group 6 and has the accepted status 1, so only its service
    // can refuse it. Contract 503 has no service here but carries status 5, while the promotion
    // lists status 1 alone.
    sql(R"(
insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, dtInicio, dtFinal) overriding system value
    values (7, 'INDIQUE', localtimestamp - interval '1 day', localtimestamp + interval '1 day');
insert into comPromocaoIndicouGanhouTipoVenda values (7, 114);
insert into comPromocaoIndicouGanhouFilial values (7, 1);
insert into comPromocaoIndicouGanhouStatusAdimplencia values (7, 1);
insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'FUNCIONARIOS');
insert into cntServico (idServico, dsServico, idVevevServico) overriding system value values (60, 'PLANO FUNCIONARIO', 6);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idStatusAdimplenciaComercial)
    overriding system value values (502, 1002, 701, 1, 1, 1), (503, 1003, 701, 1, 1, 5);
insert into cntServicoContrato (idContrato, idServico) values (502, 60);
)");
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(PromocaoIndicouGanhou(hoje, 114, 1), 7);
    // Zero means that no promotion was found: branch 169 is not linked to promotion 7, and five
    // days ahead lies past its end, which is tomorrow.
    EXPECT_EQ(PromocaoIndicouGanhou(hoje, 114, 169), 0);
    EXPECT_EQ(PromocaoIndicouGanhou(hoje.addDays(5), 114, 1), 0);
    struct Caso {
        int idContrato;
        bool aceito;
        const char *texto;
    };
    for (const Caso &c : {Caso{501, true, "1001 - MARIA DA SILVA"}, Caso{502, false, "Contrato Funcionário Não Pode Ser Indicado!"},
                          Caso{503, false, "Status Adimplência do Contrato não Pode Ser Indicado!"}}) {
        const ResultadoIndicacao r = ValidaContratoIndicacao(c.idContrato, 7);
        EXPECT_EQ(r.aceito, c.aceito) << c.idContrato;
        // The text to compare comes from a different field in each outcome: texto on acceptance,
        // mensagem on refusal.
        EXPECT_EQ(r.aceito ? r.texto : r.mensagem, QString::fromUtf8(c.texto));
    }
    // The server refuses an employee contract as referral too.
    DadosVenda d = vendaValida();
    d.idContratoIndicacao = 502;
    d.idPromocaoIndicouGanhou = 7;
    EXPECT_ANY_THROW(TVenda(*local).Insere(d));
    EXPECT_EQ(conta("select count(*) from comVenda"), 0);
}

TEST_F(PromocoesVenda, AtualizaFaturasVencidas)
{
    // Contract 1001 suspended (6) with five overdue invoices; the sale has one service of 40 with 10 per
    // additional dependant, two additional dependants and a removed one; the agreement gives 10%.
    sql(R"(
update cntContrato set idStatus = 6 where idContrato = 501;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (702, 'EMPRESA PARCEIRA', false);
insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa, prDesconto) overriding system value values (5, 702, 10);
insert into cntServico (idServico, dsServico, vlServico, vlDependenteAdicional) overriding system value
    values (10, 'PLANO FAMILIAR', 40, 10);
)");
    const QDate hoje = QDate::currentDate();
    // Invoice i falls due i months ago, so a higher number is an older invoice and 5 and 4 are the
    // two oldest.
    for (int i = 1; i <= 5; ++i)
        fatura(i, hoje.addMonths(-i));
    DadosVenda d = vendaValida();
    d.idTipoVenda = 120;
    d.cdContrato = 1001;
    d.idConvenioEmpresa = 5;
    // The sale goes in first because the service and dependant rows below need its id.
    const int idVenda = TVenda(*local).Insere(d).idVenda;
    // Only a dependant that is additional and not removed is charged: the two FILHO rows count, EX
    // is removed and CONJUGE is not additional, which gives 2 x 10.
    sql(QStringLiteral("insert into comServicoVenda (idVenda, idServico) values (%1, 10);"
                       "insert into comDependenteVenda (idVenda, nmDependente, flAdicional, flExcluido)"
                       " values (%1, 'FILHO UM', true, false), (%1, 'FILHO DOIS', true, false), (%1, 'EX', true, true),"
                       "        (%1, 'CONJUGE', false, false)").arg(idVenda));

    db::Connection &c = *db::mainConnection();
    c.begin();   // the adhesion's transaction
    const ResultadoAtualizacao r = AtualizarFaturasVencidas(*local, idVenda);
    c.commit();
    EXPECT_EQ(r.faturasAtualizadas, 2);
    EXPECT_TRUE(r.contratoReativado);
    // The two oldest: 40 + 2 x 10 = 60, less 10% = 54 due and 6 of discount; one line of 40 each.
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || vlFatura || '/' || vlDesconto, ',' order by idFatura)"
                         " from cntFatura where vlFatura <> 50").toString(),
              QStringLiteral("4:54.00/6.00,5:54.00/6.00"));
    // The service line keeps the plain price of 40; the dependants' 20 and the discount of 6 show
    // only in the invoice's totals.
    EXPECT_EQ(conta("select count(*) from cntServicoFatura where idFatura in (4, 5) and vlServico = 40"), 2);
    EXPECT_EQ(conta("select idStatus from cntContrato where idContrato = 501"), 1);

    // A failure inside takes everything back with the caller's transaction.
    sql("update cntFatura set vlFatura = 50, vlDesconto = 0; delete from cntServicoFatura; "
        "update cntContrato set idStatus = 6 where idContrato = 501");
    entraComo(9002, QStringLiteral("outra"), {106060018, 109000008});   // may not change the contract's status
    sql("update segUsuario set idFilial = 1 where idPessoa = 9002");
    c.begin();
    // The values were reset to 50 and status 6 just above, so a change that survived the rollback
    // would show in the two counts below.
    EXPECT_ANY_THROW(AtualizarFaturasVencidas(*local, idVenda));
    c.rollback();
    EXPECT_EQ(conta("select count(*) from cntFatura where vlFatura <> 50"), 0);
    EXPECT_EQ(conta("select idStatus from cntContrato where idContrato = 501"), 6);

    // Types that do not demand a contract never reprice.
    sql("update comTipoVenda set flExigeContrato = false where idTipoVenda = 120");
    // The sale and its overdue invoices are as before and user 9002 is still logged in, yet the
    // call now returns zero instead of throwing.
    EXPECT_EQ(AtualizarFaturasVencidas(*local, idVenda).faturasAtualizadas, 0);
}
