-- Demo of the counter line's branch boletos: the operation codes of its screens, both banks' beneficiary
-- keys, open top-ups of the two demo branches (enough for a boleto), and boletos in each state: waiting for
-- a remittance, in a file not yet released, released, paid through a return file, settled by hand.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (106040040, 'Parâmetros da Tavoro Negócios', 'Limites, bloqueios, beneficiários e pastas dos arquivos'),
        (106040050, 'Boletos Tavoro Negócios', 'Geração dos boletos das filiais'),
        (106040051, 'Boletos Tavoro Negócios - Gerar Boleto', 'Gera o boleto das recargas em aberto'),
        (106040060, 'Baixa Manual de Boletos Tavoro Negócios', 'Baixa à mão de um boleto Bradesco ou Itaú'),
        (106040090, 'Arquivo de Remessa Tavoro Negócios', 'Arquivos de remessa Bradesco e Itaú'),
        (106040100, 'Arquivo de Retorno Tavoro Negócios', 'Arquivos de retorno Bradesco e Itaú'),
        (107051014, 'Boletos não Baixados', 'Relatório dos boletos não baixados'),
        (107051015, 'Boletos Baixados', 'Relatório dos boletos baixados')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106040040, 106040050, 106040051, 106040060, 106040090, 106040100, 107051014, 107051015)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- The line's keys (invented beneficiary data).
insert into cntParametro (nmParametro, vlTexto, vlReal)
select v.nm, v.texto, v.real
  from (values
        ('TAVORONEGOCIO ITAU - Local de Pagamento', 'PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO', null::float8),
        ('TAVORONEGOCIO ITAU - Cedente', 'TAVORO NEGOCIOS LTDA', null),
        ('TAVORONEGOCIO ITAU - CNPJ do Cedente', '11.222.333/0001-81', null),
        ('TAVORONEGOCIO ITAU - Endereço Cedente', 'RUA DAS ACÁCIAS, 100, CENTRO, FORTALEZA, CE', null),
        ('TAVORONEGOCIO ITAU - Cód. Agência', '0057', null),
        ('TAVORONEGOCIO ITAU - Conta do Cedente', '12345-7', null),
        ('TAVORONEGOCIO ITAU - Carteira', '109', null),
        ('TAVORONEGOCIO ITAU - Espécie Doc.', 'REC', null),
        ('TAVORONEGOCIO ITAU - Num. Espécie Doc.', null, 5),
        ('TAVORONEGOCIO ITAU - Aceite', 'N', null),
        ('TAVORONEGOCIO ITAU - Instrucoes1', 'NÃO RECEBER APÓS O VENCIMENTO.', null),
        ('TAVORONEGOCIO ITAU - Instrucoes2', 'REFERENTE ÀS RECARGAS VENDIDAS NA FILIAL.', null),
        ('ONDRELA - Cedente', 'TAVORO NEGOCIOS LTDA', null),
        ('ONDRELA - Endereço Cedente', 'RUA DAS ACÁCIAS, 100, CENTRO, FORTALEZA, CE', null),
        ('ONDRELA - Cód. Empresa', null, 4321),
        ('ONDRELA - CNPJ do Cedente', '11.222.333/0001-81', null),
        ('ONDRELA - Cód. Agência', '123-4', null),
        ('ONDRELA - Conta do Cedente', '1234567-8', null),
        ('ONDRELA - Carteira', '09', null),
        ('ONDRELA - Espécie Doc.', 'DM', null),
        ('ONDRELA - Num. Espécie Doc.', null, 1),
        ('ONDRELA - Aceite', 'Sem', null),
        ('ONDRELA - Libera Impressao Boleto', '00:30', null),
        ('TAVORO NEGOCIO ITAU - Libera Impressao Boleto', '00:30', null),
        ('ONDRELA - Valor Minimo para gerar boleto', null, 150),
        ('ONDRELA - Valor Maximo para gerar boleto', null, 5000),
        ('Ondrela - LimitePadraoLancamentoRetroativo', null, null)) as v(nm, texto, real)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);
update cntParametro set vlInteger = 3 where nmParametro = 'Ondrela - LimitePadraoLancamentoRetroativo' and vlInteger is null;
insert into cntParametro (nmParametro, vlTexto, vlInteger, vlData)
select 'Ondrela - qtDiasLancamentoRetroativo', '5', 2, current_date + 30
 where not exists (select 1 from cntParametro where nmParametro = 'Ondrela - qtDiasLancamentoRetroativo');

