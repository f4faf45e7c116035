-- Session monitor: blocking levels and ending sessions with the right checked on the server.

-- Levels of the (session, blocker) pairs: 0 free, 1 head of a blocking chain, 2 and up the depth inside
-- a chain; a session whose chain does not reach a listed head ends with the loop's last counter (800).
create or replace function fnNiveisBloqueio(p_sessoes integer[], p_bloqueadores integer[])
returns table (session_id integer, nivel integer)
language plpgsql as $$
declare
    c integer := 1;
begin
    create temporary table if not exists tmpNiveis (sid integer, bloq integer, niv integer) on commit drop;
    delete from tmpNiveis;
    insert into tmpNiveis (sid, bloq)
    select s, nullif(b, 0) from unnest(p_sessoes, p_bloqueadores) as u (s, b);
    update tmpNiveis t set niv = case when exists (select 1 from tmpNiveis o where o.bloq = t.sid) then 1 else 0 end
     where t.bloq is null;
    while exists (select 1 from tmpNiveis where niv is null) and c < 800 loop
        update tmpNiveis t set niv = c
          from tmpNiveis b
         where t.niv is null and b.sid = t.bloq and b.niv = c - 1;
        c := c + 1;
    end loop;
    update tmpNiveis set niv = c where niv is null;
    return query select t.sid, t.niv from tmpNiveis t;
    drop table tmpNiveis;
end $$;

-- The program user registered for the calling backend (by RegistraConexao), or null.
create or replace function fnUsuarioDaConexao() returns integer
language sql stable security definer set search_path = public, pg_catalog as $$
    select c.idPessoa
      from segConexao c
     where c.nnProcesso = pg_backend_pid()
       and c.dtConexao >= (select date_trunc('second', a.backend_start)::timestamp - interval '1 second'
                             from pg_stat_activity a where a.pid = pg_backend_pid())
     order by c.idConexao desc
     limit 1
$$;

-- Users allowed to end sessions are list rows of this parameter (vlInteger = the user's id).
create or replace function fnPodeFinalizarSessoes(p_idUsuario integer) returns boolean
language sql stable security definer set search_path = public, pg_catalog as $$
    select exists (select 1 from cntParametro
                    where nmParametro = 'Conexões Ativas - Usuário que pode finalizar sessões'
                      and vlInteger = p_idUsuario)
$$;

-- Ends (or, with p_flApenasCancela, only cancels the running query of) another client session.
-- The right is that of the program user registered for the calling session, never a value from the client.
-- Returns 0 when done, -1 without the right, -2 when the session does not exist or is not a client session.
create or replace function SPFinalizaSessao(p_nnProcesso integer, p_flApenasCancela boolean, out p_Retorno integer)
language plpgsql security definer set search_path = public, pg_catalog as $$
declare
    v_idUsuario integer := fnUsuarioDaConexao();
begin
    if v_idUsuario is null or not fnPodeFinalizarSessoes(v_idUsuario) then
        p_Retorno := -1;
        return;
    end if;
    if p_nnProcesso is null or p_nnProcesso = pg_backend_pid()
       or not exists (select 1 from pg_stat_activity where pid = p_nnProcesso and backend_type = 'client backend') then
        p_Retorno := -2;
        return;
    end if;
    if coalesce(p_flApenasCancela, false) then
        p_Retorno := case when pg_cancel_backend(p_nnProcesso) then 0 else -2 end;
    else
        p_Retorno := case when pg_terminate_backend(p_nnProcesso) then 0 else -2 end;
    end if;
end $$;

-- The definer needs the right to signal other roles' backends.
do $$
begin
    if not (select rolsuper from pg_roles where rolname = current_user) then
        begin
            execute format('grant pg_signal_backend to %I', current_user);
        exception when others then
            raise notice 'SPFinalizaSessao: conceda pg_signal_backend ao papel %', current_user;
        end;
    end if;
end $$;
