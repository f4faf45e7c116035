-- Demo parameters of the banks whose boletos the program computes (invented agencies, accounts and
-- agreements), the two switches read by id, and the boleto rights for the administrators' group.
insert into cntParametro (nmParametro, vlTexto)
select 'BOLETO ADM ' || b.palavra || ' - ' || i.item,
       case i.item when 'Cód. Agência' then b.agencia when 'Conta do Cedente' then b.conta
                   when 'Carteira' then b.carteira when 'Convênio' then b.convenio else i.valor end
  from (values ('BRADESCO', '1234-5', '12345-6', '09', null), ('ITAU', '1234', '12345-6', '109', null),
               ('BB', '1234-5', '12345-6', '17', '1234567'), ('SANTANDER', '1234-5', '12345-6', null, '7654321'),
               ('GRAFENO', '0001-9', '12345-6', '09', null), ('SAFRA', '12345', '123456789', '02', null),
               ('SOFISA', '1234-5', '1234567', null, null), ('C6', '0001', '1234567', '10', null))
       as b(palavra, agencia, conta, carteira, convenio)
 cross join (values ('Local de Pagamento', 'Pagável em qualquer banco até o vencimento'),
                    ('Cedente', 'Plano de Assistência Demonstração Ltda'), ('CNPJ do Cedente', '11222333000181'),
                    ('Cód. Agência', null), ('Conta do Cedente', null), ('Carteira', null), ('Convênio', null),
                    ('Endereço Cedente', 'Av. Demonstração, 100 - Centro'), ('Espécie Doc.', 'DM'), ('Aceite', 'N'),
                    ('Instrucoes1', 'Não receber após 60 dias do vencimento.'),
                    ('Instrucoes2', 'Após o vencimento, multa de 2%.'), ('Instrucoes3', ''), ('Instrucoes4', ''),
                    ('Instrucoes5', ''), ('Instrucoes6', '')) as i(item, valor)
 where (i.item <> 'Carteira' or b.carteira is not null) and (i.item <> 'Convênio' or b.convenio is not null)
   and not exists (select 1 from cntParametro p where p.nmParametro = 'BOLETO ADM ' || b.palavra || ' - ' || i.item);

insert into cntParametro (nmParametro, vlTexto)
select v.nm, v.vl
  from (values ('BOLETO ADM SAFRA - Host PIX', 'pix.bancosafra.x'),
               ('BOLETO ADM SOLVINA - Instrucoes1', 'Solvina: não receber após 60 dias do vencimento.'),
               ('BOLETO ADM SOLVINA - Instrucoes2', ''), ('BOLETO ADM SOLVINA - Instrucoes3', ''),
               ('BOLETO ADM SOLVINA - Instrucoes4', ''), ('BOLETO ADM SOLVINA - Instrucoes5', ''),
               ('BOLETO ADM SOLVINA - Instrucoes6', '')) v(nm, vl)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);

insert into cntParametro (nmParametro, vlReal)
select 'BOLETO ADM ' || b || ' - Num. Espécie Doc.', 2
  from unnest(array['BRADESCO', 'ITAU', 'BB', 'SANTANDER', 'GRAFENO', 'SAFRA', 'SOFISA', 'C6']) b
 where not exists (select 1 from cntParametro p where p.nmParametro = 'BOLETO ADM ' || b || ' - Num. Espécie Doc.');

insert into cntParametro (idParametro, nmParametro, dsParametro, vlBoolean) overriding system value
values (9054, 'BOLETO ITAU - REGISTRO ONLINE', 'Registra os boletos do Itaú pela API do banco', false),
       (9110, 'BOLETO SAFRA - PIX', 'Gera o PIX dos boletos do Safra', true)
on conflict (idParametro) do nothing;

-- Rights of the boleto routines (besides the codes of the screens that run them).
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, (select min(idSistema) from segSistema)
  from (values (192800001, 'Boletos - Gerar', 'Gera o boleto de uma fatura e o põe na fila de remessa'),
               (192800002, 'Boletos - Cancelar', 'Cancela o boleto de uma fatura no banco'),
               (192800003, 'Boletos - Marcar Impresso', 'Marca um boleto como impresso')) v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (192800001, 192800002, 192800003)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);
