-- Demo waiting-period rules of the contract types (type 5, the adhesions' rules), the value-added
-- service's campaign, and the operation codes of the services page, the card requests and the type
-- registry.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (102036000, 'Cadastro de Tipos de Contrato'),
                   (102036001, 'Cadastro de Tipos de Contrato - Incluir'),
                   (102036002, 'Cadastro de Tipos de Contrato - Alterar'),
                   (102036005, 'Cadastro de Tipos de Contrato - Excluir'),
                   (102031011, 'Cadastro de Contratos - Solicitar Cartão'),
                   (102031012, 'Cadastro de Contratos - Solicitar Cartão Gratuito'),
                   (102031016, 'Cadastro de Contratos - Incluir Serviço'),
                   (102031017, 'Cadastro de Contratos - Excluir Serviço'),
                   (102031022, 'Cadastro de Contratos - Cartão gratuito sem limite da filial'),
                   (109000232, 'Serviço individual do titular - Adicionar'),
                   (109000233, 'Serviço individual do titular - Remover'),
                   (109000234, 'Status do SVA - Ativar'),
                   (109000235, 'Status do SVA - Cancelar'),
                   (109000245, 'Incluir serviço fora da idade do seguro'),
                   (109000254, 'Tele Medicina - Reenviar e cancelar clientes'),
                   (109000266, 'Adesões do titular - Adicionar'),
                   (109000267, 'Adesões do titular - Remover')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (102036000, 102036001, 102036002, 102036005, 102031011, 102031012, 102031016, 102031017,
                            109000232, 109000233, 109000234, 109000235, 109000254, 109000266, 109000267)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntTipoContrato (idTipo, dsTipo, qtDiasCarencia) overriding system value
    select 5, 'ADESÕES DE SERVIÇO', 90 where not exists (select 1 from cntTipoContrato where idTipo = 5);
select setval(pg_get_serial_sequence('cnttipocontrato', 'idtipo'), greatest(5, (select max(idTipo) from cntTipoContrato)));

-- Rules by age band: the family plan for the holder's type and the health assistance for the adhesions.
insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao)
    select v.tipo, v.servico, v.de, v.ate, v.dias, v.apos
      from (values (1, 1, 0, 59, 90, 120), (1, 1, 60, 120, 180, 240), (5, 2, 0, 59, 30, 60), (5, 2, 60, 120, 60, 90))
           as v (tipo, servico, de, ate, dias, apos)
     where exists (select 1 from cntServico where idServico = v.servico)
       and not exists (select 1 from cntCarencia c where c.idTipoContrato = v.tipo and c.idServico = v.servico
                                                     and c.nrIdadeDe = v.de);

insert into cntCarenciaTipoOS (idCarencia, idTipoOS, qtDiasCarenciaDe, qtDiasCarenciaAte, flAposAdesao)
    select c.idCarencia, t.idTipoOS, 0, 30, false
      from cntCarencia c cross join lateral (select idTipoOS from funTipoOS order by idTipoOS limit 1) t
     where c.idTipoContrato = 1 and c.nrIdadeDe = 0
       and not exists (select 1 from cntCarenciaTipoOS x where x.idCarencia = c.idCarencia);

update fisSVA set campaign = 'TAVORO-CLUBE' where campaign is null;
