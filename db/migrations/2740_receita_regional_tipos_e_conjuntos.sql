-- Revenue by regional and the 2021 coupon list: payment types by their meaning in finTipoPagamento (a card
-- document under the desk's card type, a boleto under the slip's payment type, never a bank key), the cash
-- part's groups whose cash does not exceed the documents' share dropped, and one pass over the period's
-- invoices for the three report kinds. The retroactive coupons of the twenty-year promotion in one call.

-- ---------------------------------------------------------------- payment types by meaning
-- What a payment type stands for in the revenue reports: 'ESPECIE' (cash at the desk), 'DEBITO' (automatic
-- debit), 'RECORRENCIA' (card recurrence), 'LINK' (payment link or card sale), 'BOLETO' (bank slip), and
-- the documents' generic types 'CHEQUE', 'CARTAO', 'DEPOSITO' (used when the desk has no type of its own
-- for a document's form). At most one type per meaning.
alter table finTipoPagamento add column if not exists cdMeioReceita varchar(20);
create unique index if not exists ux_finTipoPagamento_meioReceita on finTipoPagamento (cdMeioReceita)
    where cdMeioReceita is not null;

do $$
declare
    m record;
begin
    update finTipoPagamento set cdMeioReceita = 'ESPECIE'
     where idTipoPagamento = 1
       and not exists (select 1 from finTipoPagamento where cdMeioReceita = 'ESPECIE');
    for m in select * from (values ('DEBITO', 'Débito', 7, true), ('LINK', 'Link/Cartão', 10, true),
                                   ('RECORRENCIA', 'Recorrência', 11, true), ('BOLETO', 'Boleto', 18, true),
                                   ('CHEQUE', 'Cheque', 8, false), ('CARTAO', 'Cartão de Crédito/Débito', 6, false),
                                   ('DEPOSITO', 'Depósito Bancário/PIX', 9, false)) v(meio, nome, id, cria)
    loop
        continue when exists (select 1 from finTipoPagamento where cdMeioReceita = m.meio);
        update finTipoPagamento set cdMeioReceita = m.meio
         where idTipoPagamento = (select min(T.idTipoPagamento) from finTipoPagamento T
                                   where lower(T.nmTipoPagamento) = lower(m.nome) and T.cdMeioReceita is null);
        -- The settling channels have no desk type: their rows are made where the usual key is free.
        if m.cria and not exists (select 1 from finTipoPagamento where cdMeioReceita = m.meio)
           and not exists (select 1 from finTipoPagamento where idTipoPagamento = m.id) then
            insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, cdMeioReceita) overriding system value
            values (m.id, m.nome, m.meio);
        end if;
    end loop;
end $$;

-- The payment type of a meaning; null when no type stands for it.
create or replace function fnTipoPagamentoDoMeio(p_meio varchar) returns integer
language sql stable as $$
    select T.idTipoPagamento from finTipoPagamento T where T.cdMeioReceita = p_meio
$$;
insert into segRotinaInterna (nmRotina) values ('fntipopagamentodomeio') on conflict do nothing;

-- The payment type of each document form (index = tbgPagamentoDoc.idFormaPagamento, 1 to 5): the desk's own
-- type recorded on that form (an active one first; never the cash type), else the generic type of the form
-- (1 cheque, 2 and 4 card, 3 and 5 deposit or PIX); null when neither exists.
create or replace function fnTiposDasFormasReceita() returns integer[]
language sql stable as $$
    select array(
        select coalesce(
                   (select T.idTipoPagamento from finTipoPagamento T
                     where T.idFormaPagamentoAntiga = k and T.cdMeioReceita is distinct from 'ESPECIE'
                     order by not T.flAtivo, T.idTipoPagamento limit 1),
                   fnTipoPagamentoDoMeio(case when k = 1 then 'CHEQUE' when k in (2, 4) then 'CARTAO' else 'DEPOSITO' end))
          from generate_series(1, 5) k order by k)
$$;
insert into segRotinaInterna (nmRotina) values ('fntiposdasformasreceita') on conflict do nothing;

