-- Demo collection-history notes of the demo contracts.
insert into comHistoricoCobranca (idContrato, dtHistoricoCobranca, dsHistoricoCobranca, idUsuario, dtAgendado)
select C.idContrato, localtimestamp - interval '3 days', 'Cliente informou que pagará na próxima semana.',
       (select min(idPessoa) from segUsuario), current_date + 7
  from cntContrato C
 where C.cdContrato in (10001, 10002)
   and not exists (select 1 from comHistoricoCobranca H where H.idContrato = C.idContrato);
