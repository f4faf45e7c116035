-- A waiver on a contract that has no branch is of no other branch: its writers take it like one of the
-- caller's own (the other checks of each writer stay).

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
    return v_filial is null
        or fnChecaFilialEscopo(v_filial, 'Operação recusada: a dispensa é de um contrato de outra filial.');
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
    if v_filial is not null
       and not fnChecaFilialEscopo(v_filial, 'Operação recusada: a dispensa é de um contrato de outra filial.') then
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
