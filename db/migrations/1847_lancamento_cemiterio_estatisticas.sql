-- The cemetery global launch keeps its speed as the booklet tables grow from empty: the per-row key checks
-- of the booklet links and of the boletos are planned once per session from the planner statistics, and
-- statistics taken of an (almost) empty table make every check read the whole table, slower block by
-- block. The launch refreshes the statistics of the tables it writes when they lag far behind.

-- True when the planner statistics of table p_tabela count far fewer pages than the table holds (at least
-- 8 pages more than twice as many): plans made from them would take the table for a small one.
create or replace function fnEstatisticaDefasada(p_tabela regclass)
returns boolean
language sql stable as $$
    select C.relpages::bigint * 2 + 8 < pg_relation_size(C.oid) / current_setting('block_size')::bigint
      from pg_class C
     where C.oid = p_tabela
$$;

-- Refreshes the statistics of the booklet tables the cemetery launch writes (booklets, their links, the
-- invoices) that lag far behind, each unless another process (autovacuum) holds the table; true when any
-- lagged.
create or replace function fnAtualizaEstatisticaCarnes()
returns boolean
language plpgsql as $$
declare
    v_feito boolean := false;
begin
    if fnEstatisticaDefasada('cmtcarne'::regclass) then
        analyze (skip_locked) cmtCarne;
        v_feito := true;
    end if;
    if fnEstatisticaDefasada('cmtfaturacarne'::regclass) then
        analyze (skip_locked) cmtFaturaCarne;
        v_feito := true;
    end if;
    if fnEstatisticaDefasada('cntfatura'::regclass) then
        analyze (skip_locked) cntFatura;
        v_feito := true;
    end if;
    return v_feito;
end $$;

create or replace function SPGeraFaturaCarneCemiterio_LancamentoLote(
    p_idContratos integer[], p_cdReferenciaInicial varchar, p_cdReferenciaFinal varchar,
    p_cdRefParcelaUnica varchar, p_nmLoginConectado varchar)
returns table (idContrato integer, idCarneGerado integer, dsErro varchar)
language plpgsql as $$
declare
    v_usuario integer;
    v_erro varchar;
    v_ini date;
    v_fim date;
    v_ids integer[];
    v_carnes integer[];
    v_erros varchar[];
    v_parcela numeric;
    v_unica numeric;
    i integer;
    -- The key sequences, found once (not once per row).
    v_seqCarne regclass := pg_get_serial_sequence('cmtcarne', 'idcarne')::regclass;
    v_seqFatura regclass := pg_get_serial_sequence('cntfatura', 'idfatura')::regclass;
