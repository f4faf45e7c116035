-- Person search by a fragment that begins inside a word, through B-trees read in order and stopped at
-- the bound.
--
-- tbgPessoaNomeSufixo keeps, per kind of person, each distinct name word's endings from its second
-- character on, beside the part of the word before them ("guimaraes": "uimaraes" after "g", "imaraes"
-- after "gu", ...). A fragment that begins inside a word is then a few ranges of the word-start keys of
-- tbgPessoaNomeBusca: the part before, then the fragment ("uimar" is read as "guimar"). Each range is
-- read in key order and left as soon as the grid is full, however common the fragment; the GIN index
-- over fnChavesNomeParcial, which had to collect every match before the bound, goes.
--
-- tbgPessoaNomePalavra counts the persons of each kind whose name holds a word, so that a word's
-- endings go when its last name does (a renamed or erased person leaves no trace of its words). The
-- count row is locked before the endings are written or deleted, which keeps concurrent saves in order.

create table if not exists tbgPessoaNomePalavra (
    flPessoaFisica boolean not null,
    dsPalavra text collate "C" not null,
    qtPessoas integer not null,
    primary key (flPessoaFisica, dsPalavra)
);

create table if not exists tbgPessoaNomeSufixo (
    flPessoaFisica boolean not null,
    dsSufixo text collate "C" not null,
    dsInicio text collate "C" not null,
    primary key (flPessoaFisica, dsSufixo, dsInicio)
);

-- The distinct normalised words of a name's first 150 characters (words are separated by spaces), as
-- fnChavesNomeInicio splits them.
create or replace function fnPalavrasNome(p_nome text) returns text[]
language sql immutable strict parallel safe as $$
    select array(select distinct u.palavra
                   from unnest(string_to_array(public.fnSemAcento(left(p_nome, 150)), ' ')) u(palavra)
                  where u.palavra <> '')
$$;

-- Adds the words of the names to the counts (p_sinal 1) or takes them away (-1), writes the endings of
-- the words that appear and deletes those of the words no name holds any more.
create or replace function fnPessoaNomePalavraAplica(p_fl boolean[], p_nome text[], p_sinal integer[])
returns void
language plpgsql as $$
declare
    v_fl boolean[];
    v_palavra text[];
    v_qt integer[];
begin
    -- in key order, so that two saves lock the same count rows in the same order
    select array_agg(d.fl order by d.fl, d.palavra), array_agg(d.palavra order by d.fl, d.palavra),
           array_agg(d.qt order by d.fl, d.palavra)
      into v_fl, v_palavra, v_qt
      from (select n.fl, w.palavra, sum(n.sinal)::integer as qt
              from unnest(p_fl, p_nome, p_sinal) n(fl, nome, sinal), unnest(public.fnPalavrasNome(n.nome)) w(palavra)
             group by 1, 2
            having sum(n.sinal) <> 0) d;
    if v_fl is null then
        return;
    end if;

    insert into public.tbgPessoaNomePalavra as w (flPessoaFisica, dsPalavra, qtPessoas)
    select d.fl, d.palavra, d.qt from unnest(v_fl, v_palavra, v_qt) with ordinality d(fl, palavra, qt, i) order by d.i
    on conflict (flPessoaFisica, dsPalavra) do update set qtPessoas = w.qtPessoas + excluded.qtPessoas;

    with vazias as (
        delete from public.tbgPessoaNomePalavra w using unnest(v_fl, v_palavra, v_qt) d(fl, palavra, qt)
         where d.qt < 0 and w.flPessoaFisica = d.fl and w.dsPalavra = d.palavra and w.qtPessoas <= 0
        returning w.flPessoaFisica, w.dsPalavra)
    delete from public.tbgPessoaNomeSufixo s
     using vazias v, generate_series(2, length(v.dsPalavra)) j
     where s.flPessoaFisica = v.flPessoaFisica and s.dsSufixo = substr(v.dsPalavra, j)
       and s.dsInicio = left(v.dsPalavra, j - 1);

    insert into public.tbgPessoaNomeSufixo (flPessoaFisica, dsSufixo, dsInicio)
    select d.fl, substr(d.palavra, j), left(d.palavra, j - 1)
      from unnest(v_fl, v_palavra, v_qt) d(fl, palavra, qt), generate_series(2, length(d.palavra)) j
     where d.qt > 0
    on conflict do nothing;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnpessoanomepalavraaplica') on conflict do nothing;

