-- Attendance of back-office requests. The back office works the requests of every branch from its queue,
-- so attendance is gated by its code, not by the branch; but nobody attends his own request, and marking
-- attended stamps only the attendance: the requester, the branch, the operation and the request date stay
-- as the branch filed them.

create or replace function SPUcpdSolicitacao2(p_idSolicitacao integer, p_idContrato integer, p_idFilial integer,
    p_idUsuarioSolicita integer, p_idOperacao integer, p_qtOperacao integer, p_dtSolicitacao timestamp,
    p_dtAtendida timestamp, p_idUsuarioAtende integer, p_dtRetorno timestamp, p_dsRetorno varchar,
    p_nmSolicitante varchar default null, p_cdDocumentoSolicitante varchar default null,
    p_tempoAtendimento varchar default null, out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
    v_s record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    select S.dtAtendida, S.idUsuarioSolicita into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if not found then
        perform fnAvisa('Solicitação não encontrada.');
        return;
    end if;
    if v_s.idUsuarioSolicita = v_usuario then
        perform fnAvisa('Não é permitido atender a própria solicitação. Solicitar que outro funcionário realize.');
        return;
    end if;
    if v_s.dtAtendida is not null then
        perform fnAvisa('Solicitação Já Atendida!');
        return;
    end if;
    select S.dtAtendida into v_s.dtAtendida from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if v_s.dtAtendida is not null then
        perform fnAvisa('Solicitação Já Atendida!');
        return;
    end if;
    update cpdSolicitacao
       set idContrato = coalesce(p_idContrato, idContrato),
           dtAtendida = localtimestamp, idUsuarioAtende = v_usuario,
           dtRetorno = p_dtRetorno, dsRetorno = left(p_dsRetorno, 50),
           nmSolicitante = coalesce(left(p_nmSolicitante, 50), nmSolicitante),
           cdDocumentoSolicitante = coalesce(left(p_cdDocumentoSolicitante, 20), cdDocumentoSolicitante),
           tempoAtendimento = left(p_tempoAtendimento, 16)
     where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $$;

-- The attendance-in-progress mark; nobody takes his own request for attendance.
create or replace function SPUcpdAtendeSolicitacao2(p_idSolicitacao integer, p_flAtendendo integer, p_idUsuario integer,
                                                    out p_Retorno integer)
language plpgsql as $$
declare
    v_solicita integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações!') then
        return;
    end if;
    if p_flAtendendo is null or p_flAtendendo not in (0, 1) then
        perform fnAvisa('Marca de atendimento inválida!');
        return;
    end if;
    select S.idUsuarioSolicita into v_solicita from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if p_flAtendendo = 1 and v_solicita = fnUsuarioSessao() then
        perform fnAvisa('Não é permitido atender a própria solicitação. Solicitar que outro funcionário realize.');
        return;
    end if;
    update cpdSolicitacao set flAtendendo = (p_flAtendendo = 1) where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $$;

-- Undoes an attendance: only an attended request goes back to not attended.
create or replace function SPUcpdNaoAtendida(p_idSolicitacao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_atendida timestamp;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[103071000], 'Sem permissão para marcar solicitações como não atendidas!') then
        return;
    end if;
    select S.dtAtendida into v_atendida from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação não encontrada.');
        return;
    end if;
    if v_atendida is null then
        perform fnAvisa('A solicitação não está atendida.');
        return;
    end if;
    update cpdSolicitacao set dtAtendida = null, idUsuarioAtende = null, tempoAtendimento = null
     where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $$;
