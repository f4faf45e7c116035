/*
 * Gives each promotion, coupon and draw test a database that already holds the rows it points to,
 * and a logged-in user. SetUp runs the base set-up, then one script that inserts parents before
 * the rows naming them, and logs in last. Tests then add their own invoices through fatura, act
 * through the code under test, and count what was stored through conta.
 */
#pragma once
// Promotions, coupons and draws: regionals 3 and 7, companies 1, 3 and 102; branches 1 "MATRIZ" (regional 3,
// company 1), 2 "FILIAL NORTE" (regional 7), 3 "FILIAL OUTRA" (company 3), 4 "FILIAL FECHADA" (deactivated)
// and 5 "LOJA" (another line of business); sale types 114 and 116 (pre-contract) and 118 (deactivated);
// job titles 3 and 4; contracts 501 (branch 1), 502 (branch 2) and 503 (branch 3) of holder 701; the user
// 9300 with every code of the screens.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

namespace testsupport {

class FixturePromocoes : public DbTest {
protected:
    // The full set handed to the default login. A permission test logs in again with a shorter
    // list, or an empty one, instead of changing this.
    static QList<int> codigos()
    {
        return {109000159, 120980011, 120980012, 120980015, 109000160, 120980021, 120980022, 120980025, 114000085,
                120980031, 120980032, 120980035, 120980041, 120980042, 105018000, 105018001, 106060021};
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so without this
        // check the script would run on a set-up that had failed.
        if (HasFatalFailure())
            return;
        // With "on conflict do nothing" a row that already exists keeps its old columns, so the
        // update that follows sets regional, company, line of business and deactivation for all
        // five branches whether or not they were inserted here. Its case expressions give branch 2
        // regional 7 and the others 3, branch 3 company 3 and the others 1. The explicit keys need
        // "overriding system value" on identity columns and do not advance their sequences.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (3, 'REGIONAL SORTEIO'), (7, 'REGIONAL SETE')
    on conflict do nothing;
insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'EMPRESA UM'), (3, 'EMPRESA TRES'),
    (102, 'EMPRESA CENTO E DOIS') on conflict do nothing;
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'PLANOS'), (2, 'LOJAS')
    on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial) overriding system value
values (1, 'MATRIZ'), (2, 'FILIAL NORTE'), (3, 'FILIAL OUTRA'), (4, 'FILIAL FECHADA'), (5, 'LOJA') on conflict do nothing;
update tbgFilial set idRegional = case idFilial when 2 then 7 else 3 end, idEmpresa = case idFilial when 3 then 3 else 1 end,
       idRamoDeAtividade = case idFilial when 5 then 2 else 1 end, flDesativada = (idFilial = 4)
 where idFilial in (1, 2, 3, 4, 5);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE'), (2, 'INADIMPLENTE')
    on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, flDesativado) overriding system value
    values (114, 'VENDA NOVA', 1, true, false), (116, 'RESGATE', 1, true, false), (118, 'ANTIGA', 1, true, true);
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS');
insert into dbFolha.folCargo (idCargo, nmCargo, nmUsual, idTipoCargo) overriding system value
    values (3, 'VENDEDOR', 'VENDEDOR', 1), (4, 'GERENTE', 'GERENTE', 1);
insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (6, 'FUNERAL COMPLETO') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA DA SILVA', true), (702, 'JOAO SOUZA', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1), (502, 1002, 702, 2, 1, 1, '2020-03-05', 1),
    (503, 1003, 701, 3, 1, 1, '2020-03-05', 1);
)"));
        entraComo(9300, QStringLiteral("promocoes"), codigos());
    }

    // An invoice of a contract: due `venc`, paid at `pago` (null: open), plan or not.
    void fatura(int id, int contrato, const QString &ref, const QString &venc, const QString &pago, bool plano = true,
                bool excluida = false)
    {
        // An empty payment text becomes null through nullif before the cast, since PostgreSQL
        // cannot read an empty string as a timestamp. The value is fixed at 50, which the discount
        // tests build on: two referrals of 10 % leave 40.
        ownerValue(QStringLiteral("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura,"
                                  " dtPago, vlPago, flPlano, flExcluida) overriding system value"
                                  " values (:id, :c, :r, cast(:v as date), 50, 2, cast(nullif(:p, '') as timestamp),"
                                  "         case when :p = '' then null else 50 end, :plano, :exc) returning idFatura"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("c"), contrato}, {QStringLiteral("r"), ref},
                    {QStringLiteral("v"), venc}, {QStringLiteral("p"), pago}, {QStringLiteral("plano"), plano},
                    {QStringLiteral("exc"), excluida}});
    }

    // QVariant turns a null into 0 here, so this suits count queries, which always return a
    // number.
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }

    MessageRecorder msgs;
};

} // namespace testsupport
