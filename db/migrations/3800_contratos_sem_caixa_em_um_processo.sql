-- A page of the moving screen's left list, for a user who may move contracts between boxes: the unboxed
-- contracts of a regional (adhesions from 01/07/2012 on) in the branches the session's user sees, by contract
-- number and key, past the key (p_cdDepois, p_idDepois) and up to the key (p_cdAte, p_idAte), p_n at most. The
-- bounds are always given (the list's first page passes the lowest key, an open end the highest), so the page
-- is always a range of the number's index.
-- A page is read in this one process: a page of 16,000 lines takes about 30 ms, and the workers of a parallel
-- plan, which the planner picks for such a page, take longer to start than that (90 ms a page, seen at a
-- million contracts).
create or replace function fnContratosSemCaixa(p_idRegional integer, p_cdDepois integer, p_idDepois integer,
                                               p_cdAte integer, p_idAte integer, p_n integer)
returns table (idContrato integer, cdContrato integer, texto text)
language plpgsql set max_parallel_workers_per_gather = 0 as $$
declare
    v_usu integer := fnUsuarioSessao();
begin
    if not fnChecaPermissao(array[102030510], 'Sem permissão para mover contratos entre caixas!') then
        return;
    end if;
    return query
    select C.idContrato, C.cdContrato, rtrim(C.cdContrato::text) || ' - ' || trim(P.nmPessoa)
      from cntContrato C join tbgFilial F on F.idFilial = C.idFilial
      join tbgPessoa P on P.idPessoa = C.idPessoa
     where C.idCaixa is null and C.dtAdesao >= '2012-07-01' and F.idRegional = p_idRegional
       and exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = F.idFilial and VF.idUsuario = v_usu)
       and (C.cdContrato, C.idContrato) > (p_cdDepois, p_idDepois)
       and (C.cdContrato, C.idContrato) <= (p_cdAte, p_idAte)
     order by C.cdContrato, C.idContrato
     limit p_n;
end $$;
insert into segRotinaPrograma (nmRotina) values ('fncontratossemcaixa') on conflict do nothing;
