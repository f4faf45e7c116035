-- Removals of the contract window: the demo administrators may remove a delinquent contract's new
-- waiting period and a member of an individual plan; contract 10002 is delinquent with a new waiting
-- period for the holder and the spouse; contract 10001 keeps two members of its individual plan.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (109000018, 'Contrato - Remover Nova Carência de Inadimplente'),
               (109000187, 'Contrato - Excluir Dependente do Plano Individual')) as v (cd, nm)
 where exists (select 1 from segSistema where idSistema = 1)
   and not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000018, 109000187)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntNovaCarenciaInadimplencia (idContrato, idPessoa, dtCarenciaAnterior, dtCarenciaNova, dtRegistro)
select v.c, v.p, v.antes::timestamp, v.nova::timestamp, timestamp '2026-11-03 10:00'
  from (values (2, 601, '2021-10-13', '2027-02-01'), (2, 613, null, '2027-02-01')) as v (c, p, antes, nova)
 where exists (select 1 from cntDependente where idContrato = 2 and idPessoa = 613)
   and not exists (select 1 from cntNovaCarenciaInadimplencia);
update cntContrato set flInadimplencia = true, dtCarencia = date '2027-02-01'
 where idContrato = 2 and not flInadimplencia
   and exists (select 1 from cntNovaCarenciaInadimplencia where idContrato = 2 and dtRemocao is null);
update cntDependente set dtCarencia = timestamp '2027-02-01'
 where idContrato = 2 and idPessoa = 613 and dtCarencia is null
   and exists (select 1 from cntNovaCarenciaInadimplencia where idContrato = 2 and dtRemocao is null);

insert into cntDependentePlanoIndividual (idContrato, idPessoa, idServico, dtInclusao)
select 1, v.p, 2, v.d::timestamp
  from (values (610, '2023-05-02'), (611, '2024-02-10')) as v (p, d)
 where exists (select 1 from cntDependente where idContrato = 1 and idPessoa = v.p)
   and not exists (select 1 from cntDependentePlanoIndividual);

