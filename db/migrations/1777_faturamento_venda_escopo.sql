-- Pre-contract billing (the sale's adhesion and effectuation invoices, its boletos and the adhesion's
-- change): the sale is of one of the caller's branches, checked before the sale is locked; an adhesion
-- settled at registration is recorded only at one of the caller's branches.

-- The sale's branch is one of the caller's (with the notice when it is not). A missing sale passes: the
-- caller answers its own "not found".
create or replace function fnChecaEscopoVenda(p_idVenda integer) returns boolean
language plpgsql as $$
declare
    v_filial integer;
begin
    select V.idFilial into v_filial from comVenda V where V.idVenda = p_idVenda;
    if not found then
        return true;
    end if;
    return fnChecaFilialEscopo(v_filial, 'Operação recusada: a venda é de uma filial fora das filiais do usuário.');
end $$;

create or replace function spicomfaturavenda2(OUT p_idfaturavenda integer, p_idfatura integer, p_idvenda integer, p_idformapagamento integer, OUT p_retorno integer)

language plpgsql as $function$
begin
    p_Retorno := -1;
    if not fnPodeFaturarVenda() then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    if not exists (select 1 from cntFatura where idFatura = p_idFatura)
       or not exists (select 1 from comVenda where idVenda = p_idVenda) then
        perform fnAvisa('Fatura ou venda não encontrada.');
        return;
    end if;
    insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento)
    values (p_idFatura, p_idVenda, case when p_idFormaPagamento >= 1 then p_idFormaPagamento end)
    on conflict (idFatura, idVenda) do update set idFormaPagamento = excluded.idFormaPagamento
    returning idFaturaVenda into p_idFaturaVenda;
    p_Retorno := p_idFaturaVenda;
end $function$;

