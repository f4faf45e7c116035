-- Sprint batches in one call each: protocols put into a sprint, and rows carried over from another sprint
-- with their activities. Protocols already in the target sprint are skipped and returned.

create or replace function SPIproProtocoloSprint_Lote(p_idSprint integer, p_idsProtocolo integer[],
                                                      p_idUsuarioResponsavel integer, p_idDepartamento integer,
                                                      p_idUsuarioInseriu integer, p_dtHistorico timestamp,
                                                      out p_qtAdicionados integer, out p_idsJaNoSprint integer[],
                                                      out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer;
    v_resp integer := nullif(p_idUsuarioResponsavel, 0);
    v_prio integer;
    r record;
begin
    p_qtAdicionados := 0;
    p_idsJaNoSprint := '{}';
    select coalesce(max(nrPrioridade), 0) into v_prio
      from proProtocoloSprint where idSprint = p_idSprint and coalesce(idUsuarioResponsavel, 0) = coalesce(v_resp, 0);
    foreach v_id in array coalesce(p_idsProtocolo, '{}') loop
        if exists (select 1 from proProtocoloSprint where idSprint = p_idSprint and idProtocolo = v_id) then
            p_idsJaNoSprint := p_idsJaNoSprint || v_id;
            continue;
        end if;
        select P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusProducao into r
          from proProtocolo P left join proStatusProducao S on S.idStatusProducao = P.idStatusProducao
         where P.idProtocolo = v_id;
        if not found then
            raise exception 'Protocolo % não encontrado.', v_id;
        end if;
        if r.idStatusProducao in (1, 2) then
            perform SPUproProtocolo_AlteraStatus(v_id, r.idStatusSolicitacao, 3);
            perform SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(r.nmStatusProducao, '')
                                          || '" para "Em Sprint"', p_idUsuarioInseriu, v_id);
        end if;
        v_prio := v_prio + 1;
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, idDepartamento,
                                        idUsuarioInseriu)
        values (v_id, p_idSprint, v_resp, v_prio, 0, nullif(p_idDepartamento, 0), nullif(p_idUsuarioInseriu, 0));
        p_qtAdicionados := p_qtAdicionados + 1;
    end loop;
    p_Retorno := p_qtAdicionados;
end $$;

create or replace function SPIproProtocoloSprint_Importa(p_idSprintAtual integer, p_idsProtocoloSprint integer[],
                                                         p_idUsuario integer, p_dtHistorico timestamp,
                                                         out p_qtCopiados integer, out p_idsJaNoSprint integer[],
                                                         out p_Retorno integer)
language plpgsql as $$
declare
    v_ps integer;
    v_novo integer;
    v_prio integer;
    r record;
begin
    p_qtCopiados := 0;
    p_idsJaNoSprint := '{}';
    foreach v_ps in array coalesce(p_idsProtocoloSprint, '{}') loop
        select PS.*, P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusProducao into r
          from proProtocoloSprint PS join proProtocolo P on P.idProtocolo = PS.idProtocolo
          left join proStatusProducao S on S.idStatusProducao = P.idStatusProducao
         where PS.idProtocoloSprint = v_ps;
        if not found then
            continue;
        end if;
        if exists (select 1 from proProtocoloSprint where idSprint = p_idSprintAtual and idProtocolo = r.idProtocolo) then
            p_idsJaNoSprint := p_idsJaNoSprint || r.idProtocolo;
            continue;
        end if;
        if r.idStatusProducao in (1, 2) then
            perform SPUproProtocolo_AlteraStatus(r.idProtocolo, r.idStatusSolicitacao, 3);
            perform SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(r.nmStatusProducao, '')
                                          || '" para "Em Sprint"', p_idUsuario, r.idProtocolo);
        end if;
        select coalesce(max(nrPrioridade), 0) + 1 into v_prio
          from proProtocoloSprint
         where idSprint = p_idSprintAtual and coalesce(idUsuarioResponsavel, 0) = coalesce(r.idUsuarioResponsavel, 0);
        -- The copy keeps the responsible, progress, dates (no date stays no date) and the inserting user of the source.
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                        dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
        values (r.idProtocolo, p_idSprintAtual, r.idUsuarioResponsavel, v_prio, coalesce(r.nrProgresso, 0), r.dtPrevisao,
                r.dtEntrega, coalesce(r.dsObservacoes, ''), r.idDepartamento, r.idUsuarioInseriu)
        returning idProtocoloSprint into v_novo;
        insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
        select v_novo, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao
          from proAtividade where idProtocoloSprint = v_ps order by nrOrdem, idAtividade;
        p_qtCopiados := p_qtCopiados + 1;
    end loop;
    p_Retorno := p_qtCopiados;
end $$;
