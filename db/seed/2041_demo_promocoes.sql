-- Demo data of the promotions, coupons and draws: the codes of their screens and actions for the
-- administrators' group, a promotion of each kind with its details, the twenty-year promotion's coupons
-- 98, 99, 101, 102 and 150, the 2018 and counter-line coupons, the 2017 winners, and a regional of the
-- individual draw (3) holding the second branch.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (109000159, 'Promoção Carência / Adesão'),
               (120980011, 'Promoção Carência / Adesão - Incluir'),
               (120980012, 'Promoção Carência / Adesão - Alterar'),
               (120980015, 'Promoção Carência / Adesão - Excluir'),
               (109000160, 'Promoção Tipo Venda'),
               (120980021, 'Promoção Tipo Venda - Incluir'),
               (120980022, 'Promoção Tipo Venda - Alterar'),
               (120980025, 'Promoção Tipo Venda - Excluir'),
               (114000085, 'Promoção Indicou/Ganhou'),
               (120980031, 'Promoção Indicou/Ganhou - Incluir'),
               (120980032, 'Promoção Indicou/Ganhou - Alterar'),
               (120980035, 'Promoção Indicou/Ganhou - Excluir'),
               (120980041, 'Gera Cupom Retroativo (Qor)'),
               (120980042, 'Lista de ganhadores do sorteio 2017'),
               (105018000, 'Imprimir Cupons Premiados'),
               (105018001, 'Imprimir Cupons Premiados 2018'),
               (106060021, 'Sorteio Individual')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000159, 120980011, 120980012, 120980015, 109000160, 120980021, 120980022, 120980025,
                        114000085, 120980031, 120980032, 120980035, 120980041, 120980042, 105018000, 105018001, 106060021)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- ---------------------------------------------------------------- promotions
-- The reduced waiting period of the sale's demo (promotion 2) lists a service and a day range.
insert into comPromocaoVendaCarenciaValorAdesaoServico (idPromocao, idServico)
select 2, S.idServico from cntServico S
 where S.flAtivo and S.flQuorvane and exists (select 1 from comPromocaoVendaCarenciaValorAdesao where idPromocao = 2)
 order by S.idServico limit 1
on conflict do nothing;
insert into comPercentualCarenciaPromocao (idPromocao, qtDiasCarenciaDe, qtDiasCarenciaAte, idTipoOS)
select 2, 0, 30, (select min(idTipoOS) from funTipoOS)
 where exists (select 1 from comPromocaoVendaCarenciaValorAdesao where idPromocao = 2)
   and exists (select 1 from funTipoOS)
   and not exists (select 1 from comPercentualCarenciaPromocao where idPromocao = 2);

-- A sale-type promotion of "RESGATE" for the current year, for the head office.
insert into comPromocaoVenda (nmPromocaoVenda, idTipoVenda, dtInicio, dtFinal, QtdFaturaMinima, QtdFaturaMaxima)
select 'RESGATE', 116, date_trunc('year', localtimestamp), date_trunc('year', localtimestamp) + interval '1 year - 1 day', 1, 6
 where exists (select 1 from comTipoVenda where idTipoVenda = 116)
   and not exists (select 1 from comPromocaoVenda where idTipoVenda = 116);
insert into comPromocaoVendaFilial (idPromocaoVenda, idFilial)
select P.idPromocaoVenda, 1 from comPromocaoVenda P where P.idTipoVenda = 116 on conflict do nothing;

-- The referral promotion counts two referrals per invoice.
update comPromocaoIndicouGanhou set nnQtd = 2 where nnQtd = 0;

-- ---------------------------------------------------------------- coupons
-- The twenty-year promotion's coupons, issued today on five paid invoices.
insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato, flCupomPorAno, flRetroativo)
select n.nn, localtimestamp, F.idFatura, F.idContrato, false, true
  from (select F.idFatura, F.idContrato, row_number() over (order by F.idFatura) as i
          from cntFatura F where F.dtPago is not null and not F.flExcluida) F
  join (values (1, 98), (2, 99), (3, 101), (4, 102), (5, 150)) as n (i, nn) on n.i = F.i
 where not exists (select 1 from cntCupomPromocao);
select setval('seqCupomPromocao', greatest((select coalesce(max(nnCupom), 0) from cntCupomPromocao), 1));

-- The 2018 promotion's coupons of the desk and the counter line's coupons.
insert into promoCPCupom (idTipoCupom, cdContrato, cdBaixa, nnCupom, flContrato)
select (select min(idTipoCupom) from promoCPTipoCupom), C.cdContrato, 'DEMO 2018', n.nn::text, true
  from (select cdContrato, row_number() over (order by idContrato) as i from cntContrato) C
  join (values (1, 98), (2, 99), (3, 101), (4, 102), (5, 150)) as n (i, nn) on n.i = C.i
 where exists (select 1 from promoCPTipoCupom)
   and not exists (select 1 from promoCPCupom where cdBaixa = 'DEMO 2018');
insert into odlCupomSorteio (nnCupom, idFilial)
select n.nn, 1 from (values (98), (99), (101), (102), (150)) as n (nn)
 where exists (select 1 from tbgFilial where idFilial = 1) and not exists (select 1 from odlCupomSorteio);

-- ---------------------------------------------------------------- draws
insert into tbgSorteio2017 (idPremio, nmPremio) overriding system value
values (1, 'MOTOCICLETA 0 KM'), (2, 'TELEVISOR 50 POLEGADAS'), (3, 'VALE-COMPRAS R$ 500,00')
on conflict (idPremio) do nothing;
select setval(pg_get_serial_sequence('tbgsorteio2017', 'idpremio'), greatest((select max(idPremio) from tbgSorteio2017), 1));
insert into tbgFaturaSorteio2017 (idFatura, idPremio)
select F.idFatura, F.i
  from (select F.idFatura, row_number() over (order by F.dtPago, F.idFatura)::integer as i
          from cntFatura F where F.dtPago is not null and not F.flExcluida) F
 where F.i <= 3 and not exists (select 1 from tbgFaturaSorteio2017);

insert into tbgRegional (idRegional, nmRegional) overriding system value values (3, 'REGIONAL NORTE')
on conflict (idRegional) do nothing;
update tbgFilial set idRegional = 3 where idFilial = 2 and idRegional is distinct from 3;
