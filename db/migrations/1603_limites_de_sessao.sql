-- Time limits of the users' connections: a statement, a wait for a lock and a transaction left open while
-- idle end after a while, so a forgotten transaction holding a row cannot hang other users. PostgreSQL
-- gives a role's settings to its own connections only (not to its group's members), so every user's role
-- carries them. The values are parameters, in seconds: 'SERVIDOR - Tempo Limite de Comando' (600),
-- 'SERVIDOR - Tempo Limite de Bloqueio' (30), 'SERVIDOR - Tempo Limite de Transação Ociosa' (600).
-- Batch jobs set a longer limit of their own for their work.

create or replace function fnAplicaLimitesDoPapel(p_nmPapel varchar) returns void
language plpgsql as $$
begin
    if coalesce(p_nmPapel, '') = '' or not exists (select 1 from pg_roles where rolname = p_nmPapel) then
        return;
    end if;
    execute format('alter role %I set statement_timeout = %L', p_nmPapel,
                   fnParametroLogin('SERVIDOR - Tempo Limite de Comando', 600) || 's');
    execute format('alter role %I set lock_timeout = %L', p_nmPapel,
                   fnParametroLogin('SERVIDOR - Tempo Limite de Bloqueio', 30) || 's');
    execute format('alter role %I set idle_in_transaction_session_timeout = %L', p_nmPapel,
                   fnParametroLogin('SERVIDOR - Tempo Limite de Transação Ociosa', 600) || 's');
end $$;

create or replace function fnSincronizaPapel(p_nmPapel varchar, p_dtInativo timestamp) returns void
language plpgsql as $$
declare
    v_ativo boolean := p_dtInativo is null or p_dtInativo > localtimestamp;
    v_novo boolean := false;
begin
    if coalesce(p_nmPapel, '') = '' then
        raise exception 'Usuário sem papel no banco de dados.';
    end if;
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

-- The users there are get the limits now.
select fnAplicaLimitesDoPapel(U.nmPapel) from segUsuario U where U.nmPapel is not null;

-- A login never waits for a lock another user's open transaction holds on the user's row: the access
-- stamps are skipped then, and the branch change gives up after a few seconds with a message.
create or replace function spLogin(p_nmEstacao varchar, p_idFilial integer default null,
                                   out p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioSessao();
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
comment on function spLogin(varchar, integer) is
    'Sem código de operação: registra o acesso e a sessão do próprio usuário da conexão.';

create or replace function fnRegistraFalhaLogin(p_nmLogin varchar, p_idPessoa integer, p_nmEstacao varchar,
                                                p_dsMotivo varchar) returns void
language plpgsql as $$
begin
    insert into segFalhaLogin (nmLogin, idPessoa, nmEstacao, dsMotivo)
    values (left(coalesce(p_nmLogin, ''), 100), p_idPessoa, left(p_nmEstacao, 100), left(p_dsMotivo, 200));
    if p_idPessoa is not null then
        perform 1 from segUsuario where idPessoa = p_idPessoa for update skip locked;
        if found then
            update segUsuario set dtTentativaLogin = localtimestamp where idPessoa = p_idPessoa;
        end if;
    end if;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnaplicalimitesdopapel') on conflict do nothing;
