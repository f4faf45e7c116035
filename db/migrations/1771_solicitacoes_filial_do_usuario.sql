-- The branch side's request writers: a card request, the pre-contract's conclusion and a sale's attachment
-- are written only for a branch of the caller's (the request's branch, the sale's branch), checked on a
-- plain read before any lock is taken. Each routine is its latest definition with that check added.

create or replace function spicpdsolicitacaocartao(p_idcontrato integer, p_idfilial integer, p_flgratuito boolean, p_vlcartao numeric, p_dtvalidade date, out p_cdreferencia character varying, out p_idfatura integer, out p_idsolicitacao integer, out p_retorno integer)
returns record
language plpgsql
as $$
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
    if not fnChecaFilialEscopo(p_idFilial, 'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select idFilial into v_filialUsuario from segUsuario where idPessoa = fnUsuarioSessao();
    if coalesce(p_flGratuito, false) and not fnTemPermissao(102031022) then
        perform fnTravaContador('cpdCartao.gratuitos', coalesce(v_filialUsuario, 0));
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

-- The pre-contract concluded: its request to the back office, once per sale.
create or replace function SPIcpdSolicitacaoPreContrato3(
    out p_idSolicitacao integer, p_idContrato integer, p_idVenda integer, p_idFilial integer,
    p_idUsuarioSolicita integer, p_idOperacao integer, p_qtOperacao integer, p_dtSolicitacao timestamp,
    p_dtAtendida timestamp, p_idUsuarioAtende integer, p_dtRetorno timestamp, p_dsRetorno varchar,
    p_nmSolicitante varchar, p_cdDocumentoSolicitante varchar, p_idFilialAdm integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
    v_op integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para concluir o pré-contrato!') then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    if p_idFilial is not null
       and not fnChecaFilialEscopo(p_idFilial, 'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select * into v_venda from comVenda V where V.idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda inexistente!');
        return;
    end if;
    if v_venda.idSolicitacao is not null then
        perform fnAvisa('Este pré-contrato já foi concluído e a solicitação já foi enviada ao CPD!');
        return;
    end if;
    if v_venda.flExcluida then
        perform fnAvisa('Este pré-contrato está excluído!');
        return;
    end if;
    select T.idOperacaoCPD into v_op from comTipoVenda T where T.idTipoVenda = v_venda.idTipoVenda;
    if v_op is null or v_op not in (5, 6, 7, 8, 9, 11) then
        perform fnAvisa('O tipo de venda não possui operação do CPD definida!');
        return;
    end if;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                idFilialAdm)
    values (null, coalesce(p_idFilial, v_venda.idFilial), fnUsuarioSessao(), v_op, 1, localtimestamp, p_idFilialAdm)
    returning idSolicitacao into p_idSolicitacao;
    update comVenda set idSolicitacao = p_idSolicitacao where idVenda = p_idVenda;
    p_Retorno := p_idSolicitacao;
end $$;

-- A file attached to a sale not yet attended by the back office.
create or replace function SPIcomArquivoVenda3(inout p_idArquivoVenda integer, p_idVenda integer, p_nmArquivo varchar,
                                               p_dsTamanho varchar, p_flFicha boolean, p_idUsuarioCorrecao integer,
                                               p_idTipoArquivo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060018, 109000008, 109000009], 'Sem permissão para anexar arquivos!') then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    perform 1 from comVenda where idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda não encontrada.');
        return;
    end if;
    if fnVendaAtendida(p_idVenda) then
        perform fnAvisa('Esta solicitação já foi Atendida pelo CPD!');
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' or length(p_nmArquivo) > 255 then
        perform fnAvisa('Nome de arquivo inválido.');
        return;
    end if;
    if p_idTipoArquivo is null or not exists (select 1 from comTipoArquivo where idTipoArquivo = p_idTipoArquivo) then
        perform fnAvisa('Informe o tipo do Arquivo!');
        return;
    end if;
    insert into comArquivoVenda (idVenda, nmArquivo, dsTamanho, flFicha, idUsuarioCorrecao, idTipoArquivo)
    values (p_idVenda, p_nmArquivo, left(p_dsTamanho, 20), coalesce(p_flFicha, false), fnUsuarioSessao(), p_idTipoArquivo)
    returning idArquivoVenda into p_idArquivoVenda;
    p_Retorno := p_idArquivoVenda;
end $$;
