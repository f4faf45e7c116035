-- Pre-contract searches restricted to what the user sees inside the index probes.
--
-- A user sees the sales it registered and, with the branch visibility right, the sales of the branches it
-- is given. Each search reads, per word or city, the user's own sales and each visible branch's sales
-- through an index that starts with the owner or the branch, in name order, and stops at the page: a user
-- of one branch no longer reads every other branch's sales that hold the fragment.
--
-- comVendaNomePalavra carries the sale's branch and owner beside the name; the triggers keep them as sales
-- move between branches or owners.

alter table comVendaNomePalavra add column if not exists idFilial integer, add column if not exists idUsuarioCadastro integer;
update comVendaNomePalavra N set idFilial = V.idFilial, idUsuarioCadastro = V.idUsuarioCadastro
  from comVenda V
 where V.idVenda = N.idVenda
   and (N.idFilial is distinct from V.idFilial or N.idUsuarioCadastro is distinct from V.idUsuarioCadastro);

create index if not exists ix_comVendaNomePalavra_filial on comVendaNomePalavra (dsPalavra, idFilial, nmCliente, idVenda);
create index if not exists ix_comVendaNomePalavra_usuario on comVendaNomePalavra (dsPalavra, idUsuarioCadastro, nmCliente, idVenda);

create index if not exists ix_comVenda_filial_nome on comVenda (idFilial, nmCliente, idVenda);
create index if not exists ix_comVenda_usuario_nome on comVenda (idUsuarioCadastro, nmCliente, idVenda);
create index if not exists ix_comVenda_cidade_filial_nome on comVenda (nmCidade, idFilial, nmCliente, idVenda);
create index if not exists ix_comVenda_cidade_usuario_nome on comVenda (nmCidade, idUsuarioCadastro, nmCliente, idVenda);

-- Keeps the words of the names, with each sale's branch and owner, as sales are written, changed and
-- deleted (statement triggers, one per event).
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
           and not exists (select 1 from novas X
                            where X.idVenda = A.idVenda and X.nmCliente is not distinct from A.nmCliente
                              and X.idFilial is not distinct from A.idFilial
                              and X.idUsuarioCadastro is not distinct from A.idUsuarioCadastro);
        insert into public.comVendaPalavra (dsPalavra)
        select distinct P.palavra
          from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
         where not exists (select 1 from antigas A where A.idVenda = X.idVenda and A.nmCliente is not distinct from X.nmCliente)
        on conflict do nothing;
        insert into public.comVendaNomePalavra (dsPalavra, nmCliente, idVenda, idFilial, idUsuarioCadastro)
        select P.palavra, X.nmCliente, X.idVenda, X.idFilial, X.idUsuarioCadastro
          from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
         where not exists (select 1 from antigas A
                            where A.idVenda = X.idVenda and A.nmCliente is not distinct from X.nmCliente
                              and A.idFilial is not distinct from X.idFilial
                              and A.idUsuarioCadastro is not distinct from X.idUsuarioCadastro)
        on conflict do nothing;
        return null;
    end if;
    insert into public.comVendaPalavra (dsPalavra)
    select distinct P.palavra from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
    on conflict do nothing;
    insert into public.comVendaNomePalavra (dsPalavra, nmCliente, idVenda, idFilial, idUsuarioCadastro)
    select P.palavra, X.nmCliente, X.idVenda, X.idFilial, X.idUsuarioCadastro
      from novas X, unnest(public.fnPalavrasNomeVenda(X.nmCliente)) P(palavra)
    on conflict do nothing;
    return null;
end $$;
