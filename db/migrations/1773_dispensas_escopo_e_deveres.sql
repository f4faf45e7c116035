-- Fee waivers: every writer checks that the waiver's contract is of one of the caller's branches before it
-- locks anything; the special authorization and the approval of a waiver are never by its requester; an
-- effect without the audit code is only the automatic one of the requester's own new waiver, where every
-- variable passes by itself.

-- The branch of a waiver's contract is the caller's (with the notice when it is not, or when the waiver
-- does not exist). Reads without locking.
create or replace function fnChecaEscopoDispensa(p_idDispensa integer) returns boolean
language plpgsql as $$
declare
    v_filial integer;
begin
    select C.idFilial into v_filial
      from audDispensa D join cntContrato C on C.idContrato = D.idContrato
     where D.idDispensa = p_idDispensa;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return false;
    end if;
    return fnChecaFilialEscopo(v_filial, 'Operação recusada: a dispensa é de um contrato de outra filial.');
end $$;

create or replace function SPIaudDispensa(inout p_idDispensa integer, p_dtDispensa timestamp, p_dtConcluida timestamp,
    p_dtAdesao timestamp, p_dsObservacao varchar, p_dsObservacaoAuditoria varchar, p_idContrato integer,
    p_idStatusDispensa integer, p_idMotivo integer, p_idUsuario integer, p_idFuncionarioComissao integer,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_m record;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001], 'Sem permissão para incluir dispensas.') then
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Nenhum contrato selecionado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filial, 'Operação recusada: a dispensa é de um contrato de outra filial.') then
        return;
    end if;
    perform 1 from cntContrato C where C.idContrato = p_idContrato for update;
    select * into v_m from audMotivo M where M.idMotivo = p_idMotivo;
    if not found then
        perform fnAvisa('Escolha o motivo da dispensa.');
        return;
    end if;
    if v_m.flDesativado or v_m.dtInicioVigencia is null or v_m.dtFimVigencia is null
       or localtimestamp not between v_m.dtInicioVigencia and v_m.dtFimVigencia then
        perform fnAvisa('Motivo desativado ou fora da vigência! Escolha outro motivo para a dispensa.');
        return;
    end if;
    if v_m.flApenasCPD and not exists (select 1 from segUsuarioVevev G where G.idPessoa = fnUsuarioSessao()
                                                                        and G.idVevev in (14, 41, 79)) then
        perform fnAvisa('Apenas o CPD pode solicitar a PEA.');
        return;
    end if;
    if v_m.flComissiona and coalesce(p_idFuncionarioComissao, 0) < 1 then
        perform fnAvisa('Informe o representante.');
        return;
    end if;
    if exists (select 1 from audDispensa D where D.idContrato = p_idContrato and D.idStatusDispensa = 1) then
        perform fnAvisa('Existe(m) dispensa(s) com o status Aberta para este contrato, favor entrar em contato com a auditoria!');
        return;
    end if;
    if length(coalesce(p_dsObservacao, '')) > 200 or length(coalesce(p_dsObservacaoAuditoria, '')) > 200 then
        perform fnAvisa('A observação da dispensa tem no máximo 200 caracteres.');
        return;
    end if;
    insert into audDispensa (dtDispensa, dtAdesao, dsObservacao, dsObservacaoAuditoria, idContrato, idStatusDispensa,
                             idMotivo, idUsuario, idFuncionarioComissao)
    values (localtimestamp, p_dtAdesao, nullif(p_dsObservacao, ''), nullif(p_dsObservacaoAuditoria, ''), p_idContrato, 1,
            p_idMotivo, fnUsuarioSessao(), case when v_m.flComissiona then nullif(p_idFuncionarioComissao, 0) end)
    returning idDispensa into p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

