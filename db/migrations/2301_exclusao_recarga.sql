-- Removing a top-up launch: the codes of every sale window that removes one (the REST, form-post and network
-- sale windows and the audit), the launch's copy keeping the stock movement it held.
create or replace function SPDcardLancamento2(p_idLancamento integer, p_idUsuario integer, p_nmMSG varchar,
                                              out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[114000035, 107050002, 107051016, 106040030], 'Sem permissão para excluir recargas.') then
        return;
    end if;
    v_usuario := fnUsuarioObrigatorio();
    if v_usuario is null or not fnChecaLancamentoAberto(p_idLancamento) then
        return;
    end if;
    if length(coalesce(p_nmMSG, '')) > 250 then
        perform fnAvisa('O motivo pode ter no máximo 250 caracteres.');
        return;
    end if;
    insert into cardLancamentoExcluido (idLancamento, dtLancamento, vlLancamento, idUsuarioLancamento,
                                        idFilialLancamento, nmOperadora, flPIN, nnFonePIN, cdRV, cdCompraRVHub,
                                        cdNsuLote, idUsuarioExclusao, nmMSG, idMovimento)
    select L.idLancamento, L.dtLancamento, L.vlLancamento, L.idUsuarioLancamento, L.idFilialLancamento,
           L.nmOperadora, L.flPIN, L.nnFonePIN, L.cdRV, L.cdCompraRVHub, L.cdNsuLote, v_usuario, p_nmMSG,
           L.idMovimento
      from cardLancamento L where L.idLancamento = p_idLancamento;
    delete from cardLancamento where idLancamento = p_idLancamento;
    p_Retorno := 0;
end $$;
