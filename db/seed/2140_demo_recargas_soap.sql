-- Demo of the SOAP and form-post top-up windows and of the manual launches: the network's operators and
-- values, an offline and a chip operator, the main branch's machine and credentials, the code texts, the
-- form-post address, the launch limits and the chip stock of the main branch.

-- The chip item and its stock at the main branch, moved by the administrator.
insert into estItem (nmItem)
select 'CHIP TIM DEMO' where not exists (select 1 from estItem where nmItem = 'CHIP TIM DEMO');
insert into estLocal (nmLocal, idFilial)
select 'Estoque de CHIP Matriz', 1
 where exists (select 1 from tbgFilial where idFilial = 1)
   and not exists (select 1 from estLocal where nmLocal = 'Estoque de CHIP Matriz');
insert into estItemLocal (idItem, idLocal, qtEstoque)
select i.idItem, l.idLocal, 5 from estItem i, estLocal l
 where i.nmItem = 'CHIP TIM DEMO' and l.nmLocal = 'Estoque de CHIP Matriz'
on conflict do nothing;
insert into estUsuarioLocal (idUsuario, idLocal)
select 1, l.idLocal from estLocal l
 where l.nmLocal = 'Estoque de CHIP Matriz' and exists (select 1 from segUsuario where idPessoa = 1)
on conflict do nothing;

-- The network's four operators (fixed keys), an operator sold off line and a chip operator.
insert into anOperadora (idOPeradora, nmOPeradora, flOnline, idItem, vlItem) overriding system value
select v.id, v.nm, v.onl, case when v.chip then (select idItem from estItem where nmItem = 'CHIP TIM DEMO') end,
       v.vl
  from (values (1, 'OI', true, false, null::numeric), (2, 'TIM', true, false, null), (3, 'VIVO', true, false, null),
               (4, 'CLARO', true, false, null), (5, 'NEXTEL AVULSA', false, false, null),
               (6, 'CHIP TIM', false, true, 10.00)) as v(id, nm, onl, chip, vl)
on conflict (idOPeradora) do nothing;
select setval(pg_get_serial_sequence('anoperadora', 'idoperadora'), greatest(6, (select max(idOPeradora) from anOperadora)));

-- Face values per regional (the area codes hang on the first value of each regional).
insert into anRegionalVO (idOPeradora, cdRegional, nmRegional, vlRecarga)
select v.op, v.reg, v.nm, v.vl
  from (values (1, '11', 'OI NORDESTE', 15.00), (1, '11', 'OI NORDESTE', 20.00),
               (2, '21', 'TIM NORDESTE', 15.00), (2, '21', 'TIM NORDESTE', 30.00),
               (3, '31', 'VIVO NORDESTE', 20.00), (4, '41', 'CLARO NORDESTE', 15.00),
               (4, '41', 'CLARO NORDESTE', 25.00)) as v(op, reg, nm, vl)
 where not exists (select 1 from anRegionalVO r where r.cdRegional = v.reg and r.vlRecarga = v.vl);
insert into anDDDRegionalVO (idRegionalVO, cdDDD)
select r.idRegionalVO, d.ddd
  from (select distinct on (cdRegional) idRegionalVO, cdRegional from anRegionalVO order by cdRegional, idRegionalVO) r
  cross join (values ('84'), ('85'), ('88')) as d(ddd)
 where not exists (select 1 from anDDDRegionalVO x where x.idRegionalVO = r.idRegionalVO and x.cdDDD = d.ddd);

-- The main branch's machine and its credentials at the two services (invented).
insert into anMaquinaRedetrel (idFilial, cdMAC, cdTerminalRT)
select 1, '00-1A-2B-3C-4D-5E', 'TERM-DEMO-01'
 where exists (select 1 from tbgFilial where idFilial = 1)
on conflict (cdMAC) do nothing;
update tbgFilial set cdOrigemRT = 'ORIG-DEMO', cdEstabelecimentoRT = 'EST-DEMO-0001', nmLoginRV = 'login.demo'
 where idFilial = 1 and cdEstabelecimentoRT is null;
insert into tbgFilialSegredo (idFilial, cdSenhaRV, cdSenhaRT)
select 1, 'demo-senha-rv', 'demo-senha-rt' where exists (select 1 from tbgFilial where idFilial = 1)
on conflict (idFilial) do update
   set cdSenhaRV = coalesce(tbgFilialSegredo.cdSenhaRV, excluded.cdSenhaRV),
       cdSenhaRT = coalesce(tbgFilialSegredo.cdSenhaRT, excluded.cdSenhaRT);

-- The network's code texts.
insert into anOcorrenciaRedeTrel (tpOcorrencia, cdOcorrencia, dsOcorrencia)
values ('SOLICITACAO', 0, 'Recarga Autorizada'), ('SOLICITACAO', 1, 'Token Inválido/Usuário não Autenticado'),
       ('SOLICITACAO', 8, 'Falha Geral'), ('SOLICITACAO', 12, 'Telefone Inválido'),
       ('SOLICITACAO', 13, 'Valor Inválido'),
       ('CONFIRMACAO', 0, 'Recarga Confirmada'), ('CONFIRMACAO', 1, 'Token Inválido/Usuário não Autenticado'),
       ('CONFIRMACAO', 8, 'Falha Geral'),
       ('STATUS_CONFIRMACAO', 1, 'Pendente'), ('STATUS_CONFIRMACAO', 2, 'Efetivada'),
       ('STATUS_CONFIRMACAO', 3, 'Cancelada'),
       ('STATUS_SOLICITACAO', 1, 'Pendente'), ('STATUS_SOLICITACAO', 2, 'Efetivada'),
       ('STATUS_SOLICITACAO', 3, 'Cancelada')
on conflict do nothing;

-- The form-post service's address (a local test service), and the launch limits: 3 days by default, the
-- main branch 5 days through the end of the year.
insert into cntParametro (nmParametro, vlTexto)
select 'URL SISTEMA RECARGA', 'https://recargas.demo.invalid/servico'
 where not exists (select 1 from cntParametro where nmParametro = 'URL SISTEMA RECARGA');
insert into cntParametro (nmParametro, vlInteger)
select 'Ondrela - LimitePadraoLancamentoRetroativo', 3
 where not exists (select 1 from cntParametro where nmParametro = 'Ondrela - LimitePadraoLancamentoRetroativo');
insert into cntParametro (nmParametro, vlTexto, vlInteger, vlData)
select 'Ondrela - qtDiasLancamentoRetroativo', '5', 1, date_trunc('year', localtimestamp) + interval '1 year - 1 day'
 where not exists (select 1 from cntParametro where nmParametro = 'Ondrela - qtDiasLancamentoRetroativo' and vlInteger = 1);
