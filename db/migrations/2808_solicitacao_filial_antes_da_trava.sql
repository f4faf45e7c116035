-- A branch's request to the back office checks the contract's branch on a plain read before it takes the
-- contract's share lock, and again under it.

create or replace function spicpdsolicitacao(INOUT p_idsolicitacao integer, p_idcontrato integer, p_idfilial integer, p_idusuariosolicita integer, p_idoperacao integer, p_qtoperacao integer, p_dtsolicitacao timestamp without time zone, p_dtatendida timestamp without time zone, p_idusuarioatende integer, p_dtretorno timestamp without time zone, p_dsretorno character varying, p_nmsolicitante character varying, p_cddocumentosolicitante character varying, INOUT p_retorno integer DEFAULT NULL::integer)

language plpgsql as $function$
declare
    v_user integer := fnUsuarioSessao();
    v_atendida boolean;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not exists (select 1 from cpdOperacao O where O.idOperacao = p_idOperacao and O.flSolicitacao) then
        perform fnAvisa('Operação inválida para uma solicitação de contrato!');
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato inexistente!');
        return;
    end if;
    if not fnChecaFilialEscopo(coalesce(p_idFilial, v_filial),
                               'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato for share;
    if not found then
        perform fnAvisa('Contrato inexistente!');
        return;
    end if;
    if not fnChecaFilialEscopo(coalesce(p_idFilial, v_filial),
                               'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if coalesce((select Q.QtdVencidas from vwQtdFaturaAbertaContrato Q where Q.idContrato = p_idContrato), 0) > 4
       and not fnTemPermissao(109000215) then
        perform fnAvisa(' Clientes Inadimplente acima de 4 mensalidades em aberto! Sem Permissão para Fazer Novas Solicitações.');
        return;
    end if;
    if p_idOperacao = 4 and not fnTemPermissao(109000265) and not fnHistoricoImpressaoContrato(p_idContrato, false) then
        perform fnAvisa('Contrato sem histórico de Impressão de contrato, gentileza verificar o pré-Contrato do Mesmo.');
        return;
    end if;
    if p_idOperacao = 1 and not fnTemPermissao(109000265) and not fnHistoricoImpressaoContrato(p_idContrato, true) then
        perform fnAvisa('Contrato sem histórico de Impressão de Carnê/Boleto, gentileza verificar o pré-Contrato do Mesmo.');
        return;
    end if;
    v_atendida := p_idOperacao in (1, 4);
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                dtAtendida, idUsuarioAtende, dsRetorno, nmSolicitante, cdDocumentoSolicitante)
    values (p_idContrato, coalesce(p_idFilial, v_filial), v_user, p_idOperacao, 1, localtimestamp,
            case when v_atendida then localtimestamp end, case when v_atendida then v_user end,
            null, null, null)
    returning idSolicitacao into p_idSolicitacao;
    p_Retorno := p_idSolicitacao;
end $function$;
