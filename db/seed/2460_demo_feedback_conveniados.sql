-- Demo data of the partner feedback: its codes for the administrators' group and the feedback types
-- (1 positive, 2 negative) with their subjects.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (109000151, 'FeedBack Conveniados'), (109000152, 'Relatório Feedback Conveniados')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000151, 109000152)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into conTipoFeedback (idTipoFeedback, nmTipoFeedback) overriding system value
values (1, 'POSITIVO'), (2, 'NEGATIVO')
on conflict (idTipoFeedback) do nothing;
insert into conAssuntoFeedback (idAssuntoFeedback, idTipoFeedback, nmAssunto) overriding system value
values (1, 1, 'BOM ATENDIMENTO'), (2, 1, 'AGILIDADE'), (3, 2, 'DEMORA NO ATENDIMENTO'), (4, 2, 'COBRANÇA INDEVIDA'),
       (5, 2, 'FALTA DE PROFISSIONAL')
on conflict (idAssuntoFeedback) do nothing;
select setval(pg_get_serial_sequence('contipofeedback', 'idtipofeedback'), greatest(2, (select max(idTipoFeedback) from conTipoFeedback)));
select setval(pg_get_serial_sequence('conassuntofeedback', 'idassuntofeedback'),
              greatest(5, (select max(idAssuntoFeedback) from conAssuntoFeedback)));
