-- Pre-contract searches by a name fragment of one or two letters, as a user who reads its own sales and a
-- few branches. Each source's names are read in order until its page is full; a source that holds few or no
-- such names was read whole. The pieces of one and of two letters of each sale's client name (lower case, as
-- a search without case compares them), tagged with the sale's branch ("f<branch>:<piece>") and its
-- registering user ("u<user>:<piece>"), go to an inverted index: a source's sales that hold a piece are
-- found without reading the others.
create or replace function fnPartesNomeVenda(p_nome text, p_filial integer, p_usuario integer) returns text[]
language sql immutable parallel safe as $$
    select array_agg(distinct T.t)
      from (select substr(lower(p_nome), I.i, K.k) as p
              from (values (1), (2)) K(k)
             cross join lateral generate_series(1, length(p_nome) - K.k + 1) I(i)) P
     cross join lateral (values ('f' || p_filial || ':' || P.p), ('u' || p_usuario || ':' || P.p)) T(t)
     where T.t is not null
$$;

create index if not exists ix_comVenda_partes_nome on comVenda
    using gin (fnPartesNomeVenda(nmCliente, idFilial, idUsuarioCadastro));

insert into segRotinaPrograma (nmRotina) values ('fnpartesnomevenda') on conflict do nothing;
