-- A land-lot instalment settled at the desk takes no discount (the desk's screen never gives one: only the
-- charges may be lowered) and is never settled for 0. An adhesion invoice is written only on a contract of
-- the caller's branches, settled only at one of the caller's branches or the session's desk, and once per
-- contract, type and service: the contract's row lock and a re-check refuse a second one while the first
-- is open or was launched the same day. Each routine is its latest definition with those checks added.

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
    -- The desk lowers only the charges of a land-lot instalment; its value is never discounted.
    if coalesce(p_vlDesconto, 0) <> 0 then
        perform fnAvisa('A parcela do loteamento não tem desconto na baixa.');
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
    if coalesce(p_vlPago, 0) <= 0 or p_vlPago < v_fatura.vlFatura
       or p_vlPago <> v_fatura.vlFatura + coalesce(p_vlMulta, 0) + coalesce(p_vlJuros, 0)
                     + coalesce(p_vlIGPM, 0) + coalesce(p_vlDespesas, 0) then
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
           vlDesconto = 0, vlMulta = coalesce(p_vlMulta, 0), vlJuros = coalesce(p_vlJuros, 0),
           vlIGPM = coalesce(p_vlIGPM, 0), vlDespesas = coalesce(p_vlDespesas, 0)
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- The adhesion invoice of a contract ("001", type 14; 17 for a migration fee) with its lines, in one
-- call. Born settled (value 0 of an agreement contract), it is settled by the session's user at the
-- branch given (one of the user's, or the session's desk), at the moment given. The back-office request
-- form writes the migration invoice of a paid plan change through it, so the request code may launch it.
create or replace function SPIcntFatura_Adesao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento date,
                                               p_vlFatura numeric, p_flQuitada boolean, p_dtPago timestamp,
                                               p_idFilialBaixa integer, p_idServicos integer[],
                                               p_vlServicos numeric[], out p_idFatura integer,
                                               out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[193000005, 102031010, 102031023, 107051017], 'Usuário sem permissão para lançar faturas!') then
        return;
    end if;
    if p_idTipoFatura not in (14, 17) or p_vlFatura is null or p_vlFatura < 0
       or coalesce(cardinality(p_idServicos), 0) <> coalesce(cardinality(p_vlServicos), 0)
       or exists (select 1 from unnest(p_vlServicos) v where v is null or v < 0)
       or (select coalesce(sum(v), 0) from unnest(p_vlServicos) v) <> p_vlFatura then
        perform fnAvisa('Fatura de adesão com valor inválido.');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço'),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'),
                       fnValidaData(case when p_flQuitada then p_dtPago end, 'Data de pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato;
    if v_filial is not null
       and not fnChecaFilialEscopo(v_filial, 'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if p_flQuitada and nullif(p_idFilialBaixa, 0) is not null
       and p_idFilialBaixa is distinct from fnFilialDoCaixa() then
        if not fnChecaFilialEscopo(p_idFilialBaixa, 'Operação recusada: a filial da baixa é de fora das filiais do usuário.') then
            return;
        end if;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    -- The same adhesion: an invoice of this contract and type with one of these services, still open or
    -- launched on the same day. A new adhesion after the last one was paid, an addendum of other services
    -- and a migration to another plan stay allowed.
    if exists (select 1
                 from cntFatura F join cntServicoFatura SF on SF.idFatura = F.idFatura
                where F.idContrato = p_idContrato and F.idTipoFatura = p_idTipoFatura and F.cdReferencia = '001'
                  and not F.flExcluida and SF.idServico = any(p_idServicos)
                  and (F.dtPago is null or F.dtVencimento::date = p_dtVencimento)) then
        perform fnAvisa('Já existe uma fatura de adesão deste contrato para este serviço.');
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, '001', p_dtVencimento, case when p_flQuitada then p_dtPago end, p_vlFatura, 0,
            case when p_flQuitada then 0 end, false, case when p_flQuitada then fnUsuarioSessao() end,
            case when p_flQuitada then nullif(p_idFilialBaixa, 0) end, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select p_idFatura, s.id, s.vl, null
      from unnest(p_idServicos, p_vlServicos) s(id, vl);
    p_Retorno := p_idFatura;
end $$;
