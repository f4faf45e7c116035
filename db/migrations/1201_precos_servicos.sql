-- Mass price updates of the service catalogue: the yearly shift of the price generations, the old-price
-- limit date and the nine prices of one service (the price workbook's import). Each checks the right
-- of the screen or button that runs it.

-- Shifts each price family whose new generation differs from the current one: the old price receives
-- the current one and the current price the new one. A family already shifted (new = current) keeps its
-- old price, so a second run changes nothing.
create or replace function SPUcntServico_AtualizaValores(p_idServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104275000], 'Sem permissão para atualizar os valores dos serviços!') then
        return;
    end if;
    update cntServico
       set vlServicoAntigo = case when vlServicoNovo is distinct from vlServico and vlServicoNovo is not null
                                  then vlServico else vlServicoAntigo end,
           vlServico = coalesce(vlServicoNovo, vlServico),
           vlDependenteAdicionalAntigo =
               case when vlDependenteAdicionalNovo is distinct from vlDependenteAdicional
                         and vlDependenteAdicionalNovo is not null
                    then vlDependenteAdicional else vlDependenteAdicionalAntigo end,
           vlDependenteAdicional = coalesce(vlDependenteAdicionalNovo, vlDependenteAdicional),
           vlAdesaoAntigo = case when vlAdesaoNovo is distinct from vlAdesao and vlAdesaoNovo is not null
                                 then vlAdesao else vlAdesaoAntigo end,
           vlAdesao = coalesce(vlAdesaoNovo, vlAdesao)
     where idServico = p_idServico;
    if found then
        p_Retorno := p_idServico;
    else
        perform fnAvisa('Serviço não encontrado.');
    end if;
end $$;

create or replace function SPUcntServico_LimiteVlAntigo(p_idServico integer, p_dtLimiteValorAntigo timestamp,
                                                        out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104275000], 'Sem permissão para atualizar os valores dos serviços!') then
        return;
    end if;
    if p_dtLimiteValorAntigo is null then
        perform fnAvisa('A data de Limite do Valor Antigo é inválida.');
        return;
    end if;
    update cntServico set dtLimiteValorAntigo = p_dtLimiteValorAntigo where idServico = p_idServico;
    if found then
        p_Retorno := p_idServico;
    else
        perform fnAvisa('Serviço não encontrado.');
    end if;
end $$;

create or replace function SPUcntServico_Valores(
    p_idServico integer, p_vlServicoAntigo numeric, p_vlServico numeric, p_vlServicoNovo numeric,
    p_vlDependenteAdicionalAntigo numeric, p_vlDependenteAdicional numeric, p_vlDependenteAdicionalNovo numeric,
    p_vlAdesaoAntigo numeric, p_vlAdesao numeric, p_vlAdesaoNovo numeric, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000269], 'Sem permissão para importar os valores dos serviços!') then
        return;
    end if;
    if p_vlServicoAntigo is null or p_vlServico is null or p_vlServicoNovo is null
       or p_vlDependenteAdicionalAntigo is null or p_vlDependenteAdicional is null
       or p_vlDependenteAdicionalNovo is null or p_vlAdesaoAntigo is null or p_vlAdesao is null
       or p_vlAdesaoNovo is null
       or least(p_vlServicoAntigo, p_vlServico, p_vlServicoNovo, p_vlDependenteAdicionalAntigo, p_vlDependenteAdicional,
                p_vlDependenteAdicionalNovo, p_vlAdesaoAntigo, p_vlAdesao, p_vlAdesaoNovo) < 0 then
        perform fnAvisa('Os nove valores do serviço ' || coalesce(p_idServico::varchar, '') || ' são obrigatórios e não podem ser negativos.');
        return;
    end if;
    update cntServico
       set vlServicoAntigo = p_vlServicoAntigo, vlServico = p_vlServico, vlServicoNovo = p_vlServicoNovo,
           vlDependenteAdicionalAntigo = p_vlDependenteAdicionalAntigo, vlDependenteAdicional = p_vlDependenteAdicional,
           vlDependenteAdicionalNovo = p_vlDependenteAdicionalNovo, vlAdesaoAntigo = p_vlAdesaoAntigo,
           vlAdesao = p_vlAdesao, vlAdesaoNovo = p_vlAdesaoNovo
     where idServico = p_idServico;
    if found then
        p_Retorno := p_idServico;
    else
        perform fnAvisa('Serviço ' || p_idServico || ' não encontrado.');
    end if;
end $$;

-- Shifts the credits of one service and service-order type like the prices: the old credit receives
-- the current one and the current the new one, unless the new one equals the current (already shifted).
create or replace function SPUfunServicoTipoOs_Atualiza(p_idServicoTipoOs integer, inout p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104283000], 'Sem permissão para atualizar os créditos!') then
        return;
    end if;
    update funServicoTipoOS
       set vlCreditoAntigo = case when vlNovoCredito is distinct from vlCredito then vlCredito else vlCreditoAntigo end,
           vlCredito = vlNovoCredito
     where idServicoTipoOS = p_idServicoTipoOs;
    if found then
        p_Retorno := p_idServicoTipoOs;
    else
        perform fnAvisa('Crédito não encontrado.');
    end if;
end $$;
