-- The card menu's reversal code of the contract window, granted to the demo administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 102031013, 'Cadastro de Contratos - Estornar Cartão', 1
 where not exists (select 1 from segOperacao o where o.cdOperacao = 102031013);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 102031013
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
