-- The cashier who settles an invoice at the desk also cancels its pending boleto and automatic debit
-- (a cancellation queued, an unsent boleto removed, the BV write-off recorded), with the desk's right
-- alone, once the invoice is paid. Registering boletos, the undo of an online step and every other
-- right stay as they were.

-- True when the session user may settle at the desk and the invoice is already paid.
create or replace function fnCancelaNaBaixa(p_idFatura integer) returns boolean
language plpgsql stable as $$
begin
    if p_idFatura is null then
        return false;
    end if;
    if not fnTemPermissao(103010000) then
        return false;
    end if;
    return exists (select 1 from cntFatura F where F.idFatura = p_idFatura and F.dtPago is not null);
end $$;

-- The invoice of a boleto of the bank; null for an unknown bank or boleto.
create or replace function fnFaturaDoBoleto(p_idBanco integer, p_idBoleto integer) returns integer
language plpgsql stable as $$
declare
    v_tabela text := lower((fnTabelaBoleto(p_idBanco)).nmTabela);
    v_idFatura integer;
begin
    if v_tabela is null or to_regclass(v_tabela) is null or p_idBoleto is null then
        return null;
    end if;
    execute format('select idFatura from %I where idBoleto = $1', v_tabela) into v_idFatura using p_idBoleto;
    return v_idFatura;
end $$;

