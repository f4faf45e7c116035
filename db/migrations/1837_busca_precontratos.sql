-- Pre-contract searches by a fragment of the client's name or of the city, read by pages in name order.
--
-- comVendaPalavra holds each distinct word of the sales' client names (words are separated by spaces),
-- with a trigram index: the words that hold a fragment are found without reading the sales.
-- comVendaNomePalavra holds, per sale and word of its client's name, the name: its key gives each word's
-- sales in name order, so a page reads at most a page of each word that holds the fragment. Words stay
-- when their last sale goes (a word no sale holds finds nothing).
-- The city search reads the distinct cities through the index on (nmCidade, nmCliente, idVenda), and
-- each matching city's sales in name order through the same index.

create table if not exists comVendaPalavra (
    dsPalavra text primary key
);
create index if not exists ix_comVendaPalavra_trgm on comVendaPalavra using gin (dsPalavra gin_trgm_ops);

create table if not exists comVendaNomePalavra (
    dsPalavra text not null,
    nmCliente text not null,
    idVenda integer not null,
    primary key (dsPalavra, nmCliente, idVenda)
);
create index if not exists ix_comVendaNomePalavra_venda on comVendaNomePalavra (idVenda);

create index if not exists ix_comVenda_cidade_nome on comVenda (nmCidade, nmCliente, idVenda);
create index if not exists ix_comVenda_nome on comVenda (nmCliente, idVenda);

-- The distinct words of a client's name (separated by spaces).
create or replace function fnPalavrasNomeVenda(p_nome text) returns text[]
language sql immutable strict parallel safe as $$
    select array(select distinct u.palavra from unnest(string_to_array(p_nome, ' ')) u(palavra) where u.palavra <> '')
$$;
insert into segRotinaInterna (nmRotina) values ('fnpalavrasnomevenda') on conflict do nothing;

-- Keeps the words of the names as sales are written, renamed and deleted (statement triggers, one per event).
create or replace function fnVendaNomePalavraSincroniza() returns trigger
language plpgsql as $$
begin
    if TG_OP = 'DELETE' then
        delete from public.comVendaNomePalavra N using antigas A where N.idVenda = A.idVenda;
        return null;
    end if;
    if TG_OP = 'UPDATE' then
        delete from public.comVendaNomePalavra N
         using antigas A
         where N.idVenda = A.idVenda
           and not exists (select 1 from novas X where X.idVenda = A.idVenda and X.nmCliente is not distinct from A.nmCliente);
        insert into public.comVendaPalavra (dsPalavra)
        select distinct P.palavra
          from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
         where not exists (select 1 from antigas A where A.idVenda = X.idVenda and A.nmCliente is not distinct from X.nmCliente)
        on conflict do nothing;
        insert into public.comVendaNomePalavra (dsPalavra, nmCliente, idVenda)
        select P.palavra, X.nmCliente, X.idVenda
          from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
         where not exists (select 1 from antigas A where A.idVenda = X.idVenda and A.nmCliente is not distinct from X.nmCliente)
        on conflict do nothing;
        return null;
    end if;
    insert into public.comVendaPalavra (dsPalavra)
    select distinct P.palavra from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
    on conflict do nothing;
    insert into public.comVendaNomePalavra (dsPalavra, nmCliente, idVenda)
    select P.palavra, X.nmCliente, X.idVenda from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
    on conflict do nothing;
    return null;
end $$;

drop trigger if exists trg_comVenda_nomePalavraInclui on comVenda;
create trigger trg_comVenda_nomePalavraInclui after insert on comVenda
    referencing new table as novas for each statement execute function fnVendaNomePalavraSincroniza();
drop trigger if exists trg_comVenda_nomePalavraAltera on comVenda;
create trigger trg_comVenda_nomePalavraAltera after update on comVenda
    referencing old table as antigas new table as novas for each statement execute function fnVendaNomePalavraSincroniza();
drop trigger if exists trg_comVenda_nomePalavraExclui on comVenda;
create trigger trg_comVenda_nomePalavraExclui after delete on comVenda
    referencing old table as antigas for each statement execute function fnVendaNomePalavraSincroniza();

-- The sales already written.
insert into comVendaPalavra (dsPalavra)
select distinct P.palavra from comVenda V, unnest(fnPalavrasNomeVenda(V.nmCliente)) P(palavra)
on conflict do nothing;
insert into comVendaNomePalavra (dsPalavra, nmCliente, idVenda)
select P.palavra, V.nmCliente, V.idVenda from comVenda V, unnest(fnPalavrasNomeVenda(V.nmCliente)) P(palavra)
on conflict do nothing;

-- The words of the client names that hold a fragment (no wildcards in it), through the trigram index.
create or replace function fnPalavrasVenda(p_parte text) returns setof text
language sql stable rows 20 set enable_seqscan = off as $$
    select W.dsPalavra from public.comVendaPalavra W where W.dsPalavra ilike '%' || p_parte || '%'
$$;

-- The distinct cities of the sales whose name holds the text (as the list's search compares it), one
-- index probe per city.
create or replace function fnCidadesVenda(p_texto text) returns setof text
language sql stable rows 20 set enable_seqscan = off as $$
    with recursive C(nm) as (
        (select V.nmCidade::text from public.comVenda V where V.nmCidade is not null order by V.nmCidade limit 1)
        union all
        select (select V.nmCidade::text from public.comVenda V where V.nmCidade > C.nm order by V.nmCidade limit 1)
          from C where C.nm is not null)
    select C.nm from C where C.nm is not null and C.nm ilike '%' || p_texto || '%'
$$;

insert into segRotinaPrograma (nmRotina) values ('fnpalavrasvenda'), ('fncidadesvenda') on conflict do nothing;
