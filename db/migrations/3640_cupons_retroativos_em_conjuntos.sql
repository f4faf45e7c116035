-- The retroactive coupon batch without a call per contract or per candidate, without JIT compilation (a
-- one-off plan whose compiling cost more than it saved) and without a temporary table a caller could have
-- made under its name: the candidates are read once into arrays; after their contracts are locked, each
-- one's share is worked out once for the whole batch (nothing when its invoice already has a coupon or its
-- contract has a plan invoice overdue today; otherwise the invoice's coupon and, for the contract's first
-- such candidate when the contract has no coupon of a year yet, one per whole year of membership, counted as
-- fnAnosDeAdesaoCupom counts them); then one set insert writes them numbered in the candidates' order,
-- straight in the order of their numbers.
-- When an insert fails, the candidates are no longer handed over one at a time: the range that failed is
-- halved and its first half tried, then what follows, down to the first candidate that fails by itself. That
-- candidate gets nothing (each candidate all or nothing) and stops the batch; those before it keep their
-- coupons and the failure's text is returned in p_dsErro. Same checks, candidates, coupons, order of numbers
-- and counts as before.
create or replace function SPGeraCuponsRetroativos(out p_qtCandidatos integer, out p_qtCupons integer,
                                                   out p_dsErro varchar, out p_Retorno integer)
language plpgsql set work_mem = '64MB' set jit = off as $$
declare
    v_momento timestamp := localtimestamp;
    v_faturas integer[];    -- the candidates in their order: invoice, contract and year coupons
    v_contratos integer[];
    v_anos integer[];       -- null for a candidate that earns nothing
    v_de integer := 1;      -- the first candidate not taken yet
    v_ate integer;          -- the last candidate of the attempt
    v_falha integer;        -- when known, the last candidate of the shortest range from v_de that failed
    v_qt integer;
begin
    p_Retorno := -1;
    p_qtCandidatos := 0;
    p_qtCupons := 0;
    if not fnChecaPermissao(array[120980041], 'Sem permissão para gerar cupons!') then
        return;
    end if;
    select coalesce(array_agg(C.idFatura order by C.nnOrdem), '{}'), coalesce(array_agg(C.idContrato order by C.nnOrdem), '{}')
      into v_faturas, v_contratos
      from fnCuponsRetroativosCandidatos() with ordinality C(idFatura, idContrato, nnOrdem);
    p_qtCandidatos := cardinality(v_faturas);
    perform 1 from cntContrato K where K.idContrato in (select unnest(v_contratos))
     order by K.idContrato for no key update;
    select array_agg(case when W.nnOrdem is null then null
                          when W.nnDoContrato = 1
                               and not exists (select 1 from cntCupomPromocao CP
                                                where CP.idContrato = U.idContrato and CP.flCupomPorAno)
                          then (select coalesce(floor(abs(extract(epoch from (v_momento - A.dtNovaAdesao::timestamp)))
                                                      / (365.25 * 86400))::integer, 0)
                                  from vwContratoAdesao A where A.idContrato = U.idContrato)
                          else 0 end order by U.nnOrdem)
      into v_anos
      from unnest(v_faturas, v_contratos) with ordinality U(idFatura, idContrato, nnOrdem)
      left join (select V.nnOrdem, row_number() over (partition by V.idContrato order by V.nnOrdem) as nnDoContrato
                   from unnest(v_faturas, v_contratos) with ordinality V(idFatura, idContrato, nnOrdem)
                  where not exists (select 1 from cntCupomPromocao CP where CP.idFatura = V.idFatura)
                    and not exists (select 1 from cntFatura F where F.idContrato = V.idContrato and F.flPlano
                                       and not F.flExcluida and F.dtPago is null and F.dtVencimento < v_momento)) W
             on W.nnOrdem = U.nnOrdem;
    while v_de <= p_qtCandidatos loop
        v_ate := case when v_falha is null then p_qtCandidatos
                      when v_falha = v_de then v_de
                      else (v_de + v_falha - 1) / 2 end;
        begin
            insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato, flCupomPorAno, flRetroativo, nnAno)
            select nextval('seqCupomPromocao'), v_momento, U.idFatura, U.idContrato, U.a > 0, true, nullif(U.a, 0)
              from (select C.idFatura, C.idContrato, A.a
                      from (select * from unnest(v_faturas[v_de:v_ate], v_contratos[v_de:v_ate], v_anos[v_de:v_ate])
                                          with ordinality X(idFatura, idContrato, qtAnos, nnOrdem)
                             order by X.nnOrdem) C
                     cross join lateral generate_series(0, C.qtAnos) A(a)
                     order by C.nnOrdem, A.a) U;
            get diagnostics v_qt = row_count;
            p_qtCupons := p_qtCupons + v_qt;
            v_de := v_ate + 1;
            if v_de > v_falha then
                v_falha := null;
            end if;
        exception when others then
            if v_ate = v_de then
                p_dsErro := left(sqlerrm, 500);
                exit;
            end if;
            v_falha := v_ate;
        end;
    end loop;
    p_Retorno := p_qtCupons;
end $$;
