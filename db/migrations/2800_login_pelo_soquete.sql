-- Tries of a login on the server's own socket.
-- On the socket the client has no address, and the workstation's name is whatever the client sends: a new
-- name per try would be a new source every time. There the source is the socket itself ('local'), whatever
-- name comes with the try, so 'LOGIN - Tentativas' wrong tries of a user reach the check in the window and no
-- more. Refusing the socket's tries for the whole window after them would let anybody on the server's
-- machine shut a user out with a handful of wrong tries; instead, past the limit, one try of that user
-- reaches the check each 'LOGIN - Espera no Soquete' seconds (30 by default) after the last one checked: the
-- user gets in after that short wait, and a guesser gets one password per wait. Tries over the network still
-- count per client address as before; the old digest's check is reached only through the same count.

create or replace function fnOrigemLogin(p_nmEstacao varchar) returns varchar
language sql stable as $$
    select coalesce(host(inet_client_addr()), 'local')::varchar
$$;

create or replace function fnTentativasEsgotadas(p_idPessoa integer, p_nmEstacao varchar) returns boolean
language sql stable as $$
    select fnFalhasRecentes(p_idPessoa, fnOrigemLogin(p_nmEstacao)) >= fnParametroLogin('LOGIN - Tentativas', 5)
       and (inet_client_addr() is not null
            or exists (select 1 from segFalhaLogin F
                        where F.idPessoa = p_idPessoa and F.nmOrigem = 'local' and F.dsMotivo = 'Senha errada'
                          and F.dtFalha > localtimestamp
                                    - make_interval(secs => fnParametroLogin('LOGIN - Espera no Soquete', 30))))
$$;

create or replace function fnMensagemBloqueioLogin() returns varchar
language sql stable as $$
    select case when inet_client_addr() is null
                then 'Foram feitas muitas tentativas de login erradas com este login neste servidor. Aguarde '
                     || fnParametroLogin('LOGIN - Espera no Soquete', 30) || ' segundos e tente de novo.'
                else 'Foram feitas muitas tentativas de login erradas com este login nesta estação. Aguarde '
                     || fnParametroLogin('LOGIN - Janela de Tentativas', 15) || ' minutos e tente de novo.' end
$$;

-- ---------------------------------------------------------------- ending a process
-- Only a process connected to the program's own database, and never one of the server's own.
create or replace function SPFinalizaSessao(p_nnProcesso integer, p_flApenasCancela boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012003], 'Usuário sem permissão para finalizar processos!') then
        p_Retorno := -1;
        return;
    end if;
    if not fnPodeFinalizarSessoes(fnUsuarioSessao()) then
        perform fnAvisa('Usuário sem permissão para finalizar processos!');
        p_Retorno := -1;
        return;
    end if;
    if p_nnProcesso is null or p_nnProcesso = pg_backend_pid()
       or not exists (select 1 from pg_stat_activity
                       where pid = p_nnProcesso and backend_type = 'client backend' and datname = current_database()) then
        p_Retorno := -2;
        return;
    end if;
    if coalesce(p_flApenasCancela, false) then
        p_Retorno := case when pg_cancel_backend(p_nnProcesso) then 0 else -2 end;
    else
        -- Waits (up to 5 s) for the process to end, so the refresh that follows no longer lists it.
        p_Retorno := case when pg_terminate_backend(p_nnProcesso, 5000) then 0 else -2 end;
    end if;
end $$;
