-- The branches a user works for: the user's own branch and those its visibility list names. A writer
-- that touches a row of a branch (an invoice, a payment, a withdrawal, a request) asks these before it
-- writes, so a user of one branch cannot reach another's money from any client.

create or replace function fnFilialNoEscopo(p_idFilial integer) returns boolean
language plpgsql stable as $$
declare
    v_id integer := fnUsuarioSessao();
begin
    if v_id is null or p_idFilial is null then
        return false;
    end if;
    return exists (select 1 from segUsuario U where U.idPessoa = v_id and U.idFilial = p_idFilial)
        or exists (select 1 from segVisibilidadeFilial VF where VF.idUsuario = v_id and VF.idFilial = p_idFilial);
end $$;

-- The check with its notice: true when the branch is the session user's; otherwise the notice (the
-- caller's text, or the usual one) and false.
create or replace function fnChecaFilialEscopo(p_idFilial integer, p_mensagem varchar default null) returns boolean
language plpgsql as $$
begin
    if fnFilialNoEscopo(p_idFilial) then
        return true;
    end if;
    perform fnAvisa(coalesce(p_mensagem, 'Operação recusada: o registro é de uma filial fora das filiais do usuário.'));
    return false;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnfilialnoescopo'), ('fnchecafilialescopo') on conflict do nothing;
