-- The value anticipation of an open monthly invoice: the value the invoice generation computes now for
-- the contract's active services of the user's visible companies (current prices, the temporary fees of the
-- invoice's month, the living dependants, the living persons of an individually billed service, the cycle's
-- additional dependants at the dearest additional price) and the agreement's discount on it. Null when the
-- invoice is unknown or none of its contract's services is to be billed in that month.
create or replace function fnValorDaAntecipacao(p_idFatura integer, p_dtVencimento timestamp,
                                                out vlBruto numeric, out vlDesconto numeric)
language plpgsql stable as $$
declare
    v_idContrato integer;
    v_mes date := date_trunc('month', p_dtVencimento)::date;
    v_adicionais integer;
    v_pr numeric;
begin
    select F.idContrato into v_idContrato from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida;
    if v_idContrato is null or p_dtVencimento is null then
        return;
    end if;
    select count(D.idPessoa) into v_adicionais
      from vwContratoCiclo CC
      join cntDependente D on D.idContrato = CC.idContrato and D.flAdicional
      left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
     where CC.idContrato = v_idContrato
       and (PF.dtFalecimento is null
            or (CC.dtIniCiclo <= cast(PF.dtFalecimento as date) and CC.dtFimCiclo >= cast(p_dtVencimento as date)));
    with S as (
        select S.idServico, coalesce(S.vlServico, 0) as vl, coalesce(S.vlDependenteAdicional, 0) as vlAdicional,
               case when S.flPorDependente then
                        (select count(*) from cntDependente D join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
                          where D.idContrato = v_idContrato and PF.dtFalecimento is null)
                    when S.flCobrancaIndividual then
                        (select count(*) from cntServicoCliente SCl join tbgPessoaFisica P on P.idPessoa = SCl.idPessoa
                          where SCl.idContrato = v_idContrato and SCl.idServico = S.idServico and P.dtFalecimento is null)
                    else 1 end as qt
          from cntServico S
         where S.flAtivo and S.flQuorvane
           and exists (select 1 from cntServicoContrato SC
                        where SC.idContrato = v_idContrato and SC.idServico = S.idServico
                          and (not coalesce(S.flTaxaTemporaria, false)
                               or (trim(SC.cdRefInicio) ~ '^(0[1-9]|1[0-2])/[0-9]{4}$'
                                   and trim(SC.cdRefFim) ~ '^(0[1-9]|1[0-2])/[0-9]{4}$'
                                   and v_mes between to_date('01/' || trim(SC.cdRefInicio), 'DD/MM/YYYY')
                                                 and to_date('01/' || trim(SC.cdRefFim), 'DD/MM/YYYY'))))
           and exists (select 1 from cntServicoEmpresa SE
                         join segVisibilidadeEmpresa VE on VE.idEmpresa = SE.idEmpresa and VE.idUsuario = fnUsuarioSessao()
                         join tbgEmpresa E on E.idEmpresa = SE.idEmpresa and not E.flDesativado
                        where SE.idServico = S.idServico))
    select sum(S.vl * S.qt) + max(S.vlAdicional) * coalesce(v_adicionais, 0) into vlBruto from S having count(*) > 0;
    if vlBruto is null then
        return;
    end if;
    vlBruto := round(vlBruto, 2);
    select coalesce(CE.prDesconto, 0) into v_pr
      from cntContrato C left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = C.idConvenioEmpresa
     where C.idContrato = v_idContrato;
    vlDesconto := round(vlBruto * coalesce(v_pr, 0) / 100, 2);
end $$;

