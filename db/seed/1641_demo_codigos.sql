-- Operation codes the procedures check whose screens the demo administrator could not reach yet, granted to
-- the administrators' group. 102031023 (the restricted invoice launch) stays out: holding it restricts.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031010, 'Cadastro de Contratos - Lançar Faturas'),
               (103010000, 'Baixa de Mensalidade'),
               (105020000, 'Impressão de Contrato'),
               (106031000, 'Lançar Carnês Adm'),
               (106060018, 'Solicitações do Usuário')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031010, 103010000, 105020000, 106031000, 106060018)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
