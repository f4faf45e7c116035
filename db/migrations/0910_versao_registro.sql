-- Version of a registry row (its xmin): the screens read it with the record and the save checks,
-- inside its transaction, that nobody changed or removed the row since then. Like every function they
-- run as the owner (the workstation reads; locking the row needs more).

-- Key column and its type for a table of the program; anything else (catalogues, other schemas,
-- views, tables without a one-column primary key) is refused. Names come from the catalogue only.
create or replace function fnChaveDoRegistro(p_tabela regclass, out p_coluna name, out p_tipo text)
language plpgsql stable as $$
begin
    if not exists (select 1
                     from pg_class c
                     join pg_namespace n on n.oid = c.relnamespace
                    where c.oid = p_tabela
                      and c.relkind in ('r', 'p')
                      and n.nspname in (select fnEsquemasDoPrograma())) then
        raise exception 'Tabela fora do cadastro do programa: %', p_tabela;
    end if;
    select a.attname, format_type(a.atttypid, a.atttypmod)
      into p_coluna, p_tipo
      from pg_index i
      join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
     where i.indrelid = p_tabela and i.indisprimary and i.indnkeyatts = 1;
    if p_coluna is null then
        raise exception 'Tabela sem chave primária de uma coluna: %', p_tabela;
    end if;
end $$;

-- Versions of the listed rows (keys as text); rows that do not exist are absent from the answer.
create or replace function fnVersoesRegistros(p_tabela regclass, p_chaves text[])
returns table (chave text, versao bigint)
language plpgsql stable as $$
declare
    k record;
begin
    select * into k from fnChaveDoRegistro(p_tabela);
    return query execute format('select %I::text, xmin::text::bigint from %s where %I = any ($1::%s[])',
                                k.p_coluna, p_tabela, k.p_coluna, k.p_tipo)
        using p_chaves;
end $$;

-- Locks the row until the caller's transaction ends and compares its version with the one read
-- with the record: -1 when the row changed or no longer exists, 0 when it is as it was loaded.
create or replace function SPVerificaVersaoRegistro(p_tabela regclass, p_chave text, p_versao bigint,
                                                    out p_Retorno integer)
language plpgsql as $$
declare
    k record;
    v bigint;
begin
    select * into k from fnChaveDoRegistro(p_tabela);
    execute format('select xmin::text::bigint from %s where %I = $1::%s for update', p_tabela, k.p_coluna, k.p_tipo)
       into v
      using p_chave;
    p_Retorno := case when v is not null and v = p_versao then 0 else -1 end;
end $$;
