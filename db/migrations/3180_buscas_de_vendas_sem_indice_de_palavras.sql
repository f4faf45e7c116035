-- Pre-contract searches a word index does not answer.
--
-- The search by branch name reads by pages in the list's order (latest registered first): each matching
-- branch the user sees gives its latest sales through an index that starts with the branch, so a page reads
-- at most a page of each such branch.
create index if not exists ix_comVenda_filial_registro on comVenda (idFilial, dtRegistro desc, idVenda desc);

-- A name fragment of one or two letters reads the names of the sales the user sees in order until a page is
-- full; comVendaPalavraParte holds every piece of one and of two letters of the words of the names (in lower
-- case, as a search without case compares them), so a fragment no name holds is answered without reading
-- any sale. Pieces stay when their last word goes (such a piece only costs the read it would have cost).
create table if not exists comVendaPalavraParte (
    dsParte text primary key
);

create or replace function fnVendaPalavraParteInclui() returns trigger
language plpgsql as $$
begin
    insert into public.comVendaPalavraParte (dsParte)
    select distinct lower(substr(N.dsPalavra, I.i, K.k))
      from novas N
     cross join (values (1), (2)) K(k)
     cross join lateral generate_series(1, length(N.dsPalavra) - K.k + 1) I(i)
    on conflict do nothing;
    return null;
end $$;

drop trigger if exists trg_comVendaPalavra_parteInclui on comVendaPalavra;
create trigger trg_comVendaPalavra_parteInclui after insert on comVendaPalavra
    referencing new table as novas for each statement execute function fnVendaPalavraParteInclui();

-- The words already written.
insert into comVendaPalavraParte (dsParte)
select distinct lower(substr(W.dsPalavra, I.i, K.k))
  from comVendaPalavra W
 cross join (values (1), (2)) K(k)
 cross join lateral generate_series(1, length(W.dsPalavra) - K.k + 1) I(i)
on conflict do nothing;
