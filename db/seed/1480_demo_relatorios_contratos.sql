-- Demo rows of the contract reports, the two contract workbooks and the service migration, over the demo
-- contracts: the screens' operation codes, the companies of two plans, funeral components, competitors,
-- paying standings, collection areas, the monthly active-contract result, history entries (two contracts
-- never printed) and a deceased holder with a funeral service order.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (106050000, 'Migrar Serviços'),
                   (105112100, 'Histórico de Contrato'),
                   (106060040, 'Contratos Pendentes'),
                   (107051000, 'Adesões, 1ª e 2ª Mensalidade'),
                   (107050000, 'Contratos Por Plano'),
                   (107051001, 'Contratos com CPF/CNPJ Inválido'),
                   (109000002, 'Contratos com Titulares Falecidos'),
                   (109000191, 'Transferências Concorrente'),
                   (109000238, 'Clientes por Competência / Mês Adesão'),
                   (106060020, 'Serviços Funerários Por Empresa')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (106050000, 105112100, 106060040, 107051000, 107050000, 107051001, 109000002, 109000191,
                            109000238, 106060020)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

update tbgFilial set idRamoDeAtividade = 1 where idRamoDeAtividade is null;

-- The family plan is offered by two companies, the business plan by one; the additional-dependant fee by none.
insert into cntServicoEmpresa (idServico, idEmpresa)
    select v.s, e.idEmpresa
      from (values (1, 1), (1, 2), (5, 1)) as v (s, ordem)
      join lateral (select idEmpresa from tbgEmpresa order by idEmpresa offset v.ordem - 1 limit 1) e on true
     where exists (select 1 from cntServico where idServico = v.s)
       and not exists (select 1 from cntServicoEmpresa x where x.idServico = v.s and x.idEmpresa = e.idEmpresa);
insert into funComponente (idServico, nmComponente)
    select v.s, v.nm from (values (1, 'URNA'), (1, 'TRANSLADO'), (5, 'URNA'), (3, 'COROA DE FLORES')) as v (s, nm)
     where exists (select 1 from cntServico where idServico = v.s)
       and not exists (select 1 from funComponente c where c.idServico = v.s and c.nmComponente = v.nm);

insert into tbgConcorrente (nmConcorrente)
    select v.nm from (values ('PAX ESPERANÇA'), ('FUNERÁRIA BOA VIAGEM')) as v (nm)
     where not exists (select 1 from tbgConcorrente c where c.nmConcorrente = v.nm);
insert into cntTipoContrato (idTipo, dsTipo) overriding system value values (4, 'TRANSFERÊNCIA') on conflict do nothing;
select setval(pg_get_serial_sequence('cnttipocontrato', 'idtipo'), greatest(4, (select max(idTipo) from cntTipoContrato)));
update cntContrato
   set idTipo = 4, idConcorrente = (select min(idConcorrente) from tbgConcorrente)
 where idContrato = 3 and idConcorrente is null;

insert into comStatusAdimplencia (nmStatusAdimplencia, nnOrdem, flGraficoDosAtivos)
    select v.nm, v.ordem, v.ativo from (values ('ADIMPLENTE', 1, true), ('ATRASO ATÉ 30 DIAS', 2, true),
                                               ('INADIMPLENTE', 3, false)) as v (nm, ordem, ativo)
     where not exists (select 1 from comStatusAdimplencia s where s.nmStatusAdimplencia = v.nm);
update cntContrato C
   set idStatusAdimplenciaComercial = (select min(s.idStatusAdimplencia) from comStatusAdimplencia s
                                        where s.nnOrdem = case when C.idStatus = 1 then 1 else 3 end)
 where C.idStatusAdimplenciaComercial is null;

insert into cntArea (nmArea)
    select v.nm from (values ('ÁREA CENTRO'), ('ÁREA SUL')) as v (nm)
     where not exists (select 1 from cntArea a where a.nmArea = v.nm);
insert into cntAreaLogradouro (idArea, idLogradouro, idFilial)
    select distinct (select min(a.idArea) from cntArea a
                      where a.nmArea = case when C.idFilial = 1 then 'ÁREA CENTRO' else 'ÁREA SUL' end),
           C.idLogradouroCobra, C.idFilial
      from cntContrato C
     where C.idLogradouroCobra is not null
    on conflict do nothing;

-- The monthly closing's result: the active and negotiating contracts of this month and the last.
insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia, flAtivo)
    select C.idContrato, to_char(current_date - m.k * interval '1 month', 'MM/YYYY'), C.idStatus in (1, 4)
      from cntContrato C cross join generate_series(0, 1) as m (k)
    on conflict do nothing;

-- Every demo contract was registered; the first three were printed since.
insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato, idFilial)
    select 6, 'NOVO CONTRATO', C.dtAdesao, C.cdContrato, C.idFilial from cntContrato C
     where not exists (select 1 from cntHistoricoContrato h where h.cdContrato = C.cdContrato and h.idTipoHistorico = 6);
insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato, idFilial)
    select 7, 'CONTRATO IMPRESSO', C.dtAdesao + interval '2 days', C.cdContrato, C.idFilial from cntContrato C
     where C.idContrato in (1, 2, 3)
       and not exists (select 1 from cntHistoricoContrato h where h.cdContrato = C.cdContrato and h.idTipoHistorico = 7);

-- The second contract's holder died; the funeral service order names him.
update tbgPessoaFisica set dtFalecimento = date '2025-11-02'
 where idPessoa = (select idPessoa from cntContrato where idContrato = 2) and dtFalecimento is null;
insert into funOS (cdOS, idContrato, idFalecido)
    select 50001, 2, C.idPessoa from cntContrato C
     where C.idContrato = 2 and not exists (select 1 from funOS o where o.cdOS = 50001);
