-- The desk records the server's moment as a settlement's and a payment header's date, whatever date the
-- client sends (the caller's p_dtPago and p_dtPagamento are no longer read): a cashier cannot date a
-- payment in 1900 or 2100. The unified settlement also checks the invoice's branch before it locks it.

-- Settles one open invoice of the caller's branches at the desk, under the invoice's lock (a second desk
-- settling it at the same time finds it paid). The desk is the session's branch; a branch passed is
-- accepted only among the caller's. The paid value is what the desk charges: the value less at most the
-- discount the invoice allows, plus interest and fine no higher than the invoice's rates give today; the
-- allowed discount and the highest charges are worked out only when the values passed can exceed them.
-- Answers 0 only when the invoice is left paid.
create or replace function SPUcntFatura_BaixaUnificada(p_idFatura integer, p_nmLoginConectado varchar,
                                                       p_idFilial integer, p_idUsuario integer, p_vlPago numeric,
                                                       p_dtPago timestamp, p_vlMulta numeric, p_vlJuros numeric,
                                                       p_vlDesconto numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
    v_erro varchar;
    v_filial integer;
    v_desconto numeric := 0;
    v_encargos record;
    v_pago numeric;
    v_juros numeric := round(coalesce(p_vlJuros, 0), 2);
    v_multa numeric := round(coalesce(p_vlMulta, 0), 2);
    v_dtPago timestamp;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlPago, 'Valor pago'),
                       fnValidaValorMonetario(p_vlMulta, 'Multa'),
                       fnValidaValorMonetario(p_vlJuros, 'Juros'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPago is null then
        perform fnAvisa('Informe o valor pago.');
        return;
    end if;
    if exists (select 1 from cntFatura F where F.idFatura = p_idFatura) and not fnChecaFilialDaFatura(p_idFatura) then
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
    v_pago := round(p_vlPago, 2);
    -- A discount passed, or a value below the full charge, is bounded by what the invoice allows.
    if coalesce(p_vlDesconto, 0) > 0 or v_pago < v_fatura.vlFatura + v_juros + v_multa then
        v_desconto := fnDescontoPermitidoBaixa(p_idFatura);
    end if;
    if coalesce(p_vlDesconto, 0) > v_desconto then
        perform fnAvisa(format('O desconto de %s passa do permitido para a fatura (%s).',
                               fnFormataReais(p_vlDesconto), fnFormataReais(v_desconto)));
        return;
    end if;
    if v_juros > 0 or v_multa > 0 then
        v_encargos := fnEncargosMaximosBaixa(p_idFatura);
        if v_juros > v_encargos.vlJuros or v_multa > v_encargos.vlMulta then
            perform fnAvisa('Juros ou multa acima do que a fatura cobra.');
            return;
        end if;
    end if;
    if v_pago < v_fatura.vlFatura - v_desconto + v_juros + v_multa or v_pago > v_fatura.vlFatura + v_juros + v_multa then
        perform fnAvisa(format('O valor pago (%s) não confere com o valor da fatura (%s) com seus descontos, juros e multa.',
                               fnFormataReais(v_pago), fnFormataReais(v_fatura.vlFatura)));
        return;
    end if;
    update cntFatura
       set dtPago = localtimestamp, vlPago = p_vlPago,
           vlMulta = v_multa, vlJuros = v_juros,
           vlDesconto = case when coalesce(p_vlDesconto, 0) > 0 then p_vlDesconto else vlDesconto end,
           idPessoaBaixa = fnUsuarioSessao(), idFilialBaixa = v_filial
     where idFatura = p_idFatura
    returning dtPago into v_dtPago;
    if v_dtPago is null then
        perform fnAvisa('A fatura não foi baixada.');
        return;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPITbgPagamento(out p_idPagamento integer, p_dtPagamento timestamp, p_vlPagamento numeric,
                                           p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do pagamento') then
        return;
    end if;
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario)
    values (localtimestamp, p_vlPagamento, fnUsuarioSessao())
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;

create or replace function dbTavoroSaude.SPITbgPagamento(out p_idPagamento integer, p_dtPagamento timestamp,
                                                         p_vlPagamento numeric, p_idUsuario integer,
                                                         out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do pagamento') then
        return;
    end if;
    insert into dbTavoroSaude.tbgPagamento (dtPagamento, vlPagamento, idUsuario)
    values (localtimestamp, p_vlPagamento, fnUsuarioSessao())
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;
