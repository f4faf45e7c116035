-- The referral discounts of an invoice: the referrals of its contract and month whose sale had its joining
-- fee settled and its request attended, oldest first; at most nnQtd of them count per invoice (the
-- promotions written before the limit existed, with nnQtd 0, keep counting every referral). The rest stay
-- unapplied.
create or replace function fnIndicacoesDaFatura(p_idContrato integer, p_cdReferencia varchar)
returns table (idVendaIndicacao integer, vlPorcentagem numeric, flDescontoAplicado boolean, flConta boolean)
language sql stable as $$
    select VI.idVendaIndicacao, P.vlPorcentagem, VI.flDescontoAplicado,
           (P.nnQtd <= 0 or row_number() over (order by VI.idVendaIndicacao) <= P.nnQtd) as flConta
      from comVendaIndicacao VI
      join comPromocaoIndicouGanhou P on P.idPromocaoGanhou = VI.idPromocaoGanhou
      join comVenda V on V.idVenda = VI.idVenda and not V.flExcluida
      join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
     where VI.idContratoIndicado = p_idContrato and VI.cdReferenciaDesconto = p_cdReferencia
       and VI.flAdesaoBaixa and S.dtAtendida is not null
     order by VI.idVendaIndicacao
$$;

-- What the desk may take off an invoice when it settles it: the lines of services that give a discount,
-- the pending referral discounts of its month that count and the invoice's own discounts; never more than
-- its value.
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
    select coalesce(sum(I.vlPorcentagem), 0) into v_indicacao
      from fnIndicacoesDaFatura(v_fatura.idContrato, v_fatura.cdReferencia) I
     where I.flConta and not I.flDescontoAplicado;
    return greatest(0, least(v_fatura.vlFatura,
                             v_servicos + round(v_fatura.vlFatura * least(v_indicacao, 100) / 100, 2)
                             + v_fatura.vlDesconto));
end $$;

-- Marks a referral discount as applied by the settlement of the referred contract's invoice of that
-- month (a contract of the caller's branches, the invoice paid, the referral among those that count),
-- under the referral's lock; an applied one is not applied again and only an applied one is opened again.
create or replace function SPUcomVendaIndicacaoBaixaFatura(p_idVendaIndicacao integer, p_flDescontoAplicado boolean,
                                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_ind record;
    v_aplica boolean := coalesce(p_flDescontoAplicado, false);
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    select C.idFilial into v_ind
      from comVendaIndicacao VI join cntContrato C on C.idContrato = VI.idContratoIndicado
     where VI.idVendaIndicacao = p_idVendaIndicacao;
    if found and v_ind.idFilial is not null
       and not fnChecaFilialEscopo(v_ind.idFilial, 'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select VI.idContratoIndicado, VI.cdReferenciaDesconto, VI.flDescontoAplicado into v_ind
      from comVendaIndicacao VI where VI.idVendaIndicacao = p_idVendaIndicacao for update;
    if not found then
        perform fnAvisa('Indicação não encontrada.');
        return;
    end if;
    if v_ind.flDescontoAplicado = v_aplica then
        perform fnAvisa(case when v_aplica then 'O desconto da indicação já foi aplicado.'
                             else 'O desconto da indicação não está aplicado.' end);
        return;
    end if;
    if v_aplica and not exists (select 1 from cntFatura F
                                 where F.idContrato = v_ind.idContratoIndicado
                                   and trim(F.cdReferencia) = trim(v_ind.cdReferenciaDesconto)
                                   and F.dtPago is not null and not F.flExcluida) then
        perform fnAvisa('A fatura do mês do desconto da indicação não está paga.');
        return;
    end if;
    if v_aplica and not exists (select 1 from fnIndicacoesDaFatura(v_ind.idContratoIndicado, v_ind.cdReferenciaDesconto) I
                                 where I.idVendaIndicacao = p_idVendaIndicacao and I.flConta) then
        perform fnAvisa('A fatura já recebeu a quantidade de descontos de indicação permitida.');
        return;
    end if;
    update comVendaIndicacao
       set flDescontoAplicado = v_aplica,
           dtDescontoAplicado = case when v_aplica then localtimestamp end,
           idUsuarioDescontoAplicado = case when v_aplica then fnUsuarioSessao() end
     where idVendaIndicacao = p_idVendaIndicacao;
    p_Retorno := 0;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnindicacoesdafatura') on conflict do nothing;
