#include "tests/support/PgFixture.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"

using testsupport::DbTest;

class BaseContratos : public DbTest {
protected:
    int n(const QString &text) { return ownerValue(text).toInt(); }
};

// The demo contracts load on the shared tables and keep together: invoice lines add up to their invoice,
// the types the program finds by number or name exist, and a contract goes with its details but not while
// invoices point at it.
TEST_F(BaseContratos, DemoContractsHoldTogether)
{
    db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});

    // Six of the contracts' demo, two billed by boleto of the booklet requests' demo, two of the dependant
    // change requests' demo, fifteen of the after-sales work list's demo, five of the goals comparison's demo,
    // six of the insurer demo (four insured with MAG, two with MAPFRE), four of the telemedicine sales demo.
    EXPECT_EQ(n("select count(*) from cntContrato"), 40);
    EXPECT_EQ(n("select count(*) from cntFatura F"
                " where F.vlFatura + F.vlDesconto <> (select sum(L.vlServico) from cntServicoFatura L"
                "                                     where L.idFatura = F.idFatura)"), 0);
    EXPECT_EQ(n("select count(*) from cntFatura F where F.idContrato is not null and not exists"
                " (select 1 from cntServicoFatura L where L.idFatura = F.idFatura)"), 0);
    // Cemetery instalments carry no service lines: each belongs to a booklet of a cemetery contract or to a
    // cemetery sale; the other invoices without contract are a pre-contract's.
    EXPECT_EQ(n("select count(*) from cntFatura F where F.idContrato is null and not exists"
                " (select 1 from cmtFaturaCarne FC where FC.idFatura = F.idFatura) and not exists"
                " (select 1 from cmtFaturaVenda FV where FV.idFatura = F.idFatura) and not exists"
                " (select 1 from comFaturaVenda FV where FV.idFatura = F.idFatura)"), 0);
    EXPECT_GT(n("select count(*) from cntFatura where dtPago is null and idTipoFatura = 2"), 0);
    EXPECT_GT(n("select count(*) from cntFatura where dtPago is not null and idTipoFatura = 2"), 0);
    // Two sales of the contracts' demo, the six pre-contracts (one per state) of the sales' demo, the three of
    // the billing demo, the two sales of the members' demo and the company and insured-person sales of the
    // import demo, the two pre-contract sales of the queue's demo, the new-contract sale of the pre-contract
    // review's demo, the sale whose adhesion is paid at the desk in the demo walk and the sales without
    // contract of the management bulletins' demo.
    EXPECT_EQ(n("select count(*) from comVenda V where not exists"
                " (select 1 from cntContrato C where C.cdContrato = V.cdContrato)"), 21);

    const struct { const char *consulta; int esperado; } fixos[] = {
        {"select count(*) from cntEvento where idTipoEvento in (4, 10, 13, 15, 17, 18, 19, 20)", 8},
        {"select count(*) from cntEvento where dsEvento = 'Mensagem'", 1},
        {"select idStatus from cntEvento where dsEvento = 'Ativação de Contrato'", 1},
        {"select idStatus from cntEvento where dsEvento = 'Suspensão de Contrato'", 2},
        {"select count(*) from cntTipoFatura where idTipoFatura in (2, 3, 14, 17, 20, 24)", 6},
        {"select count(*) from cntTipoHistoricoContrato where idTipoHistoricoContrato in (6, 7, 8, 9, 10)", 5},
    };
    for (const auto &f : fixos)
        EXPECT_EQ(n(QString::fromUtf8(f.consulta)), f.esperado) << f.consulta;

    // invoices keep their contract; without them the contract takes its services, dependants and adhesions
    EXPECT_THROW(sql("delete from cntContrato where idContrato = 1"), db::DbError);
    // (the back-office demo's requests on contract 1 go first: they point at its invoices)
    sql("update comVenda set idSolicitacao = null"
        " where idSolicitacao in (select idSolicitacao from cpdSolicitacao where idContrato = 1);"
        "delete from cpdAlteracaoContratual where idFaturaMigracao in (select idFatura from cntFatura where idContrato = 1);"
        "delete from cpdAditivo where idFatura in (select idFatura from cntFatura where idContrato = 1);"
        "delete from cpdSolicitacao where idContrato = 1");
    // (and the promotions demo's prize coupons and 2017 draw entries of its invoices)
    sql("delete from cntCupomPromocao where idContrato = 1"
        " or idFatura in (select idFatura from cntFatura where idContrato = 1);"
        "delete from tbgFaturaSorteio2017 where idFatura in (select idFatura from cntFatura where idContrato = 1)");
    // (the documents demo's attachments of contract 1 are its own rows, not part of the contract)
    sql("delete from cntArquivoAnexoContrato where idContrato = 1");
    // (nor are the collection agency demo's registrations of contract 1 and their changes)
    sql("delete from cntArquivoCobranca_Detalhes where idCobranca in (select idCobranca from cntCobranca where idContrato = 1);"
        "delete from cntArquivoCobrancaRet_Detalhes where idCobranca in (select idCobranca from cntCobranca where idContrato = 1);"
        "delete from cntCobranca where idContrato = 1");
    sql("delete from cntFatura where idContrato = 1;"
        "delete from cntEventoContrato where idContrato = 1;"
        "delete from cntContrato where idContrato = 1");
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 1"), 0);
    EXPECT_EQ(n("select count(*) from cntDependente where idContrato = 1"), 0);
    EXPECT_EQ(n("select count(*) from cntAdesoesServicoCliente where idContrato = 1"), 0);
    EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 1"), 0);
    EXPECT_EQ(n("select count(*) from tbgPessoa where idPessoa = 610"), 1);   // the dependant person stays
}
