-- Demo data of "Boletos Recebidos - CORBAN" and "Documentos da Baixa": their operation codes, and on the
-- unified cash report's demo day an invoice with two paid boletos, a boleto received the day before and
-- paid today, and a PIX document without deposit bank.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (107052000, 'Boletos Recebidos - CORBAN', 'Relatório dos boletos recebidos nos caixas'),
        (105340001, 'Documentos da Baixa', 'Relatório dos documentos registrados nas baixas')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (107052000, 105340001)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_dia timestamp := current_date;
    v_filial integer := 1;
    f integer;
    b integer;
    p integer;
begin
    if not exists (select 1 from cntFatura where cdReferencia = 'CX-DEMO')
       or exists (select 1 from cntFatura where cdReferencia = 'CX-BETA') then
        return;
    end if;
    -- A plan fee paid by two boletos of the bank (the second one later, by PIX at the bank).
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 2, 'CX-BETA', v_dia + interval '2 days', 130.00, 130.00, v_dia + interval '8 hours', 1, v_filial)
    returning idFatura into f;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (f, 1, 130.00, 130.00) on conflict do nothing;
    insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtEmissao, nnNossoNumero, dtPago, vlLiquido)
    values (f, 130.00, v_dia + interval '2 days', v_dia - interval '30 days', '21800001', v_dia + interval '8 hours', 128.50),
           (f, 130.00, v_dia + interval '2 days', v_dia - interval '25 days', '21800002', v_dia + interval '8 hours 5 minutes', 128.50);

    -- A boleto received at the desk the day before, paid by the bank and settled today.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (3, 2, 'CX-BETA', v_dia + interval '4 days', 99.00, 99.00, v_dia + interval '12 hours', 1, v_filial)
    returning idFatura into f;
    insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtEmissao, nnNossoNumero, dtPago, vlLiquido, cdCodBarras)
    values (f, 99.00, v_dia + interval '4 days', v_dia - interval '20 days', '21800003', v_dia + interval '12 hours', 97.50,
            '34191790010104351004791020150008291070026000')
    returning idBoleto into b;
    insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao)
    values (f, b, 3, 2, v_filial, v_dia - interval '1 day' + interval '17 hours');

    -- A fee paid at the desk by PIX with no deposit bank recorded.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (6, 2, 'CX-BETA', v_dia, 70.00, 70.00, v_dia + interval '13 hours', 2, v_filial)
    returning idFatura into f;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (f, 1, 70.00, 70.00) on conflict do nothing;
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '13 hours', 70.00, 2) returning idPagamento into p;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, nmDepositante, dtDeposito)
    values (p, 3, 70.00, 'CLIENTE PIX', v_dia);
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (f, p);
end $$;
