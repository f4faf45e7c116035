-- Invoices of many contracts in one call.
--
-- The invoice writer's new months of several contracts go in one call; the global launch's check for a
-- reference the contract already has reads an index made for it, so its plan does not depend on how many
-- rows were written since the table was last analysed. Both procedures check the values row by row only
-- when some row falls outside the plain form (a month "MM/AAAA" of 1900..2100, a date of 1900..2100, an
-- amount that fits), so the messages are the same as before and a run of plain rows calls no checker per row.

-- A contract's live invoices of a type by trimmed reference.
create index if not exists ix_cntFatura_contrato_tipo_referencia
    on cntFatura (idContrato, idTipoFatura, (trim(cdReferencia))) where not flExcluida;

-- The first message the checkers give for an invoice writer's months (reference, due date, value and
-- discount, in the months' order) or for its lines' values; null when every one passes. Months of the
-- plain form (a reference "MM/AAAA" of 01..12 and 1900..2100, a due date of 1900..2100, a value and a
-- discount from 0 to the largest numeric(15,2)) and lines that fit numeric(15,2) pass without a call per
-- row; NaN and the infinities are not of the plain form.
create or replace function fnErroDosMeses(p_idTipoFatura integer, p_cdReferencias varchar[],
                                          p_dtVencimentos timestamp[], p_vlFaturas numeric[],
                                          p_vlDescontos numeric[], p_vlServicos numeric[])
returns varchar
language plpgsql immutable as $$
declare
    v_erro varchar;
begin
    if exists (select 1 from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos) m(r, d, v, ds)
                where not (trim(m.r) ~ '^(0[1-9]|1[0-2])/[0-9]{4}$'
                           and substr(trim(m.r), 4, 4) between '1900' and '2100'
                           and m.d >= timestamp '1900-01-01' and m.d < timestamp '2101-01-01'
                           and m.v >= 0 and m.v <= 9999999999999.99
                           and coalesce(m.ds, 0) >= 0 and coalesce(m.ds, 0) <= 9999999999999.99)) then
        select e into v_erro
          from (select coalesce(fnValidaReferencia(m.r, fnTipoFaturaComMesZero(p_idTipoFatura)),
                                'Fatura ' || trim(m.r) || ': '
                                || coalesce(fnValidaData(m.d, 'Data de vencimento'),
                                            fnValidaValorMonetario(m.v, 'Valor da fatura'),
                                            fnValidaValorMonetario(m.ds, 'Desconto'))) as e, m.nn
                  from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos)
                       with ordinality m(r, d, v, ds, nn)) x
         where e is not null order by nn limit 1;
    end if;
    if v_erro is null and exists (select 1 from unnest(p_vlServicos) v
                                   where not (v >= -9999999999999.99 and v <= 9999999999999.99)) then
        v_erro := fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço', true);
    end if;
    return v_erro;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnerrodosmeses') on conflict do nothing;

-- The new monthly invoices of several contracts and their lines in one call (the invoice writer's set
-- form): the months as parallel arrays of contract, reference, due date, value and discount, the lines
-- as parallel arrays of the month's position (1-based), service and value. Each month is checked as
-- SPIcntFatura_Meses checks it; the contracts are locked in key order. The keys come back in the months'
-- order. All or nothing: a refusal of any month writes none (the caller then sends each contract alone).
create or replace function SPIcntFatura_MesesContratos(
    p_idTipoFatura integer, p_idContratos integer[], p_cdReferencias varchar[], p_dtVencimentos timestamp[],
    p_vlFaturas numeric[], p_vlDescontos numeric[], p_nnLinhaFatura integer[], p_idServicos integer[],
    p_vlServicos numeric[], out p_idFaturas integer[], out p_Retorno integer)
