-- Reversing a card charged on an invoice of its own takes that invoice away also when it was paid (a
-- card request bills it paid at once), so the fee is really reversed. A separate invoice that charges
-- other cards too is lowered by this card's share and kept for them.
create or replace function SP_EstornaCartao(p_idCartao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura integer;
    v_plano boolean;
    v_linha numeric;
    v_cartoes integer;
    v_taxa numeric;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031013], 'Sem permissão para estornar cartão.') then
        return;
    end if;
    select C.idFatura into v_fatura from cntCartao C where C.idCartao = p_idCartao;
    if not found then
        perform fnAvisa('Cartão não encontrado.');
        return;
    end if;
    if v_fatura is not null then
        select F.flPlano into v_plano from cntFatura F where F.idFatura = v_fatura for update;
        select count(*) into v_cartoes from cntCartao where idFatura = v_fatura;
        if v_plano then
            select vlServico into v_linha from cntServicoFatura where idFatura = v_fatura and idServico = 503;
            v_taxa := case when v_cartoes > 1 then round(coalesce(v_linha, 0) / v_cartoes, 2) else coalesce(v_linha, 0) end;
            update cntFatura
               set vlFatura = greatest(vlFatura - v_taxa, 0),
                   vlPago = case when vlPago is null or vlPago = 0 then vlPago else greatest(vlPago - v_taxa, 0) end,
                   vlDesconto = coalesce(vlDesconto, 0), nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
             where idFatura = v_fatura;
            if v_cartoes > 1 then
                update cntServicoFatura set vlServico = vlServico - v_taxa where idFatura = v_fatura and idServico = 503;
            else
                delete from cntServicoFatura where idFatura = v_fatura and idServico = 503;
            end if;
        elsif v_cartoes = 1 then
            update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
             where idFatura = v_fatura and not flExcluida;
        else
            update cntFatura
               set vlFatura = greatest(vlFatura - round(vlFatura / v_cartoes, 2), 0),
                   vlPago = case when vlPago is null or vlPago = 0 then vlPago
                                 else greatest(vlPago - round(vlPago / v_cartoes, 2), 0) end,
                   nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
             where idFatura = v_fatura;
        end if;
    end if;
    delete from cntCartao where idCartao = p_idCartao;
    p_Retorno := 0;
end $$;