create or replace function spicntfatura_adesaovenda(p_idvenda integer, p_idformapagamento integer, p_idfilialbaixa integer, OUT p_idfatura integer, OUT p_vlfatura numeric, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_venda comVenda%rowtype;
    v_erro varchar;
    v_pergunta boolean;
    v_etapa integer;
    v_zera boolean;
    v_baixa boolean;
    v_dias integer;
    v_forma integer := case when p_idFormaPagamento >= 1 then p_idFormaPagamento end;
begin
    p_Retorno := -1;
    if not fnPodeFaturarVenda() then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    if p_idFilialBaixa is not null
       and not fnChecaFilialEscopo(p_idFilialBaixa, 'Operação recusada: a filial da baixa é de fora das filiais do usuário.') then
        return;
    end if;
    select * into v_venda from comVenda where idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda não encontrada.');
        return;
    end if;
    select X.p_dsErro, X.p_nnEtapa, X.p_flPerguntaForma into v_erro, v_etapa, v_pergunta from fnVerificaAdesaoVenda(p_idVenda) X;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if v_pergunta and v_forma is null then
        perform fnAvisa('A Forma de Pagamento deve ser Informada!');
        return;
    end if;
    if v_forma is not null and not exists (select 1 from tbgFormaPagamento where idFormaPagamento = v_forma) then
        perform fnAvisa('Forma de pagamento inválida.');
        return;
    end if;
    if v_venda.dtVenda is null then
        perform fnAvisa('A venda não tem data.');
        return;
    end if;
    select coalesce(T.nnQtdDiasFatAdesao, 0) into v_dias from comTipoVenda T where T.idTipoVenda = v_venda.idTipoVenda;
    v_zera := fnZeraAdesaoVenda(p_idVenda);
    p_vlFatura := case when v_zera then 0
                       else coalesce((select sum(X.vlLinha) from fnServicosAdesaoVenda(p_idVenda) X), 0) end;
    v_baixa := p_vlFatura = 0
               or fnGeraAdesaoVenda(v_venda.idTipoVenda, fnCargoVendedorVenda(p_idVenda), coalesce(v_forma, 0), 1) < 1;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (null, '001', v_venda.dtVenda::date + coalesce(v_dias, 0), case when v_baixa then localtimestamp end,
            p_vlFatura, 0, case when v_baixa then 0 end, false, null,
            case when v_baixa then fnUsuarioSessao() end, case when v_baixa then p_idFilialBaixa end, 14,
            fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select p_idFatura, X.idServico, case when v_zera then 0 else X.vlLinha end, null
      from fnServicosAdesaoVenda(p_idVenda) X;
    insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (p_idFatura, p_idVenda, v_forma);
    p_Retorno := p_idFatura;
end $function$;

create or replace function spgerafaturaefetivacao2(p_idvenda integer, p_idformapagamento integer, p_dtvenda timestamp without time zone, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_venda comVenda%rowtype;
    v_dias integer;
    v_adicionais integer;
    v_valor numeric;
    v_id integer;
    v_data date;
begin
    p_Retorno := -1;
    if not fnPodeFaturarVenda() then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    if fnValidaData(p_dtVenda, 'Data da venda') is not null then
        perform fnAvisa(fnValidaData(p_dtVenda, 'Data da venda'));
        return;
    end if;
    select * into v_venda from comVenda where idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda não encontrada.');
        return;
    end if;
    if exists (select 1 from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
                where FV.idVenda = p_idVenda and F.idTipoFatura = 2 and not F.flExcluida) then
        perform fnAvisa('A venda já tem a fatura de efetivação.');
        return;
    end if;
    v_data := coalesce(v_venda.dtVenda, p_dtVenda)::date;
    if v_data is null then
        perform fnAvisa('A venda não tem data.');
        return;
    end if;
    select coalesce(T.nnQtdDiasFatEfetivacao, 0) into v_dias from comTipoVenda T where T.idTipoVenda = v_venda.idTipoVenda;
    select count(*) into v_adicionais from comDependenteVenda where idVenda = p_idVenda and flAdicional and not flExcluido;
    select coalesce(sum(L.vlServico), 0) into v_valor from fnLinhasEfetivacaoVenda(p_idVenda, v_adicionais) L;
    if v_valor <= 0 then
        p_Retorno := 0;
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura,
                           nmLoginAlteracao, dtAlteracao)
    values (null, to_char(v_data + interval '1 month', 'MM/YYYY'), v_data + coalesce(v_dias, 0), v_valor, 0, true, 2,
            fnLoginSessao(), now())
    returning idFatura into v_id;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select v_id, L.idServico, L.vlServico, null from fnLinhasEfetivacaoVenda(p_idVenda, v_adicionais) L;
    insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento)
    values (v_id, p_idVenda, case when p_idFormaPagamento >= 1 then p_idFormaPagamento end);
    p_Retorno := v_id;
end $function$;

create or replace function spboletoadesaovenda(p_idvenda integer, OUT p_idfatura integer, OUT p_idbanco integer, OUT p_idlogradouro integer, OUT p_nnendereco character varying, OUT p_idfilial integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_venda comVenda%rowtype;
    v_venc timestamp;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051021], 'Sem permissão para gerar boleto de adesão!') then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    select * into v_venda from comVenda where idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda não encontrada.');
        return;
    end if;
    if exists (select 1 from cpdSolicitacao S where S.idSolicitacao = v_venda.idSolicitacao and S.dtAtendida is not null) then
        perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD!');
        return;
    end if;
    if v_venda.idFilial is null then
        perform fnAvisa('É necessário definir a Filial para gerar boletos bancários!');
        return;
    end if;
    if exists (select 1 from vwUltimoBoletoUnificado B join comFaturaVenda F on F.idFatura = B.idFatura
                where F.idVenda = p_idVenda) then
        perform fnAvisa('Não foi possível gerar boleto, porque o boleto já havia sido gerado!');
        return;
    end if;
    select F.idFatura, F.dtVencimento into p_idFatura, v_venc
      from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
     where FV.idVenda = p_idVenda and F.dtPago is null and not F.flExcluida
     order by F.dtVencimento, F.idFatura limit 1;
    if p_idFatura is null then
        perform fnAvisa('Não há fatura em aberto para gerar o boleto!');
        return;
    end if;
    select FL.idBanco, FL.idLogradouro, FL.nnEndereco into p_idBanco, p_idLogradouro, p_nnEndereco
      from tbgFilial FL where FL.idFilial = v_venda.idFilial;
    if coalesce((select P.vlBoolean from cntParametro P where P.idParametro = 9010), false) then
        p_idBanco := 9;
    end if;
    if (p_idBanco = 9 and date_trunc('day', v_venc) < localtimestamp)
       or (coalesce(p_idBanco, 0) <> 9 and date_trunc('day', v_venc) + interval '1 day' < localtimestamp) then
        perform fnAvisa('Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um vencimento maior do que a data de hoje!');
        return;
    end if;
    p_idFilial := v_venda.idFilial;
    p_Retorno := 1;
end $function$;

create or replace function spboletoadesaovenda_cancela(p_idvenda integer, OUT p_idboleto integer, OUT p_idbanco integer, OUT p_retorno integer)

