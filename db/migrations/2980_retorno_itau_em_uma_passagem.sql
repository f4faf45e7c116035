-- The Itaú return file in one pass over its details: the lines are unnested once, each boleto is looked up
-- once, and the paid boletos are settled in place. Same checks, answers and rows as before.
--
-- A boleto row is written once at issue and updated once when it is paid; half of each page is left free
-- so that the payment's update stays on the row's page and leaves the indexes alone (a HOT update), for the
-- rows written from now on.
alter table cardBoletoItau set (fillfactor = 50);

create or replace function SPIcardArquivoRetornoItau(p_nnArquivoRetorno integer, p_dtGeracao timestamp,
    p_idUsuarioProcessa integer, p_nnNossoNumero varchar[], p_cdMovimento varchar[], p_dtOcorrencia timestamp[],
    p_vlTarifa numeric[], p_vlPrincipal numeric[], p_dtCredito timestamp[], p_cdContaCreditada varchar[],
    out p_idArquivoRetorno integer, out p_qtProcessados integer, out p_qtBaixados integer, out p_Retorno integer)
language plpgsql set work_mem = '64MB' as $$
declare
    v_usuario integer := fnUsuarioSessao();
    v_falha varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106040100], 'Sem permissão para processar arquivos de retorno da Tavoro Negócios!') then
        return;
    end if;
    v_falha := fnFalhaRetornoOndrela(p_nnNossoNumero, p_cdMovimento, p_dtOcorrencia, p_vlTarifa, p_vlPrincipal, p_dtCredito,
                                     array[6, 7, 8]);
    if v_falha is null and coalesce(cardinality(p_cdContaCreditada), -1) <> cardinality(p_nnNossoNumero) then
        v_falha := 'Arquivo de retorno sem detalhes legíveis.';
    end if;
    if v_falha is not null then
        perform fnAvisa(v_falha);
        return;
    end if;
    insert into cardArquivoRetornoItau (nnArquivoRetorno, dtGeracao, idUsuarioProcessa)
    values (p_nnArquivoRetorno, p_dtGeracao, v_usuario)
    returning idArquivoRetorno into p_idArquivoRetorno;
    -- The details as fnDetalhesRetornoOndrela gives them, each with the first boleto of its number.
    with D as materialized (
        select X.ordem, X.mov, X.conta, X.mov::integer in (6, 7, 8) as paga, X.oc, X.cred, X.tarifa, X.valor, K.idBoleto
          from (select d.ordem, trim(d.nn) as nn, trim(d.mov)::varchar as mov, d.oc, d.tarifa, d.valor, d.cred,
                       left(trim(d.conta), 20)::varchar as conta
                  from unnest(p_nnNossoNumero, p_cdMovimento, p_dtOcorrencia, p_vlTarifa, p_vlPrincipal, p_dtCredito,
                              p_cdContaCreditada) with ordinality as d(nn, mov, oc, tarifa, valor, cred, conta, ordem)) X
          cross join lateral (select min(B.idBoleto) as idBoleto from cardBoletoItau B
                               where ltrim(trim(B.nnNossoNumero), '0') = ltrim(X.nn, '0')) K
         where K.idBoleto is not null),
    I as (
        insert into cardBoletoArquivoRetornoItau (idBoleto, idArquivoRetorno, cdMovimento, dtPago, dtCredito, vlLiquido,
                                                  dtTarifa, vlTarifa, flBoletoPago, cdContaCreditada)
        select D.idBoleto, p_idArquivoRetorno, D.mov,
               case when D.paga then D.oc end, case when D.paga then D.cred end,
               case when D.paga then D.valor + coalesce(D.tarifa, 0) end,
               case when D.paga then D.oc end, case when D.paga then D.tarifa end, D.paga, D.conta
          from D order by D.ordem
        returning idBoletoArquivoRetorno, idBoleto, flBoletoPago, dtPago, dtCredito, vlLiquido, dtTarifa, vlTarifa),
    P as (
        select distinct on (I.idBoleto) I.idBoleto, I.dtPago, I.dtCredito, I.vlLiquido, I.dtTarifa, I.vlTarifa
          from I where I.flBoletoPago
         order by I.idBoleto, I.idBoletoArquivoRetorno),
    U as (
        update cardBoletoItau B set dtPago = P.dtPago, dtCredito = P.dtCredito, vlLiquido = P.vlLiquido,
               dtTarifa = P.dtTarifa, vlTarifa = P.vlTarifa, dtProcessamento = localtimestamp,
               idUsuarioProcessa = v_usuario, flBaixadaManualmente = false
          from P where B.idBoleto = P.idBoleto and B.dtProcessamento is null
        returning 1)
    select (select count(*) from I), (select count(*) from U) into p_qtProcessados, p_qtBaixados;
    p_Retorno := p_idArquivoRetorno;
end $$;
