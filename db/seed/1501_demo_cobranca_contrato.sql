-- Demo collection-history notes of the demo contracts.
insert into comHistoricoCobranca (idContrato, dtHistoricoCobranca, dsHistoricoCobranca, idUsuario, dtAgendado)
select C.idContrato, localtimestamp - interval '3 days', 'Cliente informou que pagará na próxima semana.',
       (select min(idPessoa) from segUsuario), current_date + 7
  from cntContrato C
 where C.cdContrato in (10001, 10002)
   and not exists (select 1 from comHistoricoCobranca H where H.idContrato = C.idContrato);

-- The adhesion value change screens and their quota: three changes a month for the demo employees.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, (select min(idSistema) from segSistema)
  from (values (109000211, 'Alterar Adesão Pré-Contrato', 'Altera o valor de adesão de uma venda'),
               (109000212, 'Definir quantidade de alterações de adesão', 'Quantas alterações de adesão cada funcionário faz por mês')) v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000211, 109000212)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

update dbFolha.folFuncionario set qtAlteracoesAdesao = 3 where qtAlteracoesAdesao is null;
