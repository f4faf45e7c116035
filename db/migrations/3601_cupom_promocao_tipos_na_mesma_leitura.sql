-- The 2021 promotion's coupon list: the payment type of each listed invoice is worked out beside it, from the
-- period's paid invoices already read (their settling user's role, the paid boletos, recurrences and direct
-- sales of those invoices), instead of handing every key to fnTipoPagamentoFaturas as an array that reads the
-- invoices again. The same rule, rows, columns and checks; rows alike in branch, holder, contract and reference
-- come in the order of their payment type's name.

-- Invoices paid from p_inicio to the whole of p_fim, not deleted, of contracts in good standing (commercial
-- status 1 or 2) of branches the user sees, with their payment type (fnTipoPagamentoFatura's rule); an invoice
-- without one (a boleto user's settlement without a paid boleto) is left out. Empty lists and 0 keys restrict
-- nothing.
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
        select F.idFatura, F.cdReferencia, C.cdContrato, P.nmPessoa, FL.nmFilial, coalesce(PB.papel, 0) as papel
          from cntFatura F
          join cntContrato C on C.idContrato = F.idContrato
          join tbgPessoa P on P.idPessoa = C.idPessoa
          join tbgFilial FL on FL.idFilial = C.idFilial
          join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = FL.idFilialAdministrativa
          join tbgRegional R on R.idRegional = FL.idRegional
          left join vwPapelBaixaReceita PB on PB.idPessoa = F.idPessoaBaixa
         where F.dtPago >= $1 and F.dtPago < $2
           and not F.flExcluida and F.vlPago > 0
           and C.idStatusAdimplenciaComercial in (1, 2)
           and C.idFilial = any ($3)
           and (coalesce(cardinality($4), 0) = 0 or R.idRegional = any ($4))
           and (coalesce(cardinality($5), 0) = 0 or F.idTipoFatura = any ($5))
           and (coalesce($6, 0) = 0 or FA.idFilialAdministrativa = $6)
           and (coalesce($7, 0) = 0 or C.idFilial = $7)
    ), boletos as (
        select BU.idFatura, min(BU.idTipoPagamento) as idTipoPagamento
          from vwBoletoUnificado BU join pagas Q on Q.idFatura = BU.idFatura and Q.papel = 1
         where BU.dtPago is not null
         group by BU.idFatura
    ), recorrencias as (
        select distinct R.idFatura from cntFaturaRecorrencia R join pagas Q on Q.idFatura = R.idFatura and Q.papel = 3
         where R.dtPago is not null
    ), vendas as (
        select distinct V.idFatura from cntFaturaVendaDireta V join pagas Q on Q.idFatura = V.idFatura and Q.papel = 3
         where V.dtPago is not null
    )
    select Q.cdContrato::varchar, Q.nmPessoa::varchar, Q.nmFilial::varchar, Q.cdReferencia::varchar,
           TP.nmTipoPagamento::varchar
      from pagas Q
      left join boletos B on B.idFatura = Q.idFatura
      left join recorrencias RC on RC.idFatura = Q.idFatura
      left join vendas VD on VD.idFatura = Q.idFatura
      join finTipoPagamento TP
        on TP.idTipoPagamento = case Q.papel when 1 then B.idTipoPagamento
                                             when 2 then $9
                                             when 3 then case when RC.idFatura is null and VD.idFatura is not null
                                                              then $11 else $10 end
                                             else $12 end
     where coalesce(cardinality($8), 0) = 0 or TP.idTipoPagamento = any ($8)
     order by Q.nmFilial, Q.nmPessoa, Q.cdContrato, Q.cdReferencia, TP.nmTipoPagamento
    $q$
    using p_inicio::timestamp, (p_fim + 1)::timestamp,
          array(select V.idFilial from tbgFilial V where fnFilialNoEscopo(V.idFilial)),
          p_regionais, p_tiposFatura, p_idFilialAdm, p_idFilial, p_tiposPagamento,
          fnTipoPagamentoDoMeio('DEBITO'), fnTipoPagamentoDoMeio('RECORRENCIA'), fnTipoPagamentoDoMeio('LINK'),
          fnTipoPagamentoDoMeio('ESPECIE');
end $$;
insert into segRotinaPrograma (nmRotina) values ('fncupompromocao2021') on conflict do nothing;