-- A queue row for a boleto of the bank: the moment is the server's, the user the session's.
create or replace function SPI_BoletoArquivoRemessa(p_idBanco integer, p_idContaBancaria integer, p_idBoleto integer,
                                                    p_idArquivoRemessa integer, p_cdMovimento varchar,
                                                    out p_idBoletoArquivoRemessa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text;
    v_naBaixa boolean := false;
begin
    -- A cancellation of a paid invoice's boleto is part of the desk's settlement.
    if p_cdMovimento = '02' then
        v_naBaixa := fnCancelaNaBaixa(fnFaturaDoBoleto(p_idBanco, p_idBoleto));
    end if;
    if not v_naBaixa then
        if not fnChecaPermissao(array[192800001, 192800002, 109000012, 109000013, 106020000, 106031000],
                                'Sem permissão para movimentar boletos.') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    if p_cdMovimento is null or p_cdMovimento not in ('01', '02', 'PX') then
        raise exception 'Código de movimento de remessa inválido: %.', p_cdMovimento;
    end if;
    v_tabela := fnTabelaBoletoExigida(p_idBanco);
    execute format('insert into %I (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
                    values ($1, $2, $3, localtimestamp, $4) returning idBoletoArquivoRemessa', v_tabela || 'arquivoremessa')
       into p_idBoletoArquivoRemessa using p_idBoleto, p_idArquivoRemessa, p_cdMovimento, fnUsuarioSessao();
    p_Retorno := p_idBoletoArquivoRemessa;
end $$;

create or replace function SPD_BoletoArquivoRemessa(p_idBanco integer, p_idContaBancaria integer,
                                                    p_idBoletoArquivoRemessa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text := fnTabelaBoletoExigida(p_idBanco);
    v_desfaz boolean;
    v_idFatura integer;
begin
    -- The "PX" row of a boleto without PIX data, queued by this same user: an online step undone.
    execute format('select exists (select 1 from %I R join %I B on B.idBoleto = R.idBoleto
                                    where R.idBoletoArquivoRemessa = $1 and R.cdMovimento = ''PX''
                                      and R.idArquivoRemessa = 1 and B.codQrcode is null
                                      and R.idUsuarioMovimento = fnUsuarioSessao())',
                   v_tabela || 'arquivoremessa', v_tabela)
       into v_desfaz using p_idBoletoArquivoRemessa;
    if v_desfaz then
        if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
            p_Retorno := -1;
            return;
        end if;
        execute format('delete from %I where idBoletoArquivoRemessa = $1', v_tabela || 'arquivoremessa')
          using p_idBoletoArquivoRemessa;
    else
        execute format('select B.idFatura from %I R join %I B on B.idBoleto = R.idBoleto
                         where R.idBoletoArquivoRemessa = $1', v_tabela || 'arquivoremessa', v_tabela)
           into v_idFatura using p_idBoletoArquivoRemessa;
        -- The desk cancels the boleto of the invoice it has just settled.
        if not fnCancelaNaBaixa(v_idFatura) then
            if not fnChecaPermissao(array[192800002, 109000013], 'Sem permissão para cancelar boletos.') then
                p_Retorno := -1;
                return;
            end if;
        end if;
        -- Only a registration not yet sent may leave the queue.
        execute format('delete from %I where idBoletoArquivoRemessa = $1 and idArquivoRemessa is null and cdMovimento = ''01''',
                       v_tabela || 'arquivoremessa')
          using p_idBoletoArquivoRemessa;
    end if;
    get diagnostics p_Retorno = row_count;
    p_Retorno := case when p_Retorno = 1 then 0 else -1 end;
end $$;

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

-- Records the write-off to send (one open per boleto); the key of the open one.
create or replace function SPIfinBoletoBaixaPendente(p_idBoleto integer, out p_idBaixaPendente integer,
                                                     out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    -- The desk sends the write-off of the boleto of the invoice it has just settled.
    if not fnCancelaNaBaixa((select B.idFatura from finBoleto B where B.idBoleto = p_idBoleto)) then
        if not fnChecaPermissao(array[192800001, 192800002, 109000012, 109000013, 106020000, 106031000],
                                'Sem permissão para movimentar boletos.') then
            return;
        end if;
    end if;
    if not exists (select 1 from finBoleto B where B.idBoleto = p_idBoleto) then
        perform fnAvisa('Boleto não encontrado para a baixa no banco.');
        return;
    end if;
    insert into finBoletoBaixaPendente (idBoleto, idUsuario)
    values (p_idBoleto, fnUsuarioSessao())
    on conflict (idBoleto) where dtResolvido is null do nothing
    returning idBaixaPendente into p_idBaixaPendente;
    if p_idBaixaPendente is null then
        select P.idBaixaPendente into p_idBaixaPendente from finBoletoBaixaPendente P
         where P.idBoleto = p_idBoleto and P.dtResolvido is null;
    end if;
    p_Retorno := p_idBaixaPendente;
end $$;

-- Cancels one debit. While no inclusion has gone to the bank the unsent inclusion and the debit are
-- removed together; once one has gone, a cancellation ("1") is queued unless there are already as many
-- cancellations as sent inclusions. p_flFeito tells whether anything was done.
create or replace function SPD_Debito(p_idBanco integer, p_idDebito integer, out p_flFeito boolean,
                                      out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text;
    v_fila text;
    v_naoEnviado integer;
    v_enviados integer;
    v_cancelamentos integer;
begin
    -- The desk cancels the debit of the invoice it has just settled.
    if not fnCancelaNaBaixa((select D.idFatura from vwDebitoUnificado D
                              where D.idBancoDebito = p_idBanco and D.idDebito = p_idDebito)) then
        if not fnChecaPermissao(array[193000002, 109000015, 102031014, 106020000],
                                'Sem permissão para cancelar débito automático.') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    v_tabela := fnTabelaDebito(p_idBanco);
    v_fila := v_tabela || 'arquivoremessa';
    -- The debit row is locked first, so two cancels of one debit run one after the other.
    execute format('select 1 from %I where idDebito = $1 for update', v_tabela) using p_idDebito;
    execute format($f$
        select (select min(idDebitoArquivoRemessa) from %1$I where idDebito = $1 and cdMovimento = '0'
                   and idArquivoRemessa is null),
               (select count(*) from %1$I where idDebito = $1 and cdMovimento = '0' and idArquivoRemessa is not null),
               (select count(*) from %1$I where idDebito = $1 and cdMovimento = '1') $f$, v_fila)
       into v_naoEnviado, v_enviados, v_cancelamentos using p_idDebito;
    p_flFeito := false;
    if v_enviados <= 0 then
        if v_naoEnviado is not null then
            execute format('delete from %I where idDebitoArquivoRemessa = $1', v_fila) using v_naoEnviado;
            if p_idBanco = 1 then
                delete from caixaDebitoOptante where idDebito = p_idDebito;
            end if;
            execute format('delete from %I where idDebito = $1', v_tabela) using p_idDebito;
            p_flFeito := true;
        end if;
    elsif v_cancelamentos < v_enviados then
        execute format('insert into %I (idDebito, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
                        values ($1, null, ''1'', localtimestamp, $2)', v_fila)
          using p_idDebito, fnUsuarioSessao();
        p_flFeito := true;
    end if;
    p_Retorno := 0;
end $$;
