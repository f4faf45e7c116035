-- The names the contract searches by name read: one row per holder and per dependant of a contract, with
-- the person's names accent-free in byte order (collation "C"), kept by the triggers below. A typed prefix
-- is one range of an index ordered as the search shows its keys (name, person, contract, link), so a page
-- is read in order and the scan stops at the page's bound; a next page starts after the last key read.
create table if not exists cntNomeBusca (
    idContrato integer not null references cntContrato (idContrato) on delete cascade,
    idPessoa integer not null references tbgPessoa (idPessoa) on delete cascade,
    tpVinculo char(1) not null check (tpVinculo in ('T', 'D')),   -- holder, dependant
    nmNome text collate "C" not null,      -- the name
    nmSocial text collate "C",             -- the social name, when there is one
    nmExibido text collate "C" not null,   -- the name shown: the social name when not blank, else the name
    primary key (idContrato, idPessoa, tpVinculo)
);

-- A person's names as the searches compare them.
create or replace view vwNomeBuscaPessoa as
    select P.idPessoa, A.nmNome, A.nmSocial,
           case when trim(F.dsNomeSocial) <> '' then A.nmSocial else A.nmNome end as nmExibido
      from tbgPessoa P
      left join tbgPessoaFisica F on F.idPessoa = P.idPessoa
      cross join lateral (select coalesce(fnSemAcento(P.nmPessoa), '') collate "C" as nmNome,
                                 fnSemAcento(F.dsNomeSocial) collate "C" as nmSocial offset 0) A;

insert into cntNomeBusca (idContrato, idPessoa, tpVinculo, nmNome, nmSocial, nmExibido)
select V.idContrato, V.idPessoa, V.tpVinculo, N.nmNome, N.nmSocial, N.nmExibido
  from (select C.idContrato, C.idPessoa, 'T' as tpVinculo from cntContrato C
        union all
        select D.idContrato, D.idPessoa, 'D' from cntDependente D) V
  join vwNomeBuscaPessoa N on N.idPessoa = V.idPessoa
on conflict do nothing;

create index if not exists ix_cntNomeBusca_exibido on cntNomeBusca (tpVinculo, nmExibido, idPessoa, idContrato);
create index if not exists ix_cntNomeBusca_nome on cntNomeBusca (nmNome, idPessoa, idContrato, tpVinculo);
create index if not exists ix_cntNomeBusca_social on cntNomeBusca (nmSocial, idPessoa, idContrato, tpVinculo)
    where nmSocial is not null;
create index if not exists ix_cntNomeBusca_pessoa on cntNomeBusca (idPessoa);

-- The rows of the persons given again, from their links and names (a name changed).
create or replace function fnRefazNomeBusca(p_idPessoas integer[]) returns void
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if coalesce(cardinality(p_idPessoas), 0) = 0 then
        return;
    end if;
    delete from cntNomeBusca B where B.idPessoa = any (p_idPessoas);
    insert into cntNomeBusca (idContrato, idPessoa, tpVinculo, nmNome, nmSocial, nmExibido)
    select V.idContrato, V.idPessoa, V.tpVinculo, N.nmNome, N.nmSocial, N.nmExibido
      from (select C.idContrato, C.idPessoa, 'T' as tpVinculo from cntContrato C where C.idPessoa = any (p_idPessoas)
            union all
            select D.idContrato, D.idPessoa, 'D' from cntDependente D where D.idPessoa = any (p_idPessoas)) V
      join vwNomeBuscaPessoa N on N.idPessoa = V.idPessoa
    on conflict do nothing;
end
$$;
insert into segRotinaInterna (nmRotina) values ('fnrefaznomebusca') on conflict do nothing;

-- Links of contracts and persons (argument: 'T' on cntContrato, 'D' on cntDependente): the rows of the
-- links that went, and of those that came. One function for the three events: an event's statement sees
-- only the transition tables it has (the others are empty sets here).
create or replace function fnNomeBuscaVinculos() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_nenhum constant text := 'select null::integer as idContrato, null::integer as idPessoa where false';
    v_velhas text := case when TG_OP = 'INSERT' then v_nenhum else 'select idContrato, idPessoa from velhas' end;
    v_novas text := case when TG_OP = 'DELETE' then v_nenhum else 'select idContrato, idPessoa from novas' end;
begin
    execute format('delete from cntNomeBusca B using (%s except %s) X'
                   ' where B.idContrato = X.idContrato and B.idPessoa = X.idPessoa and B.tpVinculo = $1',
                   v_velhas, v_novas) using TG_ARGV[0];
    execute format('insert into cntNomeBusca (idContrato, idPessoa, tpVinculo, nmNome, nmSocial, nmExibido)'
                   ' select X.idContrato, X.idPessoa, $1, N.nmNome, N.nmSocial, N.nmExibido'
                   '   from (%s except %s) X join vwNomeBuscaPessoa N on N.idPessoa = X.idPessoa'
                   ' on conflict do nothing', v_novas, v_velhas) using TG_ARGV[0];
    return null;
end
$$;

-- Persons (argument: the name column of the table): the rows of those whose name changed (a row that
-- comes or goes changes it from or to none).
create or replace function fnNomeBuscaPessoas() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_nenhum constant text := 'select null::integer as idPessoa, null::text as nm where false';
    v_velhas text := case when TG_OP = 'INSERT' then v_nenhum
                          else format('select idPessoa, %I::text as nm from velhas', TG_ARGV[0]) end;
    v_novas text := case when TG_OP = 'DELETE' then v_nenhum
                         else format('select idPessoa, %I::text as nm from novas', TG_ARGV[0]) end;
    v_ids integer[];
begin
    execute format('select array(select coalesce(N.idPessoa, O.idPessoa) from (%s) N full join (%s) O'
                   ' on O.idPessoa = N.idPessoa where N.nm is distinct from O.nm)', v_novas, v_velhas) into v_ids;
    perform fnRefazNomeBusca(v_ids);
    return null;
end
$$;

-- The triggers: one per event of each table (a trigger with transition tables has one event).
do $do$
declare
    r record;
    v_evento text;
begin
    for r in select * from (values ('cntcontrato', 'fnnomebuscavinculos', 'T'), ('cntdependente', 'fnnomebuscavinculos', 'D'),
                                   ('tbgpessoa', 'fnnomebuscapessoas', 'nmpessoa'),
                                   ('tbgpessoafisica', 'fnnomebuscapessoas', 'dsnomesocial')) t(tabela, funcao, argumento)
    loop
        foreach v_evento in array array['insert', 'update', 'delete'] loop
            execute format('drop trigger if exists %I on %I', 'trg_' || r.tabela || '_nomebusca_' || left(v_evento, 1), r.tabela);
            -- A person comes and goes without links (a link needs its person first).
            continue when r.tabela = 'tbgpessoa' and v_evento <> 'update';
            execute format('create trigger %I after %s on %I referencing %s for each statement execute function %I(%L)',
                           'trg_' || r.tabela || '_nomebusca_' || left(v_evento, 1), v_evento, r.tabela,
                           case v_evento when 'insert' then 'new table as novas'
                                         when 'update' then 'old table as velhas new table as novas'
                                         else 'old table as velhas' end,
                           r.funcao, r.argumento);
        end loop;
    end loop;
end
$do$;
