-- Members of the demo contracts: the button codes of the dependants, coverage and insured-person screens,
-- the sale type that gives the demo sales their contract type, the sales' adhesions, a dependant with an
-- individual plan and adhesion, and coverage limits.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031006, 'Dependentes - Incluir'), (102031007, 'Dependentes - Alterar'),
               (102031008, 'Dependentes - Excluir'), (102031009, 'Cobertura - Incluir Beneficiário'),
               (102031015, 'Dependentes - Incluir Sem Limite'), (102031018, 'Cobertura - Alterar Beneficiário'),
               (102031019, 'Cobertura - Excluir Beneficiário'), (109000197, 'Dependentes - Quebra Regra de Inclusão'),
               (109000209, 'Segurado - Adicionar'), (109000210, 'Segurado - Excluir'),
               (109000232, 'Dependentes - Adicionar Plano Individual'), (109000233, 'Dependentes - Remover Plano Individual'),
               (109000239, 'Dependentes - Exportar Lista em Excel'), (109000266, 'Dependentes - Adicionar Adesão'),
               (109000267, 'Dependentes - Remover Adesão')) v (cd, nm)
 where exists (select 1 from segSistema where idSistema = 1)
   and not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

insert into comTipoVenda (nmTipoVenda, idTipoContrato)
select 'PORTA A PORTA', min(idTipo) from cntTipoContrato having not exists (select 1 from comTipoVenda);
update comVenda set idTipoVenda = (select min(idTipoVenda) from comTipoVenda)
 where idVenda in (1, 2) and idTipoVenda is null;

-- Each demo sale's holder adheres to every service of the sale; the first sale's dependants to its plan.
insert into comAdesoesServicoCliente (idVenda, idServicoVenda, idDependenteVenda, dtAdesao, dtCarencia)
select SV.idVenda, SV.idServicoVenda, null, SV.dtAdesao, SV.dtCarencia
  from comServicoVenda SV
 where SV.idVenda in (1, 2) and not exists (select 1 from comAdesoesServicoCliente A where A.idServicoVenda = SV.idServicoVenda);
insert into comAdesoesServicoCliente (idVenda, idServicoVenda, idDependenteVenda, dtAdesao, dtCarencia)
select D.idVenda, SV.idServicoVenda, D.idDependenteVenda, SV.dtAdesao, SV.dtCarencia
  from comDependenteVenda D
  join comServicoVenda SV on SV.idVenda = D.idVenda and SV.idServico = (select min(idServico) from comServicoVenda where idVenda = 1)
 where D.idVenda = 1
   and not exists (select 1 from comAdesoesServicoCliente A where A.idDependenteVenda = D.idDependenteVenda);

-- Waiting-period rules of the demo type's first service, by age band.
insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao)
select T.idTipoContrato, S.idServico, b.de, b.ate, b.dias, b.apos
  from (select min(idTipoContrato) as idTipoContrato from comTipoVenda) T
 cross join (select min(idServico) as idServico from cntServico) S
 cross join (values (0, 59, 90, 120), (60, 120, 180, 240)) b (de, ate, dias, apos)
 where T.idTipoContrato is not null and S.idServico is not null
   and not exists (select 1 from cntCarencia);

-- Coverages shared among named beneficiaries: two per insured plan.
update cntCobertura set flPorBeneficiario = true, qtdBeneficiario = 2 where qtdBeneficiario = 0 and not flPorBeneficiario;

-- The first demo contract's first dependant adheres to the contract's services.
insert into cntAdesoesServicoCliente (idPessoa, idContrato, idServicoContrato, dtAdesao, dtCarencia)
select D.idPessoa, D.idContrato, SC.idServicoContrato, SC.dtAdesao, SC.dtAdesao + 90
  from (select idContrato, idPessoa from cntDependente order by idContrato, sqDependente limit 1) D
  join cntServicoContrato SC on SC.idContrato = D.idContrato
 where not exists (select 1 from cntAdesoesServicoCliente A where A.idPessoa = D.idPessoa and A.idContrato = D.idContrato);
