-- Booklet and boleto printing: the printing codes for the administrators, a contract with this year's
-- open months, a contract billed by boleto with Bradesco boletos, and a company's contract billed by
-- competence with its boleto and e-mail.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (105030000, 'Impressão de Carnê'),
               (105030001, 'Imprimir carnê com intervalo já impresso'),
               (105280000, 'Impressão Múltipla de Carnês'),
               (105910000, 'Impressão de Boleto'),
               (109000198, 'Gerar Boleto - Pessoa Jurídica'),
               (109000265, 'Imprimir contrato sem histórico de impressão')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105030000, 105030001, 105280000, 105910000, 109000198, 109000265)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdCNPJ, dsEmail) overriding system value values
    (16881, 'MARIA DAS DORES CARNÊ', true, '52998224725', null, null),
    (16882, 'JOÃO BOLETO DA SILVA', true, '39053344705', null, null),
    (16883, 'COMERCIAL EXEMPLO LTDA', false, null, '11222333000181', 'financeiro@comercialexemplo.com.br')
on conflict (idPessoa) do nothing;
insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsEmailResponsavel)
select 16883, 'COMERCIAL EXEMPLO LTDA', '11222333000181', 'responsavel@comercialexemplo.com.br'
 where not exists (select 1 from tbgPessoaJuridica where idPessoa = 16883);

insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, idStatus, idTipo, idFilial,
                         idLogradouroReside, nnEnderecoReside, idLogradouroCobra, nnEnderecoCobra, flGeraBoleto,
                         flImprimeCarne)
select v.id, v.cd, v.p, make_date(extract(year from current_date)::int - 1, 11, 10), 10, 1, 1, 1, 7, '45', 7, '45', v.boleto, false
  from (values (16881, 168801, 16881, false), (16882, 168802, 16882, true), (16883, 168803, 16883, true)) v(id, cd, p, boleto)
 where exists (select 1 from tbgFilial where idFilial = 1) and exists (select 1 from tbgLogradouro where idLogradouro = 7)
on conflict (idContrato) do nothing;

-- The months of this year, open.
insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
select c.id, to_char(d, 'MM/YYYY'), d, 59.90, true, 2
  from (values (16881), (16882)) c(id)
 cross join generate_series(make_date(extract(year from current_date)::int, 1, 10),
                            make_date(extract(year from current_date)::int, 12, 10), interval '1 month') d
 where exists (select 1 from cntContrato where idContrato = c.id)
   and not exists (select 1 from cntFatura F where F.idContrato = c.id);

-- Bradesco boletos of the first three months of the boleto contract.
insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado, cdCPFSacado, cdCodBarras,
                       dsLinhaDigitavel, dtEmissao, flImpresso)
select F.idFatura, F.vlFatura, F.dtVencimento, lpad((16880000 + extract(month from F.dtVencimento))::text, 11, '0'),
       'JOÃO BOLETO DA SILVA', '39053344705',
       '2379' || '1' || lpad((extract(month from F.dtVencimento) * 1000)::text, 4, '0') || '0000005990'
           || lpad((16880000 + extract(month from F.dtVencimento))::text, 25, '0'),
       '23790.00009 00000.000000 00000.000000 1 00000000005990', localtimestamp, false
  from cntFatura F
 where F.idContrato = 16882 and extract(month from F.dtVencimento) <= 3
   and not exists (select 1 from braBoleto B where B.idFatura = F.idFatura);

-- The company's month of competence and its boleto.
insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
select 16883, to_char(current_date, 'MM/YYYY'), current_date + 10, 890.00, true, 2
 where exists (select 1 from cntContrato where idContrato = 16883)
   and not exists (select 1 from cntFatura F where F.idContrato = 16883);
insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado, cdCPFSacado, cdCodBarras,
                       dsLinhaDigitavel, dtEmissao, flImpresso)
select F.idFatura, F.vlFatura, F.dtVencimento, '00016883001', 'COMERCIAL EXEMPLO LTDA', '11222333000181',
       '23791000000000890000000000000000000016883001', '23790.00009 00000.000000 00000.016883 1 00000000089000',
       localtimestamp, false
  from cntFatura F
 where F.idContrato = 16883 and not exists (select 1 from braBoleto B where B.idFatura = F.idFatura);
insert into cntServico (dsServico, flAtivo, flUnico, flLancamentoCompetencia)
select 'PLANO EMPRESARIAL POR COMPETÊNCIA', true, true, true
 where not exists (select 1 from cntServico where dsServico = 'PLANO EMPRESARIAL POR COMPETÊNCIA');
insert into cntServicoContrato (idContrato, idServico)
select 16883, S.idServico from cntServico S
 where S.dsServico = 'PLANO EMPRESARIAL POR COMPETÊNCIA' and exists (select 1 from cntContrato where idContrato = 16883)
   and not exists (select 1 from cntServicoContrato X where X.idContrato = 16883 and X.idServico = S.idServico);
