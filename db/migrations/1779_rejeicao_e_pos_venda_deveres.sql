-- Rejections of back-office requests are never by the request's own requester; the after-sales record of a
-- sale (whose audit writes the commissions) is finished by a branch's own audit only for its branches; the
-- upgrade pre-reward carries a plausible difference.

create or replace function spicpdrejeicoes(p_idsolicitacao integer, p_idstiporejeicao integer[], p_dsrejeicao text, p_flretorno boolean, p_flpermitealteracaovendedor boolean, p_flsolicitacao boolean, p_cdcontrato integer, p_idfilial integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para rejeitar solicitações!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    if not exists (select 1 from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao) then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if exists (select 1 from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao and S.idUsuarioSolicita = v_usuario) then
        perform fnAvisa('Não é permitido rejeitar a própria solicitação. Solicitar que outro funcionário realize.');
        return;
    end if;
    perform 1 from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if coalesce(cardinality(p_idsTipoRejeicao), 0) = 0 then
        perform fnAvisa('Adicione Pelo Menos um tipo de rejeição');
        return;
    end if;
    if exists (select 1 from unnest(p_idsTipoRejeicao) t(id)
                where t.id is null or not exists (select 1 from cpdTipoRejeicao R where R.idTipoRejeicao = t.id)) then
        perform fnAvisa('Tipo de rejeição inexistente!');
        return;
    end if;
    if not coalesce(p_flSolicitacao, true) and p_cdContrato is null then
        perform fnAvisa('Informe o contrato da solicitação rejeitada!');
        return;
    end if;
    insert into cpdRejeicao (idSolicitacao, dsRejeicao, dtRejeitada, dtRetificada, flRetorno, idUsuarioRejeita,
                             idTipoRejeicao, flPermiteAlteracaoVendedor)
    select p_idSolicitacao, coalesce(p_dsRejeicao, ''), localtimestamp, null, coalesce(p_flRetorno, true), v_usuario,
           t.id, coalesce(p_flPermiteAlteracaoVendedor, false)
      from unnest(p_idsTipoRejeicao) with ordinality t(id, n)
     order by t.n;
    -- The sale's history row, under the rights of the rejection itself.
    if not coalesce(p_flSolicitacao, true) then
        insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
        values (5, 'SOLICITAÇÃO DE PRÉ-CONTRATO REJEITADA', localtimestamp, v_usuario, p_cdContrato, p_idFilial);
    end if;
    p_Retorno := 1;
end $function$;

create or replace function spucomposvenda2(p_idvenda integer, p_idusuario integer, p_dtiniciado timestamp without time zone, p_dtfinalizado timestamp without time zone, p_flatendimento boolean, p_idposvendastatus integer, p_dtprevisaoentregakit timestamp without time zone, p_dsobsauditoria text, p_dsobsrejeicao text, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnPermissaoPosVenda() then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    -- The back office and the after-sales centre work every branch; a branch's own audit, its branches.
    if not (fnTemPermissao(104240000) or fnTemPermissao(104240010))
       and exists (select 1 from comVenda V where V.idVenda = p_idVenda and not fnFilialNoEscopo(V.idFilial)) then
        perform fnAvisa('Operação recusada: a venda é de uma filial fora das filiais do usuário.');
        return;
    end if;
    if not exists (select 1 from comPosVendaStatus where idPosVendaStatus = p_idPosVendaStatus) then
        perform fnAvisa('Status de pós-venda inválido.');
        return;
    end if;
    if p_idPosVendaStatus = 1
       and exists (select 1 from comVenda where idVenda = p_idVenda and idUsuarioCadastro = v_usuario) then
        perform fnAvisa(E'AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize.');
        return;
    end if;
    update comPosVenda
       set idUsuario = v_usuario, dtIniciado = p_dtIniciado,
           dtFinalizado = case when p_idPosVendaStatus = 1 then coalesce(p_dtFinalizado, localtimestamp) end,
           flAtendimento = coalesce(p_flAtendimento, false), idPosVendaStatus = p_idPosVendaStatus,
           dtPrevisaoEntregaKit = p_dtPrevisaoEntregaKit, dsObsAuditoria = p_dsObsAuditoria,
           dsObsRejeicao = p_dsObsRejeicao
     where idVenda = p_idVenda;
    if not found then
        perform fnAvisa('Pós-venda não encontrado.');
        return;
    end if;
    p_Retorno := 1;
end $function$;

-- The upgrade pre-reward: a finite difference, no larger than the new plan's own price.
create or replace function spicomprepremiacaoupgrade(p_idcontrato integer, p_idservico integer, p_idfuncionario integer, p_vldiferenca numeric, p_cdreferenciapagamento character varying, p_idsolicitacao integer DEFAULT NULL::integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_id integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para gravar a pré-premiação de upgrade!') then
        return;
    end if;
    if p_cdReferenciaPagamento is null or p_cdReferenciaPagamento !~ '^(0[1-9]|1[0-2])/[0-9]{4}$' then
        perform fnAvisa('Referência de pagamento inválida: ' || coalesce(p_cdReferenciaPagamento, '(vazia)'));
        return;
    end if;
    if fnValidaValorMonetario(p_vlDiferenca, 'Diferença da pré-premiação') is not null then
        perform fnAvisa(fnValidaValorMonetario(p_vlDiferenca, 'Diferença da pré-premiação'));
        return;
    end if;
    if p_vlDiferenca > coalesce((select greatest(S.vlServico, S.vlServicoNovo, S.vlServicoAntigo)
                                   from cntServico S where S.idServico = p_idServico), 0) then
        perform fnAvisa('A diferença da pré-premiação não pode passar do valor do plano novo.');
        return;
    end if;
    if coalesce(p_vlDiferenca, 0) <= 0 then
        perform fnAvisa('A pré-premiação de upgrade exige um plano novo mais caro que o antigo.');
        return;
    end if;
    insert into comPrePremiacaoUpgrade (idContrato, idServico, idFuncionario, vlDiferenca, cdReferenciaPagamento,
                                        idSolicitacao, idUsuario)
    values (p_idContrato, p_idServico, p_idFuncionario, p_vlDiferenca, p_cdReferenciaPagamento,
            fnChave(p_idSolicitacao), fnUsuarioSessao())
    on conflict (idContrato, cdReferenciaPagamento) do nothing
    returning idPrePremiacaoUpgrade into v_id;
    p_Retorno := coalesce(v_id, 0);
end $function$;
