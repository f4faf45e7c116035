-- The desk notices and the documents delivered: kinds of document, a delivery, an overdue rental of
-- convalescent material, a payroll-loan margin for a holder, and the screens' operation codes.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102032200, 'Tipo de Documentos Entregues'),
               (102032201, 'Tipo de Documentos Entregues - Incluir'),
               (102032202, 'Tipo de Documentos Entregues - Alterar'),
               (102032205, 'Tipo de Documentos Entregues - Excluir'),
               (106060030, 'Entrega de Documentos')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102032200, 102032201, 102032202, 102032205, 106060030)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The kinds in use come with the contract documents; an old kind is kept for its past deliveries only.
insert into cntTipoDocumentoEntregue (idTipo, nmDocumento, flAtivo) overriding system value values
    (7304, 'MANUAL DO ASSOCIADO (ANTIGO)', false)
on conflict (idTipo) do nothing;
select setval(pg_get_serial_sequence('cnttipodocumentoentregue', 'idtipo'),
              greatest(7304, (select max(idTipo) from cntTipoDocumentoEntregue)));

insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu, dsComentario)
select C.idContrato, 7304, localtimestamp - interval '400 days', null, C.idPessoa,
       'DOCUMENTO ENTREGUE NO QUORVANE WINDOWS -  TELA DE BAIXA'
  from cntContrato C
 where C.idContrato = 2 and C.idPessoa is not null
   and not exists (select 1 from cntDocumentosEntregues D where D.idContrato = 2 and D.idTipo = 7304);

-- Contract 10002 kept a wheelchair past its date.
insert into cnvLocacao (idContrato, dtLocacao, dtValidade, dtDevolucao)
select 2, localtimestamp - interval '90 days', localtimestamp - interval '30 days', null
 where exists (select 1 from cntContrato where idContrato = 2)
   and not exists (select 1 from cnvLocacao where idContrato = 2);

-- A payroll-loan margin for the holder of contract 10002, valid for a month.
insert into anMargemConsignado (cdCPF, vlMargem, dtRegistro, dtLimite, flAtivo)
select trim(P.cdCPF), 1250.00, localtimestamp - interval '1 day', current_date + 30, true
  from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa
 where C.idContrato = 2 and coalesce(trim(P.cdCPF), '') <> ''
   and not exists (select 1 from anMargemConsignado M where M.cdCPF = trim(P.cdCPF));
