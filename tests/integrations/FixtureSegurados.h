/*
 * Fills the test database with insured persons, contracts and their services, then signs in a user
 * who sees only branch 1. The base prepares the database, one SQL script inserts the rows, from
 * the catalogues through persons and contracts to what hangs from them, and entra comes last
 * because it needs the branches. The keys are fixed in the script, so a derived test can name a
 * contract or person directly. Changing a date or a flag here can move a contract in or out of the
 * results those tests expect.
 */
#pragma once
// Insured contracts of both insurers. Branch 1 (regional 1) is the user's, branch 2 is not. Services: 10 "PLANO VIDA"
// (insured, group 1: coverages 20 life with bands 18-30 and 31-40, 21 funeral, 22 of type 2), 11 "EMPRESA VIDA"
// (insured, group 7: coverages 20 and 23 remission), 12 "PLANO REMIDO" (remission, two MAPFRE coverages) and 13
// (no remission). Contracts, their code equal to their key: 501 ANA ZERO (CPF 01234567890, age 30 at the adhesion on
// 01/03/2024), 502 BETO (age 31, adhering on 31/03/2024), 503 CAIO (age 50: no band), 504 to 511 left out of the MAG
// sheet (MAPFRE, the G36 flag, status 3, 7 and 8, commercial status 22, three overdue invoices, branch 2), 512 adhering
// in April, 520 a contract-level service with three insured persons, 521 a company contract with three persons and a
// dependant removed in March 2024, 530 whose holder 131 died on 10/03/2024 (substitution recorded on the 15th).
#include "tests/support/PgFixture.h"
#include "core/Local.h"

namespace testsupport {

// Base for tests that need this data; they derive from it and start already signed in as user
// 9001. A test can call entra again to go on as another user, with other codes but the same
// branch.
class FixtureSegurados : public DbTest {
protected:
    // Catalogue rows that end in "on conflict do nothing" may already exist in the prepared
    // database and are then kept as they are. The other inserts have no such clause, so a key
    // already taken there makes the script fail instead of mixing two sets of data.
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base's SetUp returns only from that method. Without this check
        // the script would run on a database that was never made ready.
        if (HasFatalFailure())
            return;
        // The ages sit on the band edges. Person 101, born 01/03/1994, turns 30 on the adhesion
        // day and still pays 5.00; 102, born 31/03/1993, turns 31 on that day and pays 7.50.
        // Person 103, born 01/01/1970, is 50 at the adhesion in 2020 and 54 in March 2024, above
        // the last band either way. Contract 510 gets invoices due on the 10th of January,
        // February and March 2023. The other persons' CPF is the key times 1000003 padded to 11
        // digits, so 102 gives 00102000306, and no two are equal.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE') on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (1, 'MATRIZ', 1), (2, 'OUTRA', 1)
    on conflict do nothing;
insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (1, 'PADRAO'), (7, 'EMPRESA')
    on conflict do nothing;
insert into cntTipoCobertura (idTipoCobertura, nmTipoCobertura) overriding system value
    values (1, 'VIDA'), (2, 'ACIDENTAL'), (3, 'REMISSIVO'), (5, 'FUNERAL') on conflict do nothing;
insert into cntServico (idServico, dsServico, flSeguro, flAtivo, idVevevServico, flRemicao) overriding system value values
    (10, 'PLANO VIDA', true, true, 1, false), (11, 'EMPRESA VIDA', true, true, 7, false),
    (12, 'PLANO REMIDO', false, true, 1, true), (13, 'SEM REMICAO', false, true, 1, false);
insert into cntCobertura (idCobertura, nmCobertura, idTipoCobertura, vlCapital, nmServicoMongeral) overriding system value values
    (20, 'MORTE', 1, 10000, 'P'), (21, 'FUNERAL', 5, 3000, 'F'), (22, 'ACIDENTE', 2, 5000, 'A'), (23, 'REMISSAO', 3, 1200, 'R');
insert into cntPremioCobertura (idCobertura, idadeInicio, idadeFim, vlPremio) values
    (20, 18, 30, 5.00), (20, 31, 40, 7.50), (21, 0, 100, 2.00), (22, 0, 100, 1.00), (23, 0, 100, 0.50);
insert into cntServicoCobertura (idServico, idCobertura) values (10, 20), (10, 21), (10, 22), (11, 20), (11, 23);
insert into cntCoberturaSeguro (idServico, nmCobertura, dsCapital, vlPremio) values
    (12, 'MAPFRE REMISSAO', '12 MENSALIDADES', 3.10), (12, 'MAPFRE AUXILIO', 'R$ 2.000,00', 1.20), (13, 'NAO LISTA', '1', 1);
insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value
    values (1, 'ATIVO', true), (3, 'CANCELADO', false), (7, 'CANCELADO 7', false), (8, 'CANCELADO 8', false) on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value
    values (22, 'CANCELADO COMERCIAL') on conflict do nothing;
insert into tbgEstadoCivil (idEstadoCivil, dsEstadoCivil) overriding system value values (1, 'CASADO') on conflict do nothing;

-- persons: 101.. holders, 150.. dependants
insert into tbgPessoa (idPessoa, nmPessoa)
select i, 'PESSOA ' || i from generate_series(101, 160) i;
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento, flAsseguradoG36, flMasculino, idEstadoCivil)
select i, lpad((i * 1000003)::text, 11, '0'), date '1970-01-01', true, i % 2 = 0, 1 from generate_series(101, 160) i;
update tbgPessoa set nmPessoa = 'ANA ZERO' where idPessoa = 101;
update tbgPessoaFisica set cdCPF = '01234567890', dtNascimento = '1994-03-01' where idPessoa = 101;
update tbgPessoa set nmPessoa = 'BETO' where idPessoa = 102;
update tbgPessoaFisica set dtNascimento = '1993-03-31' where idPessoa = 102;
update tbgPessoa set nmPessoa = 'CAIO' where idPessoa = 103;
update tbgPessoa set nmPessoa = 'TITULAR FALECIDO' where idPessoa = 131;
update tbgPessoaFisica set dtFalecimento = '2024-03-10', dtNascimento = '1960-05-05' where idPessoa = 131;
update tbgPessoa set nmPessoa = 'NOVO TITULAR' where idPessoa = 132;
update tbgPessoa set nmPessoa = 'DEPENDENTE REMOVIDO' where idPessoa = 140;
update tbgPessoaFisica set flAsseguradoG36 = false where idPessoa = 140;

-- contracts (code = key): 501 age 30, 502 age 31 adhering on the competence's last day, 503 age 54 outside
-- every band; 504..511 left out (MAPFRE, G36 flag, status 3/7/8, commercial 22, 3 overdue, other branch);
-- 512 adheres the next month; 520 a contract-level service of three persons; 521 company; 530 a death.
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, flMapfre, flNaoExibeNoRelatorioG36,
                         idStatusAdimplenciaComercial) overriding system value values
    (501, 501, 101, 1, 1, false, false, null), (502, 502, 102, 1, 1, false, false, null), (503, 503, 103, 1, 1, false, false, null),
    (504, 504, 104, 1, 1, true, false, null), (505, 505, 105, 1, 1, false, true, null), (506, 506, 106, 1, 3, false, false, null),
    (507, 507, 107, 1, 7, false, false, null), (508, 508, 108, 1, 8, false, false, null), (509, 509, 109, 1, 1, false, false, 22),
    (510, 510, 110, 1, 1, false, false, null), (511, 511, 111, 2, 1, false, false, null), (512, 512, 112, 1, 1, false, false, null),
    (520, 520, 120, 1, 1, false, false, null), (521, 521, 121, 1, 1, false, false, null), (530, 530, 132, 1, 1, false, false, null);