language plpgsql as $$
declare
    v_n integer := cardinality(coalesce(p_cdReferencias, '{}'));
    v_m integer := cardinality(coalesce(p_nnLinhaFatura, '{}'));
    v_ref varchar;
    v_login varchar;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idTipoFatura is null or v_n = 0
       or cardinality(coalesce(p_idContratos, '{}')) <> v_n
       or cardinality(coalesce(p_dtVencimentos, '{}')) <> v_n or cardinality(coalesce(p_vlFaturas, '{}')) <> v_n
       or cardinality(coalesce(p_vlDescontos, '{}')) <> v_n
       or exists (select 1 from unnest(p_idContratos, p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos)
                                m(c, r, d, v, ds)
                   where m.c is null or coalesce(trim(m.r), '') = '' or length(trim(m.r)) > 7 or m.d is null
                      or m.v is null or m.v < 0 or coalesce(m.ds, 0) < 0) then
        perform fnAvisa('Fatura sem contrato, referência, vencimento, tipo ou valor válido.');
        return;
    end if;
    if cardinality(coalesce(p_idServicos, '{}')) <> v_m or cardinality(coalesce(p_vlServicos, '{}')) <> v_m
       or exists (select 1 from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
                   where l.n is null or l.n < 1 or l.n > v_n or l.s is null or l.v is null) then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    v_erro := fnErroDosMeses(p_idTipoFatura, p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos,
                             p_vlServicos);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    -- One invoice writer per contract at a time; every contract must exist.
    perform 1 from cntContrato where idContrato in (select distinct c from unnest(p_idContratos) c)
     order by idContrato for update;
    if exists (select 1 from unnest(p_idContratos) c
                where not exists (select 1 from cntContrato C where C.idContrato = c)) then
        perform fnAvisa('Contrato não encontrado.');
        return;
    end if;
    -- A reference is written once per contract and type; a card-fee number once per contract.
    select x.r into v_ref
      from (select m.c, trim(m.r) as r, m.nn,
                   row_number() over (partition by m.c, trim(m.r) order by m.nn) as k
              from unnest(p_idContratos, p_cdReferencias) with ordinality m(c, r, nn)) x
     where x.k > 1
        or exists (select 1 from cntFatura F
                    where F.idContrato = x.c and F.idTipoFatura = p_idTipoFatura and trim(F.cdReferencia) = x.r
                      and not F.flExcluida)
        or (x.r like 'CRT%' and exists (select 1 from cntFatura F
                                         where F.idContrato = x.c and trim(F.cdReferencia) = x.r))
     order by x.nn limit 1;
    if v_ref is not null then
        perform fnAvisa('O contrato já tem a fatura ' || v_ref || '.');
        return;
    end if;
    v_login := fnLoginSessao();

    with meses as (
        select m.c, trim(m.r) as r, m.d, m.v, m.ds, m.nn
          from unnest(p_idContratos, p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos)
               with ordinality m(c, r, d, v, ds, nn)),
    novas as (
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura,
                               nmLoginAlteracao, dtAlteracao)
        select M.c, M.r, date_trunc('day', M.d), M.v, coalesce(M.ds, 0), true, p_idTipoFatura, v_login, now()
          from meses M order by M.nn
        returning idFatura, idContrato, cdReferencia),
    todas as (
        select M.nn, N.idFatura from meses M join novas N on N.idContrato = M.c and N.cdReferencia = M.r),
    linhas as (
        insert into cntServicoFatura (idFatura, idServico, vlServico)
        select T.idFatura, l.s, l.v
          from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
          join todas T on T.nn = l.n)
    select array_agg(T.idFatura order by T.nn) into p_idFaturas from todas T;
    p_Retorno := p_idFaturas[1];
end $$;

-- One contract's new months, as before: the set form with that contract for every month.
create or replace function SPIcntFatura_Meses(
    p_idContrato integer, p_idTipoFatura integer, p_cdReferencias varchar[], p_dtVencimentos timestamp[],
    p_vlFaturas numeric[], p_vlDescontos numeric[], p_nnLinhaFatura integer[], p_idServicos integer[],
    p_vlServicos numeric[], out p_idFaturas integer[], out p_Retorno integer)
language plpgsql as $$
begin
    select M.p_idFaturas, M.p_Retorno into p_idFaturas, p_Retorno
      from SPIcntFatura_MesesContratos(p_idTipoFatura,
                                       array_fill(p_idContrato, array[cardinality(coalesce(p_cdReferencias, '{}'))]),
                                       p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos, p_nnLinhaFatura,
                                       p_idServicos, p_vlServicos) M;
end $$;

-- The global launch's writer, as before but for its checks: plain months skip the row-by-row checkers,
-- and the month already written and the invoice to rewrite are probed per month by key (the reference
-- through ix_cntFatura_contrato_tipo_referencia), so the plan does not depend on how many rows came since
-- the last ANALYZE.
create or replace function SPIcntFatura_LancamentoGlobal(
    p_idTipoFatura integer, p_idContratos integer[], p_idFaturas integer[], p_cdReferencias varchar[],
    p_dtVencimentos date[], p_vlFaturas numeric[], p_flAltera boolean[], p_nnLinhaFatura integer[],
    p_idServicos integer[], p_vlServicos numeric[], p_nmLoginLancamento varchar,
    out p_idFaturasGravadas integer[], out p_Retorno integer)
