-- Member card requests: a commercial card is asked from the contract window, whose code it needs, for a
-- branch that may issue commercial cards on the day (no expired permission). The card fees of the
-- billing and of the requests are written by one routine.

-- The contract's next card fee: "CRT" and the next number, paid on the day it falls due at the given
-- branch, under the contract's lock. Null keys (after the notice) when the contract is locked elsewhere or
-- already has 999 fees. Both the card-fee procedure and the card requests write their fee through it.
create or replace function fnInsereTaxaCartao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento timestamp,
                                              p_vlFatura numeric, p_idFilialBaixa integer,
                                              out p_cdReferencia varchar, out p_idFatura integer)
language plpgsql as $$
declare
    v_numero integer;
begin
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
    values (p_idContrato, p_cdReferencia, date_trunc('day', p_dtVencimento), date_trunc('day', p_dtVencimento),
            p_vlFatura, 0, p_vlFatura, false, fnUsuarioSessao(), p_idFilialBaixa, p_idTipoFatura, fnLoginSessao(),
            localtimestamp)
    returning idFatura into p_idFatura;
end $$;

create or replace function SPIcntFatura_Cartao(
    p_idContrato integer, p_idTipoFatura integer, p_dtVencimento timestamp, p_vlFatura numeric,
    p_idFilialBaixa integer, out p_cdReferencia varchar, out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idContrato is null or p_idTipoFatura is null or p_dtVencimento is null or p_vlFatura is null
       or p_vlFatura < 0 then
        perform fnAvisa('Taxa de cartão sem contrato, tipo, data ou valor válido.');
        return;
    end if;
    select t.p_cdReferencia, t.p_idFatura into p_cdReferencia, p_idFatura
      from fnInsereTaxaCartao(p_idContrato, p_idTipoFatura, p_dtVencimento, p_vlFatura, p_idFilialBaixa) t;
    if p_idFatura is not null then
        p_Retorno := p_idFatura;
    end if;
end $$;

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
    select t.p_cdReferencia, t.p_idFatura into p_cdReferencia, p_idFatura
      from fnInsereTaxaCartao(p_idContrato, 3, current_date, p_vlCartao, p_idFilial) t;
    if p_idFatura is null then
        return;
    end if;
    insert into cpdSolicitacao (dtSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao)
    values (localtimestamp, p_idContrato, p_idFilial, fnUsuarioSessao(), 2, 1)
    returning idSolicitacao into p_idSolicitacao;
    insert into cpdCartao (idSolicitacao, idFatura, qtCartao, dtValidade, idAlteracao)
    values (p_idSolicitacao, p_idFatura, 1, p_dtValidade, null);
    p_Retorno := p_idSolicitacao;
end $$;
