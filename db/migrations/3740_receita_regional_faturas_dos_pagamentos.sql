-- Revenue by regional: the links, payments and documents of a period are looked up through their indexes,
-- by the period's invoices and payments, instead of passes over every link and document of the database;
-- each payment's invoices are read once, with what each was paid, into a temporary table of their own. An
-- invoice of the period takes its value from the period's table; only the others are looked up in cntFatura
-- by key. Same rows, totals, order and checks.

create or replace function fnReceitaRegional(
    p_fluxo integer, p_agrupamento integer, p_inicio date, p_fim date, p_retroativo integer,
    p_regionais integer[], p_filiaisAdm integer[], p_filiais integer[], p_tiposFatura integer[],
    p_tiposPagamento integer[], p_contas integer[], p_contratoFilial integer[], p_tipo integer default 0)
returns table (nnTipo integer, idRegional integer, nmRegional varchar, cdCor varchar, nmFilialAdministrativa varchar,
               idTipoFatura integer, nmTipoFatura varchar, idTipoPagamento integer, nmTipoPagamento varchar,
               Fluxo text, Total numeric)
language plpgsql as $$
declare
    v_ini timestamp[];
    v_fim timestamp[];
begin
    if not fnChecaPermissao(array[109000032], 'Sem permissão para acessar esta janela!') then
        return;
    end if;
    if p_inicio is null or p_fim is null or p_inicio > p_fim or coalesce(p_tipo, 0) not between 0 and 4 then
        return;
    end if;
    -- The period's date ranges: the chosen days and, for each retroactive month, the same days then.
    select array_agg((p_inicio - make_interval(months => k))::timestamp order by k),
           array_agg((p_fim + 1 - make_interval(months => k))::timestamp order by k)
      into v_ini, v_fim
      from generate_series(0, least(greatest(coalesce(p_retroativo, 0), 0), 120)) k;
    -- The period's invoices, read once by payment date, kept with their statistics so that every join
    -- below is planned for their real number; one plan per call, made for the call's values.
    create temporary table if not exists tmpFaturaReceita (
        idFatura integer not null, vlPago numeric, papel integer not null, idTipoFatura integer,
        idRegional integer, idGrupo integer, periodo timestamp
    ) on commit drop;
    truncate tmpFaturaReceita;
    execute $q$
    insert into tmpFaturaReceita (idFatura, vlPago, papel, idTipoFatura, idRegional, idGrupo, periodo)
        select F.idFatura, F.vlPago, coalesce(PB.papel, 0) as papel, F.idTipoFatura, FBB.idRegional,
               case when $2 = 2 then FBB.idFilialAdministrativa else FBB.idFilial end as idGrupo,
               case $1 when 1 then date_trunc('day', F.dtPago) when 2 then date_trunc('month', F.dtPago)
                       when 3 then date_trunc('year', F.dtPago) end as periodo
          from cntFatura F
          join tbgFilial FBB on FBB.idFilial = F.idFilialBaixa
          join tbgRegional R on R.idRegional = FBB.idRegional and R.flExibeReceitaRegional
          join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura and TF.flExibirReceitaTessar
          left join cntContrato C on C.idContrato = F.idContrato
          left join vwPapelBaixaReceita PB on PB.idPessoa = F.idPessoaBaixa
         where F.dtPago >= $3 and F.dtPago < $4
           and ($5 = 1 or exists (select 1 from unnest($6, $7) X(ini, fim) where F.dtPago >= X.ini and F.dtPago < X.fim))
           and FBB.idFilial = any ($8)
           and (coalesce(cardinality($9), 0) = 0 or R.idRegional = any ($9))
           and (coalesce(cardinality($10), 0) = 0 or FBB.idFilialAdministrativa = any ($10))
           and (coalesce(cardinality($11), 0) = 0 or FBB.idFilial = any ($11))
           and (coalesce(cardinality($12), 0) = 0 or F.idTipoFatura = any ($12))
           and (coalesce(cardinality($13), 0) = 0 or C.idFilial <> all ($13))
           and not exists (select 1 from cntFaturaNegociacao FN join cntNegociacao N on N.idNegociacao = FN.idNegociacao
                            where FN.idFatura = F.idFatura)
    $q$
    using coalesce(p_fluxo, 0), p_agrupamento, (select min(X) from unnest(v_ini) X), (select max(X) from unnest(v_fim) X),
          cardinality(v_ini), v_ini, v_fim,
          array(select F.idFilial from tbgFilial F where fnFilialNoEscopo(F.idFilial)),
          p_regionais, p_filiaisAdm, p_filiais, p_tiposFatura, p_contratoFilial;
    analyze tmpFaturaReceita;
    -- The links of the period's invoices to their payments, looked up by invoice, with what each invoice
    -- was paid; then the payments, with their statistics; then the other invoices of those payments, looked
    -- up by payment, with what each was paid read by key. Each look-up goes through the links' indexes, one
    -- per invoice or payment of the period ("offset 0" keeps the planner from trading them for a pass over
    -- every link of the database), so a short period costs what it holds, not what the database holds.
    create temporary table if not exists tmpPagamentoFaturaReceita (
        idPagamento integer not null, idFatura integer not null, vlPago numeric
    ) on commit drop;
    truncate tmpPagamentoFaturaReceita;
    insert into tmpPagamentoFaturaReceita (idPagamento, idFatura, vlPago)
    select FP.idPagamento, Q.idFatura, Q.vlPago
      from tmpFaturaReceita Q
     cross join lateral (select FP.idPagamento from tbgFaturaPagamento FP where FP.idFatura = Q.idFatura offset 0) FP;
    analyze tmpPagamentoFaturaReceita;
    create temporary table if not exists tmpPagamentoReceita (idPagamento integer primary key) on commit drop;
    truncate tmpPagamentoReceita;
    insert into tmpPagamentoReceita (idPagamento) select distinct T.idPagamento from tmpPagamentoFaturaReceita T;
    analyze tmpPagamentoReceita;
    insert into tmpPagamentoFaturaReceita (idPagamento, idFatura, vlPago)
    select FP.idPagamento, FP.idFatura, (select F.vlPago from cntFatura F where F.idFatura = FP.idFatura)
      from tmpPagamentoReceita X
     cross join lateral (select FP.idPagamento, FP.idFatura from tbgFaturaPagamento FP
                          where FP.idPagamento = X.idPagamento offset 0) FP
     where not exists (select 1 from tmpPagamentoFaturaReceita T
                        where T.idPagamento = FP.idPagamento and T.idFatura = FP.idFatura);
    analyze tmpPagamentoFaturaReceita;
    return query execute $q$
    with boletos as (
        select BU.idFatura, min(BU.idTipoPagamento) as idTipoPagamento
          from vwBoletoUnificado BU join tmpFaturaReceita Q on Q.idFatura = BU.idFatura and Q.papel = 1
         where BU.dtPago is not null
         group by BU.idFatura
    ), recorrencias as (
        select distinct R.idFatura from cntFaturaRecorrencia R join tmpFaturaReceita Q on Q.idFatura = R.idFatura and Q.papel = 3
         where R.dtPago is not null
    ), vendas as (
        select distinct V.idFatura from cntFaturaVendaDireta V join tmpFaturaReceita Q on Q.idFatura = V.idFatura and Q.papel = 3
         where V.dtPago is not null
    ), partes as materialized (
        -- each document's share of each invoice its payment settled, for the payments of the period's invoices:
        -- in proportion to what each invoice was paid (evenly when none was), the last invoice taking the
        -- cents the rounding left, so the shares add up to the document
        select S.idFatura, S.idFormaPagamento,
               case when S.nnOrdem = S.qtFaturas then S.vlPagamento - (sum(S.vlArredondado) over d - S.vlArredondado)
                    else S.vlArredondado end as vlParte
          from (select F.idFatura, PD.idPagamentoDoc, PD.idFormaPagamento, PD.vlPagamento,
                       row_number() over w as nnOrdem, count(*) over d as qtFaturas,
                       round(case when coalesce(sum(F.vlPago) over d, 0) > 0
                                  then PD.vlPagamento * coalesce(F.vlPago, 0) / sum(F.vlPago) over d
                                  else PD.vlPagamento / count(*) over d end, 2) as vlArredondado
                  from tmpPagamentoReceita X
                 cross join lateral (select PD.idPagamentoDoc, PD.idFormaPagamento, PD.vlPagamento
                                       from tbgPagamentoDoc PD where PD.idPagamento = X.idPagamento offset 0) PD
                  join tmpPagamentoFaturaReceita F on F.idPagamento = X.idPagamento
                window w as (partition by PD.idPagamentoDoc order by F.idFatura), d as (partition by PD.idPagamentoDoc)) S
        window d as (partition by S.idPagamentoDoc)
    ), partesPorFatura as (
        select P.idFatura, sum(P.vlParte) as vlPartes from partes P group by P.idFatura
    ), linhas as (
        -- the cash lines and the documents' lines summed by their smallest group
        select 1 as parte, Q.idRegional, Q.idGrupo, Q.idTipoFatura, Q.periodo,
               case Q.papel when 1 then B.idTipoPagamento
                            when 2 then $4
                            when 3 then case when RC.idFatura is null and VD.idFatura is not null then $6 else $5 end
                            else $3 end as idTipo,
               sum(Q.vlPago) as soma, sum(coalesce(PF.vlPartes, 0)) as pgmt
          from tmpFaturaReceita Q
          left join partesPorFatura PF on PF.idFatura = Q.idFatura
          left join boletos B on B.idFatura = Q.idFatura
          left join recorrencias RC on RC.idFatura = Q.idFatura
          left join vendas VD on VD.idFatura = Q.idFatura
         group by 2, 3, 4, 5, 6
        union all
        select 2, Q.idRegional, Q.idGrupo, Q.idTipoFatura, Q.periodo, ($7)[P.idFormaPagamento], sum(P.vlParte), 0
          from tmpFaturaReceita Q join partes P on P.idFatura = Q.idFatura
         group by 2, 3, 4, 5, 6
    ), tipadas as (
        select L.parte, R.idRegional, R.nmRegional, R.cdCor,
               case when $2 = 2 then (select A.nmFilialAdministrativa from tbgFilialAdministrativa A
                                       where A.idFilialAdministrativa = L.idGrupo)
                    else (select B.nmFilial from tbgFilial B where B.idFilial = L.idGrupo) end as nmGrupo,
               TF.idTipoFatura, TF.nmTipoFatura,
               case $1 when 1 then to_char(L.periodo, 'DD/MM/YYYY') when 2 then to_char(L.periodo, 'MM/YYYY')
                       when 3 then to_char(L.periodo, 'YYYY') else '' end as rotulo,
               T.idTipoPagamento as idTipo, T.nmTipoPagamento as nmTipo, L.soma, L.pgmt
          from linhas L
          join tbgRegional R on R.idRegional = L.idRegional
          join cntTipoFatura TF on TF.idTipoFatura = L.idTipoFatura
          left join finTipoPagamento T on T.idTipoPagamento = L.idTipo
         where (coalesce(cardinality($8), 0) = 0 or coalesce(T.idTipoPagamento, 0) = any ($8))
           and (coalesce(cardinality($9), 0) = 0
                or exists (select 1 from vkdParametrosLancamentoReceita PR
                             join dbNERVAL.vkdEVENTO E on E.idEVENTO = PR.idEvento
                             join dbNERVAL.vkdCONTAANALITICA CD on CD.idCLASSIFICACAO = PR.idContaDebita
                             join dbNERVAL.vkdCONTAANALITICA CC on CC.idCLASSIFICACAO = PR.idContaCredita
                            where PR.idTipoFatura = L.idTipoFatura and PR.idTipoPagamento = L.idTipo
                              and (PR.idContaDebita = any ($9) or PR.idContaCredita = any ($9))))
    ), grupos as (
        -- every small group once per asked kind, with the columns of the other kinds left out; the cash
        -- counts where, in the kind's group, it exceeds the documents' shares
        select K.tipo, L.parte,
               case when K.tipo in (0, 1) then L.idRegional end as idRegional,
               case when K.tipo in (0, 1) then L.nmRegional end as nmRegional,
               case when K.tipo in (0, 1) then L.cdCor end as cdCor,
               case when K.tipo in (0, 1) then L.nmGrupo end as nmGrupo,
               case when K.tipo <> 1 then L.idTipoFatura end as idTipoFatura,
               case when K.tipo <> 1 then L.nmTipoFatura end as nmTipoFatura,
               case when K.tipo in (0, 3) then L.idTipo end as idTipo,
               case when K.tipo in (0, 3) then L.nmTipo end as nmTipo,
               L.rotulo, sum(L.soma) - sum(L.pgmt) as valor
          from tipadas L cross join unnest($10) K(tipo)
         group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
        having L.parte = 2 or sum(L.soma) > sum(L.pgmt)
    )
    select G.tipo, G.idRegional, G.nmRegional::varchar, G.cdCor::varchar, G.nmGrupo::varchar, G.idTipoFatura,
           G.nmTipoFatura::varchar, G.idTipo, G.nmTipo::varchar, G.rotulo, sum(G.valor)
      from grupos G
     group by G.tipo, G.idRegional, G.nmRegional, G.cdCor, G.nmGrupo, G.idTipoFatura, G.nmTipoFatura, G.idTipo,
              G.nmTipo, G.rotulo
    $q$
    using coalesce(p_fluxo, 0), p_agrupamento,
          fnTipoPagamentoDoMeio('ESPECIE'), fnTipoPagamentoDoMeio('DEBITO'), fnTipoPagamentoDoMeio('RECORRENCIA'),
          fnTipoPagamentoDoMeio('LINK'), fnTiposDasFormasReceita(), p_tiposPagamento, p_contas,
          case when p_tipo = 4 then array[1, 2, 3] else array[coalesce(p_tipo, 0)] end;
end $$;
insert into segRotinaPrograma (nmRotina) values ('fnreceitaregional') on conflict do nothing;
