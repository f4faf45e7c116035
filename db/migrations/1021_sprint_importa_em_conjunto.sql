-- Carry-over from another sprint in sets: the target sprint's highest priority of each responsible is
-- read once, and the copies take the next ones in list order (the same numbers the row-by-row copy
-- gave, without reading the whole sprint again for each protocol). Rows, activities, status changes
-- and history lines are each written by one statement.
create or replace function SPIproProtocoloSprint_Importa(p_idSprintAtual integer, p_idsProtocoloSprint integer[],
                                                         p_idUsuario integer, p_dtHistorico timestamp,
                                                         out p_qtCopiados integer, out p_idsJaNoSprint integer[],
                                                         out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer := fnUsuarioObrigatorio();
    v_copiar integer[];
begin
    p_qtCopiados := 0;
    p_idsJaNoSprint := '{}';
    if v_usuario is null then
        p_Retorno := -1;
        return;
    end if;

    -- Rows not found are passed over; a protocol already in the target sprint (or earlier in the list)
    -- is reported and not copied.
    select coalesce(array_agg(idProtocolo order by n) filter (where ja), '{}'),
           coalesce(array_agg(idProtocoloSprint order by n) filter (where not ja), '{}')
      into p_idsJaNoSprint, v_copiar
      from (select u.n, PS.idProtocolo, PS.idProtocoloSprint,
                   row_number() over (partition by PS.idProtocolo order by u.n) > 1
                   or exists (select 1 from proProtocoloSprint A
                               where A.idSprint = p_idSprintAtual and A.idProtocolo = PS.idProtocolo) as ja
              from unnest(p_idsProtocoloSprint) with ordinality u(ps, n)
              join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps
              join proProtocolo P on P.idProtocolo = PS.idProtocolo) x;

    -- Protocols not produced yet go "Em Sprint", each with its history line, in list order.
    perform SPUproProtocolo_AlteraStatus(s.idProtocolo, s.idStatusSolicitacao, 3),
            SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(s.nmStatusProducao, '')
                                  || '" para "Em Sprint"', v_usuario, s.idProtocolo)
       from (select P.idProtocolo, P.idStatusSolicitacao, SP.nmStatusProducao
               from unnest(v_copiar) with ordinality u(ps, n)
               join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps
               join proProtocolo P on P.idProtocolo = PS.idProtocolo
               left join proStatusProducao SP on SP.idStatusProducao = P.idStatusProducao
              where P.idStatusProducao in (1, 2)
              order by u.n) s;

    -- The copy keeps the responsible, progress, dates (no date stays no date) and the inserting user of the source.
    with origem as (
        select u.n, PS.*
          from unnest(v_copiar) with ordinality u(ps, n)
          join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps),
    topo as (
        select coalesce(idUsuarioResponsavel, 0) as idResponsavel, max(nrPrioridade) as nrPrioridade
          from proProtocoloSprint where idSprint = p_idSprintAtual group by 1),
    novos as (
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                        dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
        select O.idProtocolo, p_idSprintAtual, O.idUsuarioResponsavel,
               coalesce(T.nrPrioridade, 0)
                   + row_number() over (partition by coalesce(O.idUsuarioResponsavel, 0) order by O.n),
               coalesce(O.nrProgresso, 0), O.dtPrevisao, O.dtEntrega, coalesce(O.dsObservacoes, ''), O.idDepartamento,
               O.idUsuarioInseriu
          from origem O left join topo T on T.idResponsavel = coalesce(O.idUsuarioResponsavel, 0)
         order by O.n
        returning idProtocoloSprint, idProtocolo),
    atividades as (
        insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
        select N.idProtocoloSprint, A.dsAtividade, A.nrOrdem, A.flConcluida, A.nrPeso, A.dtPrevisao
          from novos N join origem O on O.idProtocolo = N.idProtocolo
          join proAtividade A on A.idProtocoloSprint = O.idProtocoloSprint
         order by O.n, A.nrOrdem, A.idAtividade)
    select count(*) into p_qtCopiados from novos;
    p_Retorno := p_qtCopiados;
end $$;