create or replace function SPUaudDispensa(p_idDispensa integer, p_dtDispensa timestamp, p_dtAdesao timestamp,
    p_dtConcluida timestamp, p_dsObservacao varchar, p_dsObservacaoAuditoria varchar, p_idContrato integer,
    p_idStatusDispensa integer, p_idMotivo integer, p_idUsuario integer, p_idFuncionarioComissao integer,
    p_idUsuarioAprovouNegou integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_status integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031002, 102031014, 103083000], 'Sem permissão para alterar dispensas.') then
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.idStatusDispensa into v_status from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    if length(coalesce(p_dsObservacao, '')) > 200 or length(coalesce(p_dsObservacaoAuditoria, '')) > 200 then
        perform fnAvisa('A observação da dispensa tem no máximo 200 caracteres.');
        return;
    end if;
    update audDispensa D
       set dsObservacao = nullif(p_dsObservacao, ''),
           dsObservacaoAuditoria = case when fnTemPermissao(103083000) or D.idStatusDispensa in (2, 3)
                                        then nullif(p_dsObservacaoAuditoria, '') else D.dsObservacaoAuditoria end,
           idMotivo = case when v_status = 1 and p_idMotivo > 0 then p_idMotivo else D.idMotivo end,
           idFuncionarioComissao = case when v_status = 1 then nullif(p_idFuncionarioComissao, 0) else D.idFuncionarioComissao end
     where D.idDispensa = p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

create or replace function SPDaudDispensa(p_idDispensa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_status integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031005], 'Sem permissão para excluir dispensas.') then
        return;
    end if;
    if not exists (select 1 from audDispensa D where D.idDispensa = p_idDispensa) then
        p_Retorno := 0;
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.idStatusDispensa into v_status from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        p_Retorno := 0;
        return;
    end if;
    if v_status = 2 then
        perform fnAvisa('Não é possível excluir porque a dispensa já foi REALIZADA pela Auditoria.');
        return;
    end if;
    if exists (select 1 from audArquivoDispensa A where A.idDispensa = p_idDispensa) then
        perform fnAvisa('Exclua os anexos da dispensa antes de excluí-la.');
        return;
    end if;
    delete from audDispensa where idDispensa = p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

create or replace function SPUaudDispensa_idStatus(p_idDispensa integer, p_idStatusDispensa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_status integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[103027000], 'Usuário sem permissão para alterar Status da Dispensa.') then
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.idStatusDispensa into v_status from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    if not exists (select 1 from audStatusDispensa S where S.idStatusDispensa = p_idStatusDispensa) then
        perform fnAvisa('Status da dispensa inexistente.');
        return;
    end if;
    if v_status = 2 and p_idStatusDispensa <> 2 then
        perform fnAvisa('A dispensa já foi REALIZADA: o seu status não pode ser alterado.');
        return;
    end if;
    if p_idStatusDispensa = 2 and v_status <> 2 then
        perform fnAvisa('Uma dispensa só é REALIZADA por "Efetuar Dispensa".');
        return;
    end if;
    update audDispensa set idStatusDispensa = p_idStatusDispensa where idDispensa = p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

-- The invoice may be linked to or unlinked from the waiver: the waiver is of the caller's branches, still
-- open, and the invoice is of its contract.
create or replace function fnChecaFaturaDaDispensa(p_idFatura integer, p_idDispensa integer) returns boolean
language plpgsql as $$
declare
    v_status integer;
begin
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return false;
    end if;
    select D.idStatusDispensa into v_status from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return false;
    end if;
    if v_status = 2 then
        perform fnAvisa('A dispensa já foi REALIZADA: as suas faturas não mudam mais.');
        return false;
    end if;
    if not exists (select 1 from cntFatura F join audDispensa D on D.idContrato = F.idContrato
                    where F.idFatura = p_idFatura and D.idDispensa = p_idDispensa) then
        perform fnAvisa('A fatura não é do contrato da dispensa.');
        return false;
    end if;
    return true;
end $$;

