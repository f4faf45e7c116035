-- Fee waivers in the demo: the statuses, motives with every kind of rule variable, an open request and an
-- effected one on contract 1, and the waiver codes for the administrators' group.
insert into audStatusDispensa (idStatusDispensa, dsStatusDispensa, nmStatusDispensa) overriding system value
values (1, 'ABERTA', 'Aberta'), (2, 'REALIZADA', 'Realizada'), (3, 'NEGADA', 'Negada')
on conflict (idStatusDispensa) do update set nmStatusDispensa = excluded.nmStatusDispensa;

insert into audMotivo (idMotivo, dsMotivo, nmMotivo, flAdiantamento, qtdParcelasAbertas, dtInicioVigencia, dtFimVigencia)
overriding system value values
    (901, 'PEA - CLIENTE FIEL', 'PEA - CLIENTE FIEL', false, 1, date '2020-01-01', date '2099-12-31'),
    (902, 'ADIANTAMENTO DE PARCELAS', 'ADIANTAMENTO DE PARCELAS', true, 0, date '2020-01-01', date '2099-12-31'),
    (903, 'PEA - SUPERINTENDÊNCIA', 'PEA - SUPERINTENDÊNCIA', false, 0, date '2020-01-01', date '2099-12-31')
on conflict (idMotivo) do nothing;

insert into audMotivoReceberDispensar (idMotivo, qtdAtrasoIni, qtdAtrasoFim, qtdReceber, qtdDispensar)
select 902, 1, 3, 2, 1 where not exists (select 1 from audMotivoReceberDispensar where idMotivo = 902);

-- One variable of each kind: compared as a number, as a text, in a list, by hand, by a role.
insert into audVariavel (idVariavel, nmVariavel, dsComando, flAutorizacaoManual, flAutorizacaoEspecial) overriding system value values
    (901, 'Anos de contrato', 'select extract(year from age(current_date, C.dtAdesao::date))::int as resultado from cntContrato C where C.idContrato = :idContrato', false, false),
    (902, 'Situação da última fatura', 'select case when count(*) = 0 then ''EM DIA'' else ''ATRASADA'' end as resultado from cntFatura F where F.idContrato = :idContrato and F.dtPago is null and F.dtVencimento < current_date - 90', false, false),
    (903, 'Filial do solicitante', 'select coalesce(U.idFilial, 0) as resultado from segUsuario U where U.idPessoa = :idPessoa', false, false),
    (904, 'Conferência da auditoria', 'select 0 as resultado', true, false),
    (14, 'Aprovação do superintendente', 'select 1 as resultado', false, true)
on conflict (idVariavel) do nothing;

insert into audVariavelMotivo (idVariavel, idMotivo, cdOperador, dsValorEsperado)
select v.idVariavel, v.idMotivo, v.cdOperador, v.dsValorEsperado
  from (values (901, 901, '>=', '1'), (902, 901, 'Está em', 'EM DIA, REGULAR'), (903, 901, '>=', '0'),
               (904, 903, '=', '1'), (14, 903, '=', '1')) v(idVariavel, idMotivo, cdOperador, dsValorEsperado)
 where not exists (select 1 from audVariavelMotivo x where x.idVariavel = v.idVariavel and x.idMotivo = v.idMotivo);

-- An effected request and an open one on contract 1, when the demo has it.
insert into audDispensa (idDispensa, idContrato, idMotivo, idStatusDispensa, dtDispensa, dtConcluida, dsObservacao,
                         dsObservacaoAuditoria) overriding system value
select 901, 1, 901, 2, localtimestamp - interval '30 days', localtimestamp - interval '30 days', 'Cliente há muitos anos',
       'Aprovação automática - '
 where exists (select 1 from cntContrato where idContrato = 1)
on conflict (idDispensa) do nothing;
insert into audDispensa (idDispensa, idContrato, idMotivo, idStatusDispensa, dtDispensa, dsObservacao) overriding system value
select 902, 1, 903, 1, localtimestamp - interval '2 days', 'Aguarda o superintendente'
 where exists (select 1 from cntContrato where idContrato = 1)
on conflict (idDispensa) do nothing;
select setval(pg_get_serial_sequence('auddispensa', 'iddispensa'), greatest((select max(idDispensa) from audDispensa), 1));

-- The waiver codes, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (102031000, 'Cadastro de Dispensa'), (102031014, 'Efetuar Dispensa'),
               (102031015, 'Autorização Especial da Dispensa'), (103083000, 'Auditoria da Dispensa'),
               (103027000, 'Alterar o Status da Dispensa'), (103082100, 'Autorização Especial - Superintendente'),
               (106400056, 'Gravar Faturas da Dispensa')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031000, 102031001, 102031002, 102031005, 102031014, 102031015, 103083000, 103027000,
                        103082100, 106400056)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
