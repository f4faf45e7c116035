-- The dependant editor's counts take the contract's real current cycle: from the new adhesion, else the
-- adhesion, in calendar years, as the contract window shows it. The editor always counts two-year cycles.

drop function if exists fnInicioCicloDoContrato(integer);

-- Start of the contract's current cycle: four years when p_flCiclo4Anos (null = the branch rule
-- 'CicloContrato4Anos'), else two; null when the contract has no base date.
create or replace function fnInicioCicloDoContrato(p_idContrato integer, p_flCiclo4Anos boolean default null)
returns date
language sql stable as $$
    select case when B.base is not null
                then fnInicioCicloContrato(B.base, coalesce(p_flCiclo4Anos, fnFilialTemRegra(B.idFilial, 'CicloContrato4Anos')),
                                           current_date) end
      from (select coalesce(NA.dtNovaAdesao, C.dtAdesao)::date as base, C.idFilial
              from cntContrato C
              left join vwContratoAdesao NA on NA.idContrato = C.idContrato
             where C.idContrato = p_idContrato) B
$$;

-- Counts of the contract's dependants against its single-plan service's limits. A death counts inside the
-- two-year cycle only when it falls after the start day; on the start day it is neither inside nor before.
-- Without a base date there is no cycle: only the living count.
create or replace function fnContagemDependentes(p_idContrato integer,
    out qtdDep integer, out qtdAdic integer, out qtdDepFalecidoCiclo integer, out limiteDep integer,
    out limiteAdic integer, out qtdServicosCadastrados integer, out dtAdesaoServicoUnico date,
    out flDependenteFalecidoForaCiclo boolean)
language sql stable as $$
    with ciclo as (select fnInicioCicloDoContrato(p_idContrato, false) as inicio),
    d as (select D.flAdicional, PF.dtFalecimento::date as dtFalecimento from cntDependente D
            left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa where D.idContrato = p_idContrato),
    u as (select S.qtDependentes, S.qtDependentesAdicionais, SC.dtAdesao
            from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
           where SC.idContrato = p_idContrato and S.flUnico order by SC.idServicoContrato limit 1)
    select (select count(*) from d, ciclo where not d.flAdicional and (d.dtFalecimento is null or d.dtFalecimento > ciclo.inicio))::integer,
           (select count(*) from d where d.flAdicional)::integer,
           (select count(*) from d, ciclo where not d.flAdicional and d.dtFalecimento > ciclo.inicio)::integer,
           (select qtDependentes from u),
           (select qtDependentesAdicionais from u),
           (select count(*) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
             where SC.idContrato = p_idContrato and S.flUnico)::integer,
           (select dtAdesao from u),
           exists (select 1 from d, ciclo where d.dtFalecimento < ciclo.inicio)
$$;
