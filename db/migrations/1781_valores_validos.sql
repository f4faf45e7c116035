-- Every table keeps sound values whatever routine writes it: a number column takes no NaN and no infinity,
-- a date or time stamp column only dates from 01/01/1900 to 31/12/2100, the amounts and quantities that
-- have no meaning below zero (whole quantities "qt..." among them) take no negative, and the PIX location
-- URL keeps the 100 characters the bank gives it. A write that breaks one is refused by the server
-- (check_violation) with nothing stored; the data layer shows the field and the reason in Portuguese.
--
-- The constraints are named after the column and what they check (<column>_finito, <column>_data,
-- <column>_nao_negativo, <column>_faixa, <column>_tamanho). Each is added NOT VALID and validated at once:
-- on a database whose older rows break it (dates typed before the program checked them, imports of bank
-- files) it stays NOT VALID, still refusing every new or changed row, and a notice names it so the rows
-- can be corrected and the constraint validated later.

-- Adds the check of one kind to a column, once: 'finito', 'data', 'nao_negativo', 'faixa' (p_minimo ..
-- p_maximo) or 'tamanho' (at most p_maximo characters).
create or replace function fnAdicionaRestricaoDeValor(p_tabela regclass, p_coluna name, p_tipo varchar,
                                                      p_minimo numeric default null, p_maximo numeric default null)
returns void
language plpgsql as $$
declare
    v_nome name := left(p_coluna, 50) || '_' || p_tipo;
    v_condicao text;
begin
    if exists (select 1 from pg_constraint where conrelid = p_tabela and conname = v_nome) then
        return;
    end if;
    v_condicao := case p_tipo
        when 'finito' then format('%I > ''-Infinity'' and %I < ''Infinity''', p_coluna, p_coluna)
        when 'data' then format('%I >= ''1900-01-01'' and %I < ''2101-01-01''', p_coluna, p_coluna)
        when 'nao_negativo' then format('%I >= 0', p_coluna)
        when 'faixa' then format('%I between %L and %L', p_coluna, p_minimo, p_maximo)
        when 'tamanho' then format('length(%I) <= %L', p_coluna, p_maximo::integer)
    end;
    if v_condicao is null then
        raise exception 'Tipo de restrição desconhecido: %', p_tipo;
    end if;
    execute format('alter table %s add constraint %I check (%s) not valid', p_tabela, v_nome, v_condicao);
    begin
        execute format('alter table %s validate constraint %I', p_tabela, v_nome);
    exception when check_violation then
        raise notice 'Restrição % de % deixada sem validar: há linhas antigas fora dela.', v_nome, p_tabela;
    end;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnadicionarestricaodevalor') on conflict do nothing;

-- Finite numbers and dates of 1900..2100 in every column of the program's tables.
do $$
declare
    r record;
begin
    for r in
        select c.oid::regclass as tabela, a.attname,
               case when a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype) then 'finito'
                    else 'data' end as tipo
          from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace
         where n.nspname = 'public' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped
           and not exists (select 1 from pg_depend d where d.objid = c.oid and d.deptype = 'e')
           and a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype,
                              'date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype)
         order by 1, a.attnum
    loop
        perform fnAdicionaRestricaoDeValor(r.tabela, r.attname, r.tipo);
    end loop;
end $$;