language plpgsql as $$
declare
    v_login varchar;
    v_nome varchar := trim(coalesce(p_nmLoginLancamento, ''));
    v_n integer := cardinality(coalesce(p_cdReferencias, '{}'));
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106020000], 'Usuário sem permissão para lançar faturas!') then
        return;
    end if;
    if p_idTipoFatura is null
       or cardinality(coalesce(p_idContratos, '{}')) <> v_n or cardinality(coalesce(p_idFaturas, '{}')) <> v_n
       or cardinality(coalesce(p_dtVencimentos, '{}')) <> v_n
       or cardinality(coalesce(p_vlFaturas, '{}')) <> v_n or cardinality(coalesce(p_flAltera, '{}')) <> v_n
       or cardinality(coalesce(p_idServicos, '{}')) <> cardinality(coalesce(p_nnLinhaFatura, '{}'))
       or cardinality(coalesce(p_vlServicos, '{}')) <> cardinality(coalesce(p_nnLinhaFatura, '{}'))
       or exists (select 1 from unnest(p_idContratos, p_cdReferencias, p_dtVencimentos, p_vlFaturas) m(c, r, d, v)
                   where m.c is null or coalesce(trim(m.r), '') = '' or m.d is null or m.v is null or m.v < 0)
       or exists (select 1 from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
                   where l.n is null or l.n < 1 or l.n > v_n or l.s is null or l.v is null) then
        perform fnAvisa('Faturas do lançamento sem contrato, referência, vencimento ou valor válido.');
        return;
    end if;
    v_erro := fnErroDosMeses(p_idTipoFatura, p_cdReferencias, cast(p_dtVencimentos as timestamp[]), p_vlFaturas, null,
                             p_vlServicos);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    v_login := fnLoginSessao();
    if v_nome not like 'LGP\_' || coalesce(v_login, '') || '-%' and not fnTemPermissao(193100001) then
        v_nome := 'LGP_' || coalesce(v_login, '') || '-' || to_char(localtimestamp, 'yyyymmdd-hh24:mi');
    end if;
    v_nome := left(v_nome, 60);
    -- One invoice writer per contract at a time.
    perform 1 from cntContrato where idContrato in (select distinct c from unnest(p_idContratos) c)
     order by idContrato for update;

    -- Only unpaid, live invoices of the month's contract are rewritten.
    if exists (select 1 from unnest(p_idContratos, p_idFaturas) m(c, id)
                where m.id <> 0
                  and (select 1 from cntFatura F where F.idFatura = m.id and F.idContrato = m.c
                                                   and not F.flExcluida and F.dtPago is null) is null) then
        perform fnAvisa('Fatura do lançamento já paga, excluída ou de outro contrato.');
        return;
    end if;
    -- A probe of the contract's live invoices of the type by reference per new month (the index made for
    -- it), whatever the table's statistics say.
    if exists (select 1 from unnest(p_idContratos, p_idFaturas, p_cdReferencias) m(c, id, r)
                where m.id = 0
                  and (select 1 from cntFatura F
                        where F.idContrato = m.c and F.idTipoFatura = p_idTipoFatura
                          and trim(F.cdReferencia) = trim(m.r) and not F.flExcluida limit 1) is not null) then
        perform fnAvisa('O contrato já tem fatura numa das referências do lançamento.');
        return;
    end if;

    delete from cntServicoFatura S
     using unnest(p_idFaturas, p_flAltera) m(id, a)
     where S.idFatura = m.id and m.id <> 0 and m.a;
    update cntFatura F
       set cdReferencia = trim(m.r), dtVencimento = m.d, vlFatura = m.v, vlDesconto = 0,
           nmLoginAlteracao = left(v_login, 50), dtAlteracao = localtimestamp, nmLoginLancamento = v_nome
      from unnest(p_idFaturas, p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_flAltera) m(id, r, d, v, a)
     where F.idFatura = m.id and m.id <> 0 and m.a;

    -- New invoices and every line in one statement; the lines find their invoice by the month's position.
    with meses as (
        select m.c, m.id, trim(m.r) as r, m.d, m.v, m.nn
          from unnest(p_idContratos, p_idFaturas, p_cdReferencias, p_dtVencimentos, p_vlFaturas)
               with ordinality m(c, id, r, d, v, nn)),
    novas as (
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura,
                               nmLoginAlteracao, dtAlteracao, nmLoginLancamento)
        select M.c, M.r, M.d, M.v, 0, true, p_idTipoFatura, left(v_login, 50), localtimestamp, v_nome
          from meses M where M.id = 0 order by M.nn
        returning idFatura, idContrato, cdReferencia),
    todas as (
        select M.nn, case when M.id <> 0 then M.id else N.idFatura end as idFatura
          from meses M left join novas N on M.id = 0 and N.idContrato = M.c and N.cdReferencia = M.r),
    linhas as (
        insert into cntServicoFatura (idFatura, idServico, vlServico)
        select T.idFatura, l.s, l.v
          from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
          join todas T on T.nn = l.n
        returning 1)
    select array_agg(T.idFatura order by T.nn) into p_idFaturasGravadas from todas T;
    p_Retorno := 1;
exception when unique_violation or foreign_key_violation then
    perform fnAvisa('Serviço repetido ou inexistente numa fatura do lançamento.');
    p_idFaturasGravadas := null;
    p_Retorno := -1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spicntfatura_mesescontratos') on conflict do nothing;