-- The role of each branch settling user, the first that holds: 1 boleto, 2 automatic debit, 3 recurrence.
-- Anyone not listed settles at the desk.
create or replace view vwPapelBaixaReceita as
select U.idPessoa, min(U.papel) as papel
  from tbgFilial B
 cross join lateral (values (B.idUsuarioBaixaBoleto, 1), (B.idUsuarioBaixaDebito, 2), (B.idUsuarioBaixaRecorrencia, 3))
       U(idPessoa, papel)
 where U.idPessoa is not null
 group by U.idPessoa;

-- Payment type of one paid invoice: settled by a boleto user, the slip's payment type of a paid boleto
-- (null without one); by a debit user, debit; by a recurrence user, recurrence with a paid recurrence, else
-- link with a paid direct sale, else recurrence; by anyone else, cash.
create or replace function fnTipoPagamentoFatura(p_idFatura integer) returns integer
language sql stable as $$
    select case coalesce(PB.papel, 0)
                when 1 then (select BU.idTipoPagamento from vwBoletoUnificado BU
                              where BU.idFatura = F.idFatura and BU.dtPago is not null limit 1)
                when 2 then fnTipoPagamentoDoMeio('DEBITO')
                when 3 then case when exists (select 1 from cntFaturaRecorrencia R where R.idFatura = F.idFatura and R.dtPago is not null)
                                      then fnTipoPagamentoDoMeio('RECORRENCIA')
                                 when exists (select 1 from cntFaturaVendaDireta V where V.idFatura = F.idFatura and V.dtPago is not null)
                                      then fnTipoPagamentoDoMeio('LINK')
                                 else fnTipoPagamentoDoMeio('RECORRENCIA') end
                else fnTipoPagamentoDoMeio('ESPECIE') end
      from cntFatura F left join vwPapelBaixaReceita PB on PB.idPessoa = F.idPessoaBaixa
     where F.idFatura = p_idFatura
$$;

-- The same for many invoices at once, one row per given invoice, in sets.
create or replace function fnTipoPagamentoFaturas(p_ids integer[]) returns table (idFatura integer, idTipo integer)
language sql stable rows 1000 as $$
    with faturas as materialized (
        select F.idFatura, coalesce(PB.papel, 0) as papel
          from cntFatura F left join vwPapelBaixaReceita PB on PB.idPessoa = F.idPessoaBaixa
         where F.idFatura = any (p_ids)
    ), boletos as (
        select BU.idFatura, min(BU.idTipoPagamento) as idTipoPagamento from vwBoletoUnificado BU
         where BU.dtPago is not null and BU.idFatura in (select Q.idFatura from faturas Q where Q.papel = 1)
         group by BU.idFatura
    ), recorrencias as (
        select distinct R.idFatura from cntFaturaRecorrencia R
         where R.dtPago is not null and R.idFatura in (select Q.idFatura from faturas Q where Q.papel = 3)
    ), vendas as (
        select distinct V.idFatura from cntFaturaVendaDireta V
         where V.dtPago is not null and V.idFatura in (select Q.idFatura from faturas Q where Q.papel = 3)
    )
    select Q.idFatura,
           case Q.papel when 1 then B.idTipoPagamento
                        when 2 then fnTipoPagamentoDoMeio('DEBITO')
                        when 3 then case when RC.idFatura is null and VD.idFatura is not null then fnTipoPagamentoDoMeio('LINK')
                                         else fnTipoPagamentoDoMeio('RECORRENCIA') end
                        else fnTipoPagamentoDoMeio('ESPECIE') end
      from faturas Q
      left join boletos B on B.idFatura = Q.idFatura
      left join recorrencias RC on RC.idFatura = Q.idFatura
      left join vendas VD on VD.idFatura = Q.idFatura
$$;

-- ---------------------------------------------------------------- revenue by regional
-- Slips are found by their invoice.
create index if not exists ix_braBoleto_idFatura on braBoleto (idFatura) where dtPago is not null;
create index if not exists ix_itauBoleto_idFatura on itauBoleto (idFatura) where dtPago is not null;
create index if not exists ix_bbBoleto_idFatura on bbBoleto (idFatura) where dtPago is not null;
create index if not exists ix_sanBoleto_idFatura on sanBoleto (idFatura) where dtPago is not null;

drop function if exists fnReceitaRegional(integer, integer, date, date, integer, integer[], integer[], integer[],
                                          integer[], integer[], integer[], integer[]);

