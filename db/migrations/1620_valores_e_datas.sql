-- Money and date values that reach invoices and boletos are checked on the server: numeric takes 'NaN'
-- and the infinities, and a numeric(15,2) column overflows past thirteen whole digits; references and
-- dates are bounded. Every writer refuses such a value in its usual way (the notice and -1, or no rows)
-- with a Portuguese text, before it writes anything. The writers below are their latest definitions with
-- those checks added; parameters, results and everything else they do are unchanged.
--
-- The partial-name keys of a person read only the name's first 150 characters (the column's width), so
-- a huge text costs no more than a long name, and a search term longer than any key is looked up by its
-- first characters (the LIKE over the names that follows keeps the answer exact).

-- ---------------------------------------------------------------- shared checks
-- Why an amount is refused, or null when it is acceptable (a missing amount is the caller's business):
-- NaN, an infinity, more than numeric(15,2) holds, or below zero unless p_flNegativo.
create or replace function fnValidaValorMonetario(p_valor numeric, p_nome varchar, p_flNegativo boolean default false)
returns varchar
language plpgsql immutable as $$
begin
    if p_valor is null then
        return null;
    end if;
    if p_valor = 'NaN'::numeric or p_valor = 'Infinity'::numeric or p_valor = '-Infinity'::numeric then
        return p_nome || ' inválido: não é um número (NaN ou infinito).';
    end if;
    if abs(round(p_valor, 2)) >= 1e13 then
        return p_nome || ' acima do limite aceito (9.999.999.999.999,99).';
    end if;
    if p_valor < 0 and not coalesce(p_flNegativo, false) then
        return p_nome || ' não pode ser negativo.';
    end if;
    return null;
end $$;

-- The first refusal of fnValidaValorMonetario over the amounts of a list, or null.
create or replace function fnValidaValoresMonetarios(p_valores numeric[], p_nome varchar, p_flNegativo boolean default false)
returns varchar
language sql immutable as $$
    select e from (select public.fnValidaValorMonetario(v, p_nome, p_flNegativo) as e, n
                     from unnest(p_valores) with ordinality u(v, n)) x
     where e is not null order by n limit 1
$$;

-- Why a date is refused (outside 1900-01-01 .. 2100-12-31, infinities included), or null.
create or replace function fnValidaData(p_data timestamp, p_nome varchar)
returns varchar
language plpgsql immutable as $$
begin
    if p_data is null or (p_data >= timestamp '1900-01-01' and p_data < timestamp '2101-01-01') then
        return null;
    end if;
    return p_nome || ' fora do intervalo aceito (01/01/1900 a 31/12/2100).';
end $$;

-- Why an invoice reference is refused, or null. A reference with a '/' is a month, "MM/AAAA" with the
-- month 01..12 (00, the annual instalment, where p_flMesZero) and the year 1900..2100; the others
-- ("CRT001", "001") are free texts of up to 7 characters.
create or replace function fnValidaReferencia(p_cdReferencia varchar, p_flMesZero boolean default false)
returns varchar
language plpgsql immutable as $$
declare
    v_ref varchar := trim(p_cdReferencia);
    v_mes integer;
    v_ano integer;
begin
    if v_ref is null then
        return null;
    end if;
    if length(v_ref) > 7 then
        return 'Referência longa demais: use no máximo 7 caracteres.';
    end if;
    if position('/' in v_ref) = 0 then
        return null;
    end if;
    if v_ref !~ '^[0-9]{2}/[0-9]{4}$' then
        return 'Referência ' || v_ref || ' inválida: use o formato MM/AAAA.';
    end if;
    v_mes := substr(v_ref, 1, 2)::integer;
    v_ano := substr(v_ref, 4, 4)::integer;
    if v_mes > 12 or (v_mes = 0 and not coalesce(p_flMesZero, false)) then
        return 'Referência ' || v_ref || ' inválida: o mês deve estar entre 01 e 12.';
    end if;
    if v_ano < 1900 or v_ano > 2100 then
        return 'Referência ' || v_ref || ' inválida: o ano deve estar entre 1900 e 2100.';
    end if;
    return null;
end $$;

-- The invoice type whose annual instalment has the month 00 (cemetery maintenance).
create or replace function fnTipoFaturaComMesZero(p_idTipoFatura integer) returns boolean
language sql immutable as $$
    select coalesce(p_idTipoFatura = 10, false)
$$;

insert into segRotinaInterna (nmRotina) values
    ('fnvalidavalormonetario'), ('fnvalidavaloresmonetarios'), ('fnvalidadata'), ('fnvalidareferencia'),
    ('fntipofaturacommeszero')
on conflict do nothing;

-- ---------------------------------------------------------------- invoices
-- The settling user of a paid invoice is the session's, whatever the caller names.
create or replace function SPIcntFatura(
    p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp, p_vlFatura numeric,
    p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer, p_idPessoaBaixa integer,
    p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_ref varchar := trim(p_cdReferencia);
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idContrato is null or coalesce(v_ref, '') = '' or length(v_ref) > 7 or p_dtVencimento is null
       or p_idTipoFatura is null or p_vlFatura is null or p_vlFatura < 0 or coalesce(p_vlDesconto, 0) < 0 then
        perform fnAvisa('Fatura sem contrato, referência, vencimento, tipo ou valor válido.');
        return;
    end if;
    v_erro := coalesce(fnValidaReferencia(v_ref, fnTipoFaturaComMesZero(p_idTipoFatura)),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'), fnValidaData(p_dtPago, 'Data de pagamento'),
                       fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'), fnValidaValorMonetario(p_vlPago, 'Valor pago'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    -- A reference is written once per contract and type; a card-fee number once per contract.
    if exists (select 1 from cntFatura F
                where F.idContrato = p_idContrato and trim(F.cdReferencia) = v_ref
                  and ((F.idTipoFatura = p_idTipoFatura and not F.flExcluida) or v_ref like 'CRT%')) then
        perform fnAvisa('O contrato já tem a fatura ' || v_ref || '.');
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, v_ref, date_trunc('day', p_dtVencimento), p_dtPago, p_vlFatura, coalesce(p_vlDesconto, 0),
            p_vlPago, coalesce(p_flPlano, true), p_idAcordo,
            case when p_dtPago is not null or p_vlPago is not null then fnUsuarioSessao() end,
            p_idFilialBaixa, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    p_Retorno := p_idFatura;
end $$;

create or replace function SPUcntFatura(
    p_idFatura integer, p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp,
    p_vlFatura numeric, p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer,
    p_idPessoaBaixa integer, p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    inout p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idFatura is null or coalesce(trim(p_cdReferencia), '') = '' or p_dtVencimento is null
       or p_vlFatura is null or p_vlFatura < 0 or coalesce(p_vlDesconto, 0) < 0 then
        perform fnAvisa('Fatura sem referência, vencimento ou valor válido.');
        return;
    end if;
    v_erro := coalesce(fnValidaReferencia(p_cdReferencia, fnTipoFaturaComMesZero(p_idTipoFatura)),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'), fnValidaData(p_dtPago, 'Data de pagamento'),
                       fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'), fnValidaValorMonetario(p_vlPago, 'Valor pago'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    update cntFatura
       set idContrato = p_idContrato, cdReferencia = trim(p_cdReferencia),
           dtVencimento = date_trunc('day', p_dtVencimento), dtPago = p_dtPago, vlFatura = p_vlFatura,
           vlDesconto = coalesce(p_vlDesconto, 0), vlPago = p_vlPago, flPlano = coalesce(p_flPlano, true),
           idAcordo = p_idAcordo,
           idPessoaBaixa = case when p_dtPago is null and p_vlPago is null then null
                                when idPessoaBaixa is not null and dtPago is not distinct from p_dtPago
                                     and vlPago is not distinct from p_vlPago then idPessoaBaixa
                                else fnUsuarioSessao() end,
           idFilialBaixa = p_idFilialBaixa,
           idTipoFatura = p_idTipoFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura and not flExcluida;
    if found then
        p_Retorno := p_idFatura;
    else
        perform fnAvisa('Fatura não encontrada.');
    end if;
end $$;

create or replace function SPIcntServicoFatura(p_idFatura integer, p_idServico integer, p_vlServico numeric,
                                               p_vlPago numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() or not fnFaturaGravavel(p_idFatura) then
        return;
    end if;
    if p_idServico is null or p_vlServico is null then
        perform fnAvisa('Serviço da fatura sem serviço ou valor.');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlServico, 'Valor do serviço', true),
                       fnValidaValorMonetario(p_vlPago, 'Valor pago do serviço'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    values (p_idFatura, p_idServico, p_vlServico, p_vlPago);
    p_Retorno := 0;
exception when unique_violation or foreign_key_violation then
    perform fnAvisa('O serviço ' || p_idServico || ' já está na fatura ou não existe.');
    p_Retorno := -1;
end $$;

-- Every line of an invoice in one call (service ids and values in the same order).
create or replace function SPIcntServicoFatura_Lote(p_idFatura integer, p_idServicos integer[], p_vlServicos numeric[],
                                                    out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() or not fnFaturaGravavel(p_idFatura) then
        return;
    end if;
    if cardinality(coalesce(p_idServicos, '{}')) <> cardinality(coalesce(p_vlServicos, '{}'))
       or array_position(p_idServicos, null) is not null or array_position(p_vlServicos, null) is not null then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    v_erro := fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço', true);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    insert into cntServicoFatura (idFatura, idServico, vlServico)
    select p_idFatura, s.idServico, s.vlServico from unnest(p_idServicos, p_vlServicos) as s (idServico, vlServico);
    p_Retorno := 0;
exception when unique_violation or foreign_key_violation then
    perform fnAvisa('Serviço repetido ou inexistente na fatura.');
    p_Retorno := -1;
end $$;

-- A new invoice and its lines in one call (the launches' path): the invoice as SPIcntFatura writes it,
-- then the lines, service ids and values in the same order.
create or replace function SPIcntFatura_ComServicos(
    p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_vlFatura numeric, p_vlDesconto numeric,
    p_idTipoFatura integer, p_idServicos integer[], p_vlServicos numeric[],
    out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    r record;
    v_erro varchar;
begin
    p_Retorno := -1;
    if cardinality(coalesce(p_idServicos, '{}')) <> cardinality(coalesce(p_vlServicos, '{}'))
       or array_position(p_idServicos, null) is not null or array_position(p_vlServicos, null) is not null then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    v_erro := fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço', true);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    select * into r from SPIcntFatura(p_idContrato, p_cdReferencia, p_dtVencimento, null, p_vlFatura, p_vlDesconto,
                                      null, true, null, null, null, p_idTipoFatura, null);
    if r.p_Retorno = -1 then
        return;
    end if;
    p_idFatura := r.p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico)
    select p_idFatura, s.idServico, s.vlServico from unnest(p_idServicos, p_vlServicos) as s (idServico, vlServico);
    p_Retorno := p_idFatura;
end $$;

-- The contract's next card fee: "CRT" and the next number, paid on the day it falls due at the given
-- branch, under the contract's lock. Null keys (after the notice) when the contract is locked elsewhere,
-- already has 999 fees, or the value or the date is not acceptable. Both the card-fee procedure and the
-- card requests write their fee through it.
create or replace function fnInsereTaxaCartao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento timestamp,
                                              p_vlFatura numeric, p_idFilialBaixa integer,
                                              out p_cdReferencia varchar, out p_idFatura integer)
language plpgsql as $$
declare
    v_numero integer;
    v_erro varchar := coalesce(fnValidaData(p_dtVencimento, 'Data da taxa de cartão'),
                               fnValidaValorMonetario(p_vlFatura, 'Valor da taxa de cartão'));
begin
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    v_numero := fnUltimoNumeroCartao(p_idContrato) + 1;
    if v_numero > 999 then
        perform fnAvisa('O contrato já tem 999 taxas de cartão.');
        return;
    end if;
    p_cdReferencia := 'CRT' || lpad(v_numero::varchar, 3, '0');
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, p_cdReferencia, date_trunc('day', p_dtVencimento), date_trunc('day', p_dtVencimento),
            p_vlFatura, 0, p_vlFatura, false, fnUsuarioSessao(), p_idFilialBaixa, p_idTipoFatura, fnLoginSessao(),
            localtimestamp)
    returning idFatura into p_idFatura;
end $$;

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
    v_erro varchar;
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
    select e into v_erro
      from (select coalesce(fnValidaReferencia(m.r, fnTipoFaturaComMesZero(p_idTipoFatura)),
                            'Fatura ' || trim(m.r) || ': '
                            || coalesce(fnValidaData(m.d, 'Data de vencimento'),
                                        fnValidaValorMonetario(m.v, 'Valor da fatura'),
                                        fnValidaValorMonetario(m.ds, 'Desconto'))) as e, m.nn
              from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas, p_vlDescontos) with ordinality m(r, d, v, ds, nn)) x
     where e is not null order by nn limit 1;
    v_erro := coalesce(v_erro, fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço', true));
    if v_erro is not null then
        perform fnAvisa(v_erro);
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

-- The adhesion invoice of a contract ("001", type 14; 17 for a migration fee) with its lines, in one
-- call. Born settled (value 0 of an agreement contract), it is settled by the session's user at the
-- branch given, at the moment given.
create or replace function SPIcntFatura_Adesao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento date,
                                               p_vlFatura numeric, p_flQuitada boolean, p_dtPago timestamp,
                                               p_idFilialBaixa integer, p_idServicos integer[],
                                               p_vlServicos numeric[], out p_idFatura integer,
                                               out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[193000005, 102031010, 102031023], 'Usuário sem permissão para lançar faturas!') then
        return;
    end if;
    if p_idTipoFatura not in (14, 17) or p_vlFatura is null or p_vlFatura < 0
       or coalesce(cardinality(p_idServicos), 0) <> coalesce(cardinality(p_vlServicos), 0)
       or exists (select 1 from unnest(p_vlServicos) v where v is null or v < 0)
       or (select coalesce(sum(v), 0) from unnest(p_vlServicos) v) <> p_vlFatura then
        perform fnAvisa('Fatura de adesão com valor inválido.');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço'),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'),
                       fnValidaData(case when p_flQuitada then p_dtPago end, 'Data de pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, '001', p_dtVencimento, case when p_flQuitada then p_dtPago end, p_vlFatura, 0,
            case when p_flQuitada then 0 end, false, case when p_flQuitada then fnUsuarioSessao() end,
            case when p_flQuitada then nullif(p_idFilialBaixa, 0) end, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select p_idFatura, s.id, s.vl, null
      from unnest(p_idServicos, p_vlServicos) s(id, vl);
    p_Retorno := p_idFatura;
end $$;

-- Changes the adhesion value of an unpaid invoice of a sale and spreads it over the sale's services
-- (the shares computed by the program, adding up to the value), counting one change of the user; all
-- or nothing. The quota and the limit (the monthly prices of the sale's services) are checked here.
create or replace function SP_AlteraAdesaoVenda(p_idVenda integer, p_idFatura integer, p_vlFatura numeric,
                                                p_idServicoVendas integer[], p_vlAdesoes numeric[],
                                                out p_Retorno integer)
language plpgsql as $$
declare
    v_limite numeric;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000211], 'Sem permissão para alterar a adesão da venda.') then
        return;
    end if;
    if fnAlteracoesAdesaoRestantes() <= 0 then
        perform fnAvisa('Você alcançou o limite de alterações permitidas para este mês!');
        return;
    end if;
    select coalesce(sum(S.vlServico), 0) into v_limite
      from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idVenda = p_idVenda;
    if p_vlFatura is null or p_vlFatura < v_limite then
        perform fnAvisa('O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano escolhido!');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da adesão'),
                       fnValidaValoresMonetarios(p_vlAdesoes, 'Valor da adesão do serviço'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if (select coalesce(sum(v), 0) from unnest(p_vlAdesoes) v) <> p_vlFatura
       or exists (select 1 from unnest(p_vlAdesoes) v where v is null or v < 0)
       or (select count(*) from comServicoVenda where idVenda = p_idVenda) <> coalesce(cardinality(p_idServicoVendas), 0)
       or exists (select 1 from unnest(p_idServicoVendas) i
                   where not exists (select 1 from comServicoVenda SV where SV.idServicoVenda = i and SV.idVenda = p_idVenda)) then
        perform fnAvisa('A divisão da adesão pelos serviços da venda não confere.');
        return;
    end if;
    update cntFatura F set vlFatura = p_vlFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where F.idFatura = p_idFatura and F.dtPago is null and not F.flExcluida
       and exists (select 1 from comFaturaVenda FV where FV.idFatura = F.idFatura and FV.idVenda = p_idVenda);
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    update comFaturaVenda set flUsarValorFatura = true where idFatura = p_idFatura and idVenda = p_idVenda;
    update comServicoVenda SV set vlAdesaoVenda = u.vl
      from unnest(p_idServicoVendas, p_vlAdesoes) u(id, vl) where SV.idServicoVenda = u.id;
    insert into comFuncionarioAlteracaoAdesao (idUsuario, qtAlteracoesAdesao, dtUltimaAlteracao)
    values (fnUsuarioSessao(), 1, localtimestamp)
    on conflict (idUsuario) do update
       set qtAlteracoesAdesao = case when date_trunc('month', comFuncionarioAlteracaoAdesao.dtUltimaAlteracao)
                                          = date_trunc('month', localtimestamp)
                                     then comFuncionarioAlteracaoAdesao.qtAlteracoesAdesao + 1 else 1 end,
           dtUltimaAlteracao = localtimestamp;
    p_Retorno := 0;
end $$;

-- The months are given as parallel arrays: the contract, the invoice to rewrite (0 for a new one), its
-- reference, due date and value, and whether an existing invoice is rewritten; the lines as parallel
-- arrays of the month's position (1-based), service and value. Rewritten invoices lose their lines first;
-- an existing invoice not rewritten keeps value and lines (a run that only makes boletos). The run's
-- name is recorded with every invoice: a user without the right to name it gets the default name
-- "LGP_" + login + "-...". The written keys come back in the months' order. All or nothing: the caller
-- sends one contract again on its own when a call with several fails.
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
    select e into v_erro
      from (select coalesce(fnValidaReferencia(m.r, fnTipoFaturaComMesZero(p_idTipoFatura)),
                            'Fatura ' || trim(m.r) || ': '
                            || coalesce(fnValidaData(m.d, 'Data de vencimento'),
                                        fnValidaValorMonetario(m.v, 'Valor da fatura'))) as e, m.nn
              from unnest(p_cdReferencias, p_dtVencimentos, p_vlFaturas) with ordinality m(r, d, v, nn)) x
     where e is not null order by nn limit 1;
    v_erro := coalesce(v_erro, fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço', true));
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
                  and not exists (select 1 from cntFatura F where F.idFatura = m.id and F.idContrato = m.c
                                                              and not F.flExcluida and F.dtPago is null)) then
        perform fnAvisa('Fatura do lançamento já paga, excluída ou de outro contrato.');
        return;
    end if;
    if exists (select 1 from unnest(p_idContratos, p_idFaturas, p_cdReferencias) m(c, id, r)
                 join cntFatura F on F.idContrato = m.c and trim(F.cdReferencia) = trim(m.r)
                                 and F.idTipoFatura = p_idTipoFatura and not F.flExcluida
                where m.id = 0) then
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

-- ---------------------------------------------------------------- boletos
-- Fills the boleto rows just created (one JSON object per boleto, keys as the columns) and queues
-- each one's registration: "01" without a file, or "PX" with file 1 when it goes to the bank online.
-- The queue rows carry the server's moment and the session's user. Returns the queue rows; none, after
-- the notice, when a value or a date of a boleto is not acceptable.
create or replace function SPU_Boleto(p_idBanco integer, p_boletos jsonb)
returns table (idBoleto integer, idBoletoArquivoRemessa integer)
language plpgsql as $$
declare
    v_tabela text;
    v_usuario integer;
    v_esperados integer := jsonb_array_length(coalesce(p_boletos, '[]'));
    v_feitos integer;
    v_erro varchar;
begin
    if not fnChecaPermissao(array[192800001, 109000012, 106020000, 106031000], 'Sem permissão para gerar boletos.') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    v_tabela := fnTabelaBoletoExigida(p_idBanco);
    begin
        select e into v_erro
          from (select coalesce(fnValidaValorMonetario(J.vlDocumento, 'Valor do documento'),
                                fnValidaValorMonetario(J.vlDesconto, 'Desconto'),
                                fnValidaData(J.dtEmissao, 'Data de emissão'),
                                fnValidaData(J.dtDocumento, 'Data do documento'),
                                fnValidaData(J.dtVencimento, 'Data de vencimento'),
                                fnValidaData(J.dtLimiteDesconto, 'Data limite do desconto')) as e, B.nn
                  from jsonb_array_elements(coalesce(p_boletos, '[]')) with ordinality B(o, nn)
                 cross join lateral jsonb_to_record(B.o) as J(vlDocumento numeric, vlDesconto numeric,
                       dtEmissao timestamp, dtDocumento timestamp, dtVencimento timestamp,
                       dtLimiteDesconto timestamp)) x
         where e is not null order by x.nn limit 1;
    exception when data_exception then
        v_erro := 'Boleto com valor ou data em formato inválido.';
    end;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    execute format($f$
        update %I B
           set dsLocalPagamento = J.dsLocalPagamento, nmCedente = J.nmCedente, cdCNPJCedente = J.cdCNPJCedente,
               dsAgenciaCodCedente = J.dsAgenciaCodCedente, cdCedente = J.cdCedente,
               dsEnderecoCedente = J.dsEnderecoCedente, dtEmissao = J.dtEmissao, dtDocumento = J.dtDocumento,
               nnDocumento = J.nnDocumento, cdEspecieDoc = J.cdEspecieDoc, nnEspecieDoc = J.nnEspecieDoc,
               cdAceite = J.cdAceite, dsNossoNumero = J.dsNossoNumero, cdCarteira = J.cdCarteira, cdEspecie = 'R$',
               vlDocumento = J.vlDocumento, dtVencimento = J.dtVencimento, nmSacado = J.nmSacado,
               cdCPFSacado = J.cdCPFSacado, nmEnderecoSacado = J.nmEnderecoSacado,
               nnEnderecoSacado = J.nnEnderecoSacado, nmBairroSacado = J.nmBairroSacado,
               nmCidadeSacado = J.nmCidadeSacado, cdUFSacado = J.cdUFSacado, cdCEPSacado = J.cdCEPSacado,
               cdCodBarras = J.cdCodBarras, dsLinhaDigitavel = J.dsLinhaDigitavel,
               dsInstrucoes1 = J.dsInstrucoes1, dsInstrucoes2 = J.dsInstrucoes2, dsInstrucoes3 = J.dsInstrucoes3,
               dsInstrucoes4 = J.dsInstrucoes4, dsInstrucoes5 = J.dsInstrucoes5, dsInstrucoes6 = J.dsInstrucoes6,
               idFilialEmite = J.idFilialEmite, flImpresso = false, flSacadoPessoaFisica = J.flSacadoPessoaFisica,
               codQrcode = J.codQrcode, codUrlQrcode = J.codUrlQrcode
          from jsonb_to_recordset($1) as J(idBoleto integer, dsLocalPagamento varchar, nmCedente varchar,
               cdCNPJCedente varchar, dsAgenciaCodCedente varchar, cdCedente varchar, dsEnderecoCedente varchar,
               dtEmissao timestamp, dtDocumento timestamp, nnDocumento varchar, cdEspecieDoc varchar,
               nnEspecieDoc integer, cdAceite varchar, dsNossoNumero varchar, cdCarteira varchar,
               vlDocumento numeric, dtVencimento timestamp, nmSacado varchar, cdCPFSacado varchar,
               nmEnderecoSacado varchar, nnEnderecoSacado varchar, nmBairroSacado varchar, nmCidadeSacado varchar,
               cdUFSacado varchar, cdCEPSacado varchar, cdCodBarras varchar, dsLinhaDigitavel varchar,
               dsInstrucoes1 varchar, dsInstrucoes2 varchar, dsInstrucoes3 varchar, dsInstrucoes4 varchar,
               dsInstrucoes5 varchar, dsInstrucoes6 varchar, idFilialEmite integer, flSacadoPessoaFisica boolean,
               codQrcode varchar, codUrlQrcode varchar)
         where B.idBoleto = J.idBoleto and B.cdCodBarras is null $f$, v_tabela) using p_boletos;
    get diagnostics v_feitos = row_count;
    if v_feitos <> v_esperados then
        raise exception 'Só % de % boletos foram encontrados para gravar.', v_feitos, v_esperados;
    end if;
    if p_idBanco in (6, 7) then
        execute format($f$
            update %I B set vlDesconto = J.vlDesconto, dtLimiteDesconto = J.dtLimiteDesconto
              from jsonb_to_recordset($1) as J(idBoleto integer, vlDesconto numeric, dtLimiteDesconto timestamp)
             where B.idBoleto = J.idBoleto $f$, v_tabela) using p_boletos;
    end if;
    return query execute format($f$
        insert into %I (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento)
        select J.idBoleto, case when J.flOnline then 1 end, case when J.flOnline then 'PX' else '01' end,
               localtimestamp, $2
          from jsonb_to_recordset($1) as J(idBoleto integer, flOnline boolean)
        returning idBoleto, idBoletoArquivoRemessa $f$, v_tabela || 'arquivoremessa') using p_boletos, v_usuario;
end $$;

create or replace function SPIfinBoleto(
    p_idBanco integer, p_nmBanco varchar, p_idContaBancaria integer, p_idFatura integer, p_cdBanco varchar,
    p_dsLocalPagamento varchar, p_nmCedente varchar, p_cdCNPJCedente varchar, p_dsAgenciaCodCedente varchar,
    p_cdCedente varchar, p_dsEnderecoCedente varchar, p_dtEmissao timestamp, p_dtDocumento timestamp,
    p_nnDocumento varchar, p_cdEspecieDoc varchar, p_nnEspecieDoc smallint, p_cdAceite varchar,
    p_nnNossoNumero varchar, p_dsNossoNumero varchar, p_cdCarteira varchar, p_cdEspecie varchar,
    p_vlDocumento numeric, p_dtVencimento timestamp, p_nmSacado varchar, p_cdCPFSacado varchar,
    p_nmEnderecoSacado varchar, p_nnEnderecoSacado varchar, p_nmBairroSacado varchar, p_nmCidadeSacado varchar,
    p_cdUFSacado varchar, p_cdCEPSacado varchar, p_cdCodBarras varchar, p_dsLinhaDigitavel varchar,
    p_dsInstrucoes1 varchar, p_dsInstrucoes2 varchar, p_dsInstrucoes3 varchar, p_dsInstrucoes4 varchar,
    p_dsInstrucoes5 varchar, p_dsInstrucoes6 varchar, p_idFilialEmite integer, p_flSacadoPessoaFisica boolean,
    out p_idBoleto integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    if not fnPodeGerarBoleto() then
        p_Retorno := -1;
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlDocumento, 'Valor do documento'),
                       fnValidaData(p_dtEmissao, 'Data de emissão'), fnValidaData(p_dtDocumento, 'Data do documento'),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        p_Retorno := -1;
        return;
    end if;
    insert into finBoleto (idBanco, nmBanco, idContaBancaria, idFatura, cdBanco, dsLocalPagamento, nmCedente,
                           cdCNPJCedente, dsAgenciaCodCedente, cdCedente, dsEnderecoCedente, dtEmissao, dtDocumento,
                           nnDocumento, cdEspecieDoc, nnEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero, cdCarteira,
                           cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado,
                           nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras,
                           dsLinhaDigitavel, dsInstrucoes1, dsInstrucoes2, dsInstrucoes3, dsInstrucoes4, dsInstrucoes5,
                           dsInstrucoes6, idFilialEmite, flSacadoPessoaFisica)
    values (fnChave(p_idBanco), p_nmBanco, p_idContaBancaria, p_idFatura, p_cdBanco, p_dsLocalPagamento, p_nmCedente,
            p_cdCNPJCedente, p_dsAgenciaCodCedente, p_cdCedente, p_dsEnderecoCedente, p_dtEmissao, p_dtDocumento,
            p_nnDocumento, p_cdEspecieDoc, p_nnEspecieDoc, p_cdAceite, p_nnNossoNumero, p_dsNossoNumero, p_cdCarteira,
            p_cdEspecie, p_vlDocumento, p_dtVencimento, p_nmSacado, p_cdCPFSacado, p_nmEnderecoSacado,
            p_nnEnderecoSacado, p_nmBairroSacado, p_nmCidadeSacado, p_cdUFSacado, p_cdCEPSacado, p_cdCodBarras,
            p_dsLinhaDigitavel, p_dsInstrucoes1, p_dsInstrucoes2, p_dsInstrucoes3, p_dsInstrucoes4, p_dsInstrucoes5,
            p_dsInstrucoes6, fnChave(p_idFilialEmite), p_flSacadoPessoaFisica)
    returning idBoleto into p_idBoleto;
    p_Retorno := p_idBoleto;
end $$;

-- ---------------------------------------------------------------- person name keys
-- Normalised name from each word start on (words are separated by spaces), of the name's first 150
-- characters.
create or replace function fnChavesNomeInicio(p_nome text) returns text[]
language sql immutable strict parallel safe as $$
    select array(select distinct array_to_string(w.palavras[u.i:], ' ')
                   from (select string_to_array(public.fnSemAcento(left(p_nome, 150)), ' ') as palavras) w,
                        unnest(w.palavras) with ordinality u(palavra, i)
                  where u.palavra <> '')
$$;

-- Whole words and, marked with '<', the suffixes that start inside a word, of the name's first 150
-- characters: the keys of any text cost at most what those of the longest name do. Costly on purpose
-- for the planner: it is never worth computing for every row.
create or replace function fnChavesNomeParcial(p_nome text) returns tsvector
language sql immutable strict parallel safe cost 1000 as $$
    select array_to_tsvector(array(
        select case when j = 1 then u.palavra else '<' || substr(u.palavra, j) end
          from unnest(string_to_array(public.fnSemAcento(left(p_nome, 150)), ' ')) u(palavra),
               generate_series(1, length(u.palavra)) j
         where u.palavra <> ''))
$$;

-- One lexeme of fnChavesNomeParcial as a tsquery, whole or as a prefix. A lexeme longer than the keys
-- of a name can be is looked up by its first 200 characters as a prefix (the caller compares the names
-- found with the whole fragment).
create or replace function fnTermoNomeParcial(p_lexema text, p_prefixo boolean) returns tsquery
language sql immutable strict parallel safe as $$
    select ('''' || replace(replace(left(p_lexema, 200), '\', '\\'), '''', '''''') || ''''
            || case when p_prefixo or length(p_lexema) > 200 then ':*' else '' end)::tsquery
$$;

reindex index ix_tbgPessoa_nomeParcial;