insert into cntServicoContrato (idContrato, idServico, dtAdesao)
select c, 10, date '2020-01-01' from unnest(array[503, 504, 505, 506, 507, 508, 509, 510, 511]) c;
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
    (501, 10, '2024-03-01'), (502, 10, '2024-03-31'), (512, 10, '2024-04-01'), (520, 10, '2020-01-01'), (521, 11, '2020-01-01');
insert into cntDependente (idContrato, idPessoa) values (520, 152), (520, 151), (521, 153), (521, 154);
insert into cntFatura (idContrato, dtVencimento, vlFatura)
select 510, date '2023-01-10' + (i || ' month')::interval, 50 from generate_series(0, 2) i;
-- the holder 131 died on 10/03/2024; the substitution was recorded on the 15th
insert into cntHistoricoSubstituicao (idContrato, idTitularAntigo, idTitularNovo, dtSubstituicao) values (530, 131, 132, '2024-03-15');
insert into funOS (cdOS, idContrato, idFalecido, flOSDeMembro, idServico, dtAdesaoServico) values (1, 530, 131, false, 10, '2015-01-01');
insert into cntDependenteRemovidoSeguradoG36 (idContrato, idPessoa, dtCompetencia) values (521, 140, '2024-03-01');
)"));
        // Runs after the script because it ties the user to branch 1, which the script makes sure
        // exists.
        entra(9001, QStringLiteral("gestor"), {105017100, 105017200, 105017300, 107050020, 107050001});
    }

    // Signs the user in with the given codes and then puts the user in branch 1, both in the
    // database and in the program's own state. The two must agree, since code under test may read
    // either.
    void entra(int id, const QString &login, const QList<int> &codigos)
    {
        entraComo(id, login, codigos);
        // The update needs the user's row, so it comes after entraComo; on no row it would change
        // nothing and raise no error. One arg() fills both places marked %1, and the conflict
        // clause lets the same user sign in twice in one test.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing;")
                .arg(id));
        // Set by hand because the branch was written to the database only after the sign-in.
        Local->idFilialUsuario = 1;
    }
};

} // namespace testsupport
