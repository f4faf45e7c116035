-- A boleto is written only for an invoice of the caller's branches that is neither paid nor deleted, checked
-- in one statement over every invoice of the batch; a boleto's printed mark, PIX data and removal need its
-- invoice in the caller's branches. The remittance queue and the bank's write-offs keep their own rules.

-- The invoices a batch of boletos is for: each one (when it exists) open and of the caller's branches; the
-- first that is not, with the notice, makes it false. One statement over the whole list.
create or replace function fnChecaFaturasParaBoleto(p_idFaturas integer[]) returns boolean
language plpgsql as $$
declare
    v_idFatura integer;
    v_paga boolean;
    v_excluida boolean;
begin
    select F.idFatura, F.dtPago is not null or F.vlPago is not null, F.flExcluida
      into v_idFatura, v_paga, v_excluida
      from (select distinct J.id from unnest(p_idFaturas) as J(id) where J.id is not null) J
      join cntFatura F on F.idFatura = J.id
      cross join lateral (select fnFilialDaFatura(F.idFatura) as idFilial) B
     where F.flExcluida or F.dtPago is not null or F.vlPago is not null
        or (B.idFilial is not null and not fnFilialNoEscopo(B.idFilial))
     order by F.idFatura
     limit 1;
    if v_idFatura is null then
        return true;
    end if;
    perform fnAvisa(case when v_excluida then format('A fatura %s foi excluída: não se gera boleto para ela.', v_idFatura)
                         when v_paga then format('A fatura %s já está paga: não se gera boleto para ela.', v_idFatura)
                         else format('Operação recusada: a fatura %s é de uma filial fora das filiais do usuário.', v_idFatura)
                    end);
    return false;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnchecafaturasparaboleto') on conflict do nothing;

-- Inserts the complete boleto rows, the n-th element of every list belonging to the n-th boleto (each with a
-- nosso número this session drew for the bank), and queues each one's registration: "01" without a file, or
-- "PX" with file 1 when the batch goes to the bank online. The queue rows carry the server's moment and the
-- session's user. Returns the boletos with their queue rows in the order given; none, after the notice, when
-- a value or a date of a boleto is not acceptable, or an invoice is paid, deleted or of another branch.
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
    if not fnChecaFaturasParaBoleto(p_idFatura) then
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
-- A boleto of the banks' APIs, for an open invoice of the caller's branches.
create or replace function SPIfinBoleto(
    p_idBanco integer, p_nmBanco varchar, p_idContaBancaria integer, p_idFatura integer, p_cdBanco varchar,
    p_dsLocalPagamento varchar, p_nmCedente varchar, p_cdCNPJCedente varchar, p_dsAgenciaCodCedente varchar,
    p_cdCedente varchar, p_dsEnderecoCedente varchar, p_dtEmissao timestamp, p_dtDocumento timestamp,
    p_nnDocumento varchar, p_cdEspecieDoc varchar, p_nnEspecieDoc smallint, p_cdAceite varchar,
    p_nnNossoNumero varchar, p_dsNossoNumero varchar, p_cdCarteira varchar, p_cdEspecie varchar,
    p_vlDocumento numeric, p_dtVencimento timestamp, p_nmSacado varchar, p_cdCPFSacado varchar,
    p_nmEnderecoSacado varchar, p_nnEnderecoSacado varchar, p_nmBairroSacado varchar, p_nmCidadeSacado varchar,
    p_cdUFSacado varchar, p_cdCEPSacado varchar, p_cdCodBarras varchar, p_dsLinhaDigitavel varchar,
    p_dsInstrucoes1 varchar, p_dsInstrucoes2 varchar, p_dsInstrucoes3 varchar, p_dsInstrucoes4 varchar,
    p_dsInstrucoes5 varchar, p_dsInstrucoes6 varchar, p_idFilialEmite integer, p_flSacadoPessoaFisica boolean,
    out p_idBoleto integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    if not fnPodeGerarBoleto() then
        p_Retorno := -1;
        return;
    end if;
    if not fnChecaFaturasParaBoleto(array[p_idFatura]) then
        p_Retorno := -1;
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlDocumento, 'Valor do documento'),
                       fnValidaData(p_dtEmissao, 'Data de emissão'), fnValidaData(p_dtDocumento, 'Data do documento'),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        p_Retorno := -1;
        return;
    end if;
    insert into finBoleto (idBanco, nmBanco, idContaBancaria, idFatura, cdBanco, dsLocalPagamento, nmCedente,
                           cdCNPJCedente, dsAgenciaCodCedente, cdCedente, dsEnderecoCedente, dtEmissao, dtDocumento,
                           nnDocumento, cdEspecieDoc, nnEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero, cdCarteira,
                           cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado,
                           nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras,
                           dsLinhaDigitavel, dsInstrucoes1, dsInstrucoes2, dsInstrucoes3, dsInstrucoes4, dsInstrucoes5,
                           dsInstrucoes6, idFilialEmite, flSacadoPessoaFisica)
    values (fnChave(p_idBanco), p_nmBanco, p_idContaBancaria, p_idFatura, p_cdBanco, p_dsLocalPagamento, p_nmCedente,
            p_cdCNPJCedente, p_dsAgenciaCodCedente, p_cdCedente, p_dsEnderecoCedente, p_dtEmissao, p_dtDocumento,
            p_nnDocumento, p_cdEspecieDoc, p_nnEspecieDoc, p_cdAceite, p_nnNossoNumero, p_dsNossoNumero, p_cdCarteira,
            p_cdEspecie, p_vlDocumento, p_dtVencimento, p_nmSacado, p_cdCPFSacado, p_nmEnderecoSacado,
            p_nnEnderecoSacado, p_nmBairroSacado, p_nmCidadeSacado, p_cdUFSacado, p_cdCEPSacado, p_cdCodBarras,
            p_dsLinhaDigitavel, p_dsInstrucoes1, p_dsInstrucoes2, p_dsInstrucoes3, p_dsInstrucoes4, p_dsInstrucoes5,
            p_dsInstrucoes6, fnChave(p_idFilialEmite), p_flSacadoPessoaFisica)
    returning idBoleto into p_idBoleto;
    p_Retorno := p_idBoleto;
