-- The insured person of a sale chosen in "Inclusão Segurado": the person's data and mark are written under
-- the sale's lock, only while the request is open, within the number of insured persons the sale allows,
-- and the person is given the sale's insurance services not billed one by one, so the beneficiaries can
-- name the person.

-- Refusals of a new insured person of the sale; false when the mark may be written. The sale row is
-- locked first, so two users cannot both fill the last place.
create or replace function fnRecusaSeguradoVenda(p_idVenda integer, p_idDependenteVenda integer) returns boolean
language plpgsql as $$
declare
    v_marcados integer;
begin
    if fnRecusaMembroVenda(p_idVenda) then
        return true;
    end if;
    perform 1 from comVenda where idVenda = p_idVenda for update;
    if p_idDependenteVenda is not null and not exists (
           select 1 from comDependenteVenda where idDependenteVenda = p_idDependenteVenda and idVenda = p_idVenda
                                              and not flExcluido) then
        perform fnAvisa('Não Identificado o Dependente');
        return true;
    end if;
    if fn_RetornaQtdSeguradoPorVenda(p_idVenda) <= 0 then
        perform fnAvisa('Esta Venda Não possui serviço único com Seguro!');
        return true;
    end if;
    -- The person being marked does not count against the place it takes.
    select (select count(*) from comVenda where idVenda = p_idVenda and flAsseguradoG36 and p_idDependenteVenda is not null)
         + (select count(*) from comDependenteVenda where idVenda = p_idVenda and not flExcluido and flAsseguradoG36
                                                      and idDependenteVenda is distinct from p_idDependenteVenda)
      into v_marcados;
    if v_marcados >= fn_RetornaQtdSeguradoPorVenda(p_idVenda) then
        perform fnAvisa('A Qt. Permitida de Segurados pra Venda já foi Atingida!');
        return true;
    end if;
    return false;
end $$;

-- The insured person's services: each insurance service of the sale not billed one by one.
create or replace function fnGravaServicosSeguradoVenda(p_idVenda integer, p_idDependenteVenda integer) returns void
language sql as $$
    insert into comVendaSegurado (idVenda, idServico, idDependenteVenda)
    select distinct p_idVenda, SV.idServico, p_idDependenteVenda
      from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
     where SV.idVenda = p_idVenda and S.flSeguro and not S.flCobrancaIndividual
       and not exists (select 1 from comVendaSegurado VS
                        where VS.idVenda = p_idVenda and VS.idServico = SV.idServico
                          and VS.idDependenteVenda is not distinct from p_idDependenteVenda)
$$;

create or replace function SPUcomVenda_DadosAssegurado(
    p_idVenda integer, p_nmCliente varchar, p_dtNascimento timestamp, p_cdRG varchar, p_cdCPF varchar,
    p_cdTelefones varchar, p_dsFoneSMS varchar, p_flAssegurado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaSeguradoVenda(p_idVenda, null) then
        return;
    end if;
    if coalesce(trim(p_nmCliente), '') = '' or fnCPFRecusado(p_cdCPF) then
        perform fnAvisa('Nome ou CPF inválido.');
        return;
    end if;
    update comVenda set nmCliente = trim(p_nmCliente), dtNascimento = p_dtNascimento::date, cdRG = p_cdRG,
                        cdCPF = p_cdCPF, cdTelefones = p_cdTelefones, dsFoneSMS = p_dsFoneSMS,
                        flAsseguradoG36 = coalesce(p_flAssegurado, false)
     where idVenda = p_idVenda;
    if coalesce(p_flAssegurado, false) then
        perform fnGravaServicosSeguradoVenda(p_idVenda, null);
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPUcomDependenteVenda_DadosAssegurado(
    p_idDependenteVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar, p_dtNascimento timestamp,
    p_cdTelefones varchar, p_cdFoneSMS varchar, p_flAssegurado boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer := (select idVenda from comDependenteVenda where idDependenteVenda = p_idDependenteVenda);
begin
    p_Retorno := -1;
    if v_idVenda is null then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if fnRecusaSeguradoVenda(v_idVenda, p_idDependenteVenda) then
        return;
    end if;
    if coalesce(trim(p_nmDependente), '') = '' or fnCPFRecusado(p_cdCPF) then
        perform fnAvisa('Nome ou CPF inválido.');
        return;
    end if;
    update comDependenteVenda set nmDependente = trim(p_nmDependente), cdRG = p_cdRG, cdCPF = p_cdCPF,
                                  dtNascimento = p_dtNascimento::date, cdTelefones = p_cdTelefones,
                                  cdFoneSMS = p_cdFoneSMS, flAsseguradoG36 = coalesce(p_flAssegurado, false)
     where idDependenteVenda = p_idDependenteVenda;
    if coalesce(p_flAssegurado, false) then
        perform fnGravaServicosSeguradoVenda(v_idVenda, p_idDependenteVenda);
    end if;
    p_Retorno := 0;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnrecusaseguradovenda'), ('fngravaservicosseguradovenda')
    on conflict do nothing;
