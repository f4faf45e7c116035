-- Privileges of the two database roles: quorvane_dono owns every object and runs the migrations;
-- quorvane_estacao, the role the program connects with, reads tables and views (secret columns
-- excepted) and executes the program's functions, which run as their owner with a fixed search_path.
-- fnAplicaSeguranca() brings every object in line; the migration runner calls it after each run, so
-- what later migrations add is covered too.

-- Columns the workstation never reads (password digests, mailbox passwords, keys and tokens).
-- A migration that adds such a column registers it here.
create table if not exists segColunaSecreta (
    nmEsquema varchar(63) not null default 'public',
    nmTabela varchar(63) not null,
    nmColuna varchar(63) not null,
    primary key (nmEsquema, nmTabela, nmColuna)
);
insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values
    ('public', 'segUsuario', 'dsSenha'),
    ('public', 'tbgPessoaJuridica', 'dsSenha'),
    ('public', 'tbgEmpresa', 'dsSenha'),
    ('public', 'tbgEmpresa', 'dsSenhaPosVenda'),
    ('public', 'tbgEmpresa', 'dsSenhaAssinatura')
on conflict do nothing;

-- Functions created from now on are not executable by everyone until fnAplicaSeguranca grants them;
-- nobody but the owner creates objects in the main schema.
alter default privileges revoke execute on functions from public;
revoke create on schema public from public;

-- The schemas of the program: every schema of the database but the system's.
create or replace function fnEsquemasDoPrograma() returns setof name
language sql stable as $$
    select n.nspname from pg_namespace n
     where n.nspname not in ('pg_catalog', 'information_schema')
       and n.nspname !~ '^pg_(toast|temp_|toast_temp_)'
     order by n.nspname <> 'public', n.nspname
$$;

-- Every secret column: the registered ones, and the view columns that carry one under its own name
-- (also through a view of a view). A view column that only derives something from a secret, such as
-- whether a password is stored, is not secret.
create or replace function fnColunasSecretas() returns table (idRelacao oid, nmColuna name)
language sql stable as $$
    with recursive segredo (idRelacao, nmColuna) as (
        select c.oid, a.attname
          from public.segColunaSecreta s
          join pg_namespace n on n.nspname = lower(s.nmEsquema)
          join pg_class c on c.relnamespace = n.oid and c.relname = lower(s.nmTabela)
          join pg_attribute a on a.attrelid = c.oid and a.attname = lower(s.nmColuna) and a.attnum > 0
                             and not a.attisdropped
        union
        select r.ev_class, va.attname
          from segredo s
          join pg_attribute ta on ta.attrelid = s.idRelacao and ta.attname = s.nmColuna
          join pg_depend d on d.refclassid = 'pg_class'::regclass and d.refobjid = s.idRelacao
                          and d.refobjsubid = ta.attnum and d.classid = 'pg_rewrite'::regclass
          join pg_rewrite r on r.oid = d.objid and r.ev_class <> s.idRelacao
          join pg_attribute va on va.attrelid = r.ev_class and va.attname = s.nmColuna and va.attnum > 0
    )
    select idRelacao, nmColuna from segredo
$$;

create or replace function fnAplicaSeguranca() returns void
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_estacao constant name := 'quorvane_estacao';
    v_idEstacao oid;
    v_caminho text;
    v_atual text;
    v_segredos name[];
    v_tabela text[];
    v_colunas text[];
    v_esperadas text[];
    r record;
