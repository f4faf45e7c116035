-- The session and rights look-ups that every writing procedure makes, cheap enough for the launches that
-- call a procedure per invoice. Every function runs as its owner with a fixed search_path, so a SQL
-- function is never inlined and its body is parsed and planned again at every call; a chain of them
-- (right -> user -> session -> backend start) did that several times per code checked. The same checks
-- are now PL/pgSQL, whose plans stay with the connection: the session's binding is read by the
-- backend's process id and start time in one statement, and the rights of all the codes of a check come
-- from one query. What each function answers is unchanged.

-- Start time of the calling backend (null when the owner may not see it: the owner role is a member of
-- the workstation role, so it sees the program's backends).
create or replace function fnInicioProcesso() returns timestamptz
language plpgsql stable as $$
begin
    return (select a.backend_start from pg_stat_get_activity(pg_backend_pid()) a);
end $$;

create or replace function fnSessaoAtual() returns integer
language plpgsql stable as $$
declare
    v_inicio timestamptz := fnInicioProcesso();
    v_idSessao integer;
begin
    select S.idSessao into v_idSessao
      from segSessaoBackend B
      join segSessao S on S.idSessao = B.idSessao
     where B.nnProcesso = pg_backend_pid() and B.dtInicioProcesso = v_inicio and S.dtFim is null;
    return v_idSessao;
end $$;

-- The program user bound to this database session, or null.
create or replace function fnUsuarioSessao() returns integer
language plpgsql stable as $$
declare
    v_idSessao integer := fnSessaoAtual();
begin
    if v_idSessao is null then
        return null;
    end if;
    return (select S.idPessoa from segSessao S where S.idSessao = v_idSessao);
end $$;

create or replace function fnLoginSessao() returns varchar
language plpgsql stable as $$
declare
    v_idPessoa integer := fnUsuarioSessao();
begin
    if v_idPessoa is null then
        return null;
    end if;
    return (select U.nmLogin from segUsuario U where U.idPessoa = v_idPessoa);
end $$;

-- The program's own permission test for the session user: granted by a group and denied by none.
-- A group kind of Null grants; kinds other than 0 and 1 contribute nothing.
create or replace function fnTemPermissao(p_cdOperacao integer) returns boolean
language plpgsql stable as $$
declare
    v_id integer := fnUsuarioSessao();
begin
    if v_id is null then
        return false;
    end if;
    return coalesce((select bool_or(coalesce(G.flExclusao, 0) = 0) and not bool_or(coalesce(G.flExclusao, 0) = 1)
                       from segUsuario U
                       join segUsuarioVevev UG on UG.idPessoa = U.idPessoa
                       join segVevev G on G.idVevev = UG.idVevev
                       join segOperacaoVevev OG on OG.idVevev = G.idVevev
                       join segOperacao O on O.idOperacao = OG.idOperacao
                      where U.idPessoa = v_id and O.cdOperacao = p_cdOperacao), false);
end $$;

-- The check of every administrative procedure: true when the session user holds one of the codes
-- (those of the screens and buttons that run the procedure); otherwise the notice and false.
create or replace function fnChecaPermissao(p_codigos integer[], p_mensagem varchar) returns boolean
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        return false;
    end if;
    if exists (select 1
                 from segUsuario U
                 join segUsuarioVevev UG on UG.idPessoa = U.idPessoa
                 join segVevev G on G.idVevev = UG.idVevev
                 join segOperacaoVevev OG on OG.idVevev = G.idVevev
                 join segOperacao O on O.idOperacao = OG.idOperacao
                where U.idPessoa = v_id and O.cdOperacao = any(p_codigos)
                group by O.cdOperacao
               having bool_or(coalesce(G.flExclusao, 0) = 0) and not bool_or(coalesce(G.flExclusao, 0) = 1)) then
        return true;
    end if;
    perform fnAvisa(p_mensagem);
    return false;
end $$;
