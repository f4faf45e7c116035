-- Contract events: the CPF typed after login belongs to no contract. Its event is written with a
-- contract key of 0, stored as null; a missing key (null) is still refused.
create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean, p_idTipoEvento integer,
                                                 p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,
                                                 out p_idEventoContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_idContrato is null or coalesce(trim(p_dsSuma), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
    values (coalesce(p_dtEvento, localtimestamp), p_dsSuma, coalesce(p_flAvisar, false), p_idTipoEvento, fnChave(p_idContrato),
            v_id, p_idMotivoCancelamento)
    returning idEventoContrato into p_idEventoContrato;
    p_Retorno := p_idEventoContrato;
end $$;
