-- The desk's payment line, too, is dated with the server's moment (the caller's p_dtPagamento is no longer
-- read), as its header and the settlement are.

-- ---------------------------------------------------------------- the desk's payment lines
-- A payment line: the author is the session's user (p_idUsuario is not read); it carries money.
create or replace function SPIfinPagamento(out p_idPagamento integer, p_dtPagamento timestamp, p_vlPagamento numeric,
                                           p_idUsuario integer, p_idTipoPagamento integer, p_dsPagamento varchar,
                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := fnValidaValorMonetario(p_vlPagamento, 'Valor do pagamento');
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPagamento is null or round(p_vlPagamento, 2) <= 0 then
        perform fnAvisa('O valor do pagamento deve ser maior que zero.');
        return;
    end if;
    if not exists (select 1 from finTipoPagamento where idTipoPagamento = p_idTipoPagamento) then
        perform fnAvisa('Pagamento com forma de pagamento inexistente.');
        return;
    end if;
    if length(coalesce(p_dsPagamento, '')) > 150 then
        perform fnAvisa('As observações do pagamento passam de 150 caracteres.');
        return;
    end if;
    insert into finPagamento (dtPagamento, vlPagamento, idUsuario, idTipoPagamento, dsPagamento)
    values (localtimestamp, p_vlPagamento, fnUsuarioSessao(), p_idTipoPagamento, nullif(p_dsPagamento, ''))
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;
