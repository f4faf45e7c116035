-- Demo rows of the working-hours and employee screens: three schedules (one inactive) with their job titles,
-- employees with and without a schedule, overtime requests of each state, a release for pre-contracts, the
-- contacts of an employee and the app's banners. No demo employee with a schedule has a user, so nobody's
-- login is bound by them.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1 from (values
    (105016001, 'Horários de Expediente'),
    (105016002, 'Horário do Funcionário'),
    (109000208, 'Horário do Funcionário - Alterar sem o limite de 24h'),
    (109000194, 'Monitoramento Tempo Extra - Expediente'),
    (106060025, 'Impressão - Início e Fim de expediente'),
    (109000195, 'Impressão - Horário Expediente Por Funcionário'),
    (109000196, 'Impressão - Solicitações de Tempo Extra'),
    (109000007, 'Funcionários Liberados Pré-Contrato ADM'),
    (109000153, 'Atualizar Telefone dos Colaboradores'),
    (107040000, 'Banners App')) as v(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105016001, 105016002, 109000208, 109000194, 106060025, 109000195, 109000196, 109000007,
                        109000153, 107040000)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

update dbFolha.folCargo set nmCtps = nmCargo where nmCtps is null;
update dbFolha.folCargo set nmUsual = nmCargo where nmUsual is null;

do $$
declare
    v_comercial integer;
    v_plantao integer;
    v_antigo integer;
begin
    if exists (select 1 from tbgHorarioDeTrabalho where dsHorarioDeTrabalho = 'COMERCIAL SEGUNDA A SEXTA') then
        return;
    end if;
    insert into tbgHorarioDeTrabalho (dsHorarioDeTrabalho, flAtivo, flSegunda, flTerca, flQuarta, flQuinta, flSexta,
        flSabado, flDomingo, dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca, dsHoraIniQuarta,
        dsHoraFimQuarta, dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta, dsHoraIniSabado,
        dsHoraFimSabado, dsHoraIniDomingo, dsHoraFimDomingo)
    values ('COMERCIAL SEGUNDA A SEXTA', true, true, true, true, true, true, false, false,
            '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00',
            '00:00', '00:00', '00:00', '00:00')
    returning idHorarioDeTrabalho into v_comercial;
    insert into tbgHorarioDeTrabalho (dsHorarioDeTrabalho, flAtivo, flSegunda, flTerca, flQuarta, flQuinta, flSexta,
        flSabado, flDomingo, dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca, dsHoraIniQuarta,
        dsHoraFimQuarta, dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta, dsHoraIniSabado,
        dsHoraFimSabado, dsHoraIniDomingo, dsHoraFimDomingo)
    values ('PLANTÃO FIM DE SEMANA', true, false, false, false, false, false, true, true,
            '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00',
            '07:00', '19:00', '07:00', '13:00')
    returning idHorarioDeTrabalho into v_plantao;
    insert into tbgHorarioDeTrabalho (dsHorarioDeTrabalho, flAtivo, flSegunda, flTerca, flQuarta, flQuinta, flSexta,
        flSabado, flDomingo, dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca, dsHoraIniQuarta,
        dsHoraFimQuarta, dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta, dsHoraIniSabado,
        dsHoraFimSabado, dsHoraIniDomingo, dsHoraFimDomingo)
    values ('ANTIGO MEIO PERÍODO', false, true, true, true, true, true, false, false,
            '08:00', '12:00', '08:00', '12:00', '08:00', '12:00', '08:00', '12:00', '08:00', '12:00',
            '08:00', '12:00', '00:00', '00:00')
    returning idHorarioDeTrabalho into v_antigo;

    insert into tbgHorarioDeTrabalhoCargo (idHorarioDeTrabalho, idCargo)
    select h, c.idCargo from dbFolha.folCargo c
     cross join (values (v_comercial), (v_plantao), (v_antigo)) as x(h)
     where c.idCargo in (1, 2, 3) and (x.h <> v_plantao or c.idCargo = 3);

    -- The branch manager works the commercial schedule, defined two days ago; the supervisor has none.
    update dbFolha.folFuncionario
       set idHorarioDeTrabalho = v_comercial, dtDefinicaoHorarioDeTrabalho = localtimestamp - interval '2 days'
     where idFuncionario = 1 and idUsuario is null;
end $$;

-- Overtime requests of the second demo user (the administrator attends them): open, rejected, approved.
insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idStatus, idUsuarioSolicita, idFilialSolicita, dsJustificativa,
                                     dtRegistro, idUsuarioAtendimento, dtAtendimento, flUtilizado)
select v.t, v.s, 2, 1, v.j, v.r, case when v.s = 1 then null else 1 end, case when v.s = 1 then null else v.r + interval '5 minutes' end,
       v.s = 3
  from (values
        (date_trunc('day', localtimestamp) + interval '19 hours', 1, 'Fechamento do caixa do dia com muitos clientes na fila.',
         date_trunc('day', localtimestamp) + interval '17 hours 52 minutes'),
        (date_trunc('day', localtimestamp) - interval '1 day' + interval '20 hours', 2, 'Conferência de carnês atrasados da semana anterior.',
         date_trunc('day', localtimestamp) - interval '1 day' + interval '17 hours 55 minutes'),
        (date_trunc('day', localtimestamp) - interval '2 days' + interval '19 hours 30 minutes', 3, 'Atendimento a família enlutada fora do horário.',
         date_trunc('day', localtimestamp) - interval '2 days' + interval '17 hours 50 minutes')) as v(t, s, j, r)
 where exists (select 1 from segUsuario where idPessoa = 2) and exists (select 1 from tbgFilial where idFilial = 1)
   and not exists (select 1 from tbgSolicitacaoHoraExtra where idUsuarioSolicita = 2);

-- The supervisor is released for pre-contracts this month.
insert into comLiberacaoFuncionarioPreContrato (idFuncionario, dtInicio, dtFim)
select 2, date_trunc('month', localtimestamp), date_trunc('month', localtimestamp) + interval '1 month' - interval '1 day'
 where exists (select 1 from dbFolha.folFuncionario where idFuncionario = 2)
on conflict (idFuncionario) do nothing;

insert into dbFolha.folFuncionarioComplemento (idFuncionario, cdFoneSMS, cdFoneFixo, cdFoneCelular)
select 1, '62991234567', '(62) 3212-0000', '' where exists (select 1 from dbFolha.folFuncionario where idFuncionario = 1)
on conflict (idFuncionario) do nothing;

insert into appBanner (dsBanner, urlBanner, tipoBanner)
select v.d, v.u, v.t from (values
    ('Campanha de atualização cadastral', 'https://app.tavoro.example/banners/atualizacao.png', 1),
    ('Cartão Tavoro - descontos em farmácias', 'https://app.tavoro.example/banners/cartao-farmacias.png', 2)) as v(d, u, t)
 where not exists (select 1 from appBanner b where b.dsBanner = v.d);
