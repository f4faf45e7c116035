-- Person search by name fragment on a large registry.
--
-- The screens find the persons whose name (compared through fnSemAcento) contains the typed fragment
-- anywhere. Two indexes answer that without reading the whole table:
--   * tbgPessoaNomeBusca keeps, per person, the normalised name from each word start on ("joao beatriz
--     silva", "beatriz silva", "silva"). A fragment that begins a word is one range of its B-tree, read
--     in order and stopped as soon as the grid is full, however common the fragment;
--   * a GIN index over fnChavesNomeParcial(nmPessoa) holds each whole word and, marked with '<', each
--     suffix that starts inside a word ("<oao", "<ao", "<o"). It finds the fragments that begin inside
--     a word.
-- fnBuscaPessoaNome reads the first and turns to the second only while the grid still has room, so it
-- answers the same persons as LIKE '%fragment%' over every name, up to the caller's bound. The trigram
-- index on the names is dropped: no search reads it any more.

drop index if exists ix_tbgPessoa_nome_trgm;

-- Normalised name from each word start on (words are separated by spaces).
create or replace function fnChavesNomeInicio(p_nome text) returns text[]
language sql immutable strict parallel safe as $$
    select array(select distinct array_to_string(w.palavras[u.i:], ' ')
                   from (select string_to_array(public.fnSemAcento(p_nome), ' ') as palavras) w,
                        unnest(w.palavras) with ordinality u(palavra, i)
                  where u.palavra <> '')
$$;

-- Whole words and, marked with '<', the suffixes that start inside a word. Costly on purpose for the
-- planner: it is never worth computing for every row.
create or replace function fnChavesNomeParcial(p_nome text) returns tsvector
language sql immutable strict parallel safe cost 1000 as $$
    select array_to_tsvector(array(
        select case when j = 1 then u.palavra else '<' || substr(u.palavra, j) end
          from unnest(string_to_array(public.fnSemAcento(p_nome), ' ')) u(palavra),
               generate_series(1, length(u.palavra)) j
         where u.palavra <> ''))
$$;

create table if not exists tbgPessoaNomeBusca (
    idPessoa integer not null references tbgPessoa (idPessoa) on delete cascade,
    flPessoaFisica boolean not null,
    dsChave text collate "C" not null
);

insert into tbgPessoaNomeBusca (idPessoa, flPessoaFisica, dsChave)
select p.idPessoa, p.flPessoaFisica, k
  from tbgPessoa p, unnest(fnChavesNomeInicio(p.nmPessoa)) k
 where not exists (select 1 from tbgPessoaNomeBusca b where b.idPessoa = p.idPessoa);

create index if not exists ix_tbgPessoaNomeBusca_chave on tbgPessoaNomeBusca (flPessoaFisica, dsChave) include (idPessoa);
create index if not exists ix_tbgPessoaNomeBusca_pessoa on tbgPessoaNomeBusca (idPessoa);
create index if not exists ix_tbgPessoa_nomeParcial on tbgPessoa using gin (fnChavesNomeParcial(nmPessoa));

-- Kept by statement triggers, so that a load of many persons writes its keys in one statement; the
-- keys of a deleted person go with it through the foreign key.
create or replace function fnPessoaNomeBuscaInclui() returns trigger
language plpgsql as $$
begin
    insert into public.tbgPessoaNomeBusca (idPessoa, flPessoaFisica, dsChave)
    select n.idPessoa, n.flPessoaFisica, k
      from novas n, unnest(public.fnChavesNomeInicio(n.nmPessoa)) k;
    return null;
end $$;

create or replace function fnPessoaNomeBuscaAltera() returns trigger
language plpgsql as $$
begin
    with mudou as (
        select n.idPessoa, n.flPessoaFisica, n.nmPessoa
          from novas n join antigas a on a.idPessoa = n.idPessoa
         where n.nmPessoa is distinct from a.nmPessoa or n.flPessoaFisica is distinct from a.flPessoaFisica),
    apagadas as (
        delete from public.tbgPessoaNomeBusca b using mudou m where b.idPessoa = m.idPessoa)
    insert into public.tbgPessoaNomeBusca (idPessoa, flPessoaFisica, dsChave)
    select m.idPessoa, m.flPessoaFisica, k from mudou m, unnest(public.fnChavesNomeInicio(m.nmPessoa)) k;
    return null;
end $$;

drop trigger if exists trg_tbgPessoa_nomeBuscaInclui on tbgPessoa;
create trigger trg_tbgPessoa_nomeBuscaInclui after insert on tbgPessoa
    referencing new table as novas for each statement execute function fnPessoaNomeBuscaInclui();
drop trigger if exists trg_tbgPessoa_nomeBuscaAltera on tbgPessoa;
create trigger trg_tbgPessoa_nomeBuscaAltera after update on tbgPessoa
    referencing old table as antigas new table as novas for each statement execute function fnPessoaNomeBuscaAltera();

-- One lexeme of fnChavesNomeParcial as a tsquery, whole or as a prefix. Each lexeme goes into a
-- condition of its own: a single-lexeme match needs no recheck of the row, a conjunction would have the
-- server rebuild every candidate's lexemes.
create or replace function fnTermoNomeParcial(p_lexema text, p_prefixo boolean) returns tsquery
language sql immutable strict parallel safe as $$
    select ('''' || replace(replace(p_lexema, '\', '\\'), '''', '''''') || ''''
            || case when p_prefixo then ':*' else '' end)::tsquery
$$;

-- Keys of the persons whose name contains the fragment (no case, no accent; '%' and '_' typed are
-- plain characters), at most p_limite of them; p_flPessoaFisica null takes both kinds. Names where the
-- fragment begins a word come first; the order is otherwise none (the caller sorts what it shows).
--
-- The shape to reuse for another large search (contracts by holder or dependant name, by code, by
-- CPF): one function that fetches only keys, through an index that fits each way of searching and
-- stopped at the caller's bound, declared with a row estimate near that bound; the screen's query then
-- joins those keys to what it shows and sorts them, so its plan is a few key look-ups whatever the
-- statistics say. Sequential scans are off inside: a bad estimate must not turn a look-up into a read
-- of the whole table. The rows read are compared with fnSemAcento's expression written out: a call of
-- that function per row would cost a function call with its own settings.
create or replace function fnBuscaPessoaNome(p_texto text, p_flPessoaFisica boolean, p_limite integer)
returns setof integer
language plpgsql stable rows 100
set enable_seqscan = off set max_parallel_workers_per_gather = 0 as $$
declare
    v_fragmento text := coalesce(public.fnSemAcento(p_texto), '');
    v_chave text := ltrim(v_fragmento, ' ');
    v_padrao text := '%' || replace(replace(replace(v_fragmento, '\', '\\'), '%', '\%'), '_', '\_') || '%';
    v_exato boolean := v_chave = v_fragmento;
    v_tipos boolean[] := case when p_flPessoaFisica is null then array[true, false] else array[p_flPessoaFisica] end;
    v_palavras text[];
    v_ids integer[];
begin
    if p_limite is null or p_limite < 1 then
        return;
    end if;
    if v_chave = '' then
        -- nothing but spaces: no index helps, the names are read until the bound is reached
        return query select p.idPessoa from public.tbgPessoa p
                      where p.flPessoaFisica = any (v_tipos) and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite;
        return;
    end if;

    -- The fragment at a word start: one range of the B-tree, in key order, stopped at the bound. A name
    -- with two word starts in the range comes twice, hence the margin before the duplicates go.
    select coalesce(array_agg(distinct b.idPessoa), '{}') into v_ids
      from (select k.idPessoa from public.tbgPessoaNomeBusca k
             where k.flPessoaFisica = any (v_tipos)
               and k.dsChave >= v_chave and k.dsChave < v_chave || U&'\+10FFFF'
               and (v_exato or exists (select 1 from public.tbgPessoa p where p.idPessoa = k.idPessoa
                                          and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao))
             limit 2 * p_limite) b;
    if cardinality(v_ids) > p_limite then
        v_ids := v_ids[1:p_limite];
    end if;
    return query select unnest(v_ids);
    if cardinality(v_ids) = p_limite then
        return;
    end if;

    -- The fragment inside a word, only while the grid has room: its first word ends a word, or holds
    -- the whole fragment; the last word, when there is another, starts one.
    v_palavras := array(select x from unnest(string_to_array(v_chave, ' ')) x where x <> '');
    if cardinality(v_palavras) = 1 then
        return query select p.idPessoa from public.tbgPessoa p
                      where public.fnChavesNomeParcial(p.nmPessoa) @@ public.fnTermoNomeParcial('<' || v_palavras[1], true)
                        and p.flPessoaFisica = any (v_tipos)
                        and p.idPessoa <> all (v_ids)
                        and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite - cardinality(v_ids);
    else
        -- the second word is a whole word when another follows it (with two words it is the last one)
        return query select p.idPessoa from public.tbgPessoa p
                      where public.fnChavesNomeParcial(p.nmPessoa) @@ public.fnTermoNomeParcial('<' || v_palavras[1], false)
                        and public.fnChavesNomeParcial(p.nmPessoa)
                            @@ public.fnTermoNomeParcial(v_palavras[cardinality(v_palavras)], true)
                        and public.fnChavesNomeParcial(p.nmPessoa)
                            @@ public.fnTermoNomeParcial(v_palavras[2], cardinality(v_palavras) = 2)
                        and p.flPessoaFisica = any (v_tipos)
                        and p.idPessoa <> all (v_ids)
                        and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite - cardinality(v_ids);
    end if;
end $$;

-- Called once by the login: the first use of the accent dictionary in a session loads it, which a
-- search should not have to wait for.
create or replace function fnAqueceSessao() returns void
language plpgsql stable as $$
begin
    perform public.fnSemAcento('Ação');
end $$;
