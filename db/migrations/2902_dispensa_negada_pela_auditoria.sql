-- Refusing a waiver is the audit's decision, as effecting it is: besides the save's automatic refusal (in
-- the transaction that saved the request), only a user with the audit's code refuses one. The screen offers
-- "Negar Dispensa" to the audit alone; the server now says the same to any client.
create or replace function SPaudDispensa_Nega(p_idDispensa integer, p_dsObservacaoAuditoria varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_status integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031014, 103083000], 'Você não possui permissão para NEGAR Dispensa!') then
        return;
    end if;
    if not fnTemPermissao(103083000)
       and (select D.xidInclusao from audDispensa D where D.idDispensa = p_idDispensa) is distinct from pg_current_xact_id() then
        perform fnAvisa('Você não possui permissão para NEGAR Dispensa!');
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
