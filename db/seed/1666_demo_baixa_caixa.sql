-- The cash desk's forms of payment and the banks a deposit or PIX may come from.
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, idFormaPagamentoAntiga, flExigeDadosDeposito,
                              flExigeDadosCartao, flExibeNaTelaDeBaixa)
overriding system value values
    (2, 'CARTÃO DE CRÉDITO', 3, false, true, true),
    (3, 'CARTÃO DE DÉBITO', 4, false, true, true),
    (4, 'PIX', 5, true, false, true),
    (5, 'DEPÓSITO BANCÁRIO', 6, true, false, true),
    (6, 'CHEQUE', 2, false, false, true)
on conflict (idTipoPagamento) do nothing;

insert into tbgBanco (idBanco, nmBanco, flGeraRemessa) overriding system value values
    (7101, 'CAIXA ECONÔMICA FEDERAL', false), (7102, 'BANCO DO BRASIL', false), (7103, 'BRADESCO', false),
    (7104, 'ITAÚ', false), (7105, 'NUBANK', false)
on conflict (idBanco) do nothing;
update tbgBanco set flExibeNaTelaDeBaixa = true where idBanco in (7001, 7101, 7102, 7103, 7104, 7105);

-- Boleto on screen for every branch, for users who hold it.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 120460001, 'Baixa de Faturas - Boleto em tela na filial restrita', 1
 where not exists (select 1 from segOperacao o where o.cdOperacao = 120460001);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 120460001
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Boleto on screen at the desk, off until the administration turns it on.
insert into cntParametro (idParametro, nmParametro, dsParametro, vlBoolean)
overriding system value
values (9333, 'BOLETO EM TELA NA BAIXA', 'Oferece o boleto da fatura na tela da baixa de faturas', false)
on conflict (idParametro) do nothing;
