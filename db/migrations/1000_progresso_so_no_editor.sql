-- A protocol's progress in a sprint is stored only when its editor is confirmed (the editor computes it
-- from the activity list); adding, changing or removing an activity leaves the stored value alone.
create or replace function SPIproAtividade(p_idProtocoloSprint integer, p_dsAtividade varchar, p_nrOrdem integer,
                                           p_flConcluida boolean, p_nrPeso integer, p_dtPrevisao timestamp,
                                           out p_idAtividade integer, out p_Retorno integer)
language plpgsql as $$
begin
    insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
    values (p_idProtocoloSprint, left(p_dsAtividade, 250), p_nrOrdem, coalesce(p_flConcluida, false),
            coalesce(p_nrPeso, 1), p_dtPrevisao)
    returning idAtividade into p_idAtividade;
    p_Retorno := p_idAtividade;
end $$;

create or replace function SPUproAtividade(p_idAtividade integer, p_idProtocoloSprint integer, p_dsAtividade varchar,
                                           p_nrOrdem integer, p_flConcluida boolean, p_nrPeso integer,
                                           p_dtPrevisao timestamp, out p_Retorno integer)
language plpgsql as $$
begin
    update proAtividade set idProtocoloSprint = p_idProtocoloSprint, dsAtividade = left(p_dsAtividade, 250),
           nrOrdem = p_nrOrdem, flConcluida = coalesce(p_flConcluida, false), nrPeso = coalesce(p_nrPeso, 1),
           dtPrevisao = p_dtPrevisao
     where idAtividade = p_idAtividade;
    p_Retorno := case when found then p_idAtividade else -1 end;
end $$;

create or replace function SPDproAtividade(p_idAtividade integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_ps integer;
begin
    delete from proAtividade where idAtividade = p_idAtividade returning idProtocoloSprint into v_ps;
    p_Retorno := case when v_ps is null then -1 else 0 end;
end $$;