-- Amounts, percentages and quantities with no meaning below zero. Left out on purpose: the services' values
-- (catalogue, sale and the invoice's service lines: a discount service has a negative value),
-- the contract's standard adjustment, the upgrade award's difference, stock movements and balances, the
-- numeric parameters, consigned-payroll margins, commissions and points (reversals), and the rows read
-- from bank files.
do $$
declare
    v_coluna text;
begin
    foreach v_coluna in array array[
        'cntfatura.vlfatura', 'cntfatura.vldesconto', 'cntfatura.vlpago', 'cntfatura.vlmulta', 'cntfatura.vljuros',
        'cntfatura.vldescontoautomatico', 'cntfaturanegociacao.vlfaturaoriginal', 'cntfaturarecorrencia.vlpago',
        'cntrecorrencia.vlrecorrencia', 'cntsangria.vlsangria', 'cntvendadireta.vlvendadireta',
        'cntcobertura.vlcapital', 'cntpremiocobertura.vlpremio', 'cntconvenioempresa.prdesconto',
        'cntdependentecobertura.vlporcentagem', 'comdependentecobertura.vlporcentagem',
        'cpdaditivodependente.vlporcentagem', 'cpdalteradependente.vlporcentagemde', 'cpdalteradependente.vlporcentagempara',
        'compromocaoindicouganhou.vlporcentagem',
        'cntservico.vladesao', 'cntservico.vladesaonovo', 'cntservico.vladesaoantigo', 'cntservico.vlrateio',
        'cntservico.vldescontovendaconvas', 'cntservico.vlcreditotaxadofunerario',
        'cmtacordo.vlacordo', 'cmtparcelamentojazigo.vlparcela', 'cmtparcelamentojazigo.vlparceladesconto',
        'cmtplanomanutencao.vlparcela', 'cmtplanomanutencao.vlparcelaunica', 'cmtplanomanutencao.vlparcelanova',
        'cmtplanomanutencao.vlparcelaunicanova', 'cmtparametrojurosmulta.prjuros', 'cmtparametrojurosmulta.prmulta',
        'cmtvenda.vldescontoperdido', 'comservicovenda.vladesaovenda',
        'finpagamento.vlpagamento', 'finfaturapagamento.vlpago', 'tbgpagamento.vlpagamento', 'tbgpagamentodoc.vlpagamento',
        'fissva.vlcustoatual', 'fissva.vlvendaatual', 'fissva.vlcustoantigo', 'fissva.vlcustonovo', 'fissva.vlvendaantigo',
        'fissva.vlvendanovo',
        'funcomponenteos.qtcomponente', 'funcomponenteos.vlcomponente', 'funcomponenteos.vldesconto',
        'funcomponenteosforaatuacao.qtcomponente', 'funcomponenteosforaatuacao.vlcomponente', 'funos.vlcredito',
        'funos.vldesconto', 'funos.nnpeso', 'funos.nnaltura', 'funservicotipoos.vlcreditoantigo',
        'funservicotipoos.vlcredito', 'funservicotipoos.vlnovocredito', 'funsubcomponenteos.qtsubcomponenteos',
        'tbgfilial.vlpisocerimonial', 'tbgfilial.vlaliquotaiss', 'estpatrimonio.vlvalor']
    loop
        perform fnAdicionaRestricaoDeValor(split_part(v_coluna, '.', 1)::regclass, split_part(v_coluna, '.', 2),
                                           'nao_negativo');
    end loop;
end $$;

-- Whole quantities (counts, days of a waiting period, instalments, limits): none has a meaning below zero.
-- The count of people per name word is kept by an upsert that adds a negative change and deletes the rows
-- left at zero, so it stays out.
do $$
declare
    r record;
begin
    for r in
        select c.oid::regclass as tabela, a.attname
          from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace
         where n.nspname = 'public' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped
           and not exists (select 1 from pg_depend d where d.objid = c.oid and d.deptype = 'e')
           and a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and a.attname ~ '^qt'
           and (c.relname, a.attname) <> ('tbgpessoanomepalavra', 'qtpessoas')
         order by 1, a.attnum
    loop
        perform fnAdicionaRestricaoDeValor(r.tabela, r.attname, 'nao_negativo');
    end loop;
end $$;

-- The seller's rating of the after-sales call is given from 0 to 10.
select fnAdicionaRestricaoDeValor('comrespostaposvenda'::regclass, 'vlnota', 'faixa', 0, 10);
select fnAdicionaRestricaoDeValor('finboleto'::regclass, 'codurlqrcode', 'tamanho', null, 100);
