-- Demo rows of the contract's attachments, delivered documents, messages and history, and the codes of
-- the attachment buttons and of the address change, granted to the demo administrators' group.
insert into cntTipoArquivo (nmTipoArquivo)
select v from unnest(array['CONTRATO ASSINADO', 'DOCUMENTO PESSOAL', 'COMPROVANTE DE ENDEREÇO']) v
 where not exists (select 1 from cntTipoArquivo T where T.nmTipoArquivo = v);

insert into cntTipoDocumentoEntregue (nmDocumento)
select v from unnest(array['CARTÃO DO PLANO', 'CÓPIA DO CONTRATO', 'CARNÊ DE PAGAMENTO']) v
 where not exists (select 1 from cntTipoDocumentoEntregue T where T.nmDocumento = v);

insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu, nmOutraPessoaRecebeu)
select 2, T.idTipo, v.dt, (select min(idPessoa) from segUsuario), v.recebeu, v.outra
  from (values ('CARTÃO DO PLANO', timestamp '2022-03-15 10:00', 601, null),
               ('CÓPIA DO CONTRATO', timestamp '2022-04-02 15:30', null, 'VIZINHA DO TITULAR')) v (doc, dt, recebeu, outra)
  join cntTipoDocumentoEntregue T on T.nmDocumento = v.doc
 where exists (select 1 from cntContrato where idContrato = 2)
   and not exists (select 1 from cntDocumentosEntregues where idContrato = 2);

-- Two active messages of the second demo contract and a booklet printed for it.
insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa)
select v.dt, v.txt, true, 23, 2, (select min(idPessoa) from segUsuario)
  from (values (timestamp '2025-02-03 09:15', 'Cliente pediu para ligar antes da visita do cobrador.'),
               (timestamp '2025-03-10 16:40', 'Entregar a segunda via do cartão na próxima visita.')) v (dt, txt)
 where exists (select 1 from cntContrato where idContrato = 2)
   and not exists (select 1 from cntEventoContrato where idContrato = 2 and idTipoEvento = 23);

insert into cntCarne (idContrato, dtImpresso, idPessoaImprime)
select 2, timestamp '2025-01-05 11:00', (select min(idPessoa) from segUsuario)
 where exists (select 1 from cntContrato where idContrato = 2)
   and not exists (select 1 from cntCarne where idContrato = 2);
insert into cntFaturaCarne (idCarne, cdReferencia)
select C.idCarne, v from cntCarne C cross join unnest(array['11/2024', '12/2024', '01/2025']) v
 where C.idContrato = 2 and not exists (select 1 from cntFaturaCarne F where F.idCarne = C.idCarne);

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (109000041, 'Atualizar Endereço do Contrato'), (192000001, 'Anexos do Contrato - Incluir'),
               (192000002, 'Anexos do Contrato - Excluir')) v (cd, nm)
 where exists (select 1 from segSistema where idSistema = 1)
   and not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000041, 192000001, 192000002)
   and exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);
