-- Revenue by regional and the 2021 coupon list derive the payment types of all their invoices in one set
-- (no call per invoice), and the paid-date range of the periods bounds the invoice scan.

-- Payment types of many paid invoices at once, by the same rule as fnTipoPagamentoFatura: one row per
-- given invoice (a boleto user's settlement without a paid boleto has a null type).
create or replace function fnTipoPagamentoFaturas(p_ids integer[]) returns table (idFatura integer, idTipo integer)
language sql stable as $$
    with faturas as (
        select F.idFatura, F.idPessoaBaixa,
               case when exists (select 1 from tbgFilial B where B.idUsuarioBaixaBoleto = F.idPessoaBaixa) then 1
                    when exists (select 1 from tbgFilial B where B.idUsuarioBaixaDebito = F.idPessoaBaixa) then 2
                    when exists (select 1 from tbgFilial B where B.idUsuarioBaixaRecorrencia = F.idPessoaBaixa) then 3
                    else 0 end as papel
          from cntFatura F
         where F.idFatura = any (p_ids)
    ), doBoleto as (
        select Q.idFatura from faturas Q where Q.papel = 1
    ), boletos as (
        select distinct on (B.idFatura) B.idFatura, B.idBanco
          from (select X.idFatura, 2 as idBanco, X.dtPago from braBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 4, X.dtPago from itauBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 3, X.dtPago from bbBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 5, X.dtPago from sanBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 9, X.dtPago from graBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 13, X.dtPago from safraBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 14, X.dtPago from sofisaBoleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, 15, X.dtPago from c6Boleto X where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null
                union all
                select X.idFatura, X.idBanco, X.dtPago from finBoleto X
                 where X.idFatura in (select idFatura from doBoleto) and X.dtPago is not null and X.idBanco is not null) B
         order by B.idFatura, B.dtPago desc, B.idBanco
    )
    select Q.idFatura,
           case Q.papel
                when 1 then (select B.idBanco from boletos B where B.idFatura = Q.idFatura)
                when 2 then 7
                when 3 then case when exists (select 1 from cntFaturaRecorrencia R where R.idFatura = Q.idFatura and R.dtPago is not null) then 11
                                 when exists (select 1 from cntFaturaVendaDireta V where V.idFatura = Q.idFatura and V.dtPago is not null) then 10
                                 else 11 end
                else 1 end
      from faturas Q
$$;
insert into segRotinaInterna (nmRotina) values ('fntipopagamentofaturas') on conflict do nothing;

create or replace function fnReceitaRegional(
    p_fluxo integer, p_agrupamento integer, p_inicio date, p_fim date, p_retroativo integer,
    p_regionais integer[], p_filiaisAdm integer[], p_filiais integer[], p_tiposFatura integer[],
    p_tiposPagamento integer[], p_contas integer[], p_contratoFilial integer[])
returns table (idRegional integer, nmRegional varchar, cdCor varchar, nmFilialAdministrativa varchar,
               idTipoFatura integer, nmTipoFatura varchar, idTipoPagamento integer, nmTipoPagamento varchar,
               Fluxo text, Total numeric)
language plpgsql as $$
declare
    v_fmt text := case p_fluxo when 1 then 'DD/MM/YYYY' when 2 then 'MM/YYYY' when 3 then 'YYYY' end;
begin
    if not fnChecaPermissao(array[109000032], 'Sem permissão para acessar esta janela!') then
        return;
    end if;
    if p_inicio is null or p_fim is null or p_inicio > p_fim then
        return;
    end if;
    return query
    with visiveis as (
        select F.idFilial from tbgFilial F where fnFilialNoEscopo(F.idFilial)
    ), especiais as (
        -- the branches' settling users (boleto, debit, recurrence); anyone else settles in cash
        select distinct U.idPessoa
          from tbgFilial F
         cross join lateral (values (F.idUsuarioBaixaBoleto), (F.idUsuarioBaixaDebito), (F.idUsuarioBaixaRecorrencia)) U(idPessoa)
         where U.idPessoa is not null
    ), faixas as (
        select (p_inicio - make_interval(months => k))::timestamp as ini,
               (p_fim + 1 - make_interval(months => k))::timestamp as fim
          from generate_series(0, greatest(coalesce(p_retroativo, 0), 0)) k
    ), faturas as (
        select F.idFatura, F.idPessoaBaixa, F.vlPago, F.dtPago, TF.idTipoFatura, TF.nmTipoFatura, R.idRegional, R.nmRegional,
               R.cdCor, case when p_agrupamento = 2 then FAB.nmFilialAdministrativa else FBB.nmFilial end as nmGrupo
          from cntFatura F
          join tbgFilial FBB on FBB.idFilial = F.idFilialBaixa
          join tbgFilialAdministrativa FAB on FAB.idFilialAdministrativa = FBB.idFilialAdministrativa
          join tbgRegional R on R.idRegional = FBB.idRegional and R.flExibeReceitaRegional
          join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura and TF.flExibirReceitaTessar
          left join cntContrato C on C.idContrato = F.idContrato
         where F.dtPago >= (select min(X.ini) from faixas X) and F.dtPago < (select max(X.fim) from faixas X)
           and exists (select 1 from faixas X where F.dtPago >= X.ini and F.dtPago < X.fim)
           and FBB.idFilial in (select V.idFilial from visiveis V)
           and (coalesce(cardinality(p_regionais), 0) = 0 or R.idRegional = any (p_regionais))
           and (coalesce(cardinality(p_filiaisAdm), 0) = 0 or FBB.idFilialAdministrativa = any (p_filiaisAdm))
           and (coalesce(cardinality(p_filiais), 0) = 0 or FBB.idFilial = any (p_filiais))
           and (coalesce(cardinality(p_tiposFatura), 0) = 0 or F.idTipoFatura = any (p_tiposFatura))
           and (coalesce(cardinality(p_contratoFilial), 0) = 0 or C.idFilial <> all (p_contratoFilial))
           and not exists (select 1 from cntFaturaNegociacao FN join cntNegociacao N on N.idNegociacao = FN.idNegociacao
                            where FN.idFatura = F.idFatura)
    ), tiposEspeciais as (
        select T.idFatura, T.idTipo
          from fnTipoPagamentoFaturas(array(select Q.idFatura from faturas Q
                                             where Q.idPessoaBaixa in (select E.idPessoa from especiais E))) T
    ), partes as (
        -- each document's share of each invoice its payment settled
        select FP.idFatura, PD.idPagamentoDoc, PD.idFormaPagamento,
               case when row_number() over w = count(*) over (partition by PD.idPagamentoDoc)
                    then PD.vlPagamento - round(PD.vlPagamento / count(*) over (partition by PD.idPagamentoDoc), 2)
                                          * (count(*) over (partition by PD.idPagamentoDoc) - 1)
                    else round(PD.vlPagamento / count(*) over (partition by PD.idPagamentoDoc), 2) end as vlParte
          from tbgPagamentoDoc PD
          join tbgFaturaPagamento FP on FP.idPagamento = PD.idPagamento
         where PD.idPagamento in (select FP2.idPagamento from tbgFaturaPagamento FP2
                                   where FP2.idFatura in (select idFatura from faturas))
        window w as (partition by PD.idPagamentoDoc order by FP.idFatura)
    ), partesPorFatura as (
        select P.idFatura, sum(P.vlParte) as vlPartes from partes P group by P.idFatura
    ), linhas as (
        select Q.*, case when Q.idPessoaBaixa in (select E.idPessoa from especiais E)
                         then TP.idTipo else 1 end as idTipo,
               Q.vlPago - coalesce(PF.vlPartes, 0) as vlLinha
          from faturas Q left join partesPorFatura PF on PF.idFatura = Q.idFatura
          left join tiposEspeciais TP on TP.idFatura = Q.idFatura
        union all
        select Q.*, case when P.idFormaPagamento = 1 then 8 when P.idFormaPagamento in (2, 4) then 6
                         when P.idFormaPagamento in (3, 5) then 9 end, P.vlParte
          from faturas Q join partes P on P.idFatura = Q.idFatura
    ), tipadas as (
        select L.*, T.idTipoPagamento as idTipoConhecido, T.nmTipoPagamento as nmTipo
          from linhas L left join finTipoPagamento T on T.idTipoPagamento = L.idTipo
         where (coalesce(cardinality(p_tiposPagamento), 0) = 0
                or coalesce(T.idTipoPagamento, 0) = any (p_tiposPagamento))
           and (coalesce(cardinality(p_contas), 0) = 0
                or exists (select 1 from vkdParametrosLancamentoReceita PR
                             join dbNERVAL.vkdEVENTO E on E.idEVENTO = PR.idEvento
                             join dbNERVAL.vkdCONTAANALITICA CD on CD.idCLASSIFICACAO = PR.idContaDebita
                             join dbNERVAL.vkdCONTAANALITICA CC on CC.idCLASSIFICACAO = PR.idContaCredita
                            where PR.idTipoFatura = L.idTipoFatura and PR.idTipoPagamento = L.idTipo
                              and (PR.idContaDebita = any (p_contas) or PR.idContaCredita = any (p_contas))))
    )
    select X.idRegional, X.nmRegional, X.cdCor, X.nmGrupo, X.idTipoFatura, X.nmTipoFatura, X.idTipoConhecido,
           X.nmTipo, coalesce(to_char(X.dtPago, v_fmt), ''), sum(X.vlLinha)
      from tipadas X
     where X.vlLinha <> 0
     group by X.idRegional, X.nmRegional, X.cdCor, X.nmGrupo, X.idTipoFatura, X.nmTipoFatura, X.idTipoConhecido,
              X.nmTipo, coalesce(to_char(X.dtPago, v_fmt), '');
end $$;
insert into segRotinaPrograma (nmRotina) values ('fnreceitaregional') on conflict do nothing;

create or replace function fnCupomPromocao2021(
    p_inicio date, p_fim date, p_regionais integer[], p_idFilialAdm integer, p_idFilial integer,
    p_tiposFatura integer[], p_tiposPagamento integer[])
returns table (cdContrato varchar, nmPessoa varchar, nmFilial varchar, cdReferencia varchar,
               nmTipoPagamento varchar)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000149], 'Sem permissão para acessar esta janela!') then
        return;
    end if;
    if p_inicio is null or p_fim is null then
        return;
    end if;
    return query
    select C.cdContrato::varchar, P.nmPessoa::varchar, FL.nmFilial::varchar, F.cdReferencia::varchar,
           TP.nmTipoPagamento::varchar
      from cntFatura F
      join cntContrato C on C.idContrato = F.idContrato
      join tbgPessoa P on P.idPessoa = C.idPessoa
      join tbgFilial FL on FL.idFilial = C.idFilial
      join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = FL.idFilialAdministrativa
      join tbgRegional R on R.idRegional = FL.idRegional
      left join (select T.idFatura, T.idTipo
                   from fnTipoPagamentoFaturas(array(
                        select F2.idFatura from cntFatura F2
                         where F2.dtPago >= p_inicio and F2.dtPago < p_fim + 1
                           and F2.idPessoaBaixa in (select U.idPessoa from tbgFilial B
                                   cross join lateral (values (B.idUsuarioBaixaBoleto), (B.idUsuarioBaixaDebito),
                                                              (B.idUsuarioBaixaRecorrencia)) U(idPessoa)))) T) X
        on X.idFatura = F.idFatura
      join finTipoPagamento TP on TP.idTipoPagamento = coalesce(X.idTipo, case when X.idFatura is null then 1 end)
     where F.dtPago >= p_inicio and F.dtPago < p_fim + 1
       and not F.flExcluida and F.vlPago > 0
       and C.idStatusAdimplenciaComercial in (1, 2)
       and C.idFilial in (select V.idFilial from tbgFilial V where fnFilialNoEscopo(V.idFilial))
       and (coalesce(cardinality(p_regionais), 0) = 0 or R.idRegional = any (p_regionais))
       and (coalesce(cardinality(p_tiposFatura), 0) = 0 or F.idTipoFatura = any (p_tiposFatura))
       and (coalesce(cardinality(p_tiposPagamento), 0) = 0 or TP.idTipoPagamento = any (p_tiposPagamento))
       and (coalesce(p_idFilialAdm, 0) = 0 or FA.idFilialAdministrativa = p_idFilialAdm)
       and (coalesce(p_idFilial, 0) = 0 or C.idFilial = p_idFilial)
     order by FL.nmFilial, P.nmPessoa, C.cdContrato, F.cdReferencia;
end $$;
insert into segRotinaPrograma (nmRotina) values ('fncupompromocao2021') on conflict do nothing;
