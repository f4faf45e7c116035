-- Demo data of "Caixa Analítico Unificado" (Relatórios de Caixa): the screen's operation codes, and one day
-- of receipts (the day the demo is loaded) at MATRIZ - CENTRO: plan fees, card, cemetery maintenance and plot
-- sale, adhesion, negotiation and telemedicine, the optical shop, top-ups and an allotment instalment, a
-- cheque paying two invoices, half-cheque and card payments, boletos received at the desk (paid by the bank
-- and not yet), a settlement by the branch's debit user, and bank return rows with their fees.

-- Operation codes: the screen (granted to the administrators) and the limits a cashier may be given.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (105115000, 'Caixa Analítico Unificado', 'Relatório de caixa analítico unificado'),
        (105115001, 'Caixa Analítico Unificado - Lançar no Nerval', null),
        (105115002, 'Caixa Analítico Unificado - Alterar lançamento', null),
        (105115004, 'Caixa Analítico Unificado - Relatório NOVO', null),
        (105010004, 'Caixa Analítico - Somente o próprio usuário', 'Limita a lista de usuários ao usuário logado'),
        (105340010, 'Caixa Analítico - Período de 1 dia', 'Limita o período do relatório a 1 dia'),
        (107051032, 'Caixa Analítico - Período de 30 dias', 'Limita o período do relatório a 30 dias')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105115000, 105115001, 105115002, 105115004)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The desk's payment types of the demo, each on one old form of payment (1 cheque, 2 and 4 card, 3 and 5
-- deposit or PIX) as the documents record it; cash keeps none. Documents already written follow them.
update tbgPagamentoDoc set idFormaPagamento = case idFormaPagamento when 2 then 1 when 3 then 2 when 6 then 3
                                                                   else idFormaPagamento end
 where idFormaPagamento in (2, 3, 6)
   and exists (select 1 from finTipoPagamento where idTipoPagamento = 6 and idFormaPagamentoAntiga = 2);
update finTipoPagamento set idFormaPagamentoAntiga = case idTipoPagamento when 1 then null when 2 then 2 when 3 then 4
                                                                          when 4 then 5 when 5 then 3 when 6 then 1 end
 where idTipoPagamento between 1 and 6
   and exists (select 1 from finTipoPagamento where idTipoPagamento = 6 and idFormaPagamentoAntiga = 2);

do $$
declare
    v_dia timestamp := current_date;
    v_filial integer := 1;
    v_boleto integer;
    v_debito integer;
    f1 integer; f2 integer; f3 integer; f4 integer; f5 integer; f6 integer; f7 integer; f8 integer; f9 integer;
    f10 integer; f11 integer; f12 integer;
    p1 integer; p2 integer; p3 integer;
    b integer;
