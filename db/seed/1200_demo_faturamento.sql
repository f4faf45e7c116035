-- Demo data of the price screens: the price table's operation code, service groups, the companies that
-- sell the services (seen by every demo user), a credit and a card type; new prices that
-- differ from the current ones, ready for the yearly shift.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (192700001, 'Tabela de Preços de Serviços'),
                   (104275000, 'Atualizar Serviços'),
                   (106060231, 'Importa/Exporta Serviços'),
                   (109000268, 'Importa/Exporta Serviços - Exportar'),
                   (109000269, 'Importa/Exporta Serviços - Importar')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (192700001, 104275000, 106060231, 109000268, 109000269)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntVevevServico (nmVevevServico, flAtivo)
    select v.nm, true from (values ('PLANOS FUNERAIS'), ('SAÚDE')) as v (nm)
     where not exists (select 1 from cntVevevServico g where g.nmVevevServico = v.nm);
update cntServico set idVevevServico = (select min(idVevevServico) from cntVevevServico where nmVevevServico = 'PLANOS FUNERAIS')
 where idServico in (1, 3, 5) and idVevevServico is null;
update cntServico set idVevevServico = (select min(idVevevServico) from cntVevevServico where nmVevevServico = 'SAÚDE')
 where idServico = 2 and idVevevServico is null;
update cntServico set flTabelaDePrecoComercializado = true where idServico in (1, 2);

insert into cntServicoEmpresa (idServico, idEmpresa)
    select S.idServico, 1 from cntServico S
     where S.idServico in (1, 2, 3, 4, 5)
       and not exists (select 1 from cntServicoEmpresa x where x.idServico = S.idServico and x.idEmpresa = 1);
insert into segVisibilidadeEmpresa (idUsuario, idEmpresa)
    select U.idPessoa, 1 from segUsuario U
     where not exists (select 1 from segVisibilidadeEmpresa v where v.idUsuario = U.idPessoa and v.idEmpresa = 1);

-- Service-order type 6 is the one whose credit the price table shows.
insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (6, 'FUNERAL COMPLETO') on conflict do nothing;
insert into funServicoTipoOS (idServico, idTipoOS, vlCreditoAntigo, vlCredito, vlNovoCredito)
    select 1, 6, 1400.00, 1500.00, 1600.00
     where not exists (select 1 from funServicoTipoOS where idServico = 1 and idTipoOS = 6);

insert into cntTipoCartao (dsTipoCartao, idServico)
    select 'CARTÃO DO ASSOCIADO', 4 where not exists (select 1 from cntTipoCartao where idServico = 4);

-- The demo sales were registered and sold on the day before their contracts' adhesion.
update comVenda V set dtVenda = cast(C.dtAdesao as date) - 1, dtRegistro = C.dtAdesao - interval '1 day'
  from cntContrato C
 where C.cdContrato = V.cdContrato and V.dtVenda is null;

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select 104283000, 'Atualizar Créditos', 1 where not exists (select 1 from segOperacao where cdOperacao = 104283000);
insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao = 104283000
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
