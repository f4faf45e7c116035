-- Booklet and boleto printing: the printed booklet and its months, the print history and event of a
-- print, the contract's "booklet printed for a request" mark, the marking of printed boletos from the
-- printing screens, and what the boleto pages show of each boleto.

alter table cntCarne add column if not exists idSolicitacao integer references cpdSolicitacao (idSolicitacao);
insert into cntEvento (idTipoEvento, dsEvento) overriding system value values (16, 'Impressão de Carnê')
on conflict (idTipoEvento) do nothing;

-- Codes of the screens that print booklets and boletos.
create or replace function fnCodigosImpressaoCarne() returns integer[]
language sql immutable as $$
    select array[105030000, 105280000, 105910000, 106060014, 109000198]
$$;

-- One printed booklet of a contract; its author is the session user.
create or replace function SPIcntCarne(p_idContrato integer, p_dtImpresso timestamp, p_idSolicitacao integer,
                                       out p_idCarne integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(fnCodigosImpressaoCarne(), 'Sem permissão para imprimir carnês nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntContrato where idContrato = p_idContrato) then
        perform fnAvisa('Contrato não encontrado para gravar o carnê.');
        p_Retorno := -1;
        return;
    end if;
    insert into cntCarne (idContrato, dtImpresso, idPessoaImprime, idSolicitacao)
    values (p_idContrato, coalesce(p_dtImpresso, localtimestamp), v_id, p_idSolicitacao)
    returning idCarne into p_idCarne;
    p_Retorno := p_idCarne;
end $$;

-- One reference month of a printed booklet.
create or replace function SPIcntFaturaCarne(p_idCarne integer, p_cdReferencia varchar, p_idFatura integer default null,
                                             out p_idFaturaCarne integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    if not fnChecaPermissao(fnCodigosImpressaoCarne(), 'Sem permissão para imprimir carnês nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    v_erro := fnValidaReferencia(trim(p_cdReferencia));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntCarne where idCarne = p_idCarne) then
        perform fnAvisa('Carnê não encontrado.');
        p_Retorno := -1;
        return;
    end if;
    insert into cntFaturaCarne (idCarne, idFatura, cdReferencia)
    values (p_idCarne, p_idFatura, trim(p_cdReferencia))
    returning idFaturaCarne into p_idFaturaCarne;
    p_Retorno := p_idFaturaCarne;
end $$;

-- The history row of a print (kinds 7 annex, 8 booklet, 9 boleto), at the server's clock, by the session user.
create or replace function SPIcntHistoricoImpressao(p_idTipoHistorico integer, p_dsHistorico varchar, p_cdContrato integer,
                                                    p_idFilial integer, out p_idHistoricoContrato integer,
                                                    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(fnCodigosImpressaoCarne(), 'Sem permissão para imprimir carnês nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idTipoHistorico not in (7, 8, 9) or p_cdContrato is null or coalesce(trim(p_dsHistorico), '') = '' then
        perform fnAvisa('Histórico de impressão inválido.');
        p_Retorno := -1;
        return;
    end if;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    values (p_idTipoHistorico, left(p_dsHistorico, 500), localtimestamp, v_id, p_cdContrato, p_idFilial)
    returning idHistoricoContrato into p_idHistoricoContrato;
    p_Retorno := p_idHistoricoContrato;
end $$;

-- The contract event of a printed booklet (type 16), at the server's clock, by the session user.
create or replace function SPIcntEventoImpressao(p_idContrato integer, p_dsSuma text,
                                                 out p_idEventoContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(fnCodigosImpressaoCarne(), 'Sem permissão para imprimir carnês nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntContrato where idContrato = p_idContrato) or coalesce(trim(p_dsSuma), '') = '' then
        perform fnAvisa('Evento de impressão inválido.');
        p_Retorno := -1;
        return;
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa)
    values (localtimestamp, p_dsSuma, false, 16, p_idContrato, v_id)
    returning idEventoContrato into p_idEventoContrato;
    p_Retorno := p_idEventoContrato;
end $$;

-- A booklet or boleto was printed for an attended request: the contract is marked.
create or replace function SPUcntContratoFlImprimeCarne(p_idContrato integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(fnCodigosImpressaoCarne(), 'Sem permissão para imprimir carnês nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update cntContrato set flImprimeCarne = true where idContrato = p_idContrato;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- The printed mark of a boleto; the boleto printing screens may set it too.
create or replace function SPU_Boleto_flImpresso(p_idBanco integer, p_idContaBancaria integer, p_idBoleto integer,
                                                 p_flImpresso integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192800003, 192800001, 109000012, 105910000, 106060014],
                            'Sem permissão para imprimir boletos.') then
        p_Retorno := -1;
        return;
    end if;
    execute format('update %I set flImpresso = $2 where idBoleto = $1', fnTabelaBoletoExigida(p_idBanco))
      using p_idBoleto, coalesce(p_flImpresso, 0) <> 0;
    get diagnostics p_Retorno = row_count;
    p_Retorno := case when p_Retorno = 1 then 0 else -1 end;
end $$;

-- What a boleto page shows of a boleto besides the unified view: payer, payer's document, payment date and
-- the bank's nosso número, read from the bank's own table (columns it lacks come back Null).
create or replace function fnBoletoImpressao(p_idBanco integer, p_idBoleto integer)
returns table (nmSacado text, cdCPFSacado text, dtPagoBoleto timestamp, dsNossoNumero text)
language plpgsql stable as $$
declare
    v_tabela text := lower((fnTabelaBoleto(p_idBanco)).nmTabela);
    v_cols text[];
begin
    if v_tabela is null or to_regclass(v_tabela) is null then
        return;
    end if;
    select array_agg(c.column_name::text) into v_cols
      from information_schema.columns c where c.table_name = v_tabela;
    return query execute format(
        'select %s::text, %s::text, %s::timestamp, %s::text from %I B where B.idBoleto = $1',
        case when 'nmsacado' = any(v_cols) then 'B.nmSacado' else 'null' end,
        case when 'cdcpfsacado' = any(v_cols) then 'B.cdCPFSacado' else 'null' end,
        case when 'dtpago' = any(v_cols) then 'B.dtPago' else 'null' end,
        case when 'dsnossonumero' = any(v_cols) and 'nnnossonumero' = any(v_cols)
                  then 'coalesce(B.dsNossoNumero, B.nnNossoNumero::text)'
             when 'dsnossonumero' = any(v_cols) then 'B.dsNossoNumero'
             when 'nnnossonumero' = any(v_cols) then 'B.nnNossoNumero' else 'null' end,
        v_tabela)
      using p_idBoleto;
end $$;

-- The boletos of invoices as the printing screens show them, every bank alike: each invoice's current
-- boleto, or with p_todos every boleto of it (cancelled and replaced ones too), with the columns above.
create or replace function fnBoletosParaImpressao(p_idFaturas integer[], p_todos boolean)
returns table (idFatura integer, idBancoBoleto integer, idBoleto integer, vlDocumento numeric, BancoBoleto text,
               cdCodBarras text, dsLinhaDigitavel text, dtVencimento timestamp, nmSacado text, cdCPFSacado text,
               dtPagoBoleto timestamp, dsNossoNumero text)
language sql stable as $$
    select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel,
           B.dtVencimento, I.nmSacado, I.cdCPFSacado, I.dtPagoBoleto, I.dsNossoNumero
      from fnBoletosDasFaturas(p_idFaturas) B
      left join lateral fnBoletoImpressao(B.idBancoBoleto, B.idBoleto) I on true
     where coalesce(p_todos, false)
        or exists (select 1 from fnUltimoBoletoDasFaturas(array[B.idFatura]) U
                    where U.idBoleto = B.idBoleto and U.idBancoBoleto = B.idBancoBoleto)
$$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spicntcarne'), ('spicntfaturacarne'), ('spicnthistoricoimpressao'), ('spicnteventoimpressao'),
    ('spucntcontratoflimprimecarne'), ('fnboletoimpressao'), ('fncodigosimpressaocarne'), ('fnboletosparaimpressao')
on conflict do nothing;
