-- Booklet and boleto printing: the printing codes for the administrators, and Bradesco boletos for the
-- open months of a contract billed by boleto (10004) and of the company's contract (10006), whose holder
-- gets an e-mail address. Contract 10002 prints its open months as a booklet.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (105030000, 'Impressão de Carnê'),
               (105030001, 'Imprimir carnê com intervalo já impresso'),
               (105280000, 'Impressão Múltipla de Carnês'),
               (105910000, 'Impressão de Boleto'),
               (109000198, 'Gerar Boleto - Pessoa Jurídica'),
               (109000265, 'Imprimir contrato sem histórico de impressão'),
               (106060014, 'Carnês Solicitados ao CPD')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105030000, 105030001, 105280000, 105910000, 109000198, 109000265, 106060014)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Bradesco boletos of the open monthly invoices of 10004 and 10006 that have none yet.
insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado, cdCPFSacado, cdCodBarras,
                       dsLinhaDigitavel, dtEmissao, flImpresso)
select F.idFatura, F.vlFatura, F.dtVencimento, lpad((16880000 + F.idFatura)::text, 11, '0'), left(P.nmPessoa, 50),
       coalesce(P.cdCNPJ, P.cdCPF),
       '23791' || lpad(round(F.vlFatura * 100)::bigint::text, 14, '0') || lpad((16880000 + F.idFatura)::text, 25, '0'),
       '23790.00009 00000.000000 00000.000000 1 ' || lpad(round(F.vlFatura * 100)::bigint::text, 14, '0'),
       localtimestamp, false
  from cntFatura F
  join cntContrato C on C.idContrato = F.idContrato
  join tbgPessoa P on P.idPessoa = C.idPessoa
 where C.cdContrato in (10004, 10006) and F.dtPago is null and F.idTipoFatura = 2 and not F.flExcluida
   and not exists (select 1 from braBoleto B where B.idFatura = F.idFatura);

update tbgPessoa set dsEmail = 'financeiro@empresa-demo.com.br'
 where idPessoa = (select idPessoa from cntContrato where cdContrato = 10006) and coalesce(trim(dsEmail), '') = '';
