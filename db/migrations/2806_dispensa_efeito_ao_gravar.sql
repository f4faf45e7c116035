-- A requester effects his own waiver only as the save's automatic effect: in the transaction that saves the
-- request (the server knows it by the transaction that inserted the row). Later, only another user with the
-- audit's code effects it.
alter table audDispensa add column if not exists xidInclusao xid8 default pg_current_xact_id();

create or replace function SPaudDispensa_Realiza(p_idDispensa integer, p_dsObservacaoAuditoria varchar,
    p_idVariaveisAprovadas integer[], p_flZeraCarenciaPreContrato boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_d record;
    v_v record;
    v_aval record;
    v_aprovada boolean;
    v_auditoria boolean := fnTemPermissao(103083000);
    v_usuario integer := fnUsuarioSessao();
    v_proprio boolean;
    v_negadas text;
    v_pendentes text;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031014, 103083000], 'Você não possui permissão para EFETUAR Dispensa!') then
        return;
    end if;
    select D.idUsuario into v_d from audDispensa D where D.idDispensa = p_idDispensa;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    v_proprio := v_d.idUsuario is not distinct from v_usuario;
    if not v_auditoria and not v_proprio then
        perform fnAvisa('Você não possui permissão para EFETUAR Dispensa!');
        return;
    end if;
    -- The requester's own effect is the automatic one of the save, in the transaction that saved the request.
    if v_proprio and (select D.xidInclusao from audDispensa D where D.idDispensa = p_idDispensa)
                     is distinct from pg_current_xact_id() then
        perform fnAvisa('Quem solicitou a dispensa só a efetua ao gravá-la. Solicitar que outro funcionário realize.');
        return;
    end if;
    if v_proprio and cardinality(coalesce(p_idVariaveisAprovadas, '{}')) > 0 then
        perform fnAvisa('A dispensa não pode ser aprovada por quem a solicitou. Solicitar que outro funcionário realize.');
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.*, M.nmMotivo, M.flAlteraCarencia into v_d
      from audDispensa D join audMotivo M on M.idMotivo = D.idMotivo
     where D.idDispensa = p_idDispensa for update of D;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    if v_d.idStatusDispensa = 2 then
        perform fnAvisa('A dispensa já foi REALIZADA.');
        return;
    end if;
    if not exists (select 1 from audFaturaDispensa FD where FD.idDispensa = p_idDispensa) then
        perform fnAvisa('Esta dispensa não possui faturas! Não é possível efetuar a Dispensa.');
        return;
    end if;
    if exists (select 1 from audFaturaDispensa FD join cntFatura F on F.idFatura = FD.idFatura
                where FD.idDispensa = p_idDispensa and F.dtPago is not null) then
        perform fnAvisa('Esta dispensa possui fatura paga! Não é possível efetuar a Dispensa.');
        return;
    end if;
    if length(coalesce(p_dsObservacaoAuditoria, '')) > 200 then
        perform fnAvisa('A observação da auditoria tem no máximo 200 caracteres.');
        return;
    end if;
    delete from audVariavelDispensa where idDispensa = p_idDispensa;
    for v_v in select VM.idVariavelMotivo, VM.cdOperador, VM.dsValorEsperado, V.flAutorizacaoManual, V.flAutorizacaoEspecial
                 from audVariavelMotivo VM join audVariavel V on V.idVariavel = VM.idVariavel
                where VM.idMotivo = v_d.idMotivo and not VM.flDesativado and not V.flAtivo
                order by V.flAutorizacaoManual, V.nmVariavel, VM.idVariavelMotivo loop
        select * into v_aval from fnAvaliaVariavelDispensa(v_v.idVariavelMotivo, v_d.idContrato, p_idDispensa);
        v_aprovada := v_aval.flAprovada;
        if v_v.flAutorizacaoEspecial then
            -- Only an authorization given by someone other than the requester counts, and only for the audit.
            if v_proprio or (v_d.flAutorizacaoEspecial is null and v_d.idUsuarioAutorizacaoEspecial is null)
               or v_d.idUsuarioAutorizacaoEspecial is not distinct from v_d.idUsuario then
                v_pendentes := concat_ws(', ', v_pendentes, v_v.idVariavelMotivo);
            else
                v_aprovada := coalesce(v_d.flAutorizacaoEspecial, false);
            end if;
        elsif v_v.flAutorizacaoManual then
            if v_auditoria and not v_proprio and v_v.idVariavelMotivo = any (coalesce(p_idVariaveisAprovadas, '{}')) then
                v_aprovada := true;
            elsif not v_aprovada then
                v_pendentes := concat_ws(', ', v_pendentes, v_v.idVariavelMotivo);
            end if;
        end if;
        if not v_aprovada and not (v_v.flAutorizacaoManual or v_v.flAutorizacaoEspecial) then
            v_negadas := concat_ws(', ', v_negadas, v_v.idVariavelMotivo);
        end if;
        insert into audVariavelDispensa (idVariavelMotivo, idDispensa, cdOperador, dsValorEsperado, dsValorEncontrado, flAprovada)
        values (v_v.idVariavelMotivo, p_idDispensa, v_v.cdOperador, v_v.dsValorEsperado,
                coalesce(v_aval.dsValorEncontrado, v_aval.dsErro), v_aprovada);
    end loop;
    if v_negadas is not null then
        perform fnAvisa('Esta dispensa possui variável reprovada! (IDs: ' || v_negadas || ')');
        return;
    end if;
    if v_pendentes is not null then
        perform fnAvisa('Esta dispensa possui variável de aprovação manual pendente! Efetue a aprovação manual da variável!');
        return;
    end if;
    update audDispensa
       set idStatusDispensa = 2, dtConcluida = localtimestamp, idUsuarioAprovouNegou = v_usuario,
           dsObservacaoAuditoria = nullif(p_dsObservacaoAuditoria, '')
     where idDispensa = p_idDispensa;
    if v_d.flAlteraCarencia and not coalesce(p_flZeraCarenciaPreContrato, false) then
        update cntContrato set dtCarencia = v_d.dtDispensa::date where idContrato = v_d.idContrato;
    end if;
    if v_d.idMotivo = 46 then
        insert into comHistoricoCobranca (idContrato, dtHistoricoCobranca, dsHistoricoCobranca, idUsuario)
        values (v_d.idContrato, localtimestamp,
                left(trim(coalesce(v_d.nmMotivo, '')) || ' - ' || coalesce(v_d.dsObservacao, ''), 250), v_usuario);
    end if;
    p_Retorno := p_idDispensa;
end $$;

