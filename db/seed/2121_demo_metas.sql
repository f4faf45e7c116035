-- Demo rows of the goals, scores and rewards: the codes of their screens and actions for the
-- administrators' group, the 2017 and 2018 goals of three branches, the app goal types 1 to 4 with a goal
-- of each scope, the brand goal programme's groups and links (with and without unit), score types, items
-- and activities, Brisko types and processes, and October payments and adhesions of 2017 and 2018 for the
-- comparison report.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1 from (values
    (106060050, 'Metas de Filiais'),
    (109000150, 'Metas Gerência'),
    (109000259, 'Promoção Lumeira a Bordo - Cargo Vevev'),
    (109000260, 'Promoção Lumeira a Bordo - Cargo Vevev - Novo'),
    (109000262, 'Promoção Lumeira a Bordo - Cargo Vevev - Excluir'),
    (109000263, 'Promoção Lumeira a Bordo - Metas'),
    (109000264, 'Promoção Lumeira a Bordo - Metas - Nova Meta / Remover'),
    (102031601, 'Tipo de Score'),
    (102031602, 'Item Score'),
    (102031603, 'Atividade Score'),
    (102019001, 'Tipo de Score - Incluir'),
    (102019002, 'Tipo de Score - Alterar'),
    (102019005, 'Tipo de Score - Excluir'),
    (102032301, 'Item / Atividade Score - Incluir'),
    (102032302, 'Item / Atividade Score - Alterar'),
    (102032305, 'Item / Atividade Score - Excluir'),
    (106315125, 'Brisko - Tipos de Processo'),
    (106315126, 'Brisko - Processos'),
    (105441000, 'Promoção Carrovia'),
    (105020001, 'Relatórios - Todas as Filiais'),
    (105020002, 'Relatórios - Filiais do Coordenador'),
    (105020003, 'Relatórios - Filial do Usuário')) as v(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106060050, 109000150, 109000259, 109000260, 109000262, 109000263, 109000264, 102031601,
                        102031602, 102031603, 102019001, 102019002, 102019005, 102032301, 102032302, 102032305,
                        106315125, 106315126, 105441000, 105020001)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- ---------------------------------------------------------------- branches, coordination
update TbgCoordenador set nmCoordenacao = 'COORDENAÇÃO CENTRO' where idCoordenador = 7001 and nmCoordenacao is null;
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idCoordenador, flDesativada) overriding system value
select 2120, 'FILIAL - CARROVIA', 1, 7001, false
 where exists (select 1 from TbgCoordenador where idCoordenador = 7001) and exists (select 1 from tbgEmpresa where idEmpresa = 1)
on conflict (idFilial) do nothing;
insert into segVisibilidadeFilial (idUsuario, idFilial)
select 1, 2120 where exists (select 1 from tbgFilial where idFilial = 2120)
   and not exists (select 1 from segVisibilidadeFilial where idUsuario = 1 and idFilial = 2120);

-- ---------------------------------------------------------------- branch goals (daily goals of the year)
insert into tbgMetaFilial (idFilial, nnAno, qtMeta, vlMeta, qtMetaBalcao, vlMetaBalcao, qtMetaComercial, vlMetaComercial)
select v.f, v.ano, v.qt, v.vl, v.qtb, v.vlb, v.qt - v.qtb, v.vl - v.vlb
  from (values (1, 2017, 3, 300.00, 1, 100.00), (1, 2018, 4, 400.00, 1, 120.00),
               (2, 2017, 2, 180.00, 1, 60.00), (2, 2018, 2, 200.00, 1, 80.00),
               (2120, 2017, 1, 90.00, 0, 30.00), (2120, 2018, 2, 150.00, 1, 50.00)) v (f, ano, qt, vl, qtb, vlb)
 where exists (select 1 from tbgFilial where idFilial = v.f)
on conflict (idFilial, nnAno) do nothing;

