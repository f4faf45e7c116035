-- Demo data of the classic cash reports ("Caixa Analítico", "Fechamento de Caixa", "Relatório de Sangrias"):
-- their operation codes, the SIC bonus table, cashiers' closings (ANA.MOREIRA closed yesterday, the
-- administrator reopened) and the day's withdrawals at MATRIZ - CENTRO.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (105010000, 'Caixa Analítico', 'Relatório de caixa analítico'),
        (104160000, 'Fechamento de Caixa', 'Fecha e reabre o caixa dos usuários'),
        (105114000, 'Sangria de Caixa', 'Relatório de sangrias'),
        (105142000, 'Performance do Caixa', 'Relatório de performance do caixa'),
        (105140000, 'Caixa Sintético por Empresa', 'Relatório de caixa sintético por empresa'),
        (105141000, 'Caixa Sintético por Filial', 'Relatório de caixa sintético por filial'),
        (109000199, 'Analítico Por Cargo', 'Relatório de caixa analítico por cargo'),
        (105340000, 'Caixa Analítico Diário (Excell)', 'Planilha do caixa analítico diário')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105010000, 104160000, 105114000, 105142000, 105140000, 105141000, 109000199, 105340000)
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

-- Withdrawals of the day at the first branch.
insert into cntSangria (idUsuario, idFilialSangria, vlSangria, dtEfetivacao, dsSangria)
select v.u, 1, v.vl, current_date + v.h, v.ds
  from (values (1, 200.00, interval '12 hours', 'SANGRIA DO MEIO-DIA'), (1, 350.00, interval '17 hours', 'SANGRIA DO FIM DO DIA'),
               (2, 150.00, interval '16 hours', 'RECOLHIMENTO AO COFRE')) v(u, vl, h, ds)
 where exists (select 1 from tbgFilial where idFilial = 1)
   and exists (select 1 from segUsuario where idPessoa = v.u)
   and not exists (select 1 from cntSangria S where S.dsSangria = v.ds and S.dtEfetivacao = current_date + v.h);

-- Field roles flagged for the cash report by role: a collector's role and career for the demo's second user
-- (ANA.MOREIRA's payroll record), so her settlements show in "Analítico Por Cargo".
insert into dbFolha.folCargo (nmCargo, flExibeRelatorioCaixaCargo)
select 'COBRADOR', true where not exists (select 1 from dbFolha.folCargo where nmCargo = 'COBRADOR');
update dbFolha.folCargo set flExibeRelatorioCaixaCargo = true where nmCargo = 'COBRADOR';
update dbFolha.folFuncionario set idUsuario = 2
 where nmFuncionario = 'Ana Beatriz Moreira' and idUsuario is null and exists (select 1 from segUsuario where idPessoa = 2)
   and not exists (select 1 from dbFolha.folFuncionario where idUsuario = 2);
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio, flExibeRelatorioCaixaCargo)
select F.idFuncionario, C.idCargo, 1, current_date - 365, true
  from dbFolha.folFuncionario F, dbFolha.folCargo C
 where F.idUsuario = 2 and C.nmCargo = 'COBRADOR' and exists (select 1 from tbgFilial where idFilial = 1)
   and not exists (select 1 from dbFolha.folCarreira K where K.idFuncionario = F.idFuncionario and K.idCargo = C.idCargo);
