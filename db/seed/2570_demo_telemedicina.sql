-- Demo rows of the telemedicine sales report: its code for the administrators' group, the regional and
-- commercial managers, a supervisor and two telemedicine sellers on the payroll, four contracts of the
-- current month (two in each of the two main branches, each with its payment status), three new sales and
-- one add-on of services billed per person with their hierarchy records and covered persons, and fees paid
-- this month.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 109000188, 'Vendas TeleMedicina', 1
 where not exists (select 1 from segOperacao o where o.cdOperacao = 109000188);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 109000188
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- ---------------------------------------------------------------- payroll
insert into dbFolha.folCargo (idCargo, nmCargo, flVenda) values
    (67, 'GERENTE REGIONAL', false), (74, 'GERENTE COMERCIAL', false), (25701, 'CONSULTOR DE TELEMEDICINA', true)
on conflict (idCargo) do nothing;
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
values (25701, 'Renata Alves Moura'), (25702, 'Otávio Ramos Cunha'), (25703, 'Sérgio Lima Bastos'),
       (25704, 'Vanessa Costa Dias'), (25705, 'Diego Martins Souto')
on conflict (idFuncionario) do nothing;
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio)
select v.f, v.c, v.fil, date '2024-01-01'
  from (values (25701, 67, 1), (25702, 74, 1), (25703, 72, 1), (25704, 25701, 1), (25705, 25701, 2)) v (f, c, fil)
 where exists (select 1 from dbFolha.folFuncionario where idFuncionario = v.f)
   and exists (select 1 from tbgFilial where idFilial = v.fil)
   and not exists (select 1 from dbFolha.folCarreira k where k.idFuncionario = v.f);

-- ---------------------------------------------------------------- contracts and statuses
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value
values (25701, 'LÚCIA FERNANDES TELES', true), (25702, 'MÁRCIO AUGUSTO PENA', true),
       (25703, 'TATIANE ROCHA VIANA', true), (25704, 'JOSÉ CARLOS FARIAS', true), (25705, 'BRUNO FARIAS', true),
       (25706, 'CLARA FARIAS', true)
on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
select v.id, v.cd, v.id, v.f, 1, 1, date_trunc('month', current_date) + v.dia * interval '1 day', v.st
  from (values (25701, 257001, 1, 1, 1), (25702, 257002, 1, 2, 3), (25703, 257003, 2, 2, 21),
               (25704, 257004, 2, 3, 22)) v (id, cd, f, dia, st)
 where exists (select 1 from tbgFilial where idFilial = v.f)
   and exists (select 1 from comStatusAdimplencia where idStatusAdimplencia = v.st)
   and exists (select 1 from cntStatus where idStatus = 1) and exists (select 1 from cntTipoContrato where idTipo = 1)
on conflict do nothing;
insert into cntServicoContrato (idContrato, idServico)
select c.idContrato, v.s
  from cntContrato c
  join (values (25701, 14), (25702, 14), (25703, 1474), (25704, 1474)) v (c, s) on v.c = c.idContrato
 where not exists (select 1 from cntServicoContrato x where x.idContrato = c.idContrato and x.idServico = v.s);

-- ---------------------------------------------------------------- new sales and their hierarchy
insert into comVenda (idVenda, cdContrato, dtVenda, idFilial, idFuncionario, idPessoa, nmCliente, flExcluida)
overriding system value
select v.id, v.cd, date_trunc('month', current_date) + v.dia * interval '1 day' + interval '10 hours', v.f, v.vend,
       v.p, (select nmPessoa from tbgPessoa where idPessoa = v.p), false
  from (values (25701, 257001, 1, 1, 25704, 25701), (25702, 257002, 1, 2, 25704, 25702),
               (25703, 257003, 2, 2, 25705, 25703)) v (id, cd, f, dia, vend, p)
 where exists (select 1 from cntContrato where cdContrato = v.cd)
