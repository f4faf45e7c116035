-- An online registration the bank did not complete leaves nothing behind: its issuer takes back the
-- "PX" queue row (file 1, no QR code recorded on the boleto) and then the boleto itself, with the
-- right to issue boletos. Everything else keeps the cancellation right and the rules it had.

create or replace function SPD_BoletoArquivoRemessa(p_idBanco integer, p_idContaBancaria integer,
                                                    p_idBoletoArquivoRemessa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text := fnTabelaBoletoExigida(p_idBanco);
    v_desfaz boolean;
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
        if not fnChecaPermissao(array[192800002, 109000013], 'Sem permissão para cancelar boletos.') then
            p_Retorno := -1;
            return;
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
begin
    -- A boleto the bank may know (a queue row sent, or any row left) is never deleted.
    execute format('select count(*) from %I where idBoleto = $1', v_tabela || 'arquivoremessa')
       into v_enviados using p_idBoleto;
    execute format('select codQrcode is null from %I where idBoleto = $1', v_tabela) into v_semPix using p_idBoleto;
    -- Without queue rows and PIX data it is what an undone online step left: its issuer may remove it.
    if not fnChecaPermissao(case when v_enviados = 0 and coalesce(v_semPix, false)
                                 then array[192800001, 109000012, 106020000, 106031000, 192800002, 109000013]
                                 else array[192800002, 109000013] end,
                            'Sem permissão para cancelar boletos.') then
        p_Retorno := -1;
        return;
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
