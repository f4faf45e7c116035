-- Attendance and after-sales: the queue's, the undo's and the after-sales list's codes for the administrators'
-- group; after-sales records in several statuses (with their history, an answer, an indication and an unread
-- notification) for the demo sales; contract requests attended a while ago, ready to be undone, next to the
-- ones still waiting.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (103071000, 'Marcar Solicitação Como Não Atendida'),
               (104240010, 'Pós-Venda')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 103071000, 104240010, 102031001, 192000001)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_status integer[] := array[1, 2, 3, 6, 7, 8, 9, 10, 9, 10];
    v_i integer := 0;
    v_p integer;
    r record;
begin
    if v_usuario is null then
        return;
    end if;
    -- Sales whose request was attended (or that carry a status already) get their record, and a few more
    -- sales are attended yesterday to show every status; the remaining sale requests keep waiting.
    for r in select V.idVenda, V.idPosVendaStatus, V.idSolicitacao, S.dtAtendida
               from comVenda V
               left join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
              where not V.flExcluida and V.dtVenda is not null
                and not exists (select 1 from comPosVenda P where P.idVenda = V.idVenda)
              order by (S.dtAtendida is not null or V.idPosVendaStatus is not null) desc, V.idVenda
              limit 10
    loop
        v_i := v_i + 1;
        if r.dtAtendida is null and r.idSolicitacao is not null then
            update cpdSolicitacao set dtAtendida = localtimestamp - interval '1 day', idUsuarioAtende = v_usuario,
                                      tempoAtendimento = '00:06:30'
             where idSolicitacao = r.idSolicitacao;
        end if;
        insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, dtFinalizado, idStatusTempoContrato,
                                 dsObsAuditoria, dsObsRejeicao)
        values (r.idVenda, v_usuario, coalesce(r.idPosVendaStatus, v_status[v_i]), localtimestamp - interval '2 day',
                case when coalesce(r.idPosVendaStatus, v_status[v_i]) = 1 then localtimestamp - interval '1 day' end, 1,
                case when coalesce(r.idPosVendaStatus, v_status[v_i]) = 1 then 'Cliente confirmou os dados do contrato.' end,
                case when coalesce(r.idPosVendaStatus, v_status[v_i]) in (2, 6) then 'Endereço divergente da ficha.' end)
        returning idPosVenda into v_p;
        insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo)
        values (v_p, v_usuario, null, 9);
        if coalesce(r.idPosVendaStatus, v_status[v_i]) <> 9 then
            insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo)
            values (v_p, v_usuario, 9, coalesce(r.idPosVendaStatus, v_status[v_i]));
        end if;
        if coalesce(r.idPosVendaStatus, v_status[v_i]) = 1 then
            insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, dsObservacao, vlNota)
            values (v_p, 1, true, 'Nome confere.', null), (v_p, 7, true, 'Vendedor atencioso.', 9);
            insert into comPosVendaIndicacoes (idPosVenda, nmIndicacao, dsContatos)
            values (v_p, 'JOSÉ INDICADO DA SILVA', '(11) 98888-7777');
        end if;
        if v_i = 2 then
            insert into comPosVendaNotificacao (idVenda, idUsuarioRegistro, dsMensagem)
            values (r.idVenda, v_usuario, 'Cliente pediu retorno após as 18h.');
        end if;
    end loop;

    -- Two waiting contract requests attended an hour ago (to be undone); the others keep waiting.
    update cpdSolicitacao S set dtAtendida = localtimestamp - interval '1 hour', idUsuarioAtende = v_usuario,
                                tempoAtendimento = '00:04:12'
     where S.idSolicitacao in (select X.idSolicitacao from cpdSolicitacao X
                                where X.dtAtendida is null and X.idContrato is not null and X.idOperacao in (2, 3, 12)
                                order by X.idSolicitacao limit 2);
end $$;
