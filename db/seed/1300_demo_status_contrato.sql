-- Demo reasons of status changes (13: no protocol needed; 14 and 20 only for holders of 102031021)
-- and the operation codes of the status actions, granted to the demo administrators' group.
insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value
select v.id, v.nm
  from (values (1, 'NÃO INFORMADO'), (2, 'DIFICULDADE FINANCEIRA'), (3, 'MUDANÇA DE CIDADE'),
               (4, 'INSATISFAÇÃO COM O ATENDIMENTO'), (5, 'MIGROU PARA CONCORRENTE'), (6, 'FALECIMENTO DO TITULAR'),
               (7, 'INADIMPLÊNCIA'), (8, 'DESISTÊNCIA'), (13, 'CANCELAMENTO PELA EMPRESA'),
               (14, 'FRAUDE'), (20, 'DETERMINAÇÃO JUDICIAL')) v (id, nm)
 where not exists (select 1 from tbgMotivoCancelamento M where M.idMotivoCancelamento = v.id);
select setval(pg_get_serial_sequence('tbgmotivocancelamento', 'idmotivocancelamento'),
              greatest(100, (select max(idMotivoCancelamento) from tbgMotivoCancelamento)));

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031014, 'Cadastro de Contratos - Alterar Status'),
               (102031021, 'Cadastro de Contratos - Motivos Restritos de Cancelamento'),
               (109000271, 'Cadastro de Contratos - Ativar Plano Funcionário'),
               (109000272, 'Cadastro de Contratos - Desativar Plano Funcionário')) v (cd, nm)
 where exists (select 1 from segSistema where idSistema = 1)
   and not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031014, 102031021, 109000271, 109000272)
   and exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);
