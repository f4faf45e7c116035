-- The keys of the contract window's name list (a page of the name search, or the pages read so far), given as
-- arrays, as rows. unnest over a bound array tells a reused plan nothing of their number (it counts ten): the
-- list's plan, built once for every page, then probes the small address, branch and status tables once per row,
-- each in its own nested loop. Said here to be a page (100 rows), the plan reads the small tables the way it
-- would for the real number of rows, the same plan whatever the values bound. (Its fixed search_path keeps it
-- from being inlined, which would lose the count.)
create or replace function fnChavesListaContrato(p_contratos integer[], p_pessoas integer[])
returns table (idContrato integer, idPessoaDependente integer)
language sql immutable rows 100 set search_path = public, pg_temp as $$
    select K.idContrato, K.idPessoa from unnest(p_contratos, p_pessoas) K(idContrato, idPessoa)
$$;
insert into segRotinaPrograma (nmRotina) values ('fnchaveslistacontrato') on conflict do nothing;
