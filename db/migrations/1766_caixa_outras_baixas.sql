-- The other writers the cash desk calls record the desk as the session's branch and refuse a branch
-- passed outside the caller's; those that touch an invoice of this system check its branch.

-- Settles a clinic invoice: the author is the session's user, the desk the session's branch. The amount
-- may carry at most the punctuality discount.
create or replace function SPUcntFaturaBaixaTavoroSaudeADM(p_idFatura integer, p_nmLoginConectado varchar,
                                                           p_vlPago numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
    v_pr numeric;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := fnValidaValorMonetario(p_vlPago, 'Valor pago');
    if v_erro is not null or p_vlPago is null then
        perform fnAvisa(coalesce(v_erro, 'Informe o valor pago.'));
        return;
    end if;
    select F.idFatura, F.vlFatura, F.dtPago, F.flExcluida into v_fatura
      from dbTavoroSaude.cntFatura F where F.idFatura = p_idFatura for update;
    if not found or v_fatura.flExcluida then
        perform fnAvisa('Fatura da CliniTavoro não encontrada.');
        return;
    end if;
    if v_fatura.dtPago is not null then
        perform fnAvisa('A fatura já está paga.');
        return;
    end if;
    v_pr := coalesce((select P.vlReal from dbTavoroSaude.cntParametro P where P.idParametro = 8808), 0);
    if p_vlPago > v_fatura.vlFatura or p_vlPago < round(v_fatura.vlFatura - v_fatura.vlFatura * v_pr, 2) then
        perform fnAvisa('O valor pago não confere com o valor da fatura.');
        return;
    end if;
    update dbTavoroSaude.cntFatura
       set dtPago = localtimestamp, vlPago = p_vlPago, idPessoaBaixa = fnUsuarioSessao(),
           idFilialBaixa = fnFilialDoCaixa()
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- Settles a land-lot instalment. The author is the session's user, the desk the session's branch (a branch
-- passed must be one of the caller's); the charges may be lowered, never raised above what the instalment
-- carries now, and the amount paid must be value plus charges less the discount.
create or replace function SPUBaixaFatura_Loteamento2(inout p_idFatura integer, p_vlPago numeric, p_idUsuarioBaixa integer,
                                                      p_idFilialBaixa integer, p_vlDesconto numeric, p_vlMulta numeric,
                                                      p_vlJuros numeric, p_vlIGPM numeric, p_vlDespesas numeric,
                                                      out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
    v_max record;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlPago, 'Valor pago'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'),
                       fnValidaValorMonetario(p_vlMulta, 'Multa'),
                       fnValidaValorMonetario(p_vlJuros, 'Juros'),
                       fnValidaValorMonetario(p_vlIGPM, 'IGPM'),
                       fnValidaValorMonetario(p_vlDespesas, 'Despesas'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    select F.idFatura, F.vlFatura, F.dtVencimento, F.dtPago, F.flDeletado, C.idTipoCobranca into v_fatura
      from dbLoteamento.fatura F join dbLoteamento.contrato C on C.idContrato = F.idContrato
     where F.idFatura = p_idFatura for update of F;
    if not found or v_fatura.flDeletado then
        perform fnAvisa('Parcela do loteamento não encontrada.');
        return;
    end if;
    if v_fatura.dtPago is not null then
        perform fnAvisa('A parcela já está paga.');
        return;
    end if;
    select * into v_max from dbLoteamento.fnEncargosParcela(v_fatura.vlFatura, v_fatura.dtVencimento, localtimestamp,
                                                           v_fatura.idTipoCobranca);
    if coalesce(p_vlMulta, 0) > v_max.vlMultaAtraso or coalesce(p_vlJuros, 0) > v_max.vlJuros
       or coalesce(p_vlIGPM, 0) > v_max.vlIGPM or coalesce(p_vlDespesas, 0) > v_max.vlDespesas then
        perform fnAvisa('Os encargos informados passam dos encargos da parcela.');
        return;
    end if;
    if coalesce(p_vlPago, -1) <> v_fatura.vlFatura + coalesce(p_vlMulta, 0) + coalesce(p_vlJuros, 0)
                                 + coalesce(p_vlIGPM, 0) + coalesce(p_vlDespesas, 0) - coalesce(p_vlDesconto, 0) then
        perform fnAvisa('O valor pago não confere com o valor e os encargos da parcela.');
        return;
    end if;
    if p_idFilialBaixa is not null
       and not fnChecaFilialEscopo(p_idFilialBaixa, 'Operação recusada: o caixa é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    update dbLoteamento.fatura
       set dtPago = localtimestamp, vlPago = p_vlPago, idUsuarioBaixa = fnUsuarioSessao(),
           idFilialBaixa = coalesce(fnFilialDoCaixa(), (select F.idFilial from tbgFilial F where F.idFilial = p_idFilialBaixa)),
           vlDesconto = coalesce(p_vlDesconto, 0), vlMulta = coalesce(p_vlMulta, 0), vlJuros = coalesce(p_vlJuros, 0),
           vlIGPM = coalesce(p_vlIGPM, 0), vlDespesas = coalesce(p_vlDespesas, 0)
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- The client handed in the invoice's boleto at the desk: an invoice of the caller's branches, the author
-- the session's user and the desk the session's branch.
create or replace function SPIcntBoletosRecebidos2(p_idFatura integer, p_idBoleto integer, p_idBancoBoleto integer,
                                                   p_idUsuario integer, p_idFilial integer,
                                                   p_idContaBancaria integer default null, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if p_idBoleto is null or p_idBancoBoleto is null
       or not exists (select 1 from cntFatura where idFatura = p_idFatura) then
        perform fnAvisa('Fatura ou boleto não encontrado.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if p_idFilial is not null
       and not fnChecaFilialEscopo(p_idFilial, 'Operação recusada: o caixa é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, idContaBancaria)
    values (p_idFatura, p_idBoleto, p_idBancoBoleto, fnUsuarioSessao(), coalesce(fnFilialDoCaixa(), p_idFilial),
            p_idContaBancaria)
    returning idBoletoRecebido into p_Retorno;
end $$;

-- A service line of an invoice of the caller's branches settled at the desk.
create or replace function SPUcntServicoFatura(p_idFatura integer, p_idServico integer, p_vlServico numeric,
                                               p_vlPago numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlServico, 'Valor do serviço', true),
                       fnValidaValorMonetario(p_vlPago, 'Valor pago do serviço'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if not exists (select 1 from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida) then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    update cntServicoFatura set vlServico = coalesce(p_vlServico, vlServico), vlPago = p_vlPago
     where idFatura = p_idFatura and idServico = p_idServico;
    if not found then
        perform fnAvisa('Serviço ' || coalesce(p_idServico::varchar, '?') || ' não encontrado na fatura.');
        return;
    end if;
    p_Retorno := 0;
end $$;