-- Receipts of the invoices paid from p_inicio to the whole of p_fim (and, with p_retroativo > 0, the same
-- days of that many months before), settled at a branch the user sees, of a shown invoice type and regional,
-- not taken into a negotiation. p_fluxo: 1 'dd/mm/yyyy', 2 'mm/yyyy', 3 'yyyy', 0 no label. p_agrupamento:
-- 1 the branch's name, 2 its administrative branch's. Each document of a payment is shared equally among the
-- payment's invoices (the cents left go to the last) and carries the type of its form; the invoice's cash
-- line is what it was paid less its documents' shares, under the type of its settling channel.
-- p_tipo tells the groups: 1 regional and grouping name, 2 invoice type, 3 invoice type and payment type,
-- 0 all of them at once, 4 the kinds 1, 2 and 3 in one pass (nnTipo tells each row's kind); the columns of
-- other kinds are null. In each group and label the cash lines count only when their sum exceeds the
-- documents' shares; the documents always count. Empty or null key lists restrict nothing; p_contratoFilial
-- leaves out those contract branches. The user needs the screen's code.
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
          from (select FP.idFatura, PD.idPagamentoDoc, PD.idFormaPagamento, PD.vlPagamento,
                       row_number() over w as nnOrdem, count(*) over d as qtFaturas,
                       round(case when coalesce(sum(F.vlPago) over d, 0) > 0
                                  then PD.vlPagamento * coalesce(F.vlPago, 0) / sum(F.vlPago) over d
                                  else PD.vlPagamento / count(*) over d end, 2) as vlArredondado
                  from tbgPagamentoDoc PD
                  join tbgFaturaPagamento FP on FP.idPagamento = PD.idPagamento
                  join cntFatura F on F.idFatura = FP.idFatura
                 where PD.idPagamento in (select FP2.idPagamento from tbgFaturaPagamento FP2
                                            join tmpFaturaReceita Q on Q.idFatura = FP2.idFatura)
                window w as (partition by PD.idPagamentoDoc order by FP.idFatura), d as (partition by PD.idPagamentoDoc)) S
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

-- ---------------------------------------------------------------- 2021 promotion coupons
-- Invoices paid from p_inicio to the whole of p_fim, not deleted, of contracts in good standing (commercial
-- status 1 or 2) of branches the user sees, with their payment type (fnTipoPagamentoFatura's rule, for the
-- period's invoices at once); an invoice without one (a boleto user's settlement without a paid boleto) is
-- left out. Empty lists and 0 keys restrict nothing.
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
    return query execute $q$
    with pagas as materialized (
        select F.idFatura, F.cdReferencia, C.cdContrato, P.nmPessoa, FL.nmFilial
          from cntFatura F
          join cntContrato C on C.idContrato = F.idContrato
          join tbgPessoa P on P.idPessoa = C.idPessoa
          join tbgFilial FL on FL.idFilial = C.idFilial
          join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = FL.idFilialAdministrativa
          join tbgRegional R on R.idRegional = FL.idRegional
         where F.dtPago >= $1 and F.dtPago < $2
           and not F.flExcluida and F.vlPago > 0
           and C.idStatusAdimplenciaComercial in (1, 2)
           and C.idFilial = any ($3)
           and (coalesce(cardinality($4), 0) = 0 or R.idRegional = any ($4))
           and (coalesce(cardinality($5), 0) = 0 or F.idTipoFatura = any ($5))
           and (coalesce($6, 0) = 0 or FA.idFilialAdministrativa = $6)
           and (coalesce($7, 0) = 0 or C.idFilial = $7)
    ), tipos as materialized (
        select T.idFatura, T.idTipo from fnTipoPagamentoFaturas(array(select Q.idFatura from pagas Q)) T
    )
    select Q.cdContrato::varchar, Q.nmPessoa::varchar, Q.nmFilial::varchar, Q.cdReferencia::varchar,
           TP.nmTipoPagamento::varchar
      from pagas Q
      join tipos X on X.idFatura = Q.idFatura
      join finTipoPagamento TP on TP.idTipoPagamento = X.idTipo
     where coalesce(cardinality($8), 0) = 0 or TP.idTipoPagamento = any ($8)
     order by Q.nmFilial, Q.nmPessoa, Q.cdContrato, Q.cdReferencia
    $q$
    using p_inicio::timestamp, (p_fim + 1)::timestamp,
          array(select V.idFilial from tbgFilial V where fnFilialNoEscopo(V.idFilial)),
          p_regionais, p_tiposFatura, p_idFilialAdm, p_idFilial, p_tiposPagamento;
end $$;
insert into segRotinaPrograma (nmRotina) values ('fncupompromocao2021') on conflict do nothing;

-- ---------------------------------------------------------------- retroactive coupons in one call
-- The whole retroactive batch on the server, in sets: the candidates of fnCuponsRetroativosCandidatos, in
-- their order, each as SPGeraCuponsRetroativosFatura would treat it (nothing while its contract has a plan
-- invoice overdue today; otherwise the invoice's coupon and, for the contract's first candidate when the
-- contract has no coupon of a year yet, one per whole year of membership), numbered in that order. When the
-- set insert fails, the candidates are taken one at a time, each all or nothing under a savepoint, until
-- the first failure: those before it keep their coupons and the failure's text is returned in p_dsErro.
create or replace function SPGeraCuponsRetroativos(out p_qtCandidatos integer, out p_qtCupons integer,
                                                   out p_dsErro varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_momento timestamp := localtimestamp;
    v_candidato record;
    v_feito record;
begin
    p_Retorno := -1;
    p_qtCandidatos := 0;
    p_qtCupons := 0;
    if not fnChecaPermissao(array[120980041], 'Sem permissão para gerar cupons!') then
        return;
    end if;
    create temporary table if not exists tmpCandidatoCupom (
        nnOrdem integer primary key, idFatura integer not null, idContrato integer not null
    ) on commit drop;
    truncate tmpCandidatoCupom;
    insert into tmpCandidatoCupom (nnOrdem, idFatura, idContrato)
    select row_number() over (), X.idFatura, X.idContrato from fnCuponsRetroativosCandidatos() X;
    analyze tmpCandidatoCupom;
    p_qtCandidatos := (select count(*) from tmpCandidatoCupom);
    perform 1 from cntContrato K where K.idContrato in (select T.idContrato from tmpCandidatoCupom T)
     order by K.idContrato for no key update;
    begin
        with validos as (
            select T.*, row_number() over (partition by T.idContrato order by T.nnOrdem) as nnDoContrato
              from tmpCandidatoCupom T
             where not exists (select 1 from cntCupomPromocao CP where CP.idFatura = T.idFatura)
               and not exists (select 1 from cntFatura V where V.idContrato = T.idContrato and V.flPlano and not V.flExcluida
                                  and V.dtPago is null and V.dtVencimento < v_momento)
        ), comAnos as (
            -- the contract's first valid candidate earns the years, when the contract has none yet
            select T.nnOrdem, T.idFatura, T.idContrato,
                   case when T.nnDoContrato = 1
                             and not exists (select 1 from cntCupomPromocao CP
                                              where CP.idContrato = T.idContrato and CP.flCupomPorAno)
                        then fnAnosDeAdesaoCupom(T.idContrato, v_momento) else 0 end as qtAnos
              from validos T
        ), cupons as (
            select T.nnOrdem, T.idFatura, T.idContrato, a
              from comAnos T cross join lateral generate_series(0, T.qtAnos) a
             order by T.nnOrdem, a
        ), numerados as (
            select U.*, nextval('seqCupomPromocao') as nnCupom from cupons U
        )
        insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato, flCupomPorAno, flRetroativo, nnAno)
        select N.nnCupom, v_momento, N.idFatura, N.idContrato, N.a > 0, true, nullif(N.a, 0) from numerados N
         order by N.nnCupom;
        get diagnostics p_qtCupons = row_count;
        p_Retorno := p_qtCupons;
        return;
    exception when others then
        p_qtCupons := 0;
    end;
    -- One at a time: each candidate whole or not at all, stopping at the first failure.
    for v_candidato in select T.idFatura from tmpCandidatoCupom T order by T.nnOrdem loop
        begin
            select * into v_feito from SPGeraCuponsRetroativosFatura(v_candidato.idFatura);
            p_qtCupons := p_qtCupons + coalesce(v_feito.p_qtCupons, 0);
        exception when others then
            p_dsErro := left(sqlerrm, 500);
            exit;
        end;
    end loop;
    p_Retorno := p_qtCupons;
end $$;
insert into segRotinaPrograma (nmRotina) values ('spgeracuponsretroativos') on conflict do nothing;
