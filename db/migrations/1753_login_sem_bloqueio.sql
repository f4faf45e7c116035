-- Logins that nobody can block.
-- The pre-login role takes no lock another session waits on: a failed try is one row of segFalhaLogin with no
-- foreign key (whose check would hold a share lock on the user's row) and no write on segUsuario, and the count of
-- tries is a read. Tries count against the stored user (the login trimmed, compared without case), per source of
-- the connection (its address, or the workstation's name on the server's own socket): 'LOGIN - Tentativas' wrong
-- tries of one user from one source inside 'LOGIN - Janela de Tentativas' minutes refuse that source's further
-- tries unchecked until the window has passed or the user has logged in; a stranger elsewhere cannot lock the user
-- out. The old-digest check counts the same way. Whatever changes a user's role (password, login, validity) holds
-- the user's transaction lock first, so two of them never update the role at once. A deactivated user and a user
-- whose password has expired are nobody on the server: an open connection of theirs writes nothing more.

-- ---------------------------------------------------------------- connections of the pre-login role
-- A fifth of the server's connections (between 5 and 100): the login window's role never takes every slot.
do $$
declare
    v_limite integer := greatest(5, least(100, current_setting('max_connections')::integer / 5));
begin
    if exists (select 1 from pg_roles where rolname = 'quorvane_prelogin'
                                        and (rolconnlimit < 0 or rolconnlimit > v_limite)) then
        execute format('alter role quorvane_prelogin connection limit %s', v_limite);
    end if;
exception when insufficient_privilege then
    raise notice 'O limite de conexões de quorvane_prelogin é dado por "quorvane-db roles" (superusuário).';
end $$;

-- ---------------------------------------------------------------- failed tries
alter table segFalhaLogin drop constraint if exists segfalhalogin_idpessoa_fkey;
alter table segFalhaLogin add column if not exists nmOrigem varchar(120);
create index if not exists ix_segFalhaLogin_usuario on segFalhaLogin (idPessoa, nmOrigem, dtFalha);

-- Where a try comes from: the client's address, or the workstation's name for a connection on the server's socket.
create or replace function fnOrigemLogin(p_nmEstacao varchar) returns varchar
language sql stable as $$
    select coalesce(host(inet_client_addr()), 'local:' || left(upper(trim(coalesce(p_nmEstacao, ''))), 100))::varchar
$$;

-- The stored user of a typed login.
create or replace function fnUsuarioDoLogin(p_nmLogin varchar) returns integer
language sql stable as $$
    select U.idPessoa from segUsuario U where lower(U.nmLogin) = lower(trim(p_nmLogin))
$$;

-- Tries of a user from a source inside the window, since the user's last successful login.
drop function if exists fnFalhasRecentes(varchar);
create or replace function fnFalhasRecentes(p_idPessoa integer, p_nmOrigem varchar) returns integer
language sql stable as $$
    select count(*)::integer
      from segFalhaLogin F
     where F.idPessoa = p_idPessoa and F.nmOrigem = p_nmOrigem
       and F.dtFalha > localtimestamp - make_interval(mins => fnParametroLogin('LOGIN - Janela de Tentativas', 15))
       and F.dtFalha > coalesce((select U.dtUltimoAcesso from segUsuario U where U.idPessoa = p_idPessoa), '-infinity')
$$;

create or replace function fnTentativasEsgotadas(p_idPessoa integer, p_nmEstacao varchar) returns boolean
language sql stable as $$
    select fnFalhasRecentes(p_idPessoa, fnOrigemLogin(p_nmEstacao)) >= fnParametroLogin('LOGIN - Tentativas', 5)
$$;

-- Only an insert: no row of segUsuario is written or locked.
create or replace function fnRegistraFalhaLogin(p_nmLogin varchar, p_idPessoa integer, p_nmEstacao varchar,
                                                p_dsMotivo varchar) returns void
language plpgsql as $$
begin
    insert into segFalhaLogin (nmLogin, idPessoa, nmEstacao, dsMotivo, nmOrigem)
    values (left(coalesce(p_nmLogin, ''), 100), p_idPessoa, left(p_nmEstacao, 100), left(p_dsMotivo, 200),
            fnOrigemLogin(p_nmEstacao));
end $$;

create or replace function fnMensagemBloqueioLogin() returns varchar
language sql stable as $$
    select 'Foram feitas muitas tentativas de login erradas com este login nesta estação. Aguarde '
           || fnParametroLogin('LOGIN - Janela de Tentativas', 15) || ' minutos e tente de novo.'
$$;

-- ---------------------------------------------------------------- one change of a role at a time
-- The transaction lock of a user's role: whatever alters the role holds it first, so two changes never update
-- the role's catalogue row at once.
create or replace function fnTravaPapel(p_nmPapel varchar) returns void
language sql as $$
    select pg_advisory_xact_lock(hashtextextended('quorvane papel ' || coalesce(p_nmPapel, ''), 0))
$$;

create or replace function fnSincronizaPapel(p_nmPapel varchar, p_dtInativo timestamp) returns void
language plpgsql as $$
declare
    v_ativo boolean := p_dtInativo is null or p_dtInativo > localtimestamp;
    v_novo boolean := false;
begin
    if coalesce(p_nmPapel, '') = '' then
        raise exception 'Usuário sem papel no banco de dados.';
    end if;
    perform fnTravaPapel(p_nmPapel);
    if not exists (select 1 from pg_roles where rolname = p_nmPapel) then
        execute format('create role %I nosuperuser nocreatedb nocreaterole noreplication inherit nologin', p_nmPapel);
        v_novo := true;
    elsif exists (select 1 from pg_roles where rolname = p_nmPapel
                     and (rolsuper or rolcreaterole or rolcreatedb or rolreplication or rolbypassrls or not rolinherit)) then
        raise exception 'O papel % já existe com atributos que um usuário do programa não tem.', p_nmPapel;
    end if;
    if not pg_has_role(p_nmPapel, 'quorvane_usuarios', 'member') then
        execute format('grant quorvane_usuarios to %I', p_nmPapel);
    end if;
    if v_novo or not exists (select 1 from pg_db_role_setting S join pg_roles R on R.oid = S.setrole
                              where R.rolname = p_nmPapel and S.setdatabase = 0) then
        perform fnAplicaLimitesDoPapel(p_nmPapel);
    end if;
    execute format('alter role %I %s valid until %L', p_nmPapel, case when v_ativo then 'login' else 'nologin' end,
                   coalesce(p_dtInativo::text, 'infinity'));
    if not v_ativo then
        perform pg_terminate_backend(A.pid)
           from pg_stat_activity A
          where A.usename = p_nmPapel and A.pid <> pg_backend_pid();
    end if;
end $$;

-- Gives the user's role the password of the verifier; the table keeps no password material after it.
create or replace function fnGravaSenhaDoPapel(p_idPessoa integer, p_dsVerificador varchar) returns boolean
language plpgsql as $$
declare
    v_papel varchar;
begin
    if not fnVerificadorValido(p_dsVerificador) then
        perform fnAvisa('A senha não veio no formato esperado pelo servidor.');
        return false;
    end if;
    select nmPapel into v_papel from segUsuario where idPessoa = p_idPessoa;
    if v_papel is null then
        return false;
    end if;
    perform fnTravaPapel(v_papel);
    execute format('alter role %I password %L', v_papel, p_dsVerificador);
    update segUsuario set dsSenha = null, flSenhaDefinida = true where idPessoa = p_idPessoa;
    return true;
end $$;

-- ---------------------------------------------------------------- before the password
create or replace function spPreparaLogin(p_nmLogin varchar, p_nmEstacao varchar,
                                          out p_nmPapel varchar, out p_Retorno integer)
language plpgsql as $$
declare
    usr record;
begin
    p_Retorno := -1;
    select U.idPessoa, U.nmPapel, U.dtInativo into usr from segUsuario U where U.idPessoa = fnUsuarioDoLogin(p_nmLogin);
    if not found then
        perform fnRegistraFalhaLogin(p_nmLogin, null, p_nmEstacao, 'Login desconhecido');
        perform fnAvisa('Login ou senha inválido!');
        return;
    end if;
    if fnTentativasEsgotadas(usr.idPessoa, p_nmEstacao) then
        perform fnRegistraFalhaLogin(p_nmLogin, usr.idPessoa, p_nmEstacao, 'Recusado sem verificar: tentativas esgotadas');
        perform fnAvisa(fnMensagemBloqueioLogin());
        return;
    end if;
    if usr.dtInativo is not null and usr.dtInativo <= localtimestamp and fnFeriasEncerradas(usr.idPessoa) is not null
       and not exists (select 1 from pg_roles R where R.rolname = usr.nmPapel and R.rolcanlogin
                                                  and coalesce(R.rolvaliduntil, 'infinity') = 'infinity') then
        perform fnSincronizaPapel(usr.nmPapel, null);
    end if;
    p_nmPapel := usr.nmPapel;
    p_Retorno := usr.idPessoa;
end $$;

-- A connection with the typed password was refused. A user who still has the old digest of the password proves
-- it here once: the role gets the password of the verifier, the digest is cleared and the program connects again.
-- Otherwise the failure is recorded and the reason given; tries beyond the limit are refused without checking,
-- the digest's among them. Only a matching digest takes the user's lock (to change the role).
create or replace function spFalhaLogin(p_nmLogin varchar, p_dsSenha varchar, p_dsVerificador varchar,
                                        p_nmEstacao varchar, out p_flReconecta boolean, out p_Retorno integer)
language plpgsql as $$
declare
    usr record;
    v_dsSenha varchar;
    v_invalido constant varchar := 'Login ou senha inválido!';
begin
    p_flReconecta := false;
    p_Retorno := -1;
    select U.idPessoa, U.dsSenha, U.dtInativo, U.nmLogin, U.nmPapel into usr
      from segUsuario U where U.idPessoa = fnUsuarioDoLogin(p_nmLogin);
    if not found then
        perform fnRegistraFalhaLogin(p_nmLogin, null, p_nmEstacao, 'Login desconhecido');
        perform fnAvisa(v_invalido);
        return;
    end if;
    if fnTentativasEsgotadas(usr.idPessoa, p_nmEstacao) then
        perform fnRegistraFalhaLogin(p_nmLogin, usr.idPessoa, p_nmEstacao, 'Recusado sem verificar: tentativas esgotadas');
        perform fnAvisa(fnMensagemBloqueioLogin());
        return;
    end if;
    if usr.dtInativo is not null and usr.dtInativo <= localtimestamp then
        -- A role let in for ended holidays is shut again until a login with the right password.
        if exists (select 1 from pg_roles R where R.rolname = usr.nmPapel and R.rolcanlogin) then
            perform fnSincronizaPapel(usr.nmPapel, usr.dtInativo::timestamp);
        end if;
        perform fnRegistraFalhaLogin(p_nmLogin, usr.idPessoa, p_nmEstacao, 'Usuário desativado');
        perform fnAvisa(fnMensagemDesativado(p_nmLogin, usr.dtInativo::timestamp));
        return;
    end if;
    if usr.dsSenha is not null and coalesce(p_dsSenha, '') <> '' and lower(usr.dsSenha) = lower(p_dsSenha) then
        -- Another upgrade of the same user may have gone first: read the digest again under the lock.
        perform fnTravaPapel(usr.nmPapel);
        select U.dsSenha into v_dsSenha from segUsuario U where U.idPessoa = usr.idPessoa;
        if v_dsSenha is null then
            p_flReconecta := true;
            p_Retorno := 0;
        elsif lower(v_dsSenha) = lower(p_dsSenha) and fnGravaSenhaDoPapel(usr.idPessoa, p_dsVerificador) then
            p_flReconecta := true;
            p_Retorno := 0;
        end if;
        return;
    end if;
    perform fnRegistraFalhaLogin(p_nmLogin, usr.idPessoa, p_nmEstacao, 'Senha errada');
    perform fnAvisa(v_invalido);
end $$;

insert into segRotinaInterna (nmRotina) values
    ('fnorigemlogin'), ('fnusuariodologin'), ('fnfalhasrecentes'), ('fntentativasesgotadas'), ('fntravapapel'),
    ('fnusuariodopapel')
on conflict do nothing;

-- ---------------------------------------------------------------- who is connected
-- The user whose role opened the connection, whatever the user's state: for the login itself, the connection's
-- record and the user's own password change.
create or replace function fnUsuarioDoPapel() returns integer
language plpgsql stable as $$
begin
    return (select U.idPessoa from segUsuario U where U.nmPapel = session_user::varchar);
end $$;

-- The program user of the connection: nobody once the user is deactivated or the password has expired, so every
-- check of an operation code refuses an open connection of theirs.
create or replace function fnUsuarioSessao() returns integer
language plpgsql stable as $$
begin
    return (select U.idPessoa from segUsuario U
             where U.nmPapel = session_user::varchar
               and (U.dtInativo is null or U.dtInativo > localtimestamp)
               and (U.dtVencimentoSenha is null or U.dtVencimentoSenha > localtimestamp));
end $$;

create or replace function fnSessaoAtual() returns integer
language plpgsql stable as $$
begin
    return (select S.idSessao from segSessao S
             where S.nnProcesso = pg_backend_pid() and S.dtInicioProcesso = fnInicioProcesso()
               and S.idPessoa = fnUsuarioDoPapel() and S.dtFim is null
             order by S.idSessao desc limit 1);
end $$;

create or replace function fnLoginSessao() returns varchar
language plpgsql stable as $$
declare
    v_idPessoa integer := fnUsuarioDoPapel();
begin
    if v_idPessoa is null then
        return null;
    end if;
    return (select U.nmLogin from segUsuario U where U.idPessoa = v_idPessoa);
end $$;

create or replace function SPIsegConexao(p_idPessoa integer, p_nmLogin varchar, p_nmSistema varchar,
                                         p_nnVersao varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioDoPapel();
begin
    if v_id is null then
        perform fnAvisa('Sessão não identificada. Faça o login novamente.');
        p_Retorno := -1;
        return;
    end if;
    insert into segConexao (idPessoa, nmLogin, nmSistema, nnVersao, nmComputador)
    values (v_id, fnLoginSessao(), p_nmSistema, p_nnVersao, inet_client_addr()::varchar);
    p_Retorno := 0;
end $$;

create or replace function spLogin(p_nmEstacao varchar, p_idFilial integer default null,
                                   out p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioDoPapel();
    v_idFerias integer;
    usr record;
begin
    p_Retorno := -1;
    if v_id is null then
        perform fnAvisa('Login ou senha inválido!');
        return;
    end if;
    select U.idPessoa, U.nmLogin, U.dtInativo, U.idFilial, U.nmPapel into usr from segUsuario U where U.idPessoa = v_id;
    -- Holidays that ended (today or before) reactivate the user and close the holiday period.
    v_idFerias := fnFeriasEncerradas(v_id);
    if usr.dtInativo is not null and v_idFerias is not null then
        update segUsuario set dtInativo = null where idPessoa = v_id;
        update dbFolha.folFerias set flInativo = true where idFerias = v_idFerias;
        usr.dtInativo := null;
    end if;
    if usr.dtInativo is not null and usr.dtInativo <= localtimestamp then
        perform fnSincronizaPapel(usr.nmPapel, usr.dtInativo::timestamp);
        perform fnAvisa(fnMensagemDesativado(usr.nmLogin, usr.dtInativo::timestamp));
        return;
    end if;
    if coalesce(p_idFilial, 0) > 0 and p_idFilial is distinct from usr.idFilial
       and not exists (select 1 from segVisibilidadeFilial VF join tbgFilial F on F.idFilial = VF.idFilial
                        where VF.idUsuario = v_id and VF.idFilial = p_idFilial and not coalesce(F.flDesativado, false)) then
        perform fnAvisa('Selecione uma filial.');
        return;
    end if;
    if coalesce(p_idFilial, 0) > 0 and p_idFilial is distinct from usr.idFilial then
        begin
            update segUsuario set idFilial = p_idFilial where idPessoa = v_id;
        exception when lock_not_available then
            perform fnAvisa('O cadastro deste usuário está sendo alterado agora. Tente entrar de novo em instantes.');
            return;
        end;
    end if;
    perform 1 from segUsuario where idPessoa = v_id for update skip locked;
    if found then
        update segUsuario set dtUltimoAcesso = localtimestamp where idPessoa = v_id;
    end if;
    insert into segSessao (idPessoa, nmEstacao, nnProcesso, dtInicioProcesso, idFilial)
    values (v_id, left(p_nmEstacao, 100), pg_backend_pid(), fnInicioProcesso(), nullif(p_idFilial, 0));
    p_idUsuario := v_id;
    p_Retorno := v_id;
end $$;
alter function spLogin(varchar, integer) set lock_timeout = '5s';

-- The session user's own new password (the verifier of it) and its expiry: the one thing a user whose password
-- has expired may still do. The new expiry is at most 12 months from today (or the stored one, unchanged).
create or replace function SPUsegUsuarioAlteracaoSenha(p_idPessoa integer, p_dtVencimentoSenha timestamp,
                                                       p_dsSenha varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioDoPapel();
    usr record;
begin
    p_Retorno := -1;
    if v_id is null then
        perform fnAvisa('Sessão não identificada. Faça o login novamente.');
        return;
    end if;
    if not fnVerificadorValido(p_dsSenha) then
        return;
    end if;
    select U.nmPapel, U.dtInativo, U.dtVencimentoSenha into usr from segUsuario U where U.idPessoa = v_id;
    if usr.dtInativo is not null and usr.dtInativo <= localtimestamp then
        perform fnAvisa(fnMensagemDesativado(fnLoginSessao(), usr.dtInativo::timestamp));
        return;
    end if;
    if p_dtVencimentoSenha::date is distinct from usr.dtVencimentoSenha
       and (p_dtVencimentoSenha is null or not isfinite(p_dtVencimentoSenha)
            or p_dtVencimentoSenha::date > (current_date + interval '12 months')::date) then
        perform fnAvisa('O vencimento da senha não pode passar de 12 meses a partir de hoje.');
        return;
    end if;
    perform fnTravaPapel(usr.nmPapel);
    update segUsuario set dtVencimentoSenha = p_dtVencimentoSenha::date where idPessoa = v_id;
    p_Retorno := case when fnGravaSenhaDoPapel(v_id, p_dsSenha) then 0 else -1 end;
end $$;
