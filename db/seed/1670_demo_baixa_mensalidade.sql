-- The plan page of the desk: contract 10001 gets two referral discounts of 5 % on its current month, from two
-- sales referred to contract 10002.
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
begin
    select idContrato into v_contrato from cntContrato where cdContrato = 10001;
    if v_contrato is null or exists (select 1 from comVendaIndicacao where idContratoIndicado = v_contrato) then
        return;
    end if;
    for i in 1..2 loop
        insert into cpdSolicitacao (dtSolicitacao, dtAtendida) values (localtimestamp - interval '10 days', localtimestamp - interval '9 days')
        returning idSolicitacao into v_sol;
        insert into comVenda (cdContrato, idSolicitacao, flExcluida) values (10002, v_sol, false) returning idVenda into v_venda;
        insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto, flAdesaoBaixa)
        values (v_venda, 1, v_contrato, v_ref, true);
    end loop;

end $$;
