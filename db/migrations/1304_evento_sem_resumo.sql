-- A flagged event whose summary is blank can still be switched off: a blank summary is refused only when
-- it would replace a written one.
create or replace function SPUcntEventoContrato(p_idEventoContrato integer, p_dtEvento timestamp, p_dsSuma text,
                                                p_flAvisar boolean, p_idTipoEvento integer, p_idContrato integer,
                                                p_idPessoa integer, p_idMotivoCancelamento integer,
                                                out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102031000], 'Sem permissão para alterar as mensagens do contrato!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsSuma), '') = ''
       and exists (select 1 from cntEventoContrato
                    where idEventoContrato = p_idEventoContrato and coalesce(trim(dsSuma), '') <> '') then
        p_Retorno := -1;
        return;
    end if;
    update cntEventoContrato
       set dtEvento = coalesce(p_dtEvento, dtEvento), dsSuma = p_dsSuma, flAvisar = coalesce(p_flAvisar, false),
           idTipoEvento = coalesce(p_idTipoEvento, idTipoEvento), idMotivoCancelamento = p_idMotivoCancelamento
     where idEventoContrato = p_idEventoContrato
       and idContrato = p_idContrato;
    p_Retorno := case when found then 0 else -1 end;
end $$;
