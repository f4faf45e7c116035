-- Removing the holder's enrichment contacts and addresses, granted to the demo administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (109000213, 'Contrato - Remover Contato do Titular'),
               (109000214, 'Contrato - Remover Endereço do Titular')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000213, 109000214)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