language plpgsql as $function$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051022], 'Sem permissão para cancelar boleto de adesão!') then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    perform 1 from comVenda where idVenda = p_idVenda for update;
    select B.idBoleto, B.idBancoBoleto into p_idBoleto, p_idBanco
      from vwUltimoBoletoUnificado B
      join comFaturaVenda FV on FV.idFatura = B.idFatura
      join cntFatura F on F.idFatura = B.idFatura
     where FV.idVenda = p_idVenda
     order by F.dtVencimento, F.idFatura limit 1;
    if p_idBoleto is null then
        perform fnAvisa('Boleto inexistente ou cancelado!');
        return;
    end if;
    p_Retorno := 1;
end $function$;

create or replace function spucntfatura_efetivacaoprecontrato_flexcluida(p_idfatura integer, p_flexcluida boolean, p_nmloginconectado character varying, OUT p_retorno integer)

language plpgsql as $function$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031001, 102031002], 'Sem permissão para alterar faturas da venda!') then
        return;
    end if;
    if exists (select 1 from comFaturaVenda FV join comVenda V on V.idVenda = FV.idVenda
                where FV.idFatura = p_idFatura and not fnFilialNoEscopo(V.idFilial)) then
        perform fnAvisa('Operação recusada: a venda é de uma filial fora das filiais do usuário.');
        return;
    end if;
    if not fnFaturaMensalDaVenda(p_idFatura)
       or exists (select 1 from cntFatura where idFatura = p_idFatura and (dtPago is not null or idContrato is not null)) then
        perform fnAvisa('Fatura de efetivação inválida.');
        return;
    end if;
    update cntFatura set flExcluida = coalesce(p_flExcluida, true), nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := 1;
end $function$;

create or replace function sp_alteraadesaovenda(p_idvenda integer, p_idfatura integer, p_vlfatura numeric, p_idservicovendas integer[], p_vladesoes numeric[], OUT p_retorno integer)

language plpgsql as $function$
declare
    v_limite numeric;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000211], 'Sem permissão para alterar a adesão da venda.') then
        return;
    end if;
    if not fnChecaEscopoVenda(p_idVenda) then
        return;
    end if;
    if fnAlteracoesAdesaoRestantes() <= 0 then
        perform fnAvisa('Você alcançou o limite de alterações permitidas para este mês!');
        return;
    end if;
    v_limite := fnLimiteAdesaoVenda(p_idVenda);
    if p_vlFatura is null or p_vlFatura < v_limite then
        perform fnAvisa('O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano escolhido!');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da adesão'),
                       fnValidaValoresMonetarios(p_vlAdesoes, 'Valor da adesão do serviço'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if (select coalesce(sum(v), 0) from unnest(p_vlAdesoes) v) <> p_vlFatura
       or exists (select 1 from unnest(p_vlAdesoes) v where v is null or v < 0)
       or (select count(*) from comServicoVenda where idVenda = p_idVenda) <> coalesce(cardinality(p_idServicoVendas), 0)
       or exists (select 1 from unnest(p_idServicoVendas) i
                   where not exists (select 1 from comServicoVenda SV where SV.idServicoVenda = i and SV.idVenda = p_idVenda)) then
        perform fnAvisa('A divisão da adesão pelos serviços da venda não confere.');
        return;
    end if;
    update cntFatura F set vlFatura = p_vlFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where F.idFatura = p_idFatura and F.dtPago is null and not F.flExcluida
       and exists (select 1 from comFaturaVenda FV where FV.idFatura = F.idFatura and FV.idVenda = p_idVenda);
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    update comFaturaVenda set flUsarValorFatura = true where idFatura = p_idFatura and idVenda = p_idVenda;
    update comServicoVenda SV set vlAdesaoVenda = u.vl
      from unnest(p_idServicoVendas, p_vlAdesoes) u(id, vl) where SV.idServicoVenda = u.id;
    insert into comFuncionarioAlteracaoAdesao (idUsuario, qtAlteracoesAdesao, dtUltimaAlteracao)
    values (fnUsuarioSessao(), 1, localtimestamp)
    on conflict (idUsuario) do update
       set qtAlteracoesAdesao = case when date_trunc('month', comFuncionarioAlteracaoAdesao.dtUltimaAlteracao)
                                          = date_trunc('month', localtimestamp)
                                     then comFuncionarioAlteracaoAdesao.qtAlteracoesAdesao + 1 else 1 end,
           dtUltimaAlteracao = localtimestamp;
    p_Retorno := 0;
end $function$;

insert into segRotinaInterna (nmRotina) values ('fnchecaescopovenda') on conflict do nothing;
