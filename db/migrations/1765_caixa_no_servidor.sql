-- The money writers of invoices, the cash desk and withdrawals decide on the server what their screens
-- decide: the branch of the row written is one of the caller's; a paid invoice keeps its payment (only
-- the routines that undo a payment change it); a desk settlement pays what the desk charges for that
-- invoice; a payment line never lands on a paid invoice; a withdrawal belongs to a logged-in cashier's
-- branch. Each routine below is its latest definition with those checks added.

-- ---------------------------------------------------------------- helpers
-- The branch an invoice belongs to: the cemetery sale or booklet that holds it, else its contract's.
create or replace function fnFilialDaFatura(p_idFatura integer) returns integer
language plpgsql stable as $$
declare
    v_filial integer;
begin
    select V.idFilial into v_filial
      from cmtFaturaVenda FV join cmtVenda V on V.idVenda = FV.idVenda
     where FV.idFatura = p_idFatura and V.idFilial is not null
     order by FV.idVenda limit 1;
    if v_filial is null then
        select CO.idFilial into v_filial
          from cmtFaturaCarne FC
          join cmtCarne CA on CA.idCarne = FC.idCarne
          join CmtContrato CO on CO.idContrato = CA.idContrato
         where FC.idFatura = p_idFatura and CO.idFilial is not null
         order by FC.idCarne desc limit 1;
    end if;
    if v_filial is null then
        select C.idFilial into v_filial
          from cntFatura F join cntContrato C on C.idContrato = F.idContrato
         where F.idFatura = p_idFatura;
    end if;
    return v_filial;
end $$;

-- The branch of the desk the session user works at: the one chosen at the login, else the user's own.
create or replace function fnFilialDoCaixa() returns integer
language plpgsql stable as $$
begin
    return coalesce((select S.idFilial from segSessao S where S.idSessao = fnSessaoAtual()),
                    (select U.idFilial from segUsuario U where U.idPessoa = fnUsuarioSessao()));
end $$;

-- The screens that edit or delete invoices (the contract's launch and card actions, the global launch,
-- the sale's invoices, the negotiation); the cash desk's code alone does not edit an invoice.
create or replace function fnPodeEditarFatura(p_mensagem varchar) returns boolean
language plpgsql as $$
begin
    return fnChecaPermissao(array[102031010, 102031023, 106020000, 102031000, 102031013, 106060018, 109000140],
                            p_mensagem);
end $$;

-- What the desk may take off an invoice when it settles it: the lines of services that give a discount,
-- the pending referral discounts of its month and the invoice's own discounts; never more than its value.
create or replace function fnDescontoPermitidoBaixa(p_idFatura integer) returns numeric
language plpgsql stable as $$
declare
    v_fatura record;
    v_servicos numeric;
    v_indicacao numeric;
begin
    select F.idFatura, F.idContrato, F.cdReferencia, F.vlFatura,
           coalesce(F.vlDesconto, 0) + coalesce(F.vlDescontoAutomatico, 0) as vlDesconto
      into v_fatura from cntFatura F where F.idFatura = p_idFatura;
    if not found then
        return 0;
    end if;
    select coalesce(sum(SF.vlServico), 0) into v_servicos
      from cntServicoFatura SF join cntServico S on S.idServico = SF.idServico
     where SF.idFatura = p_idFatura and S.flGeraDesconto;
    select coalesce(sum(P.vlPorcentagem), 0) into v_indicacao
      from comVendaIndicacao VI
      join comPromocaoIndicouGanhou P on P.idPromocaoGanhou = VI.idPromocaoGanhou
      join comVenda V on V.idVenda = VI.idVenda and not V.flExcluida
      join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
     where VI.idContratoIndicado = v_fatura.idContrato and VI.cdReferenciaDesconto = v_fatura.cdReferencia
       and not VI.flDescontoAplicado and VI.flAdesaoBaixa and S.dtAtendida is not null;
    return greatest(0, least(v_fatura.vlFatura,
                             v_servicos + round(v_fatura.vlFatura * least(v_indicacao, 100) / 100, 2)
                             + v_fatura.vlDesconto));
end $$;

-- The most interest and fine the desk charges on an invoice today: the cemetery's rates (the higher of
-- the two kinds) on the whole months overdue, as the desk's lists compute them; none when not overdue.
create or replace function fnEncargosMaximosBaixa(p_idFatura integer, out vlJuros numeric, out vlMulta numeric)
language plpgsql stable as $$
declare
    v_vlFatura numeric;
    v_dtVencimento timestamp;
    v_meses integer;
    v_prJuros numeric;
    v_prMulta numeric;
    v_juros numeric;
