-- The collection agency's return files at a group's volume: the lines are staged as they came and each one's
-- registration and invoice are found by joins over the whole file (no look-up per line), with the staged
-- rows' statistics taken so that the joins are planned for their real number; the settlement and the report
-- of what was passed over are one statement, and the paid invoices are locked (in one order) only after the
-- file and its details are written. Same checks, answers and results as before.
create or replace function SPIcntArquivoCobrancaRet(
    p_nmArquivo varchar, p_nnTipoLayout integer, p_nnLinha integer[], p_nnCobranca bigint[], p_cdOcorrencia varchar[],
    p_dtOcorrencia date[], p_vlPago numeric[], p_dtPago date[], p_cdContrato bigint[],
    out p_idArquivoRetorno integer, out p_qtDetalhes integer, out p_qtBaixadas integer, out p_qtJaPagas integer,
    out p_qtDesconhecidas integer, out p_dsRelatorio text, out p_Retorno integer)
language plpgsql set work_mem = '64MB' as $$
declare
    v_n integer := coalesce(array_length(p_nnLinha, 1), 0);
    v_usuario integer := fnUsuarioSessao();
    v_login varchar := fnLoginSessao();
    v_filial integer;
    v_linha integer;
    v_erro varchar;
begin
    p_Retorno := -1;
    p_qtDetalhes := 0; p_qtBaixadas := 0; p_qtJaPagas := 0; p_qtDesconhecidas := 0;
    if not fnChecaPermissao(array[119020000], 'Sem permissão para processar arquivos de cobrança!') then
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' or p_nnTipoLayout is null or p_nnTipoLayout not in (1, 2) then
        perform fnAvisa('Arquivo inválido. Não é RET nem TXT');
        return;
    end if;
    if coalesce(array_length(p_cdOcorrencia, 1), 0) <> v_n
       or (p_nnTipoLayout = 1 and coalesce(array_length(p_nnCobranca, 1), 0) <> v_n)
       or (p_nnTipoLayout = 2 and (coalesce(array_length(p_dtOcorrencia, 1), 0) <> v_n
                                   or coalesce(array_length(p_vlPago, 1), 0) <> v_n
                                   or coalesce(array_length(p_dtPago, 1), 0) <> v_n
                                   or coalesce(array_length(p_cdContrato, 1), 0) <> v_n)) then
        perform fnAvisa('As listas do arquivo de retorno não têm o mesmo tamanho.');
        return;
    end if;

    -- The lines as rows, each with its registration (layout 1: by its number; layout 2: the contract's
    -- latest live one) and, in layout 2, the registration's contract's first invoice due in the payment month.
    create temp table if not exists tmpRetornoCobranca (
        i integer not null, linha integer, nnCobranca bigint, cd varchar, dtOc date, vl numeric, dtPg date,
        contrato bigint, cob integer, fat integer) on commit drop;
    delete from tmpRetornoCobranca;
    if p_nnTipoLayout = 1 then
        insert into tmpRetornoCobranca (linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i, cob)
        select L.*, CB.idCobranca
          from unnest(p_nnLinha, p_nnCobranca, p_cdOcorrencia, p_dtOcorrencia, p_vlPago, p_dtPago, p_cdContrato)
               with ordinality L(linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i)
          left join cntCobranca CB on CB.nnCobranca = L.nnCobranca;
    else
        insert into tmpRetornoCobranca (linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i, cob, fat)
        with L as materialized (
            select * from unnest(p_nnLinha, p_nnCobranca, p_cdOcorrencia, p_dtOcorrencia, p_vlPago, p_dtPago, p_cdContrato)
                   with ordinality L(linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i)),
        R as (
            select distinct on (L.i) L.i, CB.idCobranca as cob, CB.idContrato
              from L join cntContrato C on C.cdContrato = L.contrato
              join cntCobranca CB on CB.idContrato = C.idContrato and not CB.flCancelada
             order by L.i, CB.idCobranca desc),
        F as (
            select distinct on (L.i) L.i, F.idFatura as fat
              from L join R on R.i = L.i
              join cntFatura F on F.idContrato = R.idContrato and not F.flExcluida
                              and F.dtVencimento >= date_trunc('month', L.dtPg)
                              and F.dtVencimento < date_trunc('month', L.dtPg) + interval '1 month'
             order by L.i, F.dtVencimento, F.idFatura)
        select L.*, R.cob, F.fat
          from L left join R on R.i = L.i left join F on F.i = L.i;
    end if;
    analyze tmpRetornoCobranca;

    select min(linha) into v_linha from tmpRetornoCobranca where cd is null or cd !~ '^[0-9]{2}$';
    if v_linha is not null then
        raise exception using errcode = 'QV002', message = format('Linha %s: código de ocorrência inválido.', v_linha);
    end if;
    if p_nnTipoLayout = 2 then
        -- Cheap bounds first; the checks' own messages only for the first line outside them.
        select linha, coalesce(fnValidaData(dtPg, 'Data de pagamento'), fnValidaData(dtOc, 'Data da ocorrência'),
                               fnValidaValorMonetario(vl, 'Valor pago'))
          into v_linha, v_erro
          from tmpRetornoCobranca
         where dtPg is null or vl is null or contrato is null
            or not (dtPg >= date '1900-01-01' and dtPg < date '2101-01-01')
            or not (coalesce(dtOc, date '2000-01-01') >= date '1900-01-01' and coalesce(dtOc, date '2000-01-01') < date '2101-01-01')
            or not (vl >= 0 and vl < 1e13)
         order by i limit 1;
        if v_linha is not null then
            raise exception using errcode = 'QV002',
                message = format('Linha %s: %s', v_linha, coalesce(v_erro, 'data de pagamento, valor ou contrato ausente.'));
        end if;
    end if;

    select U.idFilial into v_filial from segUsuario U where U.idPessoa = v_usuario;
    -- The same file twice: the second waits on the name's unique key for the first and then does nothing.
    insert into cntArquivoCobrancaRet (nmArquivo, nnTipoLayout, dtProcessamento, idUsuarioProcessa)
    values (trim(p_nmArquivo), p_nnTipoLayout, now(), v_usuario)
    on conflict (nmArquivo) do nothing
    returning idArquivoRetorno into p_idArquivoRetorno;
    if p_idArquivoRetorno is null then
        perform fnAvisa('O arquivo já foi processado.');
        return;
    end if;

    insert into cntArquivoCobrancaRet_Detalhes (idArquivoRetorno, cdOcorrencia, dtOcorrencia, idFatura, idCobranca)
    select p_idArquivoRetorno, cd, case when p_nnTipoLayout = 2 then dtOc end, fat, cob
      from tmpRetornoCobranca where cob is not null order by i;
    get diagnostics p_qtDetalhes = row_count;

    if p_nnTipoLayout = 1 then
        select count(*), string_agg(format('Linha %s: cobrança %s não encontrada.', linha, nnCobranca), E'\n' order by i)
          into p_qtDesconhecidas, p_dsRelatorio
          from tmpRetornoCobranca where cob is null;
        p_Retorno := p_idArquivoRetorno;
        return;
    end if;

    -- The invoices reported paid, locked in one order; an unpaid one is settled by its first paying line,
    -- at that line's date and value; its service lines at their own values. Then what was passed over, by
    -- line: unknown contracts, invoices already paid, paid lines without invoice.
    perform 1 from cntFatura F
     where F.idFatura in (select fat from tmpRetornoCobranca where cd = '02' and fat is not null)
     order by F.idFatura for update of F;
    with primeira as (
        select distinct on (fat) fat, i, dtPg, vl from tmpRetornoCobranca
         where cd = '02' and fat is not null order by fat, i),
    baixa as (
        update cntFatura F
           set dtPago = P.dtPg, vlPago = P.vl, idPessoaBaixa = v_usuario, idFilialBaixa = v_filial,
               nmLoginAlteracao = v_login, dtAlteracao = now()
          from primeira P
         where F.idFatura = P.fat and F.dtPago is null and F.vlPago is null
        returning F.idFatura),
    servicos as (
        update cntServicoFatura SF set vlPago = SF.vlServico from baixa B where SF.idFatura = B.idFatura returning 1),
    baixadas as (
        select P.i from primeira P join baixa B on B.idFatura = P.fat),
    M as (
        select T.i, case
                   when T.cob is null then format('Linha %s: contrato %s sem cobrança cadastrada.', T.linha, T.contrato)
                   when T.cd = '02' and T.fat is null
                       then format('Linha %s: contrato %s sem fatura com vencimento em %s.', T.linha, T.contrato,
                                   to_char(T.dtPg, 'MM/YYYY'))
                   when T.cd = '02' and BX.i is null then format('Linha %s: fatura %s já paga.', T.linha, T.fat)
                  end as texto,
               T.cob is null as desconhecida,
               T.cd = '02' and T.cob is not null and T.fat is not null and BX.i is null as jaPaga
          from tmpRetornoCobranca T left join baixadas BX on BX.i = T.i)
    select (select count(*) from baixadas), count(*) filter (where desconhecida), count(*) filter (where jaPaga),
           string_agg(texto, E'\n' order by i)
      into p_qtBaixadas, p_qtDesconhecidas, p_qtJaPagas, p_dsRelatorio
      from M where texto is not null;
    p_Retorno := p_idArquivoRetorno;
end $$;

-- The remittance's rows: the check for card data without the key reads the files' details only when no key
-- was given. Same rows, in the same order, and the same refusal.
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
    -- Whether a file carries card data matters only without the key: with it, the details are not read twice.
    if coalesce(p_dsChaveSegredo, '') = '' then
        if exists (select 1 from cntArquivoCobranca_Detalhes D join cntCobranca C on C.idCobranca = D.idCobranca
                    where D.idArquivoCobranca = any(p_ids) and (C.nnCartaoCredito is not null or C.cdSegurancaCartao is not null)) then
            perform fnAvisa('Chave de segredos não configurada: os dados do cartão não podem ser lidos.');
            return;
        end if;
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
