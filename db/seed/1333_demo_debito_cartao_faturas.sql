-- Demo automatic debit and cards on the invoices page of the contract window: contract 10003's open
-- invoice of this month goes by Itaú debit (inclusion queued, not yet sent), its next month's invoice and
-- last month's paid one by a card recurrence, and contract 10002's paid invoice of last month was paid by
-- an approved direct card sale.
insert into itauDebito (nmCedente, cdCedente, dtEmissao, dtDocumento, nnDocumento, nnNossoNumero, vlDocumento,
                        dtVencimento, idFilialEmite, idFatura, flSacadoPessoaFisica, cdCPFBancoDebito,
                        cdAgenciaBancoDebito, cdContaBancoDebito)
select 'Plano de Assistência Demonstração', '1234567', localtimestamp, F.dtVencimento, lpad(F.idFatura::text, 10, '0'),
       nextval('seqitaudebito_nnnossonumero')::text, F.vlFatura, F.dtVencimento, C.idFilial, F.idFatura, true,
       '52998224725', '0912', '45871-2'
  from cntFatura F join cntContrato C on C.idContrato = F.idContrato
 where C.cdContrato = 10003 and F.dtPago is null and F.flPlano
   and date_trunc('month', F.dtVencimento) = date_trunc('month', current_date)
   and not exists (select 1 from itauDebito D where D.idFatura = F.idFatura);

insert into itauDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)
select D.idDebito, null, '0', localtimestamp
  from itauDebito D join cntFatura F on F.idFatura = D.idFatura join cntContrato C on C.idContrato = F.idContrato
 where C.cdContrato = 10003
   and not exists (select 1 from itauDebitoArquivoRemessa Q where Q.idDebito = D.idDebito);

insert into cntRecorrencia (idContrato, dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao, dtValidadeCartao,
                            dtInicio, dtFim, vlRecorrencia, qtRecorrencia, dtGeracao, dtAceitoCliente, dtEnviado, idFilial)
select C.idContrato, 'DEMO-CLIENTE-1', 'DEMO-TOKEN-1', '4242', 'TITULAR DEMONSTRACAO', '2030-12-01',
       date_trunc('month', current_date) - interval '1 month', date_trunc('month', current_date) + interval '11 months',
       89.80, 12, localtimestamp - interval '40 days', localtimestamp - interval '40 days',
       localtimestamp - interval '40 days', C.idFilial
  from cntContrato C
 where C.cdContrato = 10003
   and not exists (select 1 from cntRecorrencia R where R.idContrato = C.idContrato);

insert into cntFaturaRecorrencia (idFatura, idRecorrencia, vlPago, dtPago)
select F.idFatura, R.idRecorrencia, F.vlPago, F.dtPago
  from cntRecorrencia R
  join cntContrato C on C.idContrato = R.idContrato
  join cntFatura F on F.idContrato = C.idContrato and F.flPlano
 where C.cdContrato = 10003
   and date_trunc('month', F.dtVencimento) in (date_trunc('month', current_date) - interval '1 month',
                                               date_trunc('month', current_date) + interval '1 month')
   and not exists (select 1 from cntFaturaRecorrencia X where X.idFatura = F.idFatura);

with venda as (
    insert into cntVendaDireta (idContrato, dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao,
                                dtValidadeCartao, vlVendaDireta, dtGerado)
    select C.idContrato, 'DEMO-CLIENTE-2', 'DEMO-TOKEN-2', '1881', 'CLIENTE DEMONSTRACAO', '11/2029', F.vlFatura,
           F.dtPago
      from cntContrato C
      join cntFatura F on F.idContrato = C.idContrato and F.flPlano and F.dtPago is not null
     where C.cdContrato = 10002
       and date_trunc('month', F.dtVencimento) = date_trunc('month', current_date) - interval '1 month'
       and not exists (select 1 from cntVendaDireta V where V.idContrato = C.idContrato)
    returning idVendaDireta, idContrato, dtGerado
), ligada as (
    insert into cntFaturaVendaDireta (idFatura, idVendaDireta)
    select F.idFatura, V.idVendaDireta
      from venda V join cntFatura F on F.idContrato = V.idContrato and F.flPlano and F.dtPago = V.dtGerado
)
insert into cntVendaDiretaTransacao (idVendaDireta, command, responseCode, orderID, transactionID, dtTransacao, dtGerado)
select V.idVendaDireta, 'Sale', '0', 'DEMO-PEDIDO-1', 'DEMO-TRANSACAO-1', V.dtGerado, V.dtGerado
  from venda V;
