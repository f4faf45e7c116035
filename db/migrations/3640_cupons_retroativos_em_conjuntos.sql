-- The retroactive coupon batch without a call per contract or per candidate and without JIT compilation
-- (a one-off plan whose compiling cost more than it saved): the candidates are read once; after their
-- contracts are locked, each one's share is worked out once for the whole batch (nothing when its invoice
-- already has a coupon or its contract has a plan invoice overdue today; otherwise the invoice's coupon and,
-- for the contract's first such candidate when the contract has no coupon of a year yet, one per whole year
-- of membership, counted as fnAnosDeAdesaoCupom counts them); then one set insert writes them numbered in
-- the candidates' order, straight in the order of their numbers.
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
    create temporary table if not exists tmpCupomRetroativo (
        nnOrdem integer primary key, idFatura integer not null, idContrato integer not null, qtAnos integer
    ) on commit drop;
    truncate tmpCupomRetroativo;
    insert into tmpCupomRetroativo (nnOrdem, idFatura, idContrato)
    select row_number() over (), X.idFatura, X.idContrato from fnCuponsRetroativosCandidatos() X;
    get diagnostics p_qtCandidatos = row_count;
    perform 1 from cntContrato K where K.idContrato in (select T.idContrato from tmpCupomRetroativo T)
     order by K.idContrato for no key update;
    -- Each candidate's year coupons; null for a candidate that earns nothing.
    update tmpCupomRetroativo T
       set qtAnos = case when V.nnDoContrato = 1
                              and not exists (select 1 from cntCupomPromocao CP
                                               where CP.idContrato = V.idContrato and CP.flCupomPorAno)
                         then (select coalesce(floor(abs(extract(epoch from (v_momento - A.dtNovaAdesao::timestamp)))
                                                     / (365.25 * 86400))::integer, 0)
                                 from vwContratoAdesao A where A.idContrato = V.idContrato)
                         else 0 end
      from (select C.nnOrdem, C.idContrato,
                   row_number() over (partition by C.idContrato order by C.nnOrdem) as nnDoContrato
              from tmpCupomRetroativo C
             where not exists (select 1 from cntCupomPromocao CP where CP.idFatura = C.idFatura)
               and not exists (select 1 from cntFatura V where V.idContrato = C.idContrato and V.flPlano and not V.flExcluida
                                  and V.dtPago is null and V.dtVencimento < v_momento)) V
     where T.nnOrdem = V.nnOrdem;
    analyze tmpCupomRetroativo;
    while v_de <= p_qtCandidatos loop
        v_ate := case when v_falha is null then p_qtCandidatos
                      when v_falha = v_de then v_de
                      else (v_de + v_falha - 1) / 2 end;
        begin
            insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato, flCupomPorAno, flRetroativo, nnAno)
            select nextval('seqCupomPromocao'), v_momento, U.idFatura, U.idContrato, U.a > 0, true, nullif(U.a, 0)
              from (select T.idFatura, T.idContrato, A.a
                      from tmpCupomRetroativo T cross join lateral generate_series(0, T.qtAnos) A(a)
                     where T.nnOrdem between v_de and v_ate
                     order by T.nnOrdem, A.a) U;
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
