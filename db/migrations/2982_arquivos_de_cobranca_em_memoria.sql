-- The collection agency's files at a group's volume: the remittance's rows name their file once per file,
-- not once per row, and the rows of a file, the retroactive coupons and the Itaú and agency returns sort
-- their rows in memory rather than on disk. Same rows, in the same order.
create or replace function fnLinhasArquivoCobranca(p_ids integer[], p_dsChaveSegredo varchar)
returns table (idArquivoCobranca integer, nnArquivo integer, nnArquivoDia integer, dtGeracaoArquivo timestamp,
               nmArquivo varchar, cdOcorrenciaArquivo varchar, cdTipoCobranca varchar, nnUnidadeConsumidora varchar,
               dtFaturamento date, dtVencimento date, flPessoaFisica boolean, nmTitularConta varchar,
               nmRazaoSocial varchar, cdCPFCNPJTitular varchar, cdRGInscEst varchar, dtNascimento date, dsEMail varchar,
               dsEndereco varchar, nnEndereco varchar, nmBairro varchar, nmCidade varchar, cdUF varchar, cdCEP varchar,
               cdConcessionaria varchar, dsComplemento varchar, dsTelefone1 varchar, dsTelefone2 varchar,
               dsCelular varchar, nmPai varchar, nmMae varchar, dtVencimentoPrimeira date, vlParcela numeric,
               qtParcelas integer, nnCobranca integer, nnCliente varchar, nnAgencia varchar, nnDigitoAgencia varchar,
               nnConta varchar, nnDigitoConta varchar, cdOperacaoConta varchar, nnCartaoCredito varchar,
               cdSegurancaCartao varchar, dsValidadeCartao varchar, flVencimentoUtil boolean, nnDiasUteis integer)
language plpgsql stable set work_mem = '64MB' as $$
begin
    if not fnChecaPermissao(array[119010000], 'Sem permissão para gerar arquivos de cobrança!') then
        return;
    end if;
    if exists (select 1 from cntArquivoCobranca_Detalhes D join cntCobranca C on C.idCobranca = D.idCobranca
                where D.idArquivoCobranca = any(p_ids) and (C.nnCartaoCredito is not null or C.cdSegurancaCartao is not null))
       and coalesce(p_dsChaveSegredo, '') = '' then
        perform fnAvisa('Chave de segredos não configurada: os dados do cartão não podem ser lidos.');
        return;
    end if;
    return query
    select A.idArquivoCobranca, A.nnArquivo, A.nnArquivoDia, A.dtGeracao, A.nmNome,
           CD.cdOcorrencia, C.cdTipoCobranca, C.nnUnidadeConsumidora, C.dtFaturamento, C.dtVencimento, C.flPessoaFisica,
           C.nmTitularConta, C.nmRazaoSocial, C.cdCPFCNPJTitular, C.cdRGInscEst, C.dtNascimento, C.dsEMail, C.dsEndereco,
           C.nnEndereco, C.nmBairro, C.nmCidade, C.cdUF, C.cdCEP, C.cdConcessionaria, C.dsComplemento, C.dsTelefone1,
           C.dsTelefone2, C.dsCelular, C.nmPai, C.nmMae, C.dtVencimentoPrimeira, C.vlParcela, C.qtParcelas, C.nnCobranca,
           C.nnCliente, C.nnAgencia, C.nnDigitoAgencia, C.nnConta, C.nnDigitoConta, C.cdOperacaoConta,
           case when C.nnCartaoCredito is null then null
                else pgp_sym_decrypt(dearmor(C.nnCartaoCredito), p_dsChaveSegredo)::varchar end,
           case when C.cdSegurancaCartao is null then null
                else pgp_sym_decrypt(dearmor(C.cdSegurancaCartao), p_dsChaveSegredo)::varchar end,
           C.dsValidadeCartao, C.flVencimentoUtil, C.nnDiasUteis
      from (select A.idArquivoCobranca, A.nnArquivo, A.nnArquivoDia, A.dtGeracao,
                   fnNomeArquivoCobranca(A.dtGeracao, A.nnArquivoDia) as nmNome
              from cntArquivoCobranca A where A.idArquivoCobranca = any(p_ids) offset 0) A
      join cntArquivoCobranca_Detalhes CD on CD.idArquivoCobranca = A.idArquivoCobranca
      join cntCobranca C on C.idCobranca = CD.idCobranca
     order by A.dtGeracao, A.idArquivoCobranca, CD.idArquivoCobranca_Detalhes;
end $$;

alter function SPGeraCuponsRetroativos() set work_mem = '64MB';
alter function SPIcntArquivoCobrancaRet(varchar, integer, integer[], bigint[], varchar[], date[], numeric[], date[], bigint[])
    set work_mem = '64MB';