begin
    vlJuros := 0;
    vlMulta := 0;
    select F.vlFatura, F.dtVencimento into v_vlFatura, v_dtVencimento from cntFatura F where F.idFatura = p_idFatura;
    v_meses := coalesce(fnRetornaMesesVencidos(v_dtVencimento, localtimestamp), 0);
    if v_vlFatura is null or v_meses <= 0 then
        return;
    end if;
    select coalesce(max(PJ.prJuros), 0), coalesce(max(PJ.prMulta), 0) into v_prJuros, v_prMulta
      from cmtParametroJurosMulta PJ;
    v_juros := v_vlFatura * v_meses * v_prJuros / 100;
    vlJuros := round(v_juros, 2);
    vlMulta := round((v_vlFatura + v_juros) * v_prMulta / 100, 2);
end $$;

-- An amount as the screens show it: 1.234,56.
create or replace function fnFormataReais(p_valor numeric) returns varchar
language sql immutable as $$
    select translate(to_char(round(p_valor, 2), 'FM999,999,999,999,990.00'), ',.', '.,')
$$;

-- The branch check of an invoice, with the desk's text. An invoice whose contract names no branch is
-- nobody's branch in particular and passes.
create or replace function fnChecaFilialDaFatura(p_idFatura integer) returns boolean
language plpgsql as $$
declare
    v_filial integer := fnFilialDaFatura(p_idFatura);
begin
    return v_filial is null
        or fnChecaFilialEscopo(v_filial, 'Operação recusada: a fatura é de uma filial fora das filiais do usuário.');
end $$;

insert into segRotinaInterna (nmRotina) values
    ('fnfilialdafatura'), ('fnfilialdocaixa'), ('fnpodeeditarfatura'), ('fndescontopermitidobaixa'),
    ('fnencargosmaximosbaixa'), ('fnchecafilialdafatura'), ('fnformatareais')
on conflict do nothing;

