-- Demo rows of the cemetery at the cash desk: the interest and fine rates, contract status, a plot sale
-- with late instalments, a maintenance booklet with this year's annual instalment and a debt agreement,
-- and promotion coupons of a natural-person holder.

insert into cmtParametroJurosMulta (flManutencao, prJuros, prMulta)
select v.m, v.j, v.p from (values (false, 1.0, 2.0), (true, 1.0, 2.0)) v(m, j, p)
 where not exists (select 1 from cmtParametroJurosMulta P where P.flManutencao = v.m);

insert into cmtStatus (idStatus, nmStatus, flAtivo) overriding system value values
    (1, 'ATIVO', true), (2, 'CANCELADO', false)
on conflict do nothing;
select setval(pg_get_serial_sequence('cmtstatus', 'idstatus'), greatest(2, (select max(idStatus) from cmtStatus)));
update CmtContrato set idStatus = 1 where idContrato in (16791, 16792, 16793) and idStatus is null;

-- A plot sale of the first cemetery contract: two instalments late, one to come.
insert into cmtVenda (idVenda, idContrato, cdVenda, idPessoaCompra, idFilial, idLogradouro, nnEndereco, dtVenda)
overriding system value
select 16860, 16791, 5001, 16791, 1679, (select idLogradouro from tbgFilial where idFilial = 1), '45',
       localtimestamp - interval '4 months'
 where exists (select 1 from CmtContrato where idContrato = 16791)
   and not exists (select 1 from cmtVenda where idVenda = 16860);
select setval(pg_get_serial_sequence('cmtvenda', 'idvenda'), greatest(16860, (select max(idVenda) from cmtVenda)));
with novas as (
    insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    select lpad(v.n::text, 3, '0'), current_date + v.dias, 850.00, false, 12
      from (values (1, -95), (2, -35), (3, 25)) v(n, dias)
     where exists (select 1 from cmtVenda where idVenda = 16860)
       and not exists (select 1 from cmtFaturaVenda where idVenda = 16860)
    returning idFatura)
insert into cmtFaturaVenda (idVenda, idFatura) select 16860, idFatura from novas;

-- The second contract's booklet: this year's annual instalment, two monthly ones, and an agreement over
-- two late instalments of last year falling due on the same day.
insert into cmtCarne (idCarne, idContrato, nmLoginConectado, flParcelaUnicaRetroativa) overriding system value
select 16861, 16792, 'DEMO', false
 where exists (select 1 from CmtContrato where idContrato = 16792)
   and not exists (select 1 from cmtCarne where idCarne = 16861);
select setval(pg_get_serial_sequence('cmtcarne', 'idcarne'), greatest(16861, (select max(idCarne) from cmtCarne)));
with novas as (
    insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    select v.r, v.d, v.vl, false, 10
      from (values ('00/' || extract(year from current_date)::integer, make_date(extract(year from current_date)::integer, 1, 10), 350.00),
                   (to_char(current_date, 'MM/YYYY'), cast(date_trunc('month', current_date) as date) + 9, 35.00),
                   (to_char(current_date + interval '1 month', 'MM/YYYY'), cast(date_trunc('month', current_date + interval '1 month') as date) + 9, 35.00))
           v(r, d, vl)
     where exists (select 1 from cmtCarne where idCarne = 16861)
       and not exists (select 1 from cmtFaturaCarne where idCarne = 16861)
    returning idFatura)
insert into cmtFaturaCarne (idCarne, idFatura) select 16861, idFatura from novas;

insert into cmtAcordo (idAcordo, idContrato, idStatusAcordo, vlAcordo) overriding system value
select 16862, 16792, 1, 70.00
 where exists (select 1 from CmtContrato where idContrato = 16792)
   and not exists (select 1 from cmtAcordo where idAcordo = 16862);
select setval(pg_get_serial_sequence('cmtacordo', 'idacordo'), greatest(16862, (select max(idAcordo) from cmtAcordo)));
with novas as (
    insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)
    select v.r, make_date(extract(year from current_date)::integer - 1, 11, 10), 35.00, false, 10
      from (values ('10/' || (extract(year from current_date)::integer - 1)),
                   ('11/' || (extract(year from current_date)::integer - 1))) v(r)
     where exists (select 1 from cmtAcordo where idAcordo = 16862)
       and not exists (select 1 from cmtFaturaAcordo where idAcordo = 16862)
    returning idFatura),
liga as (insert into cmtFaturaCarne (idCarne, idFatura) select 16861, idFatura from novas returning idFatura)
insert into cmtFaturaAcordo (idAcordo, idFatura) select 16862, idFatura from liga;

-- Coupons of a natural-person holder of a plan contract.
insert into promoCPTipoCupom (idTipoCupom, dsTipo) overriding system value values
    (1, 'PAGAMENTO EM DIA'), (2, 'INDICAÇÃO')
on conflict do nothing;
select setval(pg_get_serial_sequence('promocptipocupom', 'idtipocupom'),
              greatest(2, (select max(idTipoCupom) from promoCPTipoCupom)));
insert into promoCPCupom (idTipoCupom, cdContrato, cdBaixa, nnCupom)
select v.t, C.cdContrato, v.b, v.n
  from (select CO.cdContrato from cntContrato CO join tbgPessoaFisica PF on PF.idPessoa = CO.idPessoa
         order by CO.idContrato limit 1) C
 cross join (values (1, '03/2025', '041275'), (1, '04/2025', '118930'), (2, 'IND-17', '550214')) v(t, b, n)
 where not exists (select 1 from promoCPCupom P where P.cdContrato = C.cdContrato);
