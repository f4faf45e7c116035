-- Boletos of a batch travel as one typed list per column instead of one JSON object per boleto: the server
-- reads thousands of rows without parsing a document of megabytes, and writes them with their queue rows
-- in one statement as before. The JSON form stays, turned into the same lists.

-- Inserts the complete boleto rows, the n-th element of every list belonging to the n-th boleto (each with a
-- nosso número this session drew for the bank), and queues each one's registration: "01" without a file, or
-- "PX" with file 1 when the batch goes to the bank online. The queue rows carry the server's moment and the
-- session's user. Returns the boletos with their queue rows in the order given; none, after the notice, when
-- a value or a date of a boleto is not acceptable.
create or replace function SPI_BoletoLote(
    p_idBanco integer, p_flOnline boolean,
    p_idFatura integer[], p_nnNossoNumero bigint[], p_dsLocalPagamento varchar[], p_nmCedente varchar[],
    p_cdCNPJCedente varchar[], p_dsAgenciaCodCedente varchar[], p_cdCedente varchar[],
    p_dsEnderecoCedente varchar[], p_dtEmissao timestamp[], p_dtDocumento timestamp[], p_dtVencimento timestamp[],
    p_nnDocumento varchar[], p_cdEspecieDoc varchar[], p_nnEspecieDoc integer[], p_cdAceite varchar[],
    p_dsNossoNumero varchar[], p_cdCarteira varchar[], p_vlDocumento numeric[], p_nmSacado varchar[],
    p_cdCPFSacado varchar[], p_nmEnderecoSacado varchar[], p_nnEnderecoSacado varchar[],
    p_nmBairroSacado varchar[], p_nmCidadeSacado varchar[], p_cdUFSacado varchar[], p_cdCEPSacado varchar[],
    p_cdCodBarras varchar[], p_dsLinhaDigitavel varchar[], p_dsInstrucoes1 varchar[], p_dsInstrucoes2 varchar[],
    p_dsInstrucoes3 varchar[], p_dsInstrucoes4 varchar[], p_dsInstrucoes5 varchar[], p_dsInstrucoes6 varchar[],
    p_idFilialEmite integer[], p_flSacadoPessoaFisica boolean[], p_codQrcode varchar[], p_codUrlQrcode varchar[],
    p_vlDesconto numeric[], p_dtLimiteDesconto timestamp[])
returns table (idBoleto integer, idBoletoArquivoRemessa integer)
language plpgsql as $$
declare
    v_tabela text;
    v_sequencia text;
    v_usuario integer;
    v_erro varchar;
    v_falta integer;
    v_ultimo bigint;
    v_qtd integer;
    v_distintos integer;
    v_menor bigint;
    v_maior bigint;
    v_duvida bigint;
    v_semFatura integer;
    v_desconto boolean := p_idBanco in (6, 7);