-- ---------------------------------------------------------------- managers' app goals
insert into appTipoMetaGerente (idTipoMeta, nmTipoMeta) values
    (1, 'Vendas'), (2, 'Adimplência'), (3, 'Cancelamentos'), (4, 'Novos Clientes')
on conflict (idTipoMeta) do nothing;
insert into appMetaGerente (idTipoMeta, dtInicio, dtFinal, vlMeta, flPercentual, flGeral, flFilial, flFilialAdm, idFilial,
                            idFilialAdministrativa, flAssociado)
select v.* from (values
    (1, timestamp '2024-03-01', timestamp '2024-03-31', 15000.00, false, false, true, false, 1, null::integer, null::boolean),
    (2, timestamp '2024-03-01', timestamp '2024-03-31', 85.00, true, true, false, false, null, null, null),
    (4, timestamp '2024-03-01', timestamp '2024-03-31', 40.00, false, true, false, false, null, null, true),
    (4, timestamp '2024-03-01', timestamp '2024-03-31', 25.00, false, true, false, false, null, null, false)) v
 where not exists (select 1 from appMetaGerente);

-- ---------------------------------------------------------------- brand goal programme
insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value
values (2120, 'UNIDADE CENTRO'), (2121, 'UNIDADE JARDIM AMÉRICA') on conflict do nothing;
update dbFolha.folCarreira set idUnidadeFilial = case idFilial when 2 then 2121 else 2120 end
 where idCarreira in (7003, 7004, 7005, 7006) and idUnidadeFilial is null;
insert into xvdVevev (id, nmVevev) overriding system value
values (1, 'VEVEV COMERCIAL'), (2, 'VEVEV GERÊNCIA') on conflict do nothing;
insert into xvdCargoVevev (id, idVevev, idCargo, idLotacao) overriding system value
select v.id, v.g, v.c, v.u from (values (1, 1, 266, null::integer), (2, 1, 267, 2120), (3, 2, 73, 2120)) v (id, g, c, u)
 where exists (select 1 from dbFolha.folCargo where idCargo = v.c)
on conflict do nothing;
select setval(pg_get_serial_sequence('xvdvevev', 'id'), greatest((select max(id) from xvdVevev), 1));
select setval(pg_get_serial_sequence('xvdcargovevev', 'id'), greatest((select max(id) from xvdCargoVevev), 1));

-- ---------------------------------------------------------------- score tables
insert into scoTipoScore (idTipoScore, nmTipoScore, flDesativado) overriding system value
values (1, 'CAPTAÇÃO', false), (2, 'CARTEIRA', false), (3, 'ATENDIMENTO ANTIGO', true) on conflict do nothing;
insert into scoItem (idItem, nmItem, qtPontoLimite, flDesativado, idTipoScore) overriding system value
values (1, 'NOVOS CONTRATOS', 100, false, 1), (2, 'CONTRATOS ADIMPLENTES', 80, false, 2), (3, 'VISITAS', 20, true, 3)
on conflict do nothing;
insert into scoAtividade (idAtividade, nmAtividade, qtPonto, flDesativado, idTipoScore) overriding system value
values (1, 'VENDA NA RUA', 5, false, 1), (2, 'RENOVAÇÃO', 3, false, 2), (3, 'LIGAÇÃO', 1, true, 3) on conflict do nothing;
select setval(pg_get_serial_sequence('scotiposcore', 'idtiposcore'), greatest((select max(idTipoScore) from scoTipoScore), 1));
select setval(pg_get_serial_sequence('scoitem', 'iditem'), greatest((select max(idItem) from scoItem), 1));
select setval(pg_get_serial_sequence('scoatividade', 'idatividade'), greatest((select max(idAtividade) from scoAtividade), 1));

