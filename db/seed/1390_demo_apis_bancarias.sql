-- Demo collection accounts of the web APIs (no credential rows: their boletos go by remittance file) and
-- the right to issue boletos, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select 192900001, 'Gerar Boletos', 'Boletos nas contas de cobrança e pelas APIs dos bancos', 1
 where not exists (select 1 from segOperacao where cdOperacao = 192900001);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 192900001
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into tbgBanco (idBanco, nmBanco, flGeraRemessa, cdBanco) overriding system value values
    (3, 'ITAÚ', true, '341'), (26, 'BMP', true, '274'), (27, 'BV', true, '413'), (28, 'QI', true, '329')
on conflict (idBanco) do update set cdBanco = coalesce(tbgBanco.cdBanco, excluded.cdBanco);

insert into finContaBancaria (idContaBancaria, idBanco, nmLocalPag, nmCedente, cdCNPJ, cdCedente, cdEmpresa, cdAgencia,
                              cdConta, nmEnderecoCedente, cdEspecieDoc, nnEspecieDoc, cdAceite, cdCarteira, cdChavePIX,
                              dsInstrucao1, dsInstrucao2)
overriding system value values
    (2, 3, 'Pagável em qualquer banco até o vencimento', 'GRUPO DEMONSTRAÇÃO', '11222333000181', '12345', null,
     '1234', '12345-1', 'Av. Demonstração, 100', 'DM', 1, 'N', '109', 'cobranca@grupo.exemplo',
     'Não receber após 30 dias do vencimento', 'Multa de 2% após o vencimento'),
    (5, 26, 'Pagável em qualquer banco até o vencimento', 'GRUPO DEMONSTRAÇÃO', '11222333000181', '12345', null,
     '0001-9', '12345-6', 'Av. Demonstração, 100', 'DM', 2, 'N', '09', null,
     'Não receber após 30 dias do vencimento', null),
    (6, 27, 'Pagável em qualquer banco até o vencimento', 'GRUPO DEMONSTRAÇÃO', '11222333000181', '12345', '123456',
     '0001', '1234567-8', 'Av. Demonstração, 100', 'DM', 2, 'N', '1', 'cobranca@grupo.exemplo',
     'Não receber após 30 dias do vencimento', null),
    (7, 28, 'Pagável em qualquer banco até o vencimento', 'GRUPO DEMONSTRAÇÃO', '11222333000181', '12345', null,
     '0001-9', '12345-6', 'Av. Demonstração, 100', 'DM', 2, 'N', '09', null,
     'Não receber após 30 dias do vencimento', null)
on conflict (idContaBancaria) do nothing;
select setval(pg_get_serial_sequence('fincontabancaria', 'idcontabancaria'),
              greatest((select max(idContaBancaria) from finContaBancaria), 1));