begin
    if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    v_tabela := fnTabelaBoletoExigida(p_idBanco);
    v_sequencia := 'seq' || v_tabela || '_nnnossonumero';
    v_qtd := coalesce(cardinality(p_idFatura), 0);
    if v_qtd = 0 then
        return;
    end if;
    -- Every list holds one element per boleto.
    if exists (select 1
                 from unnest(array[cardinality(p_nnNossoNumero), cardinality(p_dsLocalPagamento),
                                   cardinality(p_nmCedente), cardinality(p_cdCNPJCedente),
                                   cardinality(p_dsAgenciaCodCedente), cardinality(p_cdCedente),
                                   cardinality(p_dsEnderecoCedente), cardinality(p_dtEmissao),
                                   cardinality(p_dtDocumento), cardinality(p_dtVencimento), cardinality(p_nnDocumento),
                                   cardinality(p_cdEspecieDoc), cardinality(p_nnEspecieDoc), cardinality(p_cdAceite),
                                   cardinality(p_dsNossoNumero), cardinality(p_cdCarteira), cardinality(p_vlDocumento),
                                   cardinality(p_nmSacado), cardinality(p_cdCPFSacado),
                                   cardinality(p_nmEnderecoSacado), cardinality(p_nnEnderecoSacado),
                                   cardinality(p_nmBairroSacado), cardinality(p_nmCidadeSacado),
                                   cardinality(p_cdUFSacado), cardinality(p_cdCEPSacado), cardinality(p_cdCodBarras),
                                   cardinality(p_dsLinhaDigitavel), cardinality(p_dsInstrucoes1),
                                   cardinality(p_dsInstrucoes2), cardinality(p_dsInstrucoes3),
                                   cardinality(p_dsInstrucoes4), cardinality(p_dsInstrucoes5),
                                   cardinality(p_dsInstrucoes6), cardinality(p_idFilialEmite),
                                   cardinality(p_flSacadoPessoaFisica), cardinality(p_codQrcode),
                                   cardinality(p_codUrlQrcode), cardinality(p_vlDesconto),
                                   cardinality(p_dtLimiteDesconto)]) c
                where c is distinct from v_qtd) then
        raise exception 'As listas dos boletos não têm todas o mesmo tamanho.';
    end if;
    -- One pass over the lists: the first row whose value or date a plain comparison leaves in doubt (NaN sorts
    -- above every number, the infinities fall outside the bounds), the numbers, and the rows without invoice.
    select min(J.n) filter (
               where not ((J.vlDocumento is null or (J.vlDocumento >= 0 and J.vlDocumento < 9999999999999.995))
                          and (J.vlDesconto is null or (J.vlDesconto >= 0 and J.vlDesconto < 9999999999999.995))
                          and (J.dtEmissao is null or (J.dtEmissao >= '1900-01-01' and J.dtEmissao < '2101-01-01'))
                          and (J.dtDocumento is null or (J.dtDocumento >= '1900-01-01' and J.dtDocumento < '2101-01-01'))
                          and (J.dtVencimento is null
                               or (J.dtVencimento >= '1900-01-01' and J.dtVencimento < '2101-01-01'))
                          and (J.dtLimiteDesconto is null
                               or (J.dtLimiteDesconto >= '1900-01-01' and J.dtLimiteDesconto < '2101-01-01')))),
           count(distinct J.nnNossoNumero), min(J.nnNossoNumero), max(J.nnNossoNumero),
           count(*) filter (where J.idFatura is null)
      into v_duvida, v_distintos, v_menor, v_maior, v_semFatura
      from unnest(p_vlDocumento, p_vlDesconto, p_dtEmissao, p_dtDocumento, p_dtVencimento, p_dtLimiteDesconto,
                  p_nnNossoNumero, p_idFatura) with ordinality
           as J(vlDocumento, vlDesconto, dtEmissao, dtDocumento, dtVencimento, dtLimiteDesconto, nnNossoNumero,
                idFatura, n);
    -- From the first row in doubt on, the reason the checks give.
    if v_duvida is not null then
        select e into v_erro
          from (select coalesce(fnValidaValorMonetario(J.vlDocumento, 'Valor do documento'),
                                fnValidaValorMonetario(J.vlDesconto, 'Desconto'),
                                fnValidaData(J.dtEmissao, 'Data de emissão'),
                                fnValidaData(J.dtDocumento, 'Data do documento'),
                                fnValidaData(J.dtVencimento, 'Data de vencimento'),
                                fnValidaData(J.dtLimiteDesconto, 'Data limite do desconto')) as e, J.n
                  from unnest(p_vlDocumento, p_vlDesconto, p_dtEmissao, p_dtDocumento, p_dtVencimento,
                              p_dtLimiteDesconto) with ordinality
                       as J(vlDocumento, vlDesconto, dtEmissao, dtDocumento, dtVencimento, dtLimiteDesconto, n)
                 where J.n >= v_duvida) x
         where e is not null order by x.n limit 1;
    end if;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if v_semFatura > 0 then
        raise exception 'Boleto sem fatura.';
    end if;
    select J.id into v_falta from unnest(p_idFatura) as J(id)
     where not exists (select 1 from cntFatura F where F.idFatura = J.id) limit 1;
    if found then
        raise exception 'A fatura % não existe.', v_falta;
    end if;
    -- Every number must be one this session drew from the bank's sequence, once.
    begin
        v_ultimo := currval(v_sequencia);
    exception when object_not_in_prerequisite_state then
        v_ultimo := null;
    end;
    if v_distintos <> v_qtd or v_menor is null or v_menor <= 0 or v_ultimo is null or v_maior > v_ultimo then
        raise exception 'Nosso número de boleto não reservado para este banco.';
    end if;
    return query execute format($f$
        with novos as (
            insert into %1$I (idFatura, nnNossoNumero, dsLocalPagamento, nmCedente, cdCNPJCedente, dsAgenciaCodCedente,
                   cdCedente, dsEnderecoCedente, dtEmissao, dtDocumento, nnDocumento, cdEspecieDoc, nnEspecieDoc,
                   cdAceite, dsNossoNumero, cdCarteira, cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado,
                   nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado,
                   cdCodBarras, dsLinhaDigitavel, dsInstrucoes1, dsInstrucoes2, dsInstrucoes3, dsInstrucoes4,
                   dsInstrucoes5, dsInstrucoes6, idFilialEmite, flImpresso, flSacadoPessoaFisica, codQrcode,
                   codUrlQrcode %3$s)
            select J.idFatura, J.nnNossoNumero::text, J.dsLocalPagamento, J.nmCedente, J.cdCNPJCedente,
                   J.dsAgenciaCodCedente, J.cdCedente, J.dsEnderecoCedente, J.dtEmissao, J.dtDocumento, J.nnDocumento,
                   J.cdEspecieDoc, J.nnEspecieDoc, J.cdAceite, J.dsNossoNumero, J.cdCarteira, 'R$', J.vlDocumento,
                   J.dtVencimento, J.nmSacado, J.cdCPFSacado, J.nmEnderecoSacado, J.nnEnderecoSacado, J.nmBairroSacado,
                   J.nmCidadeSacado, J.cdUFSacado, J.cdCEPSacado, J.cdCodBarras, J.dsLinhaDigitavel, J.dsInstrucoes1,
                   J.dsInstrucoes2, J.dsInstrucoes3, J.dsInstrucoes4, J.dsInstrucoes5, J.dsInstrucoes6,
                   J.idFilialEmite, false, J.flSacadoPessoaFisica, J.codQrcode, J.codUrlQrcode %4$s
              from unnest($4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22,
                          $23, $24, $25, $26, $27, $28, $29, $30, $31, $32, $33, $34, $35, $36, $37, $38, $39, $40,
                          $41, $42, $43) with ordinality
                   as J(idFatura, nnNossoNumero, dsLocalPagamento, nmCedente, cdCNPJCedente, dsAgenciaCodCedente,
                        cdCedente, dsEnderecoCedente, dtEmissao, dtDocumento, dtVencimento, nnDocumento, cdEspecieDoc,
                        nnEspecieDoc, cdAceite, dsNossoNumero, cdCarteira, vlDocumento, nmSacado, cdCPFSacado,
                        nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado,
                        cdCodBarras, dsLinhaDigitavel, dsInstrucoes1, dsInstrucoes2, dsInstrucoes3, dsInstrucoes4,
                        dsInstrucoes5, dsInstrucoes6, idFilialEmite, flSacadoPessoaFisica, codQrcode, codUrlQrcode,
                        vlDesconto, dtLimiteDesconto, ordem)
             order by J.ordem
            returning idBoleto),
        fila as (
            insert into %2$I (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
            select N.idBoleto, case when $1 then 1 end, case when $1 then 'PX' else '01' end, localtimestamp, $2
              from novos N order by N.idBoleto
            returning idBoleto, idBoletoArquivoRemessa)
        select F.idBoleto, F.idBoletoArquivoRemessa from fila F order by F.idBoleto $f$,
        v_tabela, v_tabela || 'arquivoremessa',
        case when v_desconto then ', vlDesconto, dtLimiteDesconto' else '' end,
        case when v_desconto then ', J.vlDesconto, J.dtLimiteDesconto' else '' end)
        using coalesce(p_flOnline, false), v_usuario, null::integer,
              p_idFatura, p_nnNossoNumero, p_dsLocalPagamento, p_nmCedente, p_cdCNPJCedente, p_dsAgenciaCodCedente,
              p_cdCedente, p_dsEnderecoCedente, p_dtEmissao, p_dtDocumento, p_dtVencimento, p_nnDocumento,
              p_cdEspecieDoc, p_nnEspecieDoc, p_cdAceite, p_dsNossoNumero, p_cdCarteira, p_vlDocumento, p_nmSacado,
              p_cdCPFSacado, p_nmEnderecoSacado, p_nnEnderecoSacado, p_nmBairroSacado, p_nmCidadeSacado,
              p_cdUFSacado, p_cdCEPSacado, p_cdCodBarras, p_dsLinhaDigitavel, p_dsInstrucoes1, p_dsInstrucoes2,
              p_dsInstrucoes3, p_dsInstrucoes4, p_dsInstrucoes5, p_dsInstrucoes6, p_idFilialEmite,
              p_flSacadoPessoaFisica, p_codQrcode, p_codUrlQrcode, p_vlDesconto, p_dtLimiteDesconto;
end $$;

-- The same boletos as one JSON object per boleto, keys as the columns in lower case: turned into the lists.
create or replace function SPI_Boleto(p_idBanco integer, p_boletos jsonb, p_flOnline boolean)
returns table (idBoleto integer, idBoletoArquivoRemessa integer)
language plpgsql as $$
declare
    r record;
begin
    if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
        return;
    end if;
    if jsonb_typeof(p_boletos) is distinct from 'array' then
        raise exception 'Os boletos devem vir numa lista.';
    end if;
    if jsonb_array_length(p_boletos) = 0 then
        return;
    end if;
    begin
        select array_agg(J.idFatura order by J.ordinality) as idFatura,
               array_agg(J.nnNossoNumero order by J.ordinality) as nnNossoNumero,
               array_agg(J.dsLocalPagamento order by J.ordinality) as dsLocalPagamento,
               array_agg(J.nmCedente order by J.ordinality) as nmCedente,
               array_agg(J.cdCNPJCedente order by J.ordinality) as cdCNPJCedente,
               array_agg(J.dsAgenciaCodCedente order by J.ordinality) as dsAgenciaCodCedente,
               array_agg(J.cdCedente order by J.ordinality) as cdCedente,
               array_agg(J.dsEnderecoCedente order by J.ordinality) as dsEnderecoCedente,
               array_agg(J.dtEmissao order by J.ordinality) as dtEmissao,
               array_agg(J.dtDocumento order by J.ordinality) as dtDocumento,
               array_agg(J.dtVencimento order by J.ordinality) as dtVencimento,
               array_agg(J.nnDocumento order by J.ordinality) as nnDocumento,
               array_agg(J.cdEspecieDoc order by J.ordinality) as cdEspecieDoc,
               array_agg(J.nnEspecieDoc order by J.ordinality) as nnEspecieDoc,
               array_agg(J.cdAceite order by J.ordinality) as cdAceite,
               array_agg(J.dsNossoNumero order by J.ordinality) as dsNossoNumero,
               array_agg(J.cdCarteira order by J.ordinality) as cdCarteira,
               array_agg(J.vlDocumento order by J.ordinality) as vlDocumento,
               array_agg(J.nmSacado order by J.ordinality) as nmSacado,
               array_agg(J.cdCPFSacado order by J.ordinality) as cdCPFSacado,
               array_agg(J.nmEnderecoSacado order by J.ordinality) as nmEnderecoSacado,
               array_agg(J.nnEnderecoSacado order by J.ordinality) as nnEnderecoSacado,
               array_agg(J.nmBairroSacado order by J.ordinality) as nmBairroSacado,
               array_agg(J.nmCidadeSacado order by J.ordinality) as nmCidadeSacado,
               array_agg(J.cdUFSacado order by J.ordinality) as cdUFSacado,
               array_agg(J.cdCEPSacado order by J.ordinality) as cdCEPSacado,
               array_agg(J.cdCodBarras order by J.ordinality) as cdCodBarras,
               array_agg(J.dsLinhaDigitavel order by J.ordinality) as dsLinhaDigitavel,
               array_agg(J.dsInstrucoes1 order by J.ordinality) as dsInstrucoes1,
               array_agg(J.dsInstrucoes2 order by J.ordinality) as dsInstrucoes2,
               array_agg(J.dsInstrucoes3 order by J.ordinality) as dsInstrucoes3,
               array_agg(J.dsInstrucoes4 order by J.ordinality) as dsInstrucoes4,
               array_agg(J.dsInstrucoes5 order by J.ordinality) as dsInstrucoes5,
               array_agg(J.dsInstrucoes6 order by J.ordinality) as dsInstrucoes6,
               array_agg(J.idFilialEmite order by J.ordinality) as idFilialEmite,
               array_agg(J.flSacadoPessoaFisica order by J.ordinality) as flSacadoPessoaFisica,
               array_agg(J.codQrcode order by J.ordinality) as codQrcode,
               array_agg(J.codUrlQrcode order by J.ordinality) as codUrlQrcode,
               array_agg(J.vlDesconto order by J.ordinality) as vlDesconto,
               array_agg(J.dtLimiteDesconto order by J.ordinality) as dtLimiteDesconto
          into r
          from rows from (jsonb_to_recordset(p_boletos) as (idFatura integer, nnNossoNumero bigint,
               dsLocalPagamento varchar, nmCedente varchar, cdCNPJCedente varchar, dsAgenciaCodCedente varchar,
               cdCedente varchar, dsEnderecoCedente varchar, dtEmissao timestamp, dtDocumento timestamp,
               nnDocumento varchar, cdEspecieDoc varchar, nnEspecieDoc integer, cdAceite varchar,
               dsNossoNumero varchar, cdCarteira varchar, vlDocumento numeric, dtVencimento timestamp,
               nmSacado varchar, cdCPFSacado varchar, nmEnderecoSacado varchar, nnEnderecoSacado varchar,
               nmBairroSacado varchar, nmCidadeSacado varchar, cdUFSacado varchar, cdCEPSacado varchar,
               cdCodBarras varchar, dsLinhaDigitavel varchar, dsInstrucoes1 varchar, dsInstrucoes2 varchar,
               dsInstrucoes3 varchar, dsInstrucoes4 varchar, dsInstrucoes5 varchar, dsInstrucoes6 varchar,
               idFilialEmite integer, flSacadoPessoaFisica boolean, codQrcode varchar, codUrlQrcode varchar,
               vlDesconto numeric, dtLimiteDesconto timestamp)) with ordinality as J;
    exception when data_exception then
        perform fnAvisa('Boleto com valor ou data em formato inválido.');
        return;
    end;
    return query
        select L.idBoleto, L.idBoletoArquivoRemessa
          from SPI_BoletoLote(p_idBanco, p_flOnline, r.idFatura, r.nnNossoNumero, r.dsLocalPagamento, r.nmCedente,
                              r.cdCNPJCedente, r.dsAgenciaCodCedente, r.cdCedente, r.dsEnderecoCedente, r.dtEmissao,
                              r.dtDocumento, r.dtVencimento, r.nnDocumento, r.cdEspecieDoc, r.nnEspecieDoc,
                              r.cdAceite, r.dsNossoNumero, r.cdCarteira, r.vlDocumento, r.nmSacado, r.cdCPFSacado,
                              r.nmEnderecoSacado, r.nnEnderecoSacado, r.nmBairroSacado, r.nmCidadeSacado,
                              r.cdUFSacado, r.cdCEPSacado, r.cdCodBarras, r.dsLinhaDigitavel, r.dsInstrucoes1,
                              r.dsInstrucoes2, r.dsInstrucoes3, r.dsInstrucoes4, r.dsInstrucoes5, r.dsInstrucoes6,
                              r.idFilialEmite, r.flSacadoPessoaFisica, r.codQrcode, r.codUrlQrcode, r.vlDesconto,
                              r.dtLimiteDesconto) L;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spi_boletolote') on conflict do nothing;