-- ---------------------------------------------------------------- Brisko
insert into tbgTipoProcessoBrisko (idTipoProcesso, dsTipoProcesso, vlPremiacaoPrincipal) overriding system value
values (1, 'PROCESSO JUDICIAL', 10.00), (2, 'ACORDO EXTRAJUDICIAL', 5.50) on conflict do nothing;
select setval(pg_get_serial_sequence('tbgtipoprocessobrisko', 'idtipoprocesso'),
              greatest((select max(idTipoProcesso) from tbgTipoProcessoBrisko), 1));
insert into tbgProcessoBrisko (dtCaptacao, vlNegociado, idTipoProcesso, idRepresentante, dtPagamento)
select v.dt, v.vl, v.t, v.r, v.pg from (values
    (current_date - 30, 12000.00, 1, 7003, null::date),
    (current_date - 12, 4500.00, 2, 7004, current_date)) v (dt, vl, t, r, pg)
 where exists (select 1 from dbFolha.folFuncionario where idFuncionario = v.r)
   and not exists (select 1 from tbgProcessoBrisko);

-- ---------------------------------------------------------------- payments and adhesions, October 2017 and 2018
-- Monthly-fee payments settled by each branch, and adhesions of the branches' contracts (representatives
-- named "VENDEDOR" count as commercial sales).
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value
values (212001, 'CARLOS VENDEDOR EXTERNO', true), (212002, 'ANA BALCÃO', true), (212003, 'CLIENTE CARROVIA', true)
on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idRepresentante)
select v.id, v.cd, 212003, v.f, 1, 1, v.dt, v.rep
  from (values (212001, 2120001, 1, timestamp '2018-10-03 10:00', 212001),
               (212002, 2120002, 1, timestamp '2018-10-05 15:00', 212002),
               (212003, 2120003, 2, timestamp '2018-10-10 09:00', 212001),
               (212004, 2120004, 2120, timestamp '2018-10-15 18:00', 212002),
               (212005, 2120005, 2120, timestamp '2017-10-04 11:00', 212002)) v (id, cd, f, dt, rep)
 where exists (select 1 from tbgFilial where idFilial = v.f)
   and exists (select 1 from cntStatus where idStatus = 1) and exists (select 1 from cntTipoContrato where idTipo = 1)
on conflict do nothing;
insert into cntServicoContrato (idServicoContrato, idContrato, idServico)
select c.idContrato, c.idContrato, (select min(idServico) from cntServico)
  from cntContrato c where c.idContrato between 212001 and 212005
on conflict do nothing;
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida,
                       idFilialBaixa) overriding system value
select v.id, v.c, v.ref, v.venc, v.vl, 2, v.pago, v.vl, false, v.f
  from (values (212001, 212001, '10/2017', date '2017-10-05', 60.00, timestamp '2017-10-05 10:00', 1),
               (212002, 212002, '10/2017', date '2017-10-10', 60.00, timestamp '2017-10-12 16:00', 2),
               (212003, 212005, '10/2017', date '2017-10-10', 45.00, timestamp '2017-10-10 09:00', 2120),
               (212004, 212001, '03/2018', date '2018-03-05', 60.00, timestamp '2018-03-05 10:00', 1),
               (212005, 212002, '06/2018', date '2018-06-10', 60.00, timestamp '2018-06-11 10:00', 2),
               (212006, 212001, '10/2018', date '2018-10-05', 66.00, timestamp '2018-10-05 10:00', 1),
               (212007, 212003, '10/2018', date '2018-10-10', 70.00, timestamp '2018-10-15 17:45', 2)) v (id, c, ref, venc, vl, pago, f)
 where exists (select 1 from cntContrato where idContrato = v.c)
   and exists (select 1 from cntTipoFatura where idTipoFatura = 2)
on conflict do nothing;
-- each invoice whole on its contract's service line
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
select F.idFatura, (select min(idServico) from cntServico), F.vlFatura, F.vlPago
  from cntFatura F
 where F.idFatura between 212001 and 212007
   and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
