-- What the desk's funeral and pre-contract frames read and write beyond their tables.

-- The invoices of the funeral service orders with the order's debt agreement, when one covers them.
create or replace view vwFaturaComAcordoOS as
select F.idFatura, F.idContrato, F.cdReferencia, F.vlFatura, F.dtVencimento,
       coalesce(F.dtVencimentoOriginal, F.dtVencimento) as dtVencimentoOriginal,
       coalesce((select max(FA.idAcordo) from funFaturaAcordoOS FA where FA.idFatura = F.idFatura), F.idAcordo) as idAcordo,
       F.flPlano, F.dsArqRemessa, F.idTipoFatura,
       (select B.idBoleto from vwUltimoBoletoUnificado B where B.idFatura = F.idFatura) as idBoleto,
       F.dtPago, F.vlPago, F.idPessoaBaixa, F.flExcluida
  from cntFatura F;

-- A pre-contract's adhesion invoice was settled: the referral that brought the sale has its adhesion paid,
-- which releases the referrer's discount.
create or replace function SPUcomVendaIndicacaoAdesao(p_idVendaIndicacao integer, p_flAdesaoBaixa boolean,
                                                      out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    update comVendaIndicacao set flAdesaoBaixa = coalesce(p_flAdesaoBaixa, true)
     where idVendaIndicacao = p_idVendaIndicacao;
    if not found then
        perform fnAvisa('Indicação ' || coalesce(p_idVendaIndicacao::varchar, '?') || ' não encontrada.');
        return;
    end if;
    p_Retorno := 0;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spucomvendaindicacaoadesao') on conflict do nothing;
