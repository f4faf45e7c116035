-- The withdrawal screen's operation code, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select 99904, 'Registrar Sangria', 'Registra a retirada de dinheiro do caixa', (select min(idSistema) from segSistema)
 where not exists (select 1 from segOperacao o where o.cdOperacao = 99904);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 99904
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
