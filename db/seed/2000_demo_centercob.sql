-- Demo data of the collection agency screens (invented names only): the operation codes of the
-- registrations and of the two file screens, a registration per channel and pending changes of each kind.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
    select v.cd, v.nm, v.ds, 1
      from (values (106060009, 'Cobrança', 'Cadastro de cobranças da CENTERCOB'),
                   (119010000, 'CENTERCOB - Gerar Arquivo de Remessa', 'Gerar e enviar arquivos de cobrança'),
                   (119020000, 'CENTERCOB - Processar Arquivo de Retorno', 'Processar arquivos de retorno')) as v (cd, nm, ds)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (106060009, 119010000, 119020000)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Energy bill, credit card (its number is typed on the screen: it is kept encrypted), automatic debit,
-- and a cancelled one.
insert into cntCobranca (idCobranca, idContrato, dtGeracao, cdTipoCobranca, nnUnidadeConsumidora, dtFaturamento,
                         dtVencimento, flPessoaFisica, nmTitularConta, nmFantasia, cdCPFCNPJTitular, cdRGInscEst,
                         dtNascimento, dsEMail, dsEndereco, nnEndereco, nmBairro, nmCidade, cdUF, cdCEP,
                         cdConcessionaria, dsTelefone1, dtVencimentoPrimeira, vlParcela, nnAutorizacao, nnCliente,
                         nnAgencia, nnDigitoAgencia, nnConta, nnDigitoConta, cdOperacaoConta, dsValidadeCartao,
                         flVencimentoUtil, nnDiasUteis, flCancelada)
overriding system value values
    (1, 1, '2025-01-10 09:00', 'E', '1234567', '2025-01-05', '2025-01-20', true, 'MARIA DEMONSTRACAO', 'MARIA DEMONSTRACAO',
     '52998224725', '1234567', '1980-04-12', 'maria@exemplo.invalid', 'RUA DAS FLORES', '120', 'CENTRO', 'GOIANIA', 'GO',
     '74000000', '73', '6232100000', '2025-02-10', 49.90, '10001', '10001', null, null, null, null, null, null, false, null, false),
    (2, 2, '2025-01-11 10:00', 'C', null, null, null, true, 'JOAO EXEMPLO', 'JOAO EXEMPLO', '11144477735', '7654321',
     '1975-09-30', null, 'AVENIDA BRASIL', '45', 'SETOR SUL', 'GOIANIA', 'GO', '74083010', '42', '62988887777',
     '2025-02-15', 59.90, '10002', '10002', null, null, null, null, null, '12/2030', false, null, false),
    (3, 3, '2025-01-12 11:00', 'D', null, null, null, true, 'ANA TESTE', 'ANA TESTE', '39053344705', '2223334',
     '1990-01-20', null, 'RUA 10', '300', 'SETOR OESTE', 'GOIANIA', 'GO', '74120020', '30', '6232223333',
     '2025-02-05', 39.90, '10003', '10003', '1234', '3', '123456', '7', '001', null, true, 5, false),
    (4, 6, '2024-11-05 08:00', 'E', '7654321', '2024-11-01', '2024-11-25', true, 'CARLOS DEMONSTRACAO', 'CARLOS DEMONSTRACAO',
     '16899535009', '9988776', '1969-06-15', null, 'RUA 7', '8', 'VILA NOVA', 'GOIANIA', 'GO', '74640000', '73', null,
     '2024-12-10', 29.90, '10006', '10006', null, null, null, null, null, null, false, null, true)
on conflict (idCobranca) do nothing;
select setval(pg_get_serial_sequence('cntcobranca', 'idcobranca'), greatest(4, (select max(idCobranca) from cntCobranca)));
select setval('sqCobranca', greatest((select max(nnCobranca) from cntCobranca), 1));

insert into cntArquivoCobranca_Detalhes (idCobranca, cdOcorrencia)
select v.id, v.oc from (values (1, 'I'), (2, 'I'), (3, 'I'), (1, 'A'), (4, 'C')) as v (id, oc)
 where not exists (select 1 from cntArquivoCobranca_Detalhes);
