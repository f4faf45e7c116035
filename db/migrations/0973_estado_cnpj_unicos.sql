-- One state update and one CNPJ display text for every screen.
--
-- The state registry and the address homologation used two versions of SPUtbgEstado2 (with and
-- without the region) that checked the state code differently. One remains: the region is optional
-- and, when left out, the state keeps the one it has; 0 means "no region". The insert checks the
-- same rule.

-- A state needs a name and a two-letter code; a refusal tells the screen why.
create or replace function fnEstadoValido(p_nmEstado varchar, p_sgEstado varchar) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmEstado), '') <> '' and coalesce(upper(trim(p_sgEstado)), '') ~ '^[A-Z]{2}$' then
        return true;
    end if;
    raise notice 'Informe o nome do estado e a sigla com duas letras.' using errcode = 'QV001';
    return false;
end $$;

drop function if exists SPUtbgEstado2(integer, varchar, varchar, boolean);

create or replace function SPItbgEstado2(p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean, p_idRegiao integer,
                                         out p_idEstado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnEstadoValido(p_nmEstado, p_sgEstado) then p_Retorno := -1; return; end if;
    insert into tbgEstado (nmEstado, sgEstado, flHomologado, idRegiao)
    values (p_nmEstado, upper(trim(p_sgEstado)), coalesce(p_flHomologado, false), fnChave(p_idRegiao))
    returning idEstado into p_idEstado;
    p_Retorno := p_idEstado;
end $$;

create or replace function SPUtbgEstado2(p_idEstado integer, p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean,
                                         p_idRegiao integer default null, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnEstadoValido(p_nmEstado, p_sgEstado) then p_Retorno := -1; return; end if;
    update tbgEstado set nmEstado = p_nmEstado, sgEstado = upper(trim(p_sgEstado)),
           flHomologado = coalesce(p_flHomologado, false),
           idRegiao = case when p_idRegiao is null then idRegiao else fnChave(p_idRegiao) end
     where idEstado = p_idEstado;
    p_Retorno := case when found then p_idEstado else -1 end;
end $$;

-- formatarCNPJ(varchar) of the base registries is the one display text of a CNPJ (its fourteen digits
-- as 99.999.999/9999-99, anything else trimmed); any other signature goes, so no list can pick another.
do $do$
declare
    f regprocedure;
begin
    for f in select p.oid::regprocedure from pg_proc p join pg_namespace n on n.oid = p.pronamespace
              where n.nspname = 'public' and p.proname = 'formatarcnpj'
                and p.oid::regprocedure <> 'formatarCNPJ(varchar)'::regprocedure loop
        execute format('drop function %s', f);
    end loop;
end
$do$;
