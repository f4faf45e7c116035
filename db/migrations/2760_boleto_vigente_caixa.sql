-- The boletos an invoice may still be paid by (none withdrawn by a '02' remittance movement), of every bank,
-- as one set: a report picks each invoice's current one (latest issue, then highest id, as
-- vwUltimoBoletoUnificado does) for all the invoices of a period at once, joining the banks' tables to the
-- period's invoices instead of looking every invoice up in each table. With the bank's name as the cash
-- report shows it and the column of vwBoletoArquivoRetornoPago that holds the bank's return rows.
create or replace view vwBoletoVigenteCaixa as
select X.idFatura, X.idBanco, X.idBoleto, X.dtEmissao, X.dtPago,
       case X.idBanco when 2 then 'BRADESCO' when 3 then 'ITAU' when 4 then 'B.BRASIL' when 5 then 'SANTANDER'
                      when 6 then 'BRADESCO CEMITERIO' when 7 then 'SANTANDER CEMITERIO' when 9 then 'GRAFENO'
                      when 13 then 'SAFRA' when 14 then 'SOFISA' when 15 then 'C6 BANK' when 17 then 'QUIETARA - ITAU'
                      when 18 then 'QUIETARA - SANTANDER' when 19 then 'FUN. FENDRAL - CAIXA'
                      when 26 then 'BMP MONEY PLUS' when 27 then 'BV VOTORANTIM' when 28 then 'QI TECH'
                      else coalesce((select upper(BA.nmBanco) from tbgBanco BA where BA.idBanco = X.idBanco), '') end::text
           as BancoBoleto,
       case when X.idBanco = 3 then 1 when X.idBanco = 2 then 2 when X.idBanco = 4 then 3 when X.idBanco = 5 then 4
            when X.idBanco = 6 then 5 when X.idBanco = 7 then 7 when X.idBanco = 9 then 8 when X.idBanco = 13 then 9
            when X.idBanco = 14 then 10 when X.idBanco = 15 then 11 when X.fin then 12 when X.idBanco = 17 then 13
            when X.idBanco = 18 then 14 when X.idBanco = 19 then 15 end as nnColuna
  from (
    select B.idFatura, 2 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from braBoleto B
     where not exists (select 1 from braBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 3 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from itauBoleto B
     where not exists (select 1 from itauBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 4 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from bbBoleto B
     where not exists (select 1 from bbBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 5 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from sanBoleto B
     where not exists (select 1 from sanBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 6 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from braBoletoCemiterio B
     where not exists (select 1 from braBoletoCemiterioArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 7 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from sanBoletoCemiterio B
     where not exists (select 1 from sanBoletoCemiterioArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 9 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from graBoleto B
     where not exists (select 1 from graBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 13 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from safraBoleto B
     where not exists (select 1 from safraBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 14 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from sofisaBoleto B
     where not exists (select 1 from sofisaBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 15 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from c6Boleto B
     where not exists (select 1 from c6BoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 17 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from itauBoletoQuietara B
     where not exists (select 1 from itauBoletoQuietaraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 18 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from sanBoletoQuietara B
     where not exists (select 1 from sanBoletoQuietaraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, 19 as idBanco, B.idBoleto, B.dtEmissao, B.dtPago, false as fin from caixaBoletoVelmora B
     where not exists (select 1 from caixaBoletoVelmoraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
    union all
    select B.idFatura, B.idBanco, B.idBoleto, B.dtEmissao, B.dtPago, true as fin from finBoleto B
     where not exists (select 1 from finBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
  ) X;