end $$;
-- Removes a boleto of an invoice of the caller's branches that the bank cannot know.
create or replace function SPD_Boleto(p_idBanco integer, p_idContaBancaria integer, p_idBoleto integer,
                                      out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text := fnTabelaBoletoExigida(p_idBanco);
    v_enviados integer;
    v_semPix boolean;
    v_idFatura integer;
begin
    -- A boleto the bank may know (a queue row sent, or any row left) is never deleted.
    execute format('select count(*) from %I where idBoleto = $1', v_tabela || 'arquivoremessa')
       into v_enviados using p_idBoleto;
    execute format('select codQrcode is null, idFatura from %I where idBoleto = $1', v_tabela)
       into v_semPix, v_idFatura using p_idBoleto;
    if v_idFatura is not null and not fnChecaFilialDaFatura(v_idFatura) then
        p_Retorno := -1;
        return;
    end if;
    -- The desk removes the unsent boleto of the invoice it has just settled.
    if not fnCancelaNaBaixa(v_idFatura) then
        -- Without queue rows and PIX data it is what an undone online step left: its issuer may remove it.
        if not fnChecaPermissao(case when v_enviados = 0 and coalesce(v_semPix, false)
                                     then array[192800001, 109000012, 106020000, 106031000, 192800002, 109000013]
                                     else array[192800002, 109000013] end,
                                'Sem permissão para cancelar boletos.') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    if v_enviados > 0 then
        perform fnAvisa('O boleto ainda tem movimentos de remessa e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    execute format('delete from %I where idBoleto = $1', v_tabela) using p_idBoleto;
    get diagnostics p_Retorno = row_count;
    p_Retorno := case when p_Retorno = 1 then 0 else -1 end;
end $$;
-- The printed mark of a boleto of an invoice of the caller's branches; the boleto printing screens may set it too.
create or replace function SPU_Boleto_flImpresso(p_idBanco integer, p_idContaBancaria integer, p_idBoleto integer,
                                                 p_flImpresso integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192800003, 192800001, 109000012, 105910000, 106060014],
                            'Sem permissão para imprimir boletos.') then
        p_Retorno := -1;
        return;
    end if;
    if not fnChecaFilialDaFatura(fnFaturaDoBoleto(p_idBanco, p_idBoleto)) then
        p_Retorno := -1;
        return;
    end if;
    execute format('update %I set flImpresso = $2 where idBoleto = $1', fnTabelaBoletoExigida(p_idBanco))
      using p_idBoleto, coalesce(p_flImpresso, 0) <> 0;
    get diagnostics p_Retorno = row_count;
    p_Retorno := case when p_Retorno = 1 then 0 else -1 end;
end $$;
-- The PIX data of a boleto of an invoice of the caller's branches; the bank's line and barcode replace the computed ones when it sends them.
create or replace function SPU_Boleto_Pix(p_idBanco integer, p_idBoleto integer, p_codQrCode varchar,
                                          p_codUrlQrCode varchar, p_dsLinhaDigitavel varchar, p_cdCodBarras varchar,
                                          out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
        p_Retorno := -1;
        return;
    end if;
    if not fnChecaFilialDaFatura(fnFaturaDoBoleto(p_idBanco, p_idBoleto)) then
        p_Retorno := -1;
        return;
    end if;
    execute format('update %I set codQrcode = $2, codUrlQrcode = $3,
                           dsLinhaDigitavel = coalesce(nullif(trim($4), ''''), dsLinhaDigitavel),
                           cdCodBarras = coalesce(nullif(trim($5), ''''), cdCodBarras)
                     where idBoleto = $1', fnTabelaBoletoExigida(p_idBanco))
      using p_idBoleto, p_codQrCode, p_codUrlQrCode, p_dsLinhaDigitavel, p_cdCodBarras;
    get diagnostics p_Retorno = row_count;
    p_Retorno := case when p_Retorno = 1 then 0 else -1 end;
end $$;
-- What the bank returned for a boleto registered online, of an invoice of the caller's branches; an empty nosso número keeps the stored one.
create or replace function SPUfinBoleto_PIX(p_idBoleto integer, p_codQrCode varchar, p_codUrlQrCode text,
                                            p_dsLinhaDigitavel varchar, p_cdCodBarras varchar,
                                            p_nnNossoNumero varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnPodeGerarBoleto() then
        p_Retorno := -1;
        return;
    end if;
    if not fnChecaFilialDaFatura((select B.idFatura from finBoleto B where B.idBoleto = p_idBoleto)) then
        p_Retorno := -1;
        return;
    end if;
    update finBoleto
       set codQrCode = p_codQrCode, codUrlQrCode = p_codUrlQrCode, dsLinhaDigitavel = p_dsLinhaDigitavel,
           cdCodBarras = p_cdCodBarras,
           nnNossoNumero = coalesce(nullif(trim(p_nnNossoNumero), ''), nnNossoNumero)
     where idBoleto = p_idBoleto;
    p_Retorno := case when found then 0 else -1 end;
end $$;
