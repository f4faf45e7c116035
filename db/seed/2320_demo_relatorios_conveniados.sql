-- Demo data of the partner network reports: their codes for the administrators' group (the partners,
-- visits and guides they read come with the partner and guide demo data).

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (105430000, 'Lista de Serviços'),
               (105440000, 'Lista de Profissionais'),
               (107051002, 'Classificação Conveniados'),
               (107051008, 'Atendimentos Realizados'),
               (109000029, 'Atendimento Por Logins'),
               (109000143, 'Histórico de Visitas'),
               (109000144, 'Guias Geradas'),
               (109000039, 'Conveniados Cadastrados')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105430000, 105440000, 107051002, 107051008, 109000029, 109000143, 109000144, 109000039)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The value-added services registry, the additive mail merge and the report per competence.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031700, 'SVA'), (106050200, 'Mala Direta SVA'), (106050300, 'SVA por Competência')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031700, 106050200, 106050300)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
