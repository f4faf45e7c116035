-- Sales force for the commissions of attended requests: position levels, a sales technician and a sales
-- supervisor with careers, a level and superior on every demo seller's current career, points for the
-- sold services and for the plan migrations, the sale type that rewards funeral-fee add-ons, and the
-- queue's and the undo's codes for the administrators' group.
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values
    (5, 'Gerente Comercial'), (9, 'Gerente de Vendas')
on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values
    (266, 'TÉCNICO DE VENDAS', 3), (267, 'SUPERVISOR DE VENDAS', 2)
on conflict do nothing;

-- One level per post.
insert into dbFolha.folCargoNivel (idCargo, nmCargoNivel)
select C.idCargo, C.nmCargo || ' I'
  from dbFolha.folCargo C
 where not exists (select 1 from dbFolha.folCargoNivel N where N.idCargo = C.idCargo);

insert into dbFolha.folFuncionario (nmFuncionario, cpf)
select v.nm, v.cpf
  from (values ('Marcos Vinícius Prado', '24035592293'), ('Helena Duarte Rocha', '65010149052')) v(nm, cpf)
 where not exists (select 1 from dbFolha.folFuncionario f where f.nmFuncionario = v.nm);

-- The supervisor and the technician, each with a current career at the post's level.
insert into dbFolha.folCarreira (idFuncionario, idCargo, idCargoNivel, idFilial, dtInicio)
select F.idFuncionario, v.cargo, (select min(N.idCargoNivel) from dbFolha.folCargoNivel N where N.idCargo = v.cargo),
       (select min(idFilial) from tbgFilial), date '2022-01-03'
  from (values ('Helena Duarte Rocha', 267), ('Marcos Vinícius Prado', 266)) v(nm, cargo)
  join dbFolha.folFuncionario F on F.nmFuncionario = v.nm
 where not exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = F.idFuncionario);

-- Every employee who sold something gets a current career (as sales technician when he had none), a level
-- and the supervisor as superior.
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio)
select distinct S.idFuncionario, 266, (select min(idFilial) from tbgFilial), date '2022-01-03'
  from (select idFuncionario from cntServicoContrato union select idFuncionario from comVenda
        union select idFuncionario from cpdAditivo) S
 where S.idFuncionario is not null
   and not exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = S.idFuncionario
                      and (C.dtFim is null or C.dtFim >= current_date));
update dbFolha.folCarreira C
   set idCargoNivel = (select min(N.idCargoNivel) from dbFolha.folCargoNivel N where N.idCargo = C.idCargo)
 where C.idCargoNivel is null;
update dbFolha.folCarreira C
   set idFuncionarioSuperior = (select F.idFuncionario from dbFolha.folFuncionario F where F.nmFuncionario = 'Helena Duarte Rocha'),
       flVendaBalcao = C.idCargo = 266
 where C.idFuncionarioSuperior is null and (C.dtFim is null or C.dtFim >= current_date)
   and C.idFuncionario <> (select F.idFuncionario from dbFolha.folFuncionario F where F.nmFuncionario = 'Helena Duarte Rocha');

-- Points of the active services for this year, and of each migration between single plans.
insert into comPontoServico (idServico, nnPontuacao, dtInicio, dtFim)
select S.idServico, case when S.flUnico then 10 when S.flTaxaDoFunerario then 2 else 1 end,
       date_trunc('year', current_date)::date, (date_trunc('year', current_date) + interval '1 year - 1 day')::date
  from cntServico S
 where S.flAtivo and not exists (select 1 from comPontoServico P where P.idServico = S.idServico);
insert into comServicoPontosMigracao (idServicoAntigo, idServicoMigra, nnPontuacaoMigra)
select A.idServico, B.idServico, 5
  from cntServico A join cntServico B on B.idServico <> A.idServico and B.flUnico and B.vlServico > A.vlServico
 where A.flUnico and A.flAtivo and B.flAtivo
on conflict do nothing;

-- The first sale type rewards a later funeral-fee add-on.
update comTipoVenda set flPremiaVendaAditivo = true
 where idTipoVenda = (select min(idTipoVenda) from comTipoVenda) and not flPremiaVendaAditivo;

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (103071000, 'Desfazer Atendimento'), (104240010, 'Pós-Venda'),
               (109000038, 'Acompanhamento Pós-Venda Manual')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 103071000, 104240010, 109000038)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
