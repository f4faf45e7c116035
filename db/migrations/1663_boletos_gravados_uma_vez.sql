-- Boletos written once: the dispatcher draws the nosso números of a batch, computes each boleto from its
-- number and inserts the complete rows with their queue rows in one statement. The numbered stub and the
-- update that filled it are gone.

drop function if exists SPU_Boleto(integer, jsonb);
drop function if exists SPI_Boleto_nnNossoNumero(integer, integer[]);
create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
delete from segRotinaPrograma where nmRotina in ('spu_boleto', 'spi_boleto_nnnossonumero');

-- The next p_quantidade nosso números of the bank, in the order drawn (ascending); a number wider than the
-- bank's field is refused (the sequence is never cut).
create or replace function SPI_Boleto_NossosNumeros(p_idBanco integer, p_quantidade integer)
returns bigint[]
language plpgsql as $$
declare
    v_tabela text;
    v_digitos integer := (fnTabelaBoleto(p_idBanco)).nnDigitos;
    v_numeros bigint[];
begin
    if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
        return null;
    end if;
    v_tabela := fnTabelaBoletoExigida(p_idBanco);
    if coalesce(p_quantidade, 0) <= 0 then
        return '{}';
    end if;
    if p_quantidade > 100000 then
        raise exception 'No máximo 100000 boletos por vez.';
    end if;
    execute format('select array_agg(nextval(%L) order by g) from generate_series(1, $1) g',
                   'seq' || v_tabela || '_nnnossonumero')
       into v_numeros using p_quantidade;
    -- The last number drawn is the largest.
    if length(v_numeros[p_quantidade]::text) > v_digitos then
        raise exception 'O nosso número % não cabe nos % dígitos do banco; a sequência do banco se esgotou.',
            v_numeros[p_quantidade], v_digitos;
    end if;
    return v_numeros;
end $$;

