-- Demo data of "Receita Regional / Filial Administrativa" (both screens) and "Cupom Promoção 2021": the
-- screens' operation codes, the payment types the revenue report names, the demo branch's regional shown
-- in revenue reports (the day of receipts of the unified cash demo is what they report), and an account of
-- the accounting system with its postings of the month.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (109000032, 'Receitas Corporativas', 'Receita por regional e filial administrativa'),
        (109000149, 'Cupom - Promoção 2021', 'Faturas pagas que ganham cupom na promoção 2021')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000032, 109000149)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Payment types the revenue report writes itself (documents, debit, link and recurrence).
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento) overriding system value values
    (7, 'Débito'), (8, 'Cheque'), (9, 'Depósito Bancário/PIX'), (10, 'Link/Cartão'), (11, 'Recorrência')
on conflict (idTipoPagamento) do nothing;

-- The demo branch's regional appears in revenue reports.
update tbgRegional set flExibeReceitaRegional = true
 where idRegional in (select idRegional from tbgFilial where idFilial = 1) and not coalesce(flExibeReceitaRegional, false);

-- An account shown in revenue reports, its event and the month's postings at the demo branch.
do $$
begin
    if not exists (select 1 from tbgFilial where idFilial = 1)
       or exists (select 1 from dbNERVAL.vkdCONTAANALITICA where idCLASSIFICACAO = 22801) then
        return;
    end if;
    insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flExibeReceitaTessar)
    values (22801, '3.1.01.001', 'RECEITA DE SERVIÇOS AVULSOS', true),
           (22802, '1.1.01.001', 'CAIXA GERAL', false);
    insert into dbNERVAL.vkdFilial (idFilial, nmFilial)
    select F.idFilial, left(F.nmFilial, 60) from tbgFilial F where F.idFilial = 1
    on conflict (idFilial) do nothing;
    insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO, idCONTACREDITO, idCONTADEBITO)
    values (22801, 'RSA', 'RECEITA DE SERVIÇO AVULSO', 22801, 22802)
    on conflict (idEVENTO) do nothing;
    insert into dbNERVAL.vkdLANCAMENTO (idEVENTO, idCONTADEBITO, idCONTACREDITO, idFilial, idFilialEfetiva, dsHistorico,
                                        vlLANCAMENTO, flEfetiva, dtLANCAMENTO, idFilialOrigem, idUsuarioLancamento,
                                        dtEFETIVACAO)
    values (22801, 22802, 22801, 1, 1, 'SERVIÇO AVULSO - DEMONSTRAÇÃO', 300.00, true, current_date, 1, 1, current_date),
           (22801, 22801, 22802, 1, 1, 'ESTORNO PARCIAL - DEMONSTRAÇÃO', 50.00, true, current_date, 1, 1, current_date);
end $$;
