-- Demo settings of automatic debit (collecting company and account per bank) and of the card gateway
-- (addresses of a local test gateway, invented merchant), and the rights of the debit and recurrence
-- routines for the administrators' group.
insert into cntParametro (nmParametro, vlTexto)
select 'DEBITO ADM ' || b || ' - ' || i.item, i.valor
  from unnest(array['CAIXA', 'BRADESCO', 'ITAU', 'BB']) b
 cross join (values ('Cedente', 'Plano de Assistência Demonstração'), ('Conta do Cedente', '1234567')) i(item, valor)
 where not exists (select 1 from cntParametro p where p.nmParametro = 'DEBITO ADM ' || b || ' - ' || i.item);

insert into cntParametro (idParametro, nmParametro, dsParametro, vlTexto) overriding system value
values (1230, 'MAXIPAGO - URL API', 'Serviço de API do gateway de cartão', 'https://gateway.demonstracao.invalid/UniversalAPI/postAPI'),
       (1231, 'MAXIPAGO - URL TRANSACAO', 'Serviço de transações do gateway de cartão', 'https://gateway.demonstracao.invalid/UniversalAPI/postXML'),
       (1233, 'MAXIPAGO - MERCHANT ID', 'Identificação do lojista no gateway', '100'),
       (1234, 'MAXIPAGO - MERCHANT KEY', 'Chave do lojista no gateway', 'chave-de-demonstracao')
on conflict (idParametro) do nothing;

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, (select min(idSistema) from segSistema)
  from (values (193000001, 'Débito Automático - Gerar', 'Cria o débito automático de uma fatura e o põe na fila do banco'),
               (193000002, 'Débito Automático - Cancelar', 'Cancela o débito automático de uma fatura'),
               (193000003, 'Recorrência - Gerar', 'Grava a recorrência no cartão e a pede ao gateway'),
               (193000004, 'Recorrência - Cancelar', 'Cancela a recorrência no cartão no gateway'),
               (193000005, 'Contrato - Fatura de Adesão', 'Lança a fatura de adesão do contrato'),
               (193000006, 'Contrato - Forçar Banco do Boleto', 'Escolhe o banco dos boletos gerados na janela do contrato')) v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (193000001, 193000002, 193000003, 193000004, 193000005, 193000006)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);
