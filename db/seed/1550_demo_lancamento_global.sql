-- Demo rows of the global launch: its rights, the payment standings it filters on, service groups,
-- a saved branch list and the demo contracts' standings.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, (select min(idSistema) from segSistema)
  from (values (106020000, 'Lançamento Global - Público', 'Lança as faturas mensais de listas de filiais'),
               (105390000, 'Pré-Geração de Boletos', 'Relatório dos contratos sem boleto vivo'),
               (193100001, 'Lançamento Global - Login Segurança',
                'Informa o nome do lançamento gravado nas faturas e usa as opções de diagnóstico'),
               (193100002, 'Lançamento Global - SaveToFile e SAIR',
                'Encerra o programa depois de salvar o SQL do lançamento')) v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106020000, 105390000, 193100001, 193100002)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value values
    (1, 'ADIMPLENTE'), (2, 'EM DIA COM ATRASO'), (3, 'INADIMPLENTE 1 MÊS'), (21, 'PAGADOR PONTUAL'),
    (22, 'INADIMPLENTE ANTIGO')
on conflict do nothing;
select setval(pg_get_serial_sequence('comstatusadimplencia', 'idstatusadimplencia'),
              greatest(22, (select max(idStatusAdimplencia) from comStatusAdimplencia)));

insert into cntVevevServico (idVevevServico, nmVevevServico, flAtivo) overriding system value values
    (1, 'PLANOS FUNERÁRIOS', true), (2, 'SAÚDE', true), (6, 'PLANO FUNCIONÁRIO', true)
on conflict do nothing;
select setval(pg_get_serial_sequence('cntvevevservico', 'idvevevservico'),
              greatest(6, (select max(idVevevServico) from cntVevevServico)));
update cntServico set idVevevServico = case when idServico in (1, 3, 5) then 1 else 2 end
 where idServico between 1 and 5 and idVevevServico is null;

update cntContrato set idStatusAdimplenciaComercial = 1 where idContrato between 1 and 6 and idStatusAdimplenciaComercial is null;

insert into tbgListaLancamento (idListaLancamento, nmListaLancamento, idUsuario) overriding system value
select 1, 'FILIAIS DA CAPITAL', 1 where exists (select 1 from segUsuario where idPessoa = 1)
on conflict do nothing;
select setval(pg_get_serial_sequence('tbglistalancamento', 'idlistalancamento'),
              greatest(1, (select max(idListaLancamento) from tbgListaLancamento)));
insert into tbgListaLancamentoFilial (idListaLancamento, idFilial)
select 1, F.idFilial from tbgFilial F
 where F.idFilial in (1, 2) and exists (select 1 from tbgListaLancamento where idListaLancamento = 1)
on conflict do nothing;

-- The launch lists the branches of the funeral line of business (id 1): the demo branches are of it.
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'FUNERÁRIA')
on conflict do nothing;
update tbgFilial set idRamoDeAtividade = 1 where idFilial in (1, 2) and idRamoDeAtividade = 7001;