-- Both demo branches sell top-ups; the main one has a provider identity and the CNPJ the boleto's payer takes.
update tbgFilial set flPermiteRecarga = true where idFilial in (1, 2);
update tbgFilial set client_id = 'demo-filial-matriz' where idFilial = 1 and coalesce(client_id, '') = '';
update tbgFilial set cdCNPJ = '11222333000181' where idFilial = 1 and coalesce(cdCNPJ, '') = '';
update tbgFilial set idFilialAdministrativa = (select min(idFilialAdministrativa) from tbgFilialAdministrativa)
 where idFilial in (1, 2) and idFilialAdministrativa is null;

do $$
declare
    v_agora timestamp := date_trunc('minute', localtimestamp);
    v_id integer;
    v_arquivo integer;
    v_retorno integer;
begin
    if exists (select 1 from cardBoletoItau) or exists (select 1 from cardBoleto) then
        return;
    end if;
    -- Open top-ups: 180,00 in the two branches, over the minimum.
    insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora)
    values (v_agora - interval '2 hours', 100.00, 1, 1, 'VIVO'), (v_agora - interval '1 hour', 50.00, 1, 1, 'CLARO'),
           (v_agora - interval '30 minutes', 30.00, 1, 2, 'TIM');

    -- Itaú boletos (nosso número 1 to 4; the counter then holds 4).
    insert into cardBoletoItau (dsLocalPagamento, nmCedente, cdCNPJCedente, dsAgenciaCodCedente, cdCedente, dsEnderecoCedente,
        dtEmissao, dtDocumento, nnDocumento, cdEspecieDoc, nnEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero, cdCarteira,
        cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado,
        nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras, dsLinhaDigitavel, dsInstrucoes1, idFilialEmite)
    select 'PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO', 'TAVORO NEGOCIOS LTDA', '11.222.333/0001-81', '0057/12345-7', '12345-7',
           'RUA DAS ACÁCIAS, 100, CENTRO, FORTALEZA, CE', b.emissao, b.emissao + interval '1 day',
           to_char(b.emissao, 'YYYYMMDD') || lpad(b.seq::text, 2, '0'), 'REC', 5, 'N', b.nn::text, b.ds, '109', 'R$', b.valor,
           b.emissao + interval '1 day', 'MATRIZ - CENTRO', '11222333000181', 'RUA DAS FLORES', '100', 'CENTRO', 'FORTALEZA',
           'CE', '60000000', b.barras, b.linha, 'NÃO RECEBER APÓS O VENCIMENTO.', 1
      from (values
            (1, 1, v_agora - interval '3 days', 150.00, '109/00000001-2',
             '34191000000000150001090000000120057123457000', '34191.09008 00001.200051 71234.570001 1 00000000015000'),
            (2, 1, v_agora - interval '2 days', 210.00, '109/00000002-0',
             '34191000000000210001090000000200057123457000', '34191.09008 00002.000054 71234.570001 1 00000000021000'),
            (3, 1, v_agora - interval '1 hour', 160.00, '109/00000003-8',
             '34191000000000160001090000000380057123457000', '34191.09008 00003.800055 71234.570001 1 00000000016000'),
            (4, 2, v_agora - interval '10 minutes', 175.00, '109/00000004-6',
             '34191000000000175001090000000460057123457000', '34191.09008 00004.600053 71234.570001 1 00000000017500'))
           as b(nn, seq, emissao, valor, ds, barras, linha);
    -- The Itaú nosso-número counter: the last number given.
    insert into cntParametro (nmParametro, vlTexto)
    select 'cardBoletoItau_nnNossoNumero', '4'
     where not exists (select 1 from cntParametro where nmParametro = 'cardBoletoItau_nnNossoNumero');

    -- Boletos 1 and 2 went in yesterday's file (released); 3 in a file generated now (not yet); 4 waits.
    insert into cardArquivoRemessaItau (nnArquivoRemessa, nmArquivo, dtGeracao, idUsuarioGeracao)
    values (1, 'CN' || to_char(v_agora - interval '1 day', 'DDMM') || '01.REM', v_agora - interval '1 day', 1)
    returning idArquivoRemessa into v_arquivo;
    insert into cardBoletoArquivoRemessaItau (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
    select B.idBoleto, v_arquivo, '01', B.dtEmissao, 1 from cardBoletoItau B where B.nnNossoNumero in ('1', '2');
    insert into cardArquivoRemessaItau (nnArquivoRemessa, nmArquivo, dtGeracao, idUsuarioGeracao)
    values (2, 'CN' || to_char(v_agora, 'DDMM') || '01.REM', v_agora, 1)
    returning idArquivoRemessa into v_arquivo;
    insert into cardBoletoArquivoRemessaItau (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
    select B.idBoleto, v_arquivo, '01', B.dtEmissao, 1 from cardBoletoItau B where B.nnNossoNumero = '3';
    insert into cardBoletoArquivoRemessaItau (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
    select B.idBoleto, null, '01', B.dtEmissao, 1 from cardBoletoItau B where B.nnNossoNumero = '4';

    -- Boleto 1 paid through a return file (06), boleto 2 confirmed only (02).
    insert into cardArquivoRetornoItau (nnArquivoRetorno, dtGeracao, idUsuarioProcessa) values (1, v_agora - interval '1 day', 1)
    returning idArquivoRetorno into v_retorno;
    insert into cardBoletoArquivoRetornoItau (idBoleto, idArquivoRetorno, cdMovimento, dtPago, dtCredito, vlLiquido, dtTarifa,
                                              vlTarifa, flBoletoPago, cdContaCreditada)
    select B.idBoleto, v_retorno, '06', current_date - 1, current_date, 150.00, current_date - 1, 1.50, true, '12345-7'
      from cardBoletoItau B where B.nnNossoNumero = '1'
    union all
    select B.idBoleto, v_retorno, '02', null, null, null, null, null, false, '12345-7'
      from cardBoletoItau B where B.nnNossoNumero = '2';
    update cardBoletoItau set dtPago = current_date - 1, dtCredito = current_date, vlLiquido = 150.00,
           dtTarifa = current_date - 1, vlTarifa = 1.50, dtProcessamento = v_agora - interval '12 hours', idUsuarioProcessa = 1
     where nnNossoNumero = '1';

    -- Bradesco boletos: one settled by hand, one waiting for its remittance.
    insert into cardBoleto (dsLocalPagamento, nmCedente, cdCNPJCedente, dsAgenciaCodCedente, cdCedente, dtEmissao, dtDocumento,
        nnDocumento, cdEspecieDoc, nnEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero, cdCarteira, cdEspecie, vlDocumento,
        dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado,
        cdCEPSacado, cdCodBarras, dsLinhaDigitavel, idFilialEmite, flBaixadaManualmente, dtPago, vlLiquido, dtProcessamento,
        idUsuarioProcessa)
    values
        ('PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO', 'TAVORO NEGOCIOS LTDA', '11.222.333/0001-81', '0123-4/1234567-8', '1234567-8',
         v_agora - interval '5 days', v_agora - interval '4 days', to_char(v_agora - interval '5 days', 'YYYYMMDD') || '01', 'DM', 1,
         'N', '70', '09/00000000070-P', '09', 'R$', 155.00, v_agora - interval '4 days', 'MATRIZ - CENTRO', '11222333000181',
         'RUA DAS FLORES', '100', 'CENTRO', 'FORTALEZA', 'CE', '60000000',
         '23791000000000155000123090000000007012345670', '23790.12301 90000.000007 70123.456702 1 00000000015500', 1,
         true, current_date - 3, 155.00, v_agora - interval '3 days', 1),
        ('PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO', 'TAVORO NEGOCIOS LTDA', '11.222.333/0001-81', '0123-4/1234567-8', '1234567-8',
         v_agora - interval '20 minutes', v_agora + interval '1 day', to_char(v_agora, 'YYYYMMDD') || '01', 'DM', 1, 'N', '71',
         '09/00000000071-8', '09', 'R$', 120.00, v_agora + interval '1 day', 'FILIAL - JARDIM AMÉRICA', '11222333000181',
         'RUA DAS FLORES', '200', 'JARDIM AMÉRICA', 'FORTALEZA', 'CE', '60000000',
         '23791000000000120000123090000000007112345670', '23790.12301 90000.000007 71123.456701 1 00000000012000', 2,
         false, null, null, null, null);
    insert into cardBoletoArquivoRemessa (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
    select B.idBoleto, null, '01', B.dtEmissao, 1 from cardBoleto B where B.nnNossoNumero = '71';
end $$;
