-- The collection agency's instalment return: its lines are matched to their registrations and invoices in
-- one pass (each line joined to its contracts' live registrations and their invoices of the payment month,
-- the first of each line's rows kept) instead of three passes over the staged lines joined again by line;
-- the settled invoices come back from their update with their paying line, not joined to the lines again.
-- Same registration and invoice for every line, same checks, answers, report and results as before.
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
        -- One pass: each line joined to its contracts' live registrations and their invoices due in the
        -- payment month; of a line's rows, the first in the order (latest registration, then the earliest
        -- invoice) is kept.
        insert into tmpRetornoCobranca (linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i, cob, fat)
        select distinct on (L.i) L.*, CB.idCobranca, F.idFatura
          from unnest(p_nnLinha, p_nnCobranca, p_cdOcorrencia, p_dtOcorrencia, p_vlPago, p_dtPago, p_cdContrato)
               with ordinality L(linha, nnCobranca, cd, dtOc, vl, dtPg, contrato, i)
          left join cntContrato C on C.cdContrato = L.contrato
          left join cntCobranca CB on CB.idContrato = C.idContrato and not CB.flCancelada
          left join cntFatura F on F.idContrato = CB.idContrato and not F.flExcluida
                               and F.dtVencimento >= date_trunc('month', L.dtPg)
                               and F.dtVencimento < date_trunc('month', L.dtPg) + interval '1 month'
         order by L.i, CB.idCobranca desc nulls last, F.dtVencimento, F.idFatura;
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
        returning F.idFatura, P.i),
    servicos as (
        update cntServicoFatura SF set vlPago = SF.vlServico from baixa B where SF.idFatura = B.idFatura returning 1),
    baixadas as (
        select i from baixa),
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
