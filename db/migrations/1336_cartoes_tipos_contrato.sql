-- Member card requests: a commercial card is asked from the contract window, whose code it needs, for a
-- branch that may issue commercial cards on the day (no expired permission).

-- One requested card: its fee invoice (the contract's next "CRT" number, paid on the day at the
-- request's branch), the back-office request of the card operation and the card row. A free card of a
-- user without the exemption code is counted against the branch's limit under a lock on the branch, so
-- two workstations cannot pass it together.
create or replace function SPIcpdSolicitacaoCartao(p_idContrato integer, p_idFilial integer, p_flGratuito boolean,
    p_vlCartao numeric, p_dtValidade date,
    out p_cdReferencia varchar, out p_idFatura integer, out p_idSolicitacao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_filialUsuario integer;
    v_numero integer;
    c record;
begin
    p_Retorno := -1;
    if coalesce(p_flGratuito, false) then
        if not fnChecaPermissao(array[102031012], 'Sem permissão para solicitar cartão gratuito!') then
            return;
        end if;
    elsif not fnChecaPermissao(array[102031000], 'Sem permissão para solicitar cartão comercial!') then
        return;
    elsif not exists (select 1 from tbgFilialCrtComercial F
                       where F.idFilial = p_idFilial
                         and current_date <= cast(coalesce(F.dtLimitePermissao, localtimestamp) as date)) then
        perform fnAvisa('Filial do Cliente não permite CARTÃO comercial!');
        return;
    end if;
    if p_idFilial is null or p_vlCartao is null or p_vlCartao < 0 or p_dtValidade is null then
        perform fnAvisa('Solicitação de cartão sem filial, valor ou validade.');
        return;
    end if;
    select idFilial into v_filialUsuario from segUsuario where idPessoa = fnUsuarioSessao();
    if coalesce(p_flGratuito, false) and not fnTemPermissao(102031022) then
        perform pg_advisory_xact_lock(1330, v_filialUsuario);
        c := fnCartoesGratuitos(v_filialUsuario, p_idFilial);
        if c.qtdCartoesGratuitos >= c.qtdCartoesPermitidos then
            perform fnAvisa('ATENÇÃO: Esta Filial já excedeu a quantidade de cartões gratuitos.');
            return;
        end if;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    v_numero := fnUltimoNumeroCartao(p_idContrato) + 1;
    if v_numero > 999 then
        perform fnAvisa('O contrato já tem 999 taxas de cartão.');
        return;
    end if;
    p_cdReferencia := 'CRT' || lpad(v_numero::varchar, 3, '0');
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, p_cdReferencia, current_date, current_date, p_vlCartao, 0, p_vlCartao, false,
            fnUsuarioSessao(), p_idFilial, 3, fnLoginSessao(), localtimestamp)
    returning idFatura into p_idFatura;
    insert into cpdSolicitacao (dtSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao)
    values (localtimestamp, p_idContrato, p_idFilial, fnUsuarioSessao(), 2, 1)
    returning idSolicitacao into p_idSolicitacao;
    insert into cpdCartao (idSolicitacao, idFatura, qtCartao, dtValidade, idAlteracao)
    values (p_idSolicitacao, p_idFatura, 1, p_dtValidade, null);
    p_Retorno := p_idSolicitacao;
end $$;
