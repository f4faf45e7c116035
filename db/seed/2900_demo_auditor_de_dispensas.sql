-- The waiver auditor works from Auditoria > Dispensas: a request is audited in the form's alter mode,
-- whose own code ("Alterar Dispensa") the auditors' group and the administrator hold. It is not the
-- contract window's alter code, so auditing waivers gives no right over contracts.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 103084000, 'Alterar Dispensa', (select min(idSistema) from segSistema)
 where not exists (select 1 from segOperacao o where o.cdOperacao = 103084000);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, g.idVevev
  from segVevev g
  join lateral (select min(o.idOperacao) as idOperacao from segOperacao o where o.cdOperacao = 103084000) o
    on o.idOperacao is not null
 where (g.nmVevev = 'AUDITORIA DE DISPENSAS' or g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = g.idVevev);
