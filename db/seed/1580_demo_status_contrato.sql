-- Status changes of a contract: the cancelled statuses of reasons 14 and 20, the status buttons' rights
-- (granted to the demo administrators' group), the contractual fine's parameter, agreement types with one
-- active agreement on a demo contract, and the natural cause of death.

insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values
    (7, 'CANCELADO (MOTIVO 14)', false), (8, 'CANCELADO (MOTIVO 20)', false)
    on conflict do nothing;
-- A cancellation writes status 3: the demo's suspended status is 2 and its cancelled one 3, so that a
-- suspended demo contract can still be cancelled (the suspension event sets 2).
update cntStatus set nmStatus = case idStatus when 2 then 'SUSPENSO' else 'CANCELADO' end
 where (idStatus, nmStatus) in ((2, 'CANCELADO'), (3, 'SUSPENSO'));
update cntContrato set idStatus = case idStatus when 3 then 2 else 3 end
 where idContrato in (4, 5) and idStatus in (2, 3) and cdContrato in (10004, 10005);
update cntEvento set idStatus = 2 where dsEvento = 'Suspensão de Contrato' and idStatus = 3;
select setval(pg_get_serial_sequence('cntstatus', 'idstatus'), greatest(9, (select max(idStatus) from cntStatus)));

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031014, 'Contrato - Alterar Status'),
               (109000031, 'Contrato - Cancelar com Pendências'),
               (109000271, 'Contrato - Ativar Baixa Plano Funcionário'),
               (109000272, 'Contrato - Desativar Baixa Plano Funcionário'),
               (193200001, 'Contrato - Desativar Contrato')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031014, 109000031, 109000271, 109000272, 193200001)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The fine: 10 % of the monthly value per month, due in 5 days.
insert into cntParametro (idParametro, nmParametro, dsParametro, vlReal, vlInteger) overriding system value
select 9301, 'MultaContratual', 'Multa contratual do cancelamento: percentual e dias até o vencimento', 10, 5
 where not exists (select 1 from cntParametro where idParametro = 9301);

insert into cntTipoAcordo (idTipoAcordo, dsTipoAcordo, flPodeSerCancelada) overriding system value values
    (1, 'RENEGOCIAÇÃO DE DÍVIDA', false), (2, 'ACORDO DE MENSALIDADES', true)
    on conflict do nothing;
select setval(pg_get_serial_sequence('cnttipoacordo', 'idtipoacordo'), greatest(2, (select max(idTipoAcordo) from cntTipoAcordo)));
insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo, dtAcordo)
select 2, 2, 2, current_date - 40
 where exists (select 1 from cntContrato where idContrato = 2) and not exists (select 1 from cntAcordo);

update funCausaMorte set flNatural = true where dsCausaMorte = 'CAUSAS NATURAIS';
