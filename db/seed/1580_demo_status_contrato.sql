-- Status changes of a contract: the cancelled statuses of reasons 14 and 20, the status buttons' rights
-- (granted to the demo administrators' group), the contractual fine's parameter, agreement types with one
-- active agreement on a demo contract, and the natural cause of death.

insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values
    (7, 'CANCELADO (MOTIVO 14)', false), (8, 'CANCELADO (MOTIVO 20)', false)
    on conflict do nothing;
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
