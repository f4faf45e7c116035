-- A routine runs with its owner's rights. One that keeps its work in a temporary table ("create temporary table
-- if not exists") would take a table of the same name that the caller created beforehand in the session's own
-- temporary schema, with the caller's triggers or rules on it, and those would then run with the owner's rights.
-- fnTemporariaPropria refuses such a name unless the routine's owner created the table (earlier in the same
-- transaction): called right before each such "create", it makes the routine stop there, having read or written
-- nothing through the caller's table.
create or replace function fnTemporariaPropria(p_nome text) returns void
language plpgsql as $$
begin
    if exists (select 1 from pg_class c
                where c.relnamespace = pg_my_temp_schema() and c.relname = lower(p_nome)
                  and c.relowner <> to_regrole(current_user)::oid) then
        raise exception 'Esta sessão já tem uma tabela temporária "%" que não foi criada pelo sistema. Feche o programa e entre de novo.', p_nome
            using errcode = '42P07';
    end if;
end $$;
insert into segRotinaInterna (nmRotina) values ('fntemporariapropria') on conflict do nothing;

-- The routines that keep their work in such tables: the revenue by regional and the collection agency's
-- return. Each "create temporary table if not exists" of their current text is preceded by the check; the
-- routines are otherwise redefined as they stand (rights, settings and body). A later redefinition of either
-- must keep the check before each of its temporary tables.
do $$
declare
    r record;
    v_def text;
    v_n integer := 0;
begin
    for r in select p.oid from pg_proc p
              where p.pronamespace = 'public'::regnamespace
                and p.proname in ('fnreceitaregional', 'spicntarquivocobrancaret')
                and p.prosrc ~* 'create\s+temp(orary)?\s+table\s+if\s+not\s+exists'
                and p.prosrc !~* 'fnTemporariaPropria' loop
        v_def := regexp_replace(pg_get_functiondef(r.oid),
                                '(create\s+temp(orary)?\s+table\s+if\s+not\s+exists\s+(\w+))',
                                'perform fnTemporariaPropria(''\3''); \1', 'gi');
        execute v_def;
        v_n := v_n + 1;
    end loop;
    if v_n < 2 then
        raise exception 'fnTemporariaPropria: esperadas as duas rotinas com tabelas temporárias, achadas %', v_n;
    end if;
end $$;
