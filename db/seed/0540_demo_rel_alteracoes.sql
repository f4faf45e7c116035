-- Demo data of the change reports of groups and users: their menu codes, granted to the administrators,
-- and a change of the administrators' operations for the group report to list.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (106060016, 'Alterações nas Operações dos Grupos', 'Relatório das operações incluídas e excluídas dos grupos'),
        (106060024, 'Alterações nos Grupos dos Usuários', 'Relatório dos grupos incluídos e excluídos dos usuários')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

-- (written directly: the procedures take their author from a logged-in session)
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1
  from segOperacao o
 where o.cdOperacao in (106060016, 106060024)
   and exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao)
select localtimestamp, o.idOperacao, 1, 'admin', 'I'
  from segOperacao o
 where o.cdOperacao in (106060016, 106060024)
   and exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from dbSeguranca.segOperacaoVevevBak b where b.idOperacao = o.idOperacao and b.idVevev = 1);
