-- Receipts of two days ago for "Receita Regional / Filial Administrativa" and "Cupom Promoção 2021" on
-- contract 10002, settled at the demo branch: the desk's payment of 100,00 for invoices of 60,00 and 40,00
-- with a cheque of 30,00, one invoice of each settling user (boleto with a paid Itaú boleto, debit,
-- recurrence) and a paid invoice taken into a negotiation (left out of the revenue). Every invoice carries
-- its service line and is not a plan fee.
do $$
declare
    v_dia timestamp := current_date - 2;
    v_filial integer := 1;
    v_contrato integer;
    v_boleto integer;
    v_debito integer;
    v_recorrencia integer;
    v_servico integer;
    f1 integer; f2 integer; f3 integer; f4 integer; f5 integer; f6 integer;
    p integer;
    n integer;
begin
    if exists (select 1 from cntFatura where cdReferencia = 'RR-DEMO') then
        return;
    end if;
    select C.idContrato into v_contrato from cntContrato C where C.cdContrato = 10002;
    select min(S.idServico) into v_servico from cntServico S;
    if v_contrato is null or v_servico is null or not exists (select 1 from tbgFilial where idFilial = v_filial) then
        return;
    end if;
    select idUsuarioBaixaBoleto, idUsuarioBaixaDebito, idUsuarioBaixaRecorrencia
      into v_boleto, v_debito, v_recorrencia
      from tbgFilial where idFilial = v_filial;
    if v_recorrencia is null then
        insert into tbgPessoa (nmPessoa) values ('BAIXA AUTOMÁTICA RECORRÊNCIA') returning idPessoa into v_recorrencia;
        insert into segUsuario (idPessoa, nmLogin, idFilial, flAtivo) values (v_recorrencia, 'BAIXA.RECORRENCIA', v_filial, true);
        update tbgFilial set idUsuarioBaixaRecorrencia = v_recorrencia where idFilial = v_filial;
    end if;

    -- The desk: 100,00 for 60,00 and 40,00, of which a cheque of 30,00.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                           idPessoaBaixa, idFilialBaixa)
    values (v_contrato, 2, 'RR-DEMO', v_dia, 60.00, 60.00, v_dia + interval '9 hours', false, 1, v_filial)
    returning idFatura into f1;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                           idPessoaBaixa, idFilialBaixa)
    values (v_contrato, 2, 'RR-DEMO', v_dia, 40.00, 40.00, v_dia + interval '9 hours', false, 1, v_filial)
    returning idFatura into f2;
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '9 hours', 100.00, 1)
    returning idPagamento into p;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (p, 1, 30.00);
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (f1, p), (f2, p);

    -- The settling users: boleto (a paid Itaú boleto), debit and recurrence.
    if v_boleto is not null then
        insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                               idPessoaBaixa, idFilialBaixa)
        values (v_contrato, 2, 'RR-DEMO', v_dia, 80.00, 80.00, v_dia + interval '6 hours', false, v_boleto, v_filial)
        returning idFatura into f3;
        insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtPago) values (f3, 80.00, v_dia, v_dia);
    end if;
    if v_debito is not null then
        insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                               idPessoaBaixa, idFilialBaixa)
        values (v_contrato, 2, 'RR-DEMO', v_dia, 70.00, 70.00, v_dia + interval '7 hours', false, v_debito, v_filial)
        returning idFatura into f4;
    end if;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                           idPessoaBaixa, idFilialBaixa)
    values (v_contrato, 2, 'RR-DEMO', v_dia, 90.00, 90.00, v_dia + interval '8 hours', false, v_recorrencia, v_filial)
    returning idFatura into f5;

    -- A paid invoice taken into a negotiation.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano,
                           idPessoaBaixa, idFilialBaixa)
    values (v_contrato, 2, 'RR-DEMO', v_dia, 50.00, 50.00, v_dia + interval '10 hours', false, 1, v_filial)
    returning idFatura into f6;
    insert into cntNegociacao (idFatura, idContrato, dtNegociacao) values (f6, v_contrato, v_dia)
    returning idNegociacao into n;
    insert into cntFaturaNegociacao (idNegociacao, idFatura, vlFaturaOriginal) values (n, f6, 50.00);

    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select F.idFatura, v_servico, F.vlFatura, F.vlPago from cntFatura F where F.cdReferencia = 'RR-DEMO';
end $$;
