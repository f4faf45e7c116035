-- The plan page of the desk: contract 10001 gets two referral discounts of 5 % on its current month and a
-- negotiation invoice that covers two old months.
insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, vlPorcentagem) overriding system value values
    (1, 'INDICOU, GANHOU 5%', 5.00)
on conflict (idPromocaoGanhou) do nothing;
select setval(pg_get_serial_sequence('compromocaoindicouganhou', 'idpromocaoganhou'),
              greatest(100, (select max(idPromocaoGanhou) from comPromocaoIndicouGanhou)));

do $$
declare
    v_contrato integer;
    v_ref varchar := to_char(current_date, 'MM/YYYY');
    v_sol integer;
    v_venda integer;
    v_neg integer;
    v_fneg integer;
    v_f1 integer;
    v_f2 integer;
begin
    select idContrato into v_contrato from cntContrato where cdContrato = 10001;
    if v_contrato is null or exists (select 1 from comVendaIndicacao where idContratoIndicado = v_contrato) then
        return;
    end if;
    for i in 1..2 loop
        insert into cpdSolicitacao (dtSolicitacao, dtAtendida) values (localtimestamp - interval '10 days', localtimestamp - interval '9 days')
        returning idSolicitacao into v_sol;
        insert into comVenda (cdContrato, idSolicitacao, flExcluida) values (null, v_sol, false) returning idVenda into v_venda;
        insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto, flAdesaoBaixa)
        values (v_venda, 1, v_contrato, v_ref, true);
    end loop;

    -- Two old months negotiated into one invoice due next month.
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    values (v_contrato, '01/2021', '2021-01-10', 49.90, true, 2) returning idFatura into v_f1;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    values (v_contrato, '02/2021', '2021-02-10', 49.90, true, 2) returning idFatura into v_f2;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    values (v_contrato, to_char(current_date + interval '2 months', 'MM/YYYY'), current_date + interval '2 months', 80.00, true, 18)
    returning idFatura into v_fneg;
    insert into cntNegociacao (idFatura, idContrato) values (v_fneg, v_contrato) returning idNegociacao into v_neg;
    insert into cntFaturaNegociacao (idNegociacao, idFatura, vlFaturaOriginal) values (v_neg, v_f1, 49.90), (v_neg, v_f2, 49.90);
end $$;
