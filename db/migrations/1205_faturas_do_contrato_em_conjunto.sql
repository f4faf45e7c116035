-- The new monthly invoices of one contract and their lines in one call (the invoice writer's path): each
-- month checked as SPIcntFatura checks one invoice, the rights and the contract's lock taken once, the
-- invoices and every line written in two statements. The lines are parallel arrays of the month's
-- position (1-based), service and value. The keys come back in the months' order. All or nothing: a
-- refusal of any month writes none.
create or replace function SPIcntFatura_Meses(
    p_idContrato integer, p_idTipoFatura integer, p_cdReferencias varchar[], p_dtVencimentos timestamp[],
    p_vlFaturas numeric[], p_vlDescontos numeric[], p_nnLinhaFatura integer[], p_idServicos integer[],
    p_vlServicos numeric[], out p_idFaturas integer[], out p_Retorno integer)
language plpgsql as $$
declare
    v_n integer := cardinality(coalesce(p_cdReferencias, '{}'));
    v_m integer := cardinality(coalesce(p_nnLinhaFatura, '{}'));
    v_ref varchar;
    v_login varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idContrato is null or p_idTipoFatura is null or v_n = 0
       or cardinality(coalesce(p_dtVencimentos, '{}')) <> v_n or cardinality(coalesce(p_vlFaturas, '{}')) <> v_n
       or cardinality(coalesce(p_vlDescontos, '{}')) <> v_n
       or exists (select 1 from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos) m(r, d, v, ds)
                   where coalesce(trim(m.r), '') = '' or length(trim(m.r)) > 7 or m.d is null or m.v is null
                      or m.v < 0 or coalesce(m.ds, 0) < 0) then
        perform fnAvisa('Fatura sem contrato, referência, vencimento, tipo ou valor válido.');
        return;
    end if;
    if cardinality(coalesce(p_idServicos, '{}')) <> v_m or cardinality(coalesce(p_vlServicos, '{}')) <> v_m
       or exists (select 1 from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
                   where l.n is null or l.n < 1 or l.n > v_n or l.s is null or l.v is null) then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    -- A reference is written once per contract and type; a card-fee number once per contract.
    select trim(m.r) into v_ref
      from unnest(p_cdReferencias) with ordinality m(r, nn)
     where exists (select 1 from cntFatura F
                    where F.idContrato = p_idContrato and trim(F.cdReferencia) = trim(m.r)
                      and ((F.idTipoFatura = p_idTipoFatura and not F.flExcluida) or trim(m.r) like 'CRT%'))
        or exists (select 1 from unnest(p_cdReferencias) with ordinality o(r, nn)
                    where trim(o.r) = trim(m.r) and o.nn < m.nn)
     order by m.nn limit 1;
    if v_ref is not null then
        perform fnAvisa('O contrato já tem a fatura ' || v_ref || '.');
        return;
    end if;
    v_login := fnLoginSessao();

    with meses as (
        select trim(m.r) as r, m.d, m.v, m.ds, m.nn
          from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos) with ordinality m(r, d, v, ds, nn)),
    novas as (
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura,
                               nmLoginAlteracao, dtAlteracao)
        select p_idContrato, M.r, date_trunc('day', M.d), M.v, coalesce(M.ds, 0), true, p_idTipoFatura,
               v_login, now()
          from meses M order by M.nn
        returning idFatura, cdReferencia),
    todas as (
        select M.nn, N.idFatura from meses M join novas N on N.cdReferencia = M.r),
    linhas as (
        insert into cntServicoFatura (idFatura, idServico, vlServico)
        select T.idFatura, l.s, l.v
          from unnest(p_nnLinhaFatura, p_idServicos, p_vlServicos) l(n, s, v)
          join todas T on T.nn = l.n)
    select array_agg(T.idFatura order by T.nn) into p_idFaturas from todas T;
    p_Retorno := p_idFaturas[1];
end $$;
