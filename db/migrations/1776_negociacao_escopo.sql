-- Debt negotiations: the contract's branch is one of the caller's, checked before anything is locked; the
-- instalment is a finite amount within range.

create or replace function spicntnegociacao(p_idcontrato integer, p_idfaturas integer[], p_vlparcela numeric, p_dtvencimento date, p_dtnegociacao date, p_dsjustificativa character varying, OUT p_idfatura integer, OUT p_idnegociacao integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_id integer := fnUsuarioObrigatorio();
    v_qtd integer;
    v_soma numeric;
    v_cd integer;
    v_filial integer;
    v_adm integer;
    v_ref varchar;
    r record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000140], 'Sem permissão para cadastrar negociação!') or v_id is null then
        return;
    end if;
    if p_idContrato is null or p_idFaturas is null or cardinality(p_idFaturas) = 0 then
        perform fnAvisa('Você deve selecionar alguma fatura!');
        return;
    end if;
    if fnValidaValorMonetario(p_vlParcela, 'Valor da parcela') is not null then
        perform fnAvisa(fnValidaValorMonetario(p_vlParcela, 'Valor da parcela'));
        return;
    end if;
    if p_vlParcela is null or p_vlParcela <= 0 then
        perform fnAvisa('Valor da parcela não pode ser ZERO.');
        return;
    end if;
    if p_dtVencimento is null or fnValidaData(p_dtVencimento, 'Vencimento') is not null then
        perform fnAvisa('Vencimento inválido!');
        return;
    end if;
    if p_dtNegociacao is null or fnValidaData(p_dtNegociacao, 'Data da Negociação') is not null then
        perform fnAvisa('A Data da Negociação está errada!');
        return;
    end if;
    if length(coalesce(p_dsJustificativa, '')) > 250 then
        perform fnAvisa('A justificativa tem no máximo 250 caracteres.');
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato não encontrado.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filial, 'Operação recusada: o contrato da negociação é de outra filial.') then
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    perform 1 from cntFatura F where F.idFatura = any(p_idFaturas) order by F.idFatura for update;
    for r in
        select F.idFatura, trim(F.cdReferencia) as cdReferencia, F.idContrato, F.dtPago, F.vlPago, F.flExcluida,
               F.idTipoFatura,
               exists (select 1 from cntFaturaNegociacao FN where FN.idFatura = F.idFatura) as flNegociada
          from cntFatura F
         where F.idFatura = any(p_idFaturas)
    loop
        v_ref := r.cdReferencia;
        if r.idContrato is distinct from p_idContrato or r.flExcluida or r.idTipoFatura <> 2 then
            perform fnAvisa('A fatura ' || v_ref || ' não é uma mensalidade em aberto deste contrato.');
            return;
        end if;
        if r.dtPago is not null or r.vlPago is not null then
            perform fnAvisa('A fatura ' || v_ref || ' já foi paga.');
            return;
        end if;
        if r.flNegociada then
            perform fnAvisa('A fatura ' || v_ref || ' já está em outra negociação.');
            return;
        end if;
    end loop;
    select count(distinct F.idFatura), sum(F.vlFatura) into v_qtd, v_soma
      from cntFatura F where F.idFatura = any(p_idFaturas);
    if v_qtd <> (select count(distinct x) from unnest(p_idFaturas) x) then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if v_soma <> p_vlParcela then
        perform fnAvisa('O valor da parcela não confere com as faturas marcadas. Lance as faturas novamente.');
        return;
    end if;
    select * into p_idFatura, p_Retorno
      from SPIcntFatura(p_idContrato, '001', p_dtVencimento, null, p_vlParcela, null, null, true, null, null, null, 18,
                        null);
    if p_Retorno = -1 or p_idFatura is null then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := -1;
    insert into cntNegociacao (idFatura, idContrato, dtNegociacao, idUsuario, dsJustificativa)
    values (p_idFatura, p_idContrato, p_dtNegociacao + localtime, v_id, nullif(trim(p_dsJustificativa), ''))
    returning idNegociacao into p_idNegociacao;
    insert into cntFaturaNegociacao (idNegociacao, idFatura, vlFaturaOriginal)
    select p_idNegociacao, F.idFatura, F.vlFatura from cntFatura F where F.idFatura = any(p_idFaturas)
     order by array_position(p_idFaturas, F.idFatura);
    select C.cdContrato, C.idFilial, FL.idFilialAdministrativa into v_cd, v_filial, v_adm
      from cntContrato C left join tbgFilial FL on FL.idFilial = C.idFilial
     where C.idContrato = p_idContrato;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial,
                                      idFilialAdministrativa)
    values (10, 'Negociação em Boleto', localtimestamp, v_id, v_cd, v_filial, v_adm);
    p_Retorno := p_idNegociacao;
end $function$;

create or replace function spdcntnegociacao(p_idnegociacao integer, OUT p_idfatura integer, OUT p_idbancoboleto integer, OUT p_idboleto integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_contrato integer;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000154], 'Seu usuário não tem permissão para excluir Negociação!') then
        return;
    end if;
    select C.idFilial into v_filial
      from cntNegociacao N join cntContrato C on C.idContrato = N.idContrato where N.idNegociacao = p_idNegociacao;
    if found and not fnChecaFilialEscopo(v_filial, 'Operação recusada: o contrato da negociação é de outra filial.') then
        return;
    end if;
    select N.idFatura, N.idContrato into p_idFatura, v_contrato
      from cntNegociacao N where N.idNegociacao = p_idNegociacao for update;
    if not found then
        perform fnAvisa('Negociação não encontrada.');
        return;
    end if;
    perform 1 from cntFatura F where F.idFatura = p_idFatura for update;
    if exists (select 1 from cntFatura F where F.idFatura = p_idFatura and (F.vlPago is not null or F.dtPago is not null)) then
        perform fnAvisa('A Negociação possui fatura(s) paga(s). Não é possível excluí-la');
        return;
    end if;
    select U.idBancoBoleto, U.idBoleto into p_idBancoBoleto, p_idBoleto
      from fnUltimoBoletoDasFaturas(array[p_idFatura]) U;
    delete from cntFaturaNegociacao where idNegociacao = p_idNegociacao;
    delete from cntNegociacao where idNegociacao = p_idNegociacao;
    update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $function$;