begin
    if not fnChecaPermissao(array[106030000], 'Sem permissão para lançar parcelas do cemitério.') then
        raise exception 'Sem permissão para lançar parcelas do cemitério.';
    end if;
    v_usuario := fnUsuarioObrigatorio();
    if v_usuario is null then
        raise exception 'Usuário da sessão não encontrado.';
    end if;

    -- Checks shared by every contract of the block, with the messages of the single booklet.
    v_erro := coalesce(fnValidaReferencia(p_cdReferenciaInicial), fnValidaReferencia(p_cdReferenciaFinal),
                       fnValidaReferencia(p_cdRefParcelaUnica, true));
    if v_erro is null and coalesce(p_cdRefParcelaUnica, '') !~ '^00/[0-9]{4}$' then
        v_erro := 'A parcela única deve ter a referência 00/AAAA.';
    end if;
    if v_erro is null and (coalesce(p_cdReferenciaInicial, '') !~ '^[0-9]{2}/[0-9]{4}$'
                           or coalesce(p_cdReferenciaFinal, '') !~ '^[0-9]{2}/[0-9]{4}$') then
        v_erro := 'Informe as referências inicial e final no formato MM/AAAA.';
    end if;
    if v_erro is null then
        v_ini := to_date('01/' || p_cdReferenciaInicial, 'DD/MM/YYYY');
        v_fim := to_date('01/' || p_cdReferenciaFinal, 'DD/MM/YYYY');
        if v_fim < v_ini then
            v_erro := 'A referência final é anterior à inicial.';
        elsif v_fim > v_ini + interval '5 years' then
            v_erro := 'O período do carnê pode ter no máximo 5 anos.';
        elsif length(coalesce(p_nmLoginConectado, '')) > 50 then
            v_erro := 'O login de segurança pode ter no máximo 50 caracteres.';
        end if;
    end if;

    -- The key checks of the links keep, for the session, the plan made for the size the statistics give.
    perform fnAtualizaEstatisticaCarnes();

    begin
        with pedidos as (
            select u.id, u.n, PM.vlParcelaNova as parcela, PM.vlParcelaUnicaNova as unica,
                   case when C.idContrato is null then format('Contrato do cemitério %s não encontrado.', u.id)
                        when PM.idPlanoManutencao is null
                            then format('Contrato do cemitério %s sem plano de manutenção.', u.id)
                        else coalesce(v_erro, fnValidaValorMonetario(PM.vlParcelaNova, 'Valor da parcela'),
                                      fnValidaValorMonetario(PM.vlParcelaUnicaNova, 'Valor da parcela única'))
                   end as erro
              from unnest(coalesce(p_idContratos, '{}'::integer[])) with ordinality u(id, n)
              left join CmtContrato C on C.idContrato = u.id
              left join cmtPlanoManutencao PM on PM.idPlanoManutencao = C.idPlanoManutencao
        ), validos as materialized (
            select p.id, p.n, p.parcela, p.unica, nextval(v_seqCarne)::integer as idCarne
              from pedidos p where p.erro is null
        ), carnes as (
            insert into cmtCarne (idCarne, idContrato, nmLoginConectado, idUsuario)
            select v.idCarne, v.id, p_nmLoginConectado, v_usuario from validos v
        ), parcelas as materialized (
            select v.idCarne, nextval(v_seqFatura)::integer as idFatura,
                   m.ref, m.venc, m.valor
              from validos v
             cross join lateral (
                   select to_char(d, 'MM/YYYY') as ref, d::date + 9 as venc, v.parcela as valor
                     from generate_series(v_ini, v_fim, interval '1 month') d
                   union all
                   select p_cdRefParcelaUnica, v_ini + 9, v.unica) m
        ), faturas as (
            insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura,
                                   nmLoginLancamento)
            select f.idFatura, null::integer, f.ref, f.venc, f.valor, false, 10, p_nmLoginConectado from parcelas f
        ), ligacoes as (
            insert into cmtFaturaCarne (idCarne, idFatura) select f.idCarne, f.idFatura from parcelas f
        )
        select array_agg(p.id order by p.n), array_agg(v.idCarne order by p.n), array_agg(p.erro order by p.n)
          into v_ids, v_carnes, v_erros
          from pedidos p left join validos v on v.n = p.n;
    exception when others then
        -- The block failed as a whole: each contract alone, in its own subtransaction.
        v_ids := coalesce(p_idContratos, '{}'::integer[]);
        v_carnes := array_fill(null::integer, array[cardinality(v_ids)]);
        v_erros := array_fill(null::varchar, array[cardinality(v_ids)]);
        for i in 1 .. cardinality(v_ids) loop
            begin
                select PM.vlParcelaNova, PM.vlParcelaUnicaNova into v_parcela, v_unica
                  from CmtContrato C join cmtPlanoManutencao PM on PM.idPlanoManutencao = C.idPlanoManutencao
                 where C.idContrato = v_ids[i];
                if not found then
                    raise exception 'Contrato do cemitério % sem plano de manutenção.', v_ids[i];
                end if;
                v_carnes[i] := fnGeraCarneCemiterio(v_ids[i], p_cdReferenciaInicial, p_cdReferenciaFinal,
                                                    p_cdRefParcelaUnica, v_parcela, v_unica, p_nmLoginConectado,
                                                    true, 1, v_usuario);
            exception when others then
                v_carnes[i] := null;
                v_erros[i] := SQLERRM;
            end;
        end loop;
    end;
    -- The boletos of the block read these invoices and check their keys next.
    perform fnAtualizaEstatisticaCarnes();
    return query select u.id, u.carne, u.erro::varchar
                   from unnest(coalesce(v_ids, '{}'::integer[]), v_carnes, v_erros) u(id, carne, erro);
end $$;

insert into segRotinaInterna (nmRotina) values ('fnestatisticadefasada'), ('fnatualizaestatisticacarnes')
    on conflict do nothing;