-- Statement triggers, one per event (a trigger with transition tables takes a single event).
create or replace function fnPessoaNomePalavraConta() returns trigger
language plpgsql as $$
begin
    if TG_OP = 'INSERT' then
        perform public.fnPessoaNomePalavraAplica(array_agg(n.flPessoaFisica), array_agg(n.nmPessoa::text), array_agg(1))
           from novas n;
    elsif TG_OP = 'DELETE' then
        perform public.fnPessoaNomePalavraAplica(array_agg(a.flPessoaFisica), array_agg(a.nmPessoa::text), array_agg(-1))
           from antigas a;
    else
        perform public.fnPessoaNomePalavraAplica(array_agg(m.fl), array_agg(m.nome), array_agg(m.sinal))
           from novas n join antigas a on a.idPessoa = n.idPessoa,
                lateral (values (n.flPessoaFisica, n.nmPessoa::text, 1), (a.flPessoaFisica, a.nmPessoa::text, -1)) m(fl, nome, sinal)
          where n.nmPessoa is distinct from a.nmPessoa or n.flPessoaFisica is distinct from a.flPessoaFisica;
    end if;
    return null;
end $$;

drop trigger if exists trg_tbgPessoa_nomePalavraInclui on tbgPessoa;
create trigger trg_tbgPessoa_nomePalavraInclui after insert on tbgPessoa
    referencing new table as novas for each statement execute function fnPessoaNomePalavraConta();
drop trigger if exists trg_tbgPessoa_nomePalavraAltera on tbgPessoa;
create trigger trg_tbgPessoa_nomePalavraAltera after update on tbgPessoa
    referencing old table as antigas new table as novas for each statement execute function fnPessoaNomePalavraConta();
drop trigger if exists trg_tbgPessoa_nomePalavraExclui on tbgPessoa;
create trigger trg_tbgPessoa_nomePalavraExclui after delete on tbgPessoa
    referencing old table as antigas for each statement execute function fnPessoaNomePalavraConta();

-- The persons already registered.
select fnPessoaNomePalavraAplica(array_agg(flPessoaFisica), array_agg(nmPessoa::text), array_agg(1))
  from tbgPessoa
 where not exists (select 1 from tbgPessoaNomePalavra);

drop index if exists ix_tbgPessoa_nomeParcial;

-- Keys of the persons whose name contains the fragment (no case, no accent; '%' and '_' typed are
-- plain characters), at most p_limite of them; p_flPessoaFisica null takes both kinds. Names where the
-- fragment begins a word come first, then those where it begins inside one; the order is otherwise
-- none (the caller sorts what it shows).
--
-- Every look-up is a range of a B-tree read in key order and left at the bound, so a search costs
-- about what the rows it returns do. Sequential scans are off inside: a bad estimate must not turn a
-- look-up into a read of the whole table. The rows read are compared with fnSemAcento's expression
-- written out: a call of that function per row would cost a function call with its own settings.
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
    v_primeira text;
    v_inicios text[] := '{}';
    v_ids integer[];
    v_lidas integer;
    v_inicio text;
    v_id integer;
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
    select coalesce(array_agg(distinct b.idPessoa), '{}'), count(*) into v_ids, v_lidas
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
    -- A fragment typed after spaces begins a word: the range held every name unless the margin ran out.
    if cardinality(v_ids) = p_limite or (not v_exato and v_lidas < 2 * p_limite) then
        return;
    end if;

    -- The fragment inside a word, only while the grid has room: each word that holds the fragment's
    -- first word past its own start gives the start to put before the fragment, and the word-start keys
    -- that begin with both are the names. When more of the fragment follows, its first word must end
    -- the word: the range up to chr(1) holds that one ending alone.
    v_primeira := split_part(v_chave, ' ', 1);
    for v_inicio in select s.dsInicio from public.tbgPessoaNomeSufixo s
                     where s.flPessoaFisica = any (v_tipos)
                       and s.dsSufixo >= v_primeira
                       and s.dsSufixo < case when v_primeira = v_chave then v_primeira || U&'\+10FFFF'
                                             else v_primeira || chr(1) end loop
        continue when v_inicio = any (v_inicios);
        v_inicios := v_inicios || v_inicio;
        for v_id in select k.idPessoa from public.tbgPessoaNomeBusca k
                     where k.flPessoaFisica = any (v_tipos)
                       and k.dsChave >= v_inicio || v_chave and k.dsChave < v_inicio || v_chave || U&'\+10FFFF'
                       and (v_exato or exists (select 1 from public.tbgPessoa p where p.idPessoa = k.idPessoa
                                                  and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao)) loop
            continue when v_id = any (v_ids);
            v_ids := v_ids || v_id;
            return next v_id;
            if cardinality(v_ids) >= p_limite then
                return;
            end if;
        end loop;
    end loop;
end $$;
