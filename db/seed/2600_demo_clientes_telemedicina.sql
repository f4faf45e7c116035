-- Demo data of the active telemedicine clients report: its code for the administrators' group, a
-- telemedicine service of its own on five demo contracts with their persons and the registrations at the
-- telemedicine provider, dated from the current month so the report lists rows on any day:
--   10009 (one overdue fee) adhered two months ago, a registration cancelled on the month's first day
--   10010 (two overdue fees) is left out
--   10012 adhered on the month's first day, two persons, one registered
--   2120003 of the other branch, adhered a year ago, registered again after a cancellation last month
--   73801 adhered on the next month's first day: listed from next month on
-- The contracts' fees are the contracts demo's own, which fall around today.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 109000253, 'Clientes Ativos - TeleMedicina', 1
 where not exists (select 1 from segOperacao o where o.cdOperacao = 109000253);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 109000253
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntServico (dsServico, vlServico, vlAdesao, flAtivo, flCobrancaIndividual, flAcessoTeleMedicina)
select 'TELEMEDICINA FAMÍLIA VITRELA', 0, 0, true, true, true
 where not exists (select 1 from cntServico where dsServico = 'TELEMEDICINA FAMÍLIA VITRELA');

do $$
declare
    v_servico integer := (select idServico from cntServico where dsServico = 'TELEMEDICINA FAMÍLIA VITRELA');
    v_mes date := date_trunc('month', current_date)::date;
    v_usuario integer := (select idPessoa from segUsuario where idPessoa = 1);
begin
    if exists (select 1 from cntServicoContrato where idServico = v_servico)
       or (select count(*) from cntContrato where idContrato in (7, 8, 10, 7381, 212003)) < 5 then
        return;
    end if;
    insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
        (7, v_servico, (v_mes - interval '2 months')::date),
        (8, v_servico, (v_mes - interval '6 months')::date),
        (10, v_servico, v_mes),
        (212003, v_servico, (v_mes - interval '1 year')::date),
        (7381, v_servico, (v_mes + interval '1 month')::date);
    -- Every person of each contract: the holder and the dependants.
    insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato)
    select SC.idContrato, v_servico, P.idPessoa, SC.idServicoContrato
      from cntServicoContrato SC
      join lateral (select C.idPessoa from cntContrato C where C.idContrato = SC.idContrato
                    union select D.idPessoa from cntDependente D where D.idContrato = SC.idContrato) P on true
     where SC.idServico = v_servico;
    insert into tbgAssinaturaTopMed (idContrato, idPessoa, idServico, idUsuarioCadastro, dtCadastro, dtCancelamento,
                                     idUsuarioCancelamento)
    values (7, 170631, v_servico, v_usuario, v_mes - interval '2 months', v_mes + time '09:00', v_usuario),
           (8, 170632, v_servico, v_usuario, v_mes - interval '6 months', null, null),
           (10, 170637, v_servico, v_usuario, v_mes, null, null),
           (212003, 212003, v_servico, v_usuario, v_mes - interval '1 year', v_mes - interval '1 day', v_usuario),
           (212003, 212003, v_servico, v_usuario, v_mes - interval '1 day', null, null);
end $$;
