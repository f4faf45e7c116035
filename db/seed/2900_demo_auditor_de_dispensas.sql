-- The waiver auditor works from Auditoria > Dispensas: a request is audited in the form's alter mode, so the
-- auditors' group holds the form's alter code besides the audit's own.
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, g.idVevev
  from segVevev g
  join lateral (select min(o.idOperacao) as idOperacao from segOperacao o where o.cdOperacao = 102031002) o
    on o.idOperacao is not null
 where g.nmVevev = 'AUDITORIA DE DISPENSAS'
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = g.idVevev);
