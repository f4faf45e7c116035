-- The audit trail of chosen invoices: one row per event that touched them, read from what the database
-- keeps of each fact. The invoice's last change (login and moment kept on the invoice), the paid
-- boletos and debits of every bank as their return files settled them, the paid card recurrences and
-- the direct card sales that paid the invoice.
create or replace function fnHistoricoFaturas(p_idFaturas integer[])
returns table (idRegistro integer, dtEvento timestamp, cdReferencia varchar, nmLogin varchar, nmUsuario varchar,
               dsTipo varchar, dtVencimento timestamp, vlFatura numeric, dtPago timestamp, vlPago numeric,
               UsuarioBaixa varchar, FilialBaixa varchar, UsuarioAudita varchar, idFatura integer,
               cdContrato varchar, idContrato integer)
language sql stable as $$
with f as (
    select F.*, C.cdContrato::varchar as cdContratoTexto
      from cntFatura F
      join cntContrato C on C.idContrato = F.idContrato
     where F.idFatura = any (p_idFaturas)
), boleto as (
    select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from braBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from itauBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from bbBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from sanBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from braBoletoCemiterio where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from sanBoletoCemiterio where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from graBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from safraBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from sofisaBoleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from c6Boleto where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from itauBoletoQuietara where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from sanBoletoQuietara where dtPago is not null
    union all select idBoleto, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from caixaBoletoVelmora where dtPago is not null
), debito as (
    select idDebito, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from caixaDebito where dtPago is not null
    union all select idDebito, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from braDebito where dtPago is not null
    union all select idDebito, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from itauDebito where dtPago is not null
    union all select idDebito, idFatura, dtProcessamento, idUsuarioProcessa, dtPago, vlLiquido from bbDebito where dtPago is not null
), eventos as (
    -- The invoice's last change, by the login kept on it.
    select f.idFatura as idRegistro, f.dtAlteracao as dtEvento, f.idFatura,
           upper(f.nmLoginAlteracao)::varchar as nmLogin, ua.nmUsuario::varchar as nmUsuario,
           'ALTERAÇÃO'::varchar as dsTipo, f.dtPago, f.vlPago,
           ub.nmUsuario::varchar as UsuarioBaixa, fb.nmFilial::varchar as FilialBaixa
      from f
      left join vwUsuario ua on lower(ua.nmLogin) = lower(f.nmLoginAlteracao)
      left join vwUsuario ub on ub.idUsuario = f.idPessoaBaixa
      left join tbgFilial fb on fb.idFilial = f.idFilialBaixa
     where f.dtAlteracao is not null
    union all
    select b.idBoleto, b.dtProcessamento, b.idFatura, u.nmLogin::varchar, u.nmUsuario::varchar,
           'PROC. BOLETO', b.dtPago, b.vlLiquido, '-', '-'
      from boleto b
      left join vwUsuario u on u.idUsuario = b.idUsuarioProcessa
     where b.idFatura = any (p_idFaturas)
    union all
    select d.idDebito, d.dtProcessamento, d.idFatura, u.nmLogin::varchar, u.nmUsuario::varchar,
           'PROC. DEBITO', d.dtPago, d.vlLiquido, '-', '-'
      from debito d
      left join vwUsuario u on u.idUsuario = d.idUsuarioProcessa
     where d.idFatura = any (p_idFaturas)
    union all
    select t.idRecorrenciaTransacao, t.dtGerado, fr.idFatura, u.nmLogin::varchar, u.nmUsuario::varchar,
           'PROC. RECORRENCIA', t.dtTransacao, fr.vlPago, '-', '-'
      from cntFaturaRecorrencia fr
      join cntRecorrenciaTransacao t on t.idRecorrencia = fr.idRecorrencia and t.transactionID = fr.transactionId
      left join vwUsuario u on u.idUsuario = t.idUsuario
     where fr.idFatura = any (p_idFaturas) and fr.dtPago is not null and not t.flCancelamento
    union all
    select t.idVendaDiretaTransacao, t.dtGerado, fv.idFatura, null::varchar, null::varchar,
           'PROC. VEND.DIRETA', t.dtTransacao, v.vlVendaDireta, '-', '-'
      from cntFaturaVendaDireta fv
      join cntVendaDireta v on v.idVendaDireta = fv.idVendaDireta
      join cntVendaDiretaTransacao t on t.idVendaDireta = v.idVendaDireta
      join cntFatura pf on pf.idFatura = fv.idFatura
     where fv.idFatura = any (p_idFaturas) and pf.dtPago is not null and t.dtTransacao is not null
)
select distinct e.idRegistro, e.dtEvento, f.cdReferencia, e.nmLogin, e.nmUsuario, e.dsTipo, f.dtVencimento,
       f.vlFatura, e.dtPago, e.vlPago, e.UsuarioBaixa, e.FilialBaixa, null::varchar as UsuarioAudita,
       f.idFatura, f.cdContratoTexto, f.idContrato
  from eventos e
  join f on f.idFatura = e.idFatura
 order by f.idFatura, e.dtEvento
$$;