-- The special authorization: the motive's code, the waiver still to be effected, the caller not its
-- requester and the branch are checked on a plain read; only then is the row locked and its state read
-- again.
create or replace function SPUaudAutorizacaoEspecialDispensa(p_idDispensa integer, p_flAutorizacaoEspecial boolean,
    p_dsObservacaoAutorizacao varchar, p_idUsuarioAutorizacaoEspecial integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_d record;
    v_codigo integer;
begin
    p_Retorno := -1;
    select D.idStatusDispensa, D.idMotivo, D.idUsuario into v_d from audDispensa D where D.idDispensa = p_idDispensa;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    v_codigo := fnCodigoAutorizacaoEspecial(v_d.idMotivo);
    if v_codigo is null then
        perform fnAvisa('O motivo desta dispensa não pede autorização especial.');
        return;
    end if;
    if not fnChecaPermissao(array[v_codigo], 'Sem permissão para a autorização especial desta dispensa.') then
        return;
    end if;
    if v_d.idStatusDispensa = 2 then
        perform fnAvisa('A dispensa já foi REALIZADA.');
        return;
    end if;
    if v_d.idUsuario = fnUsuarioSessao() then
        perform fnAvisa('A autorização especial não pode ser dada por quem solicitou a dispensa.');
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.idStatusDispensa into v_d.idStatusDispensa from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    if v_d.idStatusDispensa = 2 then
        perform fnAvisa('A dispensa já foi REALIZADA.');
        return;
    end if;
    update audDispensa
       set flAutorizacaoEspecial = coalesce(p_flAutorizacaoEspecial, false),
           dsObservacaoAutorizacaoEspecial = left(p_dsObservacaoAutorizacao, 300),
           idUsuarioAutorizacaoEspecial = fnUsuarioSessao()
     where idDispensa = p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

-- The effect. With the audit code (103083000) the auditor may approve manual variables and rely on a special
-- authorization, but not on his own waiver: there, as for a requester without the audit code, only the
-- automatic effect stands (every variable passes by itself, none waits for a manual or special approval).
-- Anyone else without the audit code is refused. The row lock makes a second, concurrent effect wait and
-- then find the waiver already effected.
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

-- Settles one invoice of an effected waiver with value zero, once (an invoice already paid is refused).
create or replace function SPaudDispensaFatura(p_idFatura integer, p_idDispensa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_d record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031014, 103083000], 'Você não possui permissão para EFETUAR Dispensa!') then
        return;
    end if;
    select D.idStatusDispensa, D.dtAdesao, M.flDtBaixaDtAdesao into v_d
      from audDispensa D join audMotivo M on M.idMotivo = D.idMotivo
      join audFaturaDispensa FD on FD.idDispensa = D.idDispensa
     where D.idDispensa = p_idDispensa and FD.idFatura = p_idFatura;
    if not found then
        perform fnAvisa('A fatura não é desta dispensa.');
        return;
    end if;
    if v_d.idStatusDispensa <> 2 then
        perform fnAvisa('A dispensa não foi efetuada.');
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    update cntFatura
       set dtPago = case when v_d.flDtBaixaDtAdesao and v_d.dtAdesao is not null then v_d.dtAdesao else localtimestamp end,
           vlPago = 0, idPessoaBaixa = fnUsuarioSessao(),
           idFilialBaixa = (select U.idFilial from segUsuario U where U.idPessoa = fnUsuarioSessao())
     where idFatura = p_idFatura and dtPago is null;
    if not found then
        perform fnAvisa('ERRO ao dispensar as Faturas!');
        return;
    end if;
    update cntServicoFatura set vlPago = 0 where idFatura = p_idFatura;
    p_Retorno := p_idFatura;
end $$;

create or replace function SPaudDispensa_Nega(p_idDispensa integer, p_dsObservacaoAuditoria varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_status integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031014, 103083000], 'Você não possui permissão para NEGAR Dispensa!') then
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    select D.idStatusDispensa into v_status from audDispensa D where D.idDispensa = p_idDispensa for update;
    if not found then
        perform fnAvisa('Dispensa não encontrada.');
        return;
    end if;
    if v_status = 2 then
        perform fnAvisa('Não é possível negar a Dispensa porque esta já foi REALIZADA.');
        return;
    end if;
    if length(coalesce(p_dsObservacaoAuditoria, '')) > 200 then
        perform fnAvisa('A observação da auditoria tem no máximo 200 caracteres.');
        return;
    end if;
    update audDispensa
       set idStatusDispensa = 3, dtConcluida = localtimestamp, idUsuarioAprovouNegou = fnUsuarioSessao(),
           dsObservacaoAuditoria = nullif(p_dsObservacaoAuditoria, '')
     where idDispensa = p_idDispensa;
    p_Retorno := p_idDispensa;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnchecaescopodispensa') on conflict do nothing;