on conflict do nothing;
insert into comServicoVenda (idVenda, idServico, dtAdesao, idFuncionario)
select CV.idVenda, s.s, CV.dtVenda::date, CV.idFuncionario
  from comVenda CV join (values (25701, 14), (25702, 14), (25703, 1474)) s (id, s) on s.id = CV.idVenda
 where not exists (select 1 from comServicoVenda x where x.idVenda = CV.idVenda);
-- the holders are covered; the first sale also covers a dependant
insert into comDependenteVenda (idDependenteVenda, idVenda, nmDependente, flExcluido) overriding system value
select 25701, 25701, 'PEDRO FERNANDES TELES', false
 where exists (select 1 from comVenda where idVenda = 25701)
on conflict do nothing;
insert into comServicoCliente (idVenda, idServico, idDependenteVenda)
select v.id, v.s, v.d
  from (values (25701, 14, null::integer), (25701, 14, 25701), (25702, 14, null), (25703, 1474, null)) v (id, s, d)
 where exists (select 1 from comVenda where idVenda = v.id)
   and not exists (select 1 from comServicoCliente x where x.idVenda = v.id);
-- the first sale has its whole hierarchy, the second only its regional manager, the third none
insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idCargo)
select v.id, v.f, v.c
  from (values (25701, 25701, 67), (25701, 25702, 74), (25701, 25703, 72), (25702, 25701, 67)) v (id, f, c)
 where exists (select 1 from comVenda where idVenda = v.id)
   and not exists (select 1 from folHistoricoHierarquiaFuncionario x where x.idVenda = v.id and x.idCargo = v.c);

-- ---------------------------------------------------------------- an add-on with two covered persons
insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, idFilial, idContrato) overriding system value
select 25701, date_trunc('month', current_date) + interval '3 days', 2, 25704
 where exists (select 1 from cntContrato where idContrato = 25704)
on conflict do nothing;
insert into cpdAditivo (idCpdAditivo, idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)
overriding system value
select 25701, 25704, 25701, 1474, 25705, (date_trunc('month', current_date) + interval '3 days')::date, true
 where exists (select 1 from cpdSolicitacao where idSolicitacao = 25701)
on conflict do nothing;
insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico)
select v.p, 25701, 1474 from (values (25705), (25706)) v (p)
 where exists (select 1 from cpdSolicitacao where idSolicitacao = 25701)
   and not exists (select 1 from cpdAditivoDependenteCobrancaIndividual x where x.idSolicitacao = 25701 and x.idPessoa = v.p);
insert into folHistoricoHierarquiaFuncionario (idCpdAditivo, idFuncionario, idCargo)
select 25701, v.f, v.c from (values (25701, 67), (25703, 72)) v (f, c)
 where exists (select 1 from cpdAditivo where idCpdAditivo = 25701)
   and not exists (select 1 from folHistoricoHierarquiaFuncionario x where x.idCpdAditivo = 25701 and x.idCargo = v.c);

-- ---------------------------------------------------------------- fees paid this month
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idTipoFatura, flPlano,
                       flExcluida, idFilialBaixa) overriding system value
select v.id, v.c, to_char(current_date, 'MM/YYYY'), date_trunc('month', current_date) + interval '4 days', v.vl, v.vl,
       date_trunc('month', current_date) + interval '4 days 9 hours', 2, false, false, v.f
  from (values (25701, 25701, 39.80, 1), (25702, 25702, 19.90, 1), (25703, 25704, 19.80, 2)) v (id, c, vl, f)
 where exists (select 1 from cntContrato where idContrato = v.c)
   and exists (select 1 from cntTipoFatura where idTipoFatura = 2)
on conflict do nothing;
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
select F.idFatura, v.s, F.vlFatura, F.vlPago
  from cntFatura F join (values (25701, 14), (25702, 14), (25703, 1474)) v (id, s) on v.id = F.idFatura
 where not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