-- ---------------------------------------------------------------- invoices
-- Rewrites an invoice. A paid invoice keeps its payment, value and discount (undoing a payment has its own
-- routines); an open one is edited by the invoice screens' codes, and a cashier with the desk's code
-- only settles through it the invoices of a negotiation the desk has just settled, at their original
-- value. The invoice's branch and the contract it moves to are the caller's.
create or replace function SPUcntFatura(
    p_idFatura integer, p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp,
    p_vlFatura numeric, p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer,
    p_idPessoaBaixa integer, p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    inout p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
    v_fatura record;
    v_original numeric;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idFatura is null or coalesce(trim(p_cdReferencia), '') = '' or p_dtVencimento is null
       or p_vlFatura is null or p_vlFatura < 0 or coalesce(p_vlDesconto, 0) < 0 then
        perform fnAvisa('Fatura sem referência, vencimento ou valor válido.');
        return;
    end if;
    v_erro := coalesce(fnValidaReferencia(p_cdReferencia, fnTipoFaturaComMesZero(p_idTipoFatura)),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'), fnValidaData(p_dtPago, 'Data de pagamento'),
                       fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'), fnValidaValorMonetario(p_vlPago, 'Valor pago'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    select F.* into v_fatura from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if p_idContrato is distinct from v_fatura.idContrato
       and (select C.idFilial from cntContrato C where C.idContrato = p_idContrato) is not null
       and not fnChecaFilialEscopo((select C.idFilial from cntContrato C where C.idContrato = p_idContrato),
                                   'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if v_fatura.dtPago is not null or v_fatura.vlPago is not null then
        if p_dtPago is distinct from v_fatura.dtPago or round(p_vlPago, 2) is distinct from v_fatura.vlPago
           or round(p_vlFatura, 2) is distinct from v_fatura.vlFatura
           or round(coalesce(p_vlDesconto, 0), 2) is distinct from coalesce(v_fatura.vlDesconto, 0)
           or p_idFilialBaixa is distinct from v_fatura.idFilialBaixa then
            perform fnAvisa('A fatura já está paga: o pagamento, o valor e o desconto dela não são alterados aqui.');
            return;
        end if;
    end if;
    -- The invoice screens' codes, and the desk's value anticipation, which rewrites open invoices.
    if not exists (select 1 from unnest(array[102031010, 102031023, 106020000, 102031000, 102031013, 106060018,
                                              109000140, 103010001]) c
                    where fnTemPermissao(c)) then
        -- The desk's code: a negotiated invoice settled at its original value, nothing else changed.
        select FN.vlFaturaOriginal into v_original
          from cntFaturaNegociacao FN
          join cntNegociacao N on N.idNegociacao = FN.idNegociacao
          join cntFatura NF on NF.idFatura = N.idFatura
         where FN.idFatura = p_idFatura and NF.dtPago is not null and not NF.flExcluida
         order by FN.idFaturaNegociacao desc limit 1;
        if v_fatura.dtPago is not null or v_original is null or p_dtPago is null
           or round(p_vlPago, 2) is distinct from v_original
           or p_idContrato is distinct from v_fatura.idContrato
           or trim(p_cdReferencia) is distinct from trim(v_fatura.cdReferencia)
           or date_trunc('day', p_dtVencimento) is distinct from v_fatura.dtVencimento
           or round(p_vlFatura, 2) is distinct from v_fatura.vlFatura
           or round(coalesce(p_vlDesconto, 0), 2) is distinct from coalesce(v_fatura.vlDesconto, 0)
           or p_idTipoFatura is distinct from v_fatura.idTipoFatura then
            perform fnAvisa('Usuário sem permissão para alterar faturas!');
            return;
        end if;
    end if;
    if p_idFilialBaixa is distinct from v_fatura.idFilialBaixa and p_idFilialBaixa is not null
       and not fnChecaFilialEscopo(p_idFilialBaixa) then
        return;
    end if;
    update cntFatura
       set idContrato = p_idContrato, cdReferencia = trim(p_cdReferencia),
           dtVencimento = date_trunc('day', p_dtVencimento), dtPago = p_dtPago, vlFatura = p_vlFatura,
           vlDesconto = coalesce(p_vlDesconto, 0), vlPago = p_vlPago, flPlano = coalesce(p_flPlano, true),
           idAcordo = p_idAcordo,
           idPessoaBaixa = case when p_dtPago is null and p_vlPago is null then null
                                when idPessoaBaixa is not null and dtPago is not distinct from p_dtPago
                                     and vlPago is not distinct from p_vlPago then idPessoaBaixa
                                else fnUsuarioSessao() end,
           -- A settlement made here records the session's branch as the desk.
           idFilialBaixa = case when v_fatura.dtPago is null and p_dtPago is not null
                                then coalesce(fnFilialDoCaixa(), p_idFilialBaixa) else p_idFilialBaixa end,
           idTipoFatura = p_idTipoFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := p_idFatura;
end $$;

-- Deletes an open invoice of the caller's branches, by the invoice screens' codes.
create or replace function SPDcntFatura(p_idFatura integer, p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
begin
    p_Retorno := -1;
    if not fnPodeEditarFatura('Usuário sem permissão para excluir faturas!') then
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago into v_fatura
      from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if v_fatura.dtPago is not null or v_fatura.vlPago is not null then
        perform fnAvisa('A fatura já está paga e não pode ser excluída.');
        return;
    end if;
    update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- the desk's payment lines
-- A payment line: the author is the session's user (p_idUsuario is not read); it carries money.
create or replace function SPIfinPagamento(out p_idPagamento integer, p_dtPagamento timestamp, p_vlPagamento numeric,
                                           p_idUsuario integer, p_idTipoPagamento integer, p_dsPagamento varchar,
                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlPagamento, 'Valor do pagamento'),
                       fnValidaData(p_dtPagamento, 'Data do pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPagamento is null or round(p_vlPagamento, 2) <= 0 then
        perform fnAvisa('O valor do pagamento deve ser maior que zero.');
        return;
    end if;
    if p_dtPagamento is null or not exists (select 1 from finTipoPagamento where idTipoPagamento = p_idTipoPagamento) then
        perform fnAvisa('Pagamento sem data ou com forma de pagamento inexistente.');
        return;
    end if;
    if length(coalesce(p_dsPagamento, '')) > 150 then
        perform fnAvisa('As observações do pagamento passam de 150 caracteres.');
        return;
    end if;
    insert into finPagamento (dtPagamento, vlPagamento, idUsuario, idTipoPagamento, dsPagamento)
    values (p_dtPagamento, p_vlPagamento, fnUsuarioSessao(), p_idTipoPagamento, nullif(p_dsPagamento, ''))
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;

-- What a payment line paid of an open invoice of the caller's branches, under the invoice's lock; the
-- lines of an invoice never add up to more than the desk can charge for it.
create or replace function SPIfinFaturaPagamento(inout p_idFaturaPagamento integer, p_idFatura integer,
                                                 p_idPagamento integer, p_vlPago numeric, p_idEstorno integer,
                                                 out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
    v_fatura record;
    v_encargos record;
    v_lancado numeric;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := fnValidaValorMonetario(p_vlPago, 'Valor pago');
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPago is null or round(p_vlPago, 2) <= 0 then
        perform fnAvisa('O valor pago deve ser maior que zero.');
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago, F.flExcluida, F.vlFatura into v_fatura
      from cntFatura F where F.idFatura = p_idFatura for update;
    if not found
       or not exists (select 1 from finPagamento where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Fatura ou pagamento não encontrado.');
        return;
    end if;
    if v_fatura.flExcluida then
        perform fnAvisa('A fatura foi excluída.');
        return;
    end if;
    if v_fatura.dtPago is not null or v_fatura.vlPago is not null then
        perform fnAvisa('A fatura já está paga.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    v_encargos := fnEncargosMaximosBaixa(p_idFatura);
    select coalesce(sum(FP.vlPago), 0) into v_lancado from finFaturaPagamento FP where FP.idFatura = p_idFatura;
    if v_lancado + round(p_vlPago, 2) > v_fatura.vlFatura + v_encargos.vlJuros + v_encargos.vlMulta then
        perform fnAvisa('O valor pago passa do valor da fatura com juros e multa.');
        return;
    end if;
    insert into finFaturaPagamento (idFatura, idPagamento, vlPago, idEstorno)
    values (p_idFatura, p_idPagamento, p_vlPago, p_idEstorno)
    returning idFaturaPagamento into p_idFaturaPagamento;
    p_Retorno := p_idFaturaPagamento;
end $$;

-- ---------------------------------------------------------------- the desk's settlement
-- Settles one open invoice of the caller's branches at the desk, under the invoice's lock (a second desk
-- settling it at the same time finds it paid). The desk is the session's branch; a branch passed is
-- accepted only among the caller's. The paid value is what the desk charges: the value less at most the
-- discount the invoice allows, plus interest and fine no higher than the invoice's rates give today.
create or replace function SPUcntFatura_BaixaUnificada(p_idFatura integer, p_nmLoginConectado varchar,
                                                       p_idFilial integer, p_idUsuario integer, p_vlPago numeric,
                                                       p_dtPago timestamp, p_vlMulta numeric, p_vlJuros numeric,
                                                       p_vlDesconto numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
    v_erro varchar;
    v_filial integer;
    v_desconto numeric;
    v_encargos record;
    v_pago numeric;
    v_juros numeric := round(coalesce(p_vlJuros, 0), 2);
    v_multa numeric := round(coalesce(p_vlMulta, 0), 2);
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlPago, 'Valor pago'),
                       fnValidaValorMonetario(p_vlMulta, 'Multa'),
                       fnValidaValorMonetario(p_vlJuros, 'Juros'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'),
                       fnValidaData(p_dtPago, 'Data do pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPago is null then
        perform fnAvisa('Informe o valor pago.');
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago, F.flExcluida, F.vlFatura into v_fatura
      from cntFatura F where F.idFatura = p_idFatura for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if v_fatura.flExcluida then
        perform fnAvisa('A fatura foi excluída.');
        return;
    end if;
    if v_fatura.dtPago is not null then
        perform fnAvisa('A fatura já está paga.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if p_idFilial is not null and not exists (select 1 from tbgFilial where idFilial = p_idFilial) then
        perform fnAvisa('Filial não encontrada.');
        return;
    end if;
    if p_idFilial is not null
       and not fnChecaFilialEscopo(p_idFilial, 'Operação recusada: o caixa é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    v_filial := coalesce(fnFilialDoCaixa(), p_idFilial);
    v_desconto := fnDescontoPermitidoBaixa(p_idFatura);
    v_encargos := fnEncargosMaximosBaixa(p_idFatura);
    if coalesce(p_vlDesconto, 0) > v_desconto then
        perform fnAvisa(format('O desconto de %s passa do permitido para a fatura (%s).',
                               fnFormataReais(p_vlDesconto), fnFormataReais(v_desconto)));
        return;
    end if;
    if v_juros > v_encargos.vlJuros or v_multa > v_encargos.vlMulta then
        perform fnAvisa('Juros ou multa acima do que a fatura cobra.');
        return;
    end if;
    v_pago := round(p_vlPago, 2);
    if v_pago < v_fatura.vlFatura - v_desconto + v_juros + v_multa or v_pago > v_fatura.vlFatura + v_juros + v_multa then
        perform fnAvisa(format('O valor pago (%s) não confere com o valor da fatura (%s) com seus descontos, juros e multa.',
                               fnFormataReais(v_pago), fnFormataReais(v_fatura.vlFatura)));
        return;
    end if;
    update cntFatura
       set dtPago = coalesce(p_dtPago, localtimestamp), vlPago = p_vlPago,
           vlMulta = v_multa, vlJuros = v_juros,
           vlDesconto = case when coalesce(p_vlDesconto, 0) > 0 then p_vlDesconto else vlDesconto end,
           idPessoaBaixa = fnUsuarioSessao(), idFilialBaixa = v_filial
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- withdrawals
-- Records a withdrawal of the logged-in cashier (spLogin ran on this connection) at the desk's branch;
-- the cashier is the session's user whatever p_idUsuario says, and a branch passed must be that one.
create or replace function SPIcntSangria2(out p_idSangria integer, p_idUsuario integer, p_idFilialSangria integer,
                                          p_vlSangria numeric, p_dtEfetivacao timestamp, p_dsSangria varchar,
                                          out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer;
    v_filial integer;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[99904], 'Sem permissão para registrar sangria.') then
        return;
    end if;
    v_id := fnUsuarioObrigatorio();
    if v_id is null then
        return;
    end if;
    if fnSessaoAtual() is null then
        perform fnAvisa('Entre no sistema antes de registrar a sangria.');
        return;
    end if;
    v_filial := fnFilialDoCaixa();
    if v_filial is null or not exists (select 1 from tbgFilial F where F.idFilial = v_filial) then
        perform fnAvisa('Filial da sangria não encontrada.');
        return;
    end if;
    if coalesce(p_idFilialSangria, 0) <> 0 and p_idFilialSangria <> v_filial then
        perform fnAvisa('Operação recusada: a sangria é registrada na filial do caixa.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlSangria, 'Valor da sangria'),
                       fnValidaData(p_dtEfetivacao, 'Data da sangria'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlSangria is null or p_dtEfetivacao is null then
        perform fnAvisa('Informe o valor e a data da sangria.');
        return;
    end if;
    if round(p_vlSangria, 2) <= 0 then
        perform fnAvisa('O valor da sangria deve ser maior que zero.');
        return;
    end if;
    if length(coalesce(p_dsSangria, '')) > 150 then
        perform fnAvisa('A descrição da sangria pode ter no máximo 150 caracteres.');
        return;
    end if;
    insert into cntSangria (idUsuario, idFilialSangria, vlSangria, dtEfetivacao, dsSangria)
    values (v_id, v_filial, p_vlSangria, p_dtEfetivacao, p_dsSangria)
    returning idSangria into p_idSangria;
    p_Retorno := p_idSangria;
end $$;
