-- Value-added services registry: descriptions up to 250 characters and the insert, update and delete
-- procedures of the registration screen, with the screen's code checked on the server.
alter table fisSVA alter column dsSVA type varchar(250);

-- Refuses negative values; true when all six are valid.
create or replace function fnValoresSVAValidos(p_valores numeric[]) returns boolean
language plpgsql as $$
begin
    if exists (select 1 from unnest(p_valores) v where v is null or v < 0) then
        perform fnAvisa('Os valores de custo e de venda do SVA não podem ser negativos nem vazios.');
        return false;
    end if;
    return true;
end $$;

create or replace function SPIfisSVA(p_dsSVA varchar, p_vlCustoAntigo numeric, p_vlCustoAtual numeric, p_vlCustoNovo numeric,
                                     p_vlVendaAntigo numeric, p_vlVendaAtual numeric, p_vlVendaNovo numeric,
                                     out p_idSVA integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031700], 'Sem permissão para cadastrar SVA!') then
        return;
    end if;
    if length(coalesce(p_dsSVA, '')) > 250 then
        perform fnAvisa('A descrição do SVA tem no máximo 250 caracteres.');
        return;
    end if;
    if not fnValoresSVAValidos(array[p_vlCustoAntigo, p_vlCustoAtual, p_vlCustoNovo, p_vlVendaAntigo, p_vlVendaAtual, p_vlVendaNovo]) then
        return;
    end if;
    insert into fisSVA (dsSVA, vlCustoAntigo, vlCustoAtual, vlCustoNovo, vlVendaAntigo, vlVendaAtual, vlVendaNovo)
    values (coalesce(p_dsSVA, ''), p_vlCustoAntigo, p_vlCustoAtual, p_vlCustoNovo, p_vlVendaAntigo, p_vlVendaAtual, p_vlVendaNovo)
    returning idSVA into p_idSVA;
    p_Retorno := p_idSVA;
end $$;

create or replace function SPUfisSVA(p_idSVA integer, p_dsSVA varchar, p_vlCustoAntigo numeric, p_vlCustoAtual numeric,
                                     p_vlCustoNovo numeric, p_vlVendaAntigo numeric, p_vlVendaAtual numeric,
                                     p_vlVendaNovo numeric, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031700], 'Sem permissão para alterar SVA!') then
        return;
    end if;
    if length(coalesce(p_dsSVA, '')) > 250 then
        perform fnAvisa('A descrição do SVA tem no máximo 250 caracteres.');
        return;
    end if;
    if not fnValoresSVAValidos(array[p_vlCustoAntigo, p_vlCustoAtual, p_vlCustoNovo, p_vlVendaAntigo, p_vlVendaAtual, p_vlVendaNovo]) then
        return;
    end if;
    update fisSVA
       set dsSVA = coalesce(p_dsSVA, ''), vlCustoAntigo = p_vlCustoAntigo, vlCustoAtual = p_vlCustoAtual,
           vlCustoNovo = p_vlCustoNovo, vlVendaAntigo = p_vlVendaAntigo, vlVendaAtual = p_vlVendaAtual,
           vlVendaNovo = p_vlVendaNovo
     where idSVA = p_idSVA;
    if not found then
        perform fnAvisa('SVA não encontrado.');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- An SVA still linked to services is kept: deleting it would change those services' values.
create or replace function SPDfisSVA(p_idSVA integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031700], 'Sem permissão para excluir SVA!') then
        return;
    end if;
    perform 1 from fisSVA where idSVA = p_idSVA for update;
    if not found then
        perform fnAvisa('SVA não encontrado.');
        return;
    end if;
    if exists (select 1 from fisSVAServico where idSVA = p_idSVA) then
        perform fnAvisa('Este SVA está vinculado a serviços e não pode ser excluído.');
        return;
    end if;
    delete from fisSVA where idSVA = p_idSVA;
    p_Retorno := 0;
end $$;

-- The price of a contract's service without its SVAs: nothing is subtracted when the contract's SVAs
-- are switched off.
create or replace function fnVlServicoSemSVA(p_idContrato integer, p_idServico integer, p_vlServico numeric) returns numeric
language sql stable as $$
    select p_vlServico
         - case when exists (select 1 from cntContratoSVACancelado c where c.idContrato = p_idContrato) then 0
                else coalesce((select sum(s.vlVendaAtual) from fisSVAServico l join fisSVA s on s.idSVA = l.idSVA
                                where l.idServico = p_idServico), 0) end
$$;

insert into segRotinaPrograma (nmRotina) values ('spifissva'), ('spufissva'), ('spdfissva') on conflict do nothing;
insert into segRotinaInterna (nmRotina) values ('fnvaloressvavalidos') on conflict do nothing;
-- Read by the mail-merge query the program runs.
insert into segRotinaPrograma (nmRotina) values ('fnvlservicosemsva') on conflict do nothing;
