-- Demo data of the classic cash reports ("Caixa Analítico", "Fechamento de Caixa"): their operation codes,
-- the SIC bonus table, and cashiers' closings (ANA.MOREIRA closed yesterday, the administrator reopened).

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (105010000, 'Caixa Analítico', 'Relatório de caixa analítico'),
        (104160000, 'Fechamento de Caixa', 'Fecha e reabre o caixa dos usuários')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105010000, 104160000)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The bonus per number of fees of one contract received on one day.
insert into comBonificacaoSIC (qtdParcelas, vlBonificacao, vlBonificacaoAdiantado)
select v.q, v.b, v.a from (values (1, 0.50, 1.00), (2, 1.20, 2.40), (3, 2.00, 4.00), (6, 5.00, 10.00)) v(q, b, a)
 where not exists (select 1 from comBonificacaoSIC s where s.qtdParcelas = v.q);

-- Closings: ANA.MOREIRA closed yesterday; the administrator has a reopened row.
insert into cntParametro (nmParametro, vlTexto, vlData, vlBoolean, vlMemo, idUsuario)
select 'FECHAMENTO DE CAIXA', upper(trim(U.nmLogin)), v.dt, false, '', U.idPessoa
  from (values (2, current_date - 1), (1, null::date)) v(id, dt)
  join segUsuario U on U.idPessoa = v.id
 where not exists (select 1 from cntParametro P where P.nmParametro = 'FECHAMENTO DE CAIXA' and P.idUsuario = v.id);
