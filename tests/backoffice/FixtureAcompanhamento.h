/*
 * Loads one fixed set of rows that report tests query, so that each expected line can be traced
 * back to a known id. SetUp works in three steps: registers and contracts, the login of user 9001,
 * then the requests, sales and other records that hang on them. A sale reaches its request through
 * comVenda.idSolicitacao, while add-ons and contractual changes point to the request from their
 * own tables. Ids are written explicitly throughout, so the rows can refer to one another without
 * lookups.
 */
#pragma once
// The back office's follow-up and production reports over March 2026: branches "FILIAL A" (seen by the
// user 9001) and "FILIAL B" (not seen) of one regional; a seller (50) whose commercial manager is 51;
// sales in every status, add-on and contractual-change requests, a printing event and booklet deliveries.
//   sale 2001: attended, audited (after-sales 1)            sale 2002: attended, rejected by telemarketing, printed
//   sale 2003: attended, after-sales 8                       sale 2004: rejected by the back office
//   sale 2005: typed (its rejection corrected)               sale 2006: branch B
//   add-on 3001 includes a service (value 20); add-on 3002 only alters; change 3003 is no migration;
//   migration 3004 to "PLANO OURO" (value 100, seller 50 on the main plan).
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

namespace testsupport {

// Tests deriving from this class share ids by convention: 7xx persons, 8xx services, 6xx
// contracts, 50 and 51 employees. Changing one here means changing it in both batches of SetUp and
// in the tests that expect it.
class FixtureRelatorioCPD : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts would still run on a setup that had failed.
        if (HasFatalFailure())
            return;
        // Rows come after the ones whose ids they name, so keep that order when adding more. "on
        // conflict do nothing" keeps a row that already exists, in which case the name given here
        // is not applied. The manager is tied to the seller through the career row: 50 carries
        // idFuncionarioGecom 51, and 51 holds position 11, whose type is 5.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL CENTRO');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (1, 'ADM CENTRO');
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa) overriding system value
    values (1, 'FILIAL A', 1, 1), (2, 'FILIAL B', 1, 1);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar)
    overriding system value values (114, 'VENDA NOVA', 1, false, 0);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'CLIENTE UM', true);
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (5, 'GECOM') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value
    values (10, 'CONSULTOR DE VENDAS', null), (11, 'GERENTE COMERCIAL', 5);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (50, 'VENDEDOR UM'), (51, 'GECOM UM');
insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio, idFuncionarioGecom) values
    (50, 10, '2020-01-01', 51), (51, 11, '2020-01-01', null);
insert into cntServico (idServico, dsServico, vlServico, flUnico) overriding system value
    values (801, 'PLANO OURO', 100, true), (802, 'TAXA EXTRA', 20, false);
insert into cntTipoDocumentoEntregue (idTipo, nmDocumento) overriding system value values (1, 'Carnê '), (2, 'Contrato');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (601, 2001, 701, 1, 1, 1, '2026-03-10', 1), (603, 3001, 701, 1, 1, 1, '2026-03-12', 1),
    (604, 3002, 701, 1, 1, 1, '2026-03-12', 1), (605, 3003, 701, 1, 1, 1, '2026-03-13', 1),
    (606, 3004, 701, 1, 1, 1, '2026-03-14', 1);
insert into cntServicoContrato (idContrato, idServico, idFuncionario) values (606, 801, 50);
)"));
        // Nothing in the batch above names user 9001, while the visibility, requests, sales and
        // deliveries below do, so the login stays between the two.
        entraComo(9001, QStringLiteral("cpd"), {109000027, 109000024});
        // Requests 1 to 6 belong to the sales and carry no contract; 7 to 10 carry contracts 603
        // to 606. generate_series numbers sale and request alike: g = 4 gives sale 4, contract
        // number 2004 and request 4, which has no attendance date and an open rejection. Only g =
        // 6 falls in branch 2. The three deliveries of document 1 are out of date order on purpose
        // of comparison: the latest, 25 March, is neither the first nor the last inserted.
        // Explicit ids do not advance the sequences, so setval makes the next generated ids 101.
        sql(QString::fromUtf8(R"(
insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 1);
insert into cpdSolicitacao (idSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida)
    overriding system value values
    (1, null, 1, 9001, 5, 1, '2026-03-10 09:00', '2026-03-11 10:00'), (2, null, 1, 9001, 5, 1, '2026-03-10 09:00', '2026-03-11 10:00'),
    (3, null, 1, 9001, 5, 1, '2026-03-10 09:00', '2026-03-11 10:00'), (4, null, 1, 9001, 5, 1, '2026-03-10 09:00', null),
    (5, null, 1, 9001, 5, 1, '2026-03-10 09:00', null), (6, null, 2, 9001, 5, 1, '2026-03-10 09:00', null),
    (7, 603, 1, 9001, 10, 1, '2026-03-12 09:00', null), (8, 604, 1, 9001, 10, 1, '2026-03-12 09:00', null),
    (9, 605, 1, 9001, 3, 1, '2026-03-13 09:00', null), (10, 606, 1, 9001, 3, 1, '2026-03-14 09:00', null);
insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, idSolicitacao,
                      idFuncionario) overriding system value
    select g, 2000 + g, 114, case when g = 6 then 2 else 1 end, 'CLIENTE UM', 9001, '2026-03-10', '2026-03-10', g, 50
      from generate_series(1, 6) g;
insert into comServicoVenda (idVenda, idServico) select g, 801 from generate_series(1, 6) g;
insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus) values (1, 9001, 1), (2, 9001, 6), (3, 9001, 8);
insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato) values
    (9, 'BOLETO', '2026-03-15', 2002), (8, 'CARNÊ', '2026-03-01', 2001);
insert into cpdRejeicao (idSolicitacao, dtRejeitada, dtRetificada) values (4, '2026-03-11', null), (5, '2026-03-11', '2026-03-12');
insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu) values
    (601, 1, '2026-03-05', 9001, 701), (601, 1, '2026-03-25', 9001, 701), (601, 1, '2026-03-20', 9001, 701),
    (601, 2, '2026-03-18', 9001, 701);
insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao, flAlteracao) values
    (603, 7, 802, 50, '2026-03-12', true, false), (604, 8, 802, 50, '2026-03-12', false, true);
insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, dsPlanoPara) values (9, false, 'PLANO OURO'), (10, true, 'PLANO OURO');
select setval(pg_get_serial_sequence('cpdsolicitacao', 'idsolicitacao'), 100);
select setval(pg_get_serial_sequence('comvenda', 'idvenda'), 100);
)"));
    }
};

} // namespace testsupport