begin
    if exists (select 1 from cntFatura where cdReferencia = 'CX-DEMO') then
        return;
    end if;
    if not exists (select 1 from tbgFilial where idFilial = v_filial) then
        return;
    end if;

    -- The branch's settlement users of boleto returns and automatic debits.
    insert into tbgPessoa (nmPessoa) values ('BAIXA AUTOMÁTICA BOLETOS') returning idPessoa into v_boleto;
    insert into tbgPessoa (nmPessoa) values ('BAIXA AUTOMÁTICA DÉBITOS') returning idPessoa into v_debito;
    insert into segUsuario (idPessoa, nmLogin, idFilial, flAtivo) values (v_boleto, 'BAIXA.BOLETO', v_filial, true),
                                                                      (v_debito, 'BAIXA.DEBITO', v_filial, true);
    update tbgFilial set idUsuarioBaixaBoleto = v_boleto, idUsuarioBaixaDebito = v_debito where idFilial = v_filial;

    -- Plan fees settled at the desk by the administrator (1) and by ANA.MOREIRA (2).
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 2, 'CX-DEMO', v_dia + interval '5 days', 89.90, 89.90, v_dia + interval '9 hours', 1, v_filial)
    returning idFatura into f1;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 2, 'CX-DEMO', v_dia + interval '5 days', 120.00, 120.00, v_dia + interval '9 hours 10 minutes', 1, v_filial)
    returning idFatura into f2;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (5, 2, 'CX-DEMO', v_dia + interval '5 days', 100.00, 100.00, v_dia + interval '10 hours', 2, v_filial)
    returning idFatura into f3;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select f.id, 1, f.vl, f.vl from (values (f1, 89.90), (f2, 120.00), (f3, 100.00)) f(id, vl)
    on conflict do nothing;
    -- Card fee, adhesion and negotiation.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 3, 'CX-DEMO', v_dia, 15.00, 15.00, v_dia + interval '10 hours 30 minutes', 1, v_filial) returning idFatura into f4;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 14, 'CX-DEMO', v_dia, 50.00, 50.00, v_dia + interval '11 hours', 2, v_filial) returning idFatura into f5;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (5, 18, 'CX-DEMO', v_dia, 240.00, 240.00, v_dia + interval '11 hours 20 minutes', 1, v_filial) returning idFatura into f6;
    insert into cntNegociacao (idFatura, idContrato) values (f6, 5);
    -- Cemetery maintenance and plot sale.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (null, 10, 'CX-DEMO', v_dia, 60.00, 60.00, v_dia + interval '14 hours', 1, v_filial) returning idFatura into f7;
    insert into cmtFaturaCarne (idCarne, idFatura) select min(idCarne), f7 from cmtCarne having min(idCarne) is not null;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (null, 12, 'CX-DEMO', v_dia, 1500.00, 1500.00, v_dia + interval '14 hours 30 minutes', 1, v_filial) returning idFatura into f8;
    insert into cmtFaturaVenda (idVenda, idFatura) select min(idVenda), f8 from cmtVenda having min(idVenda) is not null;
    -- Settled by the branch's debit user.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (3, 2, 'CX-DEMO', v_dia, 75.00, 75.00, v_dia + interval '6 hours', v_debito, v_filial) returning idFatura into f9;

    -- Boletos received at the desk by ANA.MOREIRA: one paid by the bank the same day (its return rows with
    -- fees), one not yet paid.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (4, 2, 'CX-DEMO', v_dia + interval '10 days', 95.00, 95.00, v_dia + interval '16 hours', v_boleto, v_filial)
    returning idFatura into f10;
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura)
    values (6, 2, 'CX-DEMO', v_dia + interval '10 days', 110.00) returning idFatura into f11;
    insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtEmissao, nnNossoNumero, dtPago, vlLiquido)
    values (f10, 95.00, v_dia + interval '10 days', v_dia - interval '20 days', '19200001', v_dia + interval '16 hours', 93.50)
    returning idBoleto into b;
    insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao)
    values (f10, b, 3, 2, v_filial, v_dia + interval '9 hours 30 minutes');
    insert into itauBoletoArquivoRetorno (idBoleto, flBoletoPago, vlTarifa, dtRetorno)
    values (b, false, 0.50, v_dia + interval '15 hours'), (b, true, 1.50, v_dia + interval '16 hours');
    insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtEmissao, nnNossoNumero)
    values (f11, 110.00, v_dia + interval '10 days', v_dia - interval '20 days', '19200002') returning idBoleto into b;
    insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao)
    values (f11, b, 3, 2, v_filial, v_dia + interval '15 hours');
    -- A boleto of the bank paid with no desk, its fee in the return file.
    insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)
    values (2, 2, 'CX-DEMO', v_dia + interval '3 days', 89.90, 89.90, v_dia + interval '7 hours', v_boleto, v_filial)
    returning idFatura into f12;
    insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtEmissao, nnNossoNumero, dtPago, vlLiquido)
    values (f12, 89.90, v_dia + interval '3 days', v_dia - interval '20 days', '19200003', v_dia + interval '7 hours', 88.40)
    returning idBoleto into b;
    insert into itauBoletoArquivoRetorno (idBoleto, flBoletoPago, vlTarifa, dtRetorno) values (b, true, 1.50, v_dia + interval '7 hours');

    -- Every contract invoice of the day carries its service line, and none is a plan fee of the global launch
    -- (the demo contracts' launch windows stay as their own demo set them).
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select F.idFatura, 1, F.vlFatura, F.vlPago from cntFatura F
     where F.cdReferencia = 'CX-DEMO' and F.idContrato is not null
       and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
    update cntFatura set flPlano = false where cdReferencia = 'CX-DEMO' and idContrato is not null;

    -- Payments handed in at the desk: a cheque for two invoices (drawn 89.90 and 60.00 of a cheque line),
    -- half of a plan fee by cheque, the adhesion by card.
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '9 hours', 149.90, 1) returning idPagamento into p1;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, dsObservacoes)
    values (p1, 1, 149.90, 'CHEQUE 000123 - BANCO DO BRASIL');
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (f1, p1), (f7, p1);
    insert into finPagamento (dtPagamento, vlPagamento, idUsuario, idTipoPagamento)
    values (v_dia + interval '9 hours', 149.90, 1, 6) returning idPagamento into p3;
    insert into finFaturaPagamento (idFatura, idPagamento, vlPago) values (f1, p3, 89.90), (f7, p3, 60.00);
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '10 hours', 100.00, 2) returning idPagamento into p2;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, dsObservacoes) values (p2, 1, 50.00, 'CHEQUE 000456');
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (f3, p2);
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '11 hours', 50.00, 2) returning idPagamento into p2;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, cdAUT, cd4DigitosCartao) values (p2, 2, 50.00, '123456', '4321');
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (f5, p2);

    -- Side businesses: an optical-shop invoice, two top-ups, an allotment instalment paid by PIX and a
    -- telemedicine invoice.
    update tbgFilial set idAgenciaLentavia = 9001 where idFilial = v_filial and idAgenciaLentavia is null
       and exists (select 1 from dbOS.Agencia where idAgencia = 9001);
    update segUsuario set idUsuarioLentavia = 9001 where idPessoa = 1 and idUsuarioLentavia is null
       and exists (select 1 from dbOS.segUsuario where idUsuario = 9001);
    update dbOS.Fatura set dtPagamento = v_dia + interval '12 hours', vlPago = vlFatura, idUsuario = 9001, idAgenciaBaixa = 9001
     where idFatura = 9001 and dtPagamento is null;
    insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN, cdCompraRV)
    values (v_dia + interval '13 hours', 20.00, 2, v_filial, 'VIVO', false, 192001),
           (v_dia + interval '13 hours 15 minutes', 35.00, 2, v_filial, 'CLARO', false, 192002);
    update dbLoteamento.fatura set dtPago = v_dia + interval '15 hours', vlPago = vlFatura, idUsuarioBaixa = 1, idFilialBaixa = v_filial
     where idFatura = 9002 and dtPago is null;
    if found and exists (select 1 from dbLoteamento.finTipoPagamento where idTipoPagamento = 9002) then
        insert into dbLoteamento.finPagamento (dtPagamento, vlPagamento, idUsuario) values (v_dia + interval '15 hours', 850.00, 1)
        returning idPagamento into p2;
        insert into dbLoteamento.finPagamentoDoc (idPagamento, vlPagamento, idTipoPagamento, dsObservacao) values (p2, 850.00, 9002, 'PIX');
        insert into dbLoteamento.finFaturaPagamento (idPagamento, idFatura) values (p2, 9002);
    end if;
    update dbTavoroSaude.cntFatura set dtPago = v_dia + interval '15 hours 30 minutes', vlPago = vlFatura
     where idFatura = 9002 and dtPago is null;
    if found then
        insert into teleContratoZidazi (idContratoZidazi, idFaturaZidazi, idPessoaBaixa, idFilialBaixa)
        select idContrato, idFatura, 1, v_filial from dbTavoroSaude.cntFatura where idFatura = 9002;
    end if;
end $$;