-- Rewrites an invoice. A paid invoice keeps its payment, value and discount (undoing a payment has its own
-- routines); an open one is edited by the invoice screens' codes. Without them:
-- - the desk's value anticipation (103010001) rewrites only the value, discount and due day of an open
--   monthly invoice of next year or later to the value fnValorDaAntecipacao computes, nothing else of it,
--   and never settles it;
-- - a cashier with the desk's code only settles the invoices of a negotiation the desk has just settled, at
--   their original value, on the server's date.
-- The invoice's branch, and the branch of the contract it moves to, are checked before the invoice is locked.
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
    v_dtPago timestamp := p_dtPago;
    v_dtNegociacao timestamp;
    v_tela boolean;
    v_antecipado numeric;
    v_descontoAntecipado numeric;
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
    if not exists (select 1 from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida) then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if (select C.idFilial from cntContrato C where C.idContrato = p_idContrato) is not null
       and p_idContrato is distinct from (select F.idContrato from cntFatura F where F.idFatura = p_idFatura)
       and not fnChecaFilialEscopo((select C.idFilial from cntContrato C where C.idContrato = p_idContrato),
                                   'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if p_idFilialBaixa is not null and not fnFilialNoEscopo(p_idFilialBaixa)
       and p_idFilialBaixa is distinct from (select F.idFilialBaixa from cntFatura F where F.idFatura = p_idFatura) then
        perform fnChecaFilialEscopo(p_idFilialBaixa);
        return;
    end if;
    v_tela := exists (select 1 from unnest(array[102031010, 102031023, 106020000, 102031000, 102031013, 106060018,
                                                 109000140]) c where fnTemPermissao(c));
    if not v_tela and fnTemPermissao(103010001) then
        select A.vlBruto, A.vlDesconto into v_antecipado, v_descontoAntecipado
          from fnValorDaAntecipacao(p_idFatura, p_dtVencimento) A;
    end if;
    select F.* into v_fatura from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnFilialNoEscopo(fnFilialDaFatura(p_idFatura)) and fnFilialDaFatura(p_idFatura) is not null then
        perform fnChecaFilialDaFatura(p_idFatura);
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
    if not v_tela then
        if fnTemPermissao(103010001) and v_fatura.dtPago is null and v_fatura.vlPago is null
           and p_dtPago is null and p_vlPago is null
           and v_fatura.idTipoFatura = 2 and p_idTipoFatura is not distinct from v_fatura.idTipoFatura
           and p_idContrato is not distinct from v_fatura.idContrato
           and trim(p_cdReferencia) is not distinct from trim(v_fatura.cdReferencia)
           and date_trunc('month', p_dtVencimento) is not distinct from date_trunc('month', v_fatura.dtVencimento)
           and p_idFilialBaixa is null
           and trim(v_fatura.cdReferencia) ~ '^[0-9]{2}/[0-9]{4}$'
           and right(trim(v_fatura.cdReferencia), 4)::integer > extract(year from current_date) then
            -- The anticipation of an open monthly invoice of next year or later, to the value the invoice
            -- generation computes for it now and nothing else.
            if v_antecipado is null then
                perform fnAvisa('A fatura ' || trim(v_fatura.cdReferencia)
                                || ' não tem serviços do contrato a antecipar: o valor dela não é alterado.');
                return;
            end if;
            if round(p_vlFatura, 2) is distinct from v_antecipado - v_descontoAntecipado
               or round(coalesce(p_vlDesconto, 0), 2) is distinct from v_descontoAntecipado then
                perform fnAvisa('A antecipação só altera a fatura ' || trim(v_fatura.cdReferencia)
                                || ' para o valor calculado dos serviços do contrato: R$ '
                                || fnFormataReais(v_antecipado - v_descontoAntecipado)
                                || case when coalesce(v_descontoAntecipado, 0) > 0
                                        then ' (desconto de R$ ' || fnFormataReais(v_descontoAntecipado) || ')' else '' end
                                || '.');
                return;
            end if;
        else
            -- The desk's code: a negotiated invoice settled at its original value, nothing else changed.
            select FN.vlFaturaOriginal, NF.dtPago into v_original, v_dtNegociacao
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
            -- The date the server recorded for the negotiation's own settlement, whatever the caller sent.
            v_dtPago := v_dtNegociacao;
        end if;
    end if;
    update cntFatura
       set idContrato = p_idContrato, cdReferencia = trim(p_cdReferencia),
           dtVencimento = date_trunc('day', p_dtVencimento), dtPago = v_dtPago, vlFatura = p_vlFatura,
           vlDesconto = coalesce(p_vlDesconto, 0), vlPago = p_vlPago, flPlano = coalesce(p_flPlano, true),
           idAcordo = p_idAcordo,
           idPessoaBaixa = case when v_dtPago is null and p_vlPago is null then null
                                when idPessoaBaixa is not null and dtPago is not distinct from v_dtPago
                                     and vlPago is not distinct from p_vlPago then idPessoaBaixa
                                else fnUsuarioSessao() end,
           -- A settlement made here records the session's branch as the desk.
           idFilialBaixa = case when v_fatura.dtPago is null and v_dtPago is not null
                                then coalesce(fnFilialDoCaixa(), p_idFilialBaixa) else p_idFilialBaixa end,
           idTipoFatura = p_idTipoFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := p_idFatura;
end $$;