-- Inserts the complete boleto rows (one JSON object per boleto, keys as the columns, in the order given, each
-- with a nosso número this session drew for the bank) and queues each one's registration: "01" without a
-- file, or "PX" with file 1 when the batch goes to the bank online. The queue rows carry the server's moment
-- and the session's user. Returns the boletos with their queue rows in the order given; none, after the
-- notice, when a value or a date of a boleto is not acceptable.
create or replace function SPI_Boleto(p_idBanco integer, p_boletos jsonb, p_flOnline boolean)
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
    if jsonb_typeof(p_boletos) is distinct from 'array' then
        raise exception 'Os boletos devem vir numa lista.';
    end if;
    -- One pass over the list: the first row whose value or date a plain comparison leaves in doubt (NaN sorts
    -- above every number, the infinities fall outside the bounds), the numbers, and the rows without invoice.
    begin
        select min(J.ordinality) filter (
                   where not ((J.vlDocumento is null or (J.vlDocumento >= 0 and J.vlDocumento < 9999999999999.995))
                              and (J.vlDesconto is null or (J.vlDesconto >= 0 and J.vlDesconto < 9999999999999.995))
                              and (J.dtEmissao is null or (J.dtEmissao >= '1900-01-01' and J.dtEmissao < '2101-01-01'))
                              and (J.dtDocumento is null or (J.dtDocumento >= '1900-01-01' and J.dtDocumento < '2101-01-01'))
                              and (J.dtVencimento is null
                                   or (J.dtVencimento >= '1900-01-01' and J.dtVencimento < '2101-01-01'))
                              and (J.dtLimiteDesconto is null
                                   or (J.dtLimiteDesconto >= '1900-01-01' and J.dtLimiteDesconto < '2101-01-01')))),
               count(*), count(distinct J.nnNossoNumero), min(J.nnNossoNumero), max(J.nnNossoNumero),
               count(*) filter (where J.idFatura is null)
          into v_duvida, v_qtd, v_distintos, v_menor, v_maior, v_semFatura
          from rows from (jsonb_to_recordset(p_boletos) as (vlDocumento numeric, vlDesconto numeric,
               dtEmissao timestamp, dtDocumento timestamp, dtVencimento timestamp, dtLimiteDesconto timestamp,
               nnNossoNumero bigint, idFatura integer)) with ordinality as J;
        -- From the first row in doubt on, the reason the checks give.
        if v_duvida is not null then
            select e into v_erro
              from (select coalesce(fnValidaValorMonetario(J.vlDocumento, 'Valor do documento'),
                                    fnValidaValorMonetario(J.vlDesconto, 'Desconto'),
                                    fnValidaData(J.dtEmissao, 'Data de emissão'),
                                    fnValidaData(J.dtDocumento, 'Data do documento'),
                                    fnValidaData(J.dtVencimento, 'Data de vencimento'),
                                    fnValidaData(J.dtLimiteDesconto, 'Data limite do desconto')) as e, J.ordinality as nn
                      from rows from (jsonb_to_recordset(p_boletos) as (vlDocumento numeric, vlDesconto numeric,
                           dtEmissao timestamp, dtDocumento timestamp, dtVencimento timestamp,
                           dtLimiteDesconto timestamp)) with ordinality as J
                     where J.ordinality >= v_duvida) x
             where e is not null order by x.nn limit 1;
        end if;
    exception when data_exception then
        v_erro := 'Boleto com valor ou data em formato inválido.';
    end;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if v_qtd = 0 then
        return;
    end if;
    if v_semFatura > 0 then
        raise exception 'Boleto sem fatura.';
    end if;
    select J.idFatura into v_falta from jsonb_to_recordset(p_boletos) as J(idFatura integer)
     where not exists (select 1 from cntFatura F where F.idFatura = J.idFatura) limit 1;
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
              from rows from (jsonb_to_recordset($1) as (idFatura integer, nnNossoNumero bigint,
                   dsLocalPagamento varchar, nmCedente varchar, cdCNPJCedente varchar, dsAgenciaCodCedente varchar,
                   cdCedente varchar, dsEnderecoCedente varchar, dtEmissao timestamp, dtDocumento timestamp,
                   nnDocumento varchar, cdEspecieDoc varchar, nnEspecieDoc integer, cdAceite varchar,
                   dsNossoNumero varchar, cdCarteira varchar, vlDocumento numeric, dtVencimento timestamp,
                   nmSacado varchar, cdCPFSacado varchar, nmEnderecoSacado varchar, nnEnderecoSacado varchar,
                   nmBairroSacado varchar, nmCidadeSacado varchar, cdUFSacado varchar, cdCEPSacado varchar,
                   cdCodBarras varchar, dsLinhaDigitavel varchar, dsInstrucoes1 varchar, dsInstrucoes2 varchar,
                   dsInstrucoes3 varchar, dsInstrucoes4 varchar, dsInstrucoes5 varchar, dsInstrucoes6 varchar,
                   idFilialEmite integer, flSacadoPessoaFisica boolean, codQrcode varchar, codUrlQrcode varchar,
                   vlDesconto numeric, dtLimiteDesconto timestamp)) with ordinality as J
             order by J.ordinality
            returning idBoleto),
        fila as (
            insert into %2$I (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
            select N.idBoleto, case when $2 then 1 end, case when $2 then 'PX' else '01' end, localtimestamp, $3
              from novos N order by N.idBoleto
            returning idBoleto, idBoletoArquivoRemessa)
        select F.idBoleto, F.idBoletoArquivoRemessa from fila F order by F.idBoleto $f$,
        v_tabela, v_tabela || 'arquivoremessa',
        case when v_desconto then ', vlDesconto, dtLimiteDesconto' else '' end,
        case when v_desconto then ', J.vlDesconto, J.dtLimiteDesconto' else '' end)
        using p_boletos, coalesce(p_flOnline, false), v_usuario;
end $$;

insert into segRotinaPrograma (nmRotina) values ('spi_boleto_nossosnumeros'), ('spi_boleto') on conflict do nothing;