begin
    select oid into v_idEstacao from pg_roles where rolname = v_estacao;
    if v_idEstacao is null then
        raise exception 'O papel % não existe: crie os papéis do banco (quorvane-db create) antes de migrar.', v_estacao;
    end if;
    select string_agg(quote_ident(e), ', ') || ', pg_temp' into v_caminho from fnEsquemasDoPrograma() e;

    -- Schemas: the workstation uses them and creates nothing in them; neither does anyone else.
    for r in select n.nspname, n.nspacl from pg_namespace n where n.nspname in (select fnEsquemasDoPrograma()) loop
        if not has_schema_privilege(v_estacao, r.nspname, 'USAGE') then
            execute format('grant usage on schema %I to %I', r.nspname, v_estacao);
        end if;
        if exists (select 1 from aclexplode(r.nspacl) x
                    where x.grantee in (0, v_idEstacao) and x.privilege_type = 'CREATE') then
            execute format('revoke create on schema %I from public, %I', r.nspname, v_estacao);
        end if;
    end loop;
    if exists (select 1 from pg_database d, aclexplode(d.datacl) x
                where d.datname = current_database() and x.grantee in (0, v_idEstacao) and x.privilege_type = 'CREATE') then
        execute format('revoke create on database %I from public, %I', current_database(), v_estacao);
    end if;

    -- Functions run as their owner with the fixed search_path (temporary objects last); IMMUTABLE ones,
    -- which read no table, keep the caller's rights. Only the workstation executes them; this function
    -- is left to the owner.
    for r in select p.oid, p.prokind, p.provolatile, p.prosecdef, p.proconfig, p.proacl,
                    format('%I.%I(%s)', n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)) as nome
               from pg_proc p join pg_namespace n on n.oid = p.pronamespace
              where n.nspname in (select fnEsquemasDoPrograma())
                and p.prokind in ('f', 'p')
                and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid
                                                            and d.deptype = 'e') loop
        select substr(c, length('search_path=') + 1) into v_atual
          from unnest(r.proconfig) c where c like 'search_path=%';
        if v_atual is null then
            execute format('alter routine %s set search_path = %s', r.nome, v_caminho);
        elsif v_atual !~* '(^|,)\s*"?pg_temp"?\s*$' then
            execute format('alter routine %s set search_path = %s, pg_temp', r.nome, v_atual);
        end if;
        if not r.prosecdef and r.provolatile <> 'i' then
            execute format('alter routine %s security definer', r.nome);
        end if;
        if r.proacl is null or exists (select 1 from aclexplode(r.proacl) x where x.grantee = 0) then
            execute format('revoke execute on routine %s from public', r.nome);
        end if;
        if r.oid <> 'fnAplicaSeguranca()'::regprocedure
           and not exists (select 1 from aclexplode(r.proacl) x where x.grantee = v_idEstacao and x.privilege_type = 'EXECUTE') then
            execute format('grant execute on routine %s to %I', r.nome, v_estacao);
        end if;
    end loop;

    -- Tables and views: SELECT only, on the columns that are not secret; sequences: nothing.
    for r in with segredo as materialized (select * from fnColunasSecretas())
             select c.oid, c.relkind, c.relacl, c.oid::regclass::text as nome,
                    array(select s.nmColuna from segredo s where s.idRelacao = c.oid) as segredos
               from pg_class c join pg_namespace n on n.oid = c.relnamespace
              where n.nspname in (select fnEsquemasDoPrograma())
                and c.relkind in ('r', 'p', 'v', 'm', 'f', 'S')
                and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid
                                                            and d.deptype = 'e') loop
        if r.relkind = 'S' then
            if exists (select 1 from aclexplode(r.relacl) x where x.grantee in (0, v_idEstacao)) then
                execute format('revoke all on sequence %s from public, %I', r.nome, v_estacao);
            end if;
            continue;
        end if;
        v_segredos := r.segredos;
        v_tabela := array(select x.privilege_type from aclexplode(r.relacl) x
                           where x.grantee in (0, v_idEstacao) order by 1);
        v_colunas := array(select a.attname || ':' || x.privilege_type
                             from pg_attribute a, aclexplode(a.attacl) x
                            where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                              and x.grantee in (0, v_idEstacao)
                            order by 1);
        v_esperadas := '{}';
        if cardinality(v_segredos) > 0 then
            v_esperadas := array(select a.attname || ':SELECT' from pg_attribute a
                                  where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                                    and a.attname <> all (v_segredos)
                                  order by 1);
        end if;
        -- Granted to the workstation alone (no PUBLIC entry), in exactly the expected form.
        if exists (select 1 from aclexplode(r.relacl) x where x.grantee = 0)
           or exists (select 1 from pg_attribute a, aclexplode(a.attacl) x where a.attrelid = r.oid and x.grantee = 0)
           or v_tabela <> (case when cardinality(v_segredos) = 0 then '{SELECT}'::text[] else '{}'::text[] end)
           or v_colunas <> v_esperadas then
            execute format('revoke all on table %s from public, %I', r.nome, v_estacao);
            if cardinality(v_segredos) = 0 then
                execute format('grant select on table %s to %I', r.nome, v_estacao);
            elsif cardinality(v_esperadas) > 0 then
                execute format('grant select (%s) on table %s to %I',
                               (select string_agg(quote_ident(a.attname), ', ' order by a.attnum)
                                  from pg_attribute a
                                 where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                                   and a.attname <> all (v_segredos)),
                               r.nome, v_estacao);
            end if;
        end if;
    end loop;
end $$;
