-- Demo data of the pharmacy chain's file window: its code for the administrators' group. The company
-- list, the web server and the token are settings of "Config.ini" (section IntegracaoDrogaSil).
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 109000230, 'Integração DrogaSil', 1
 where not exists (select 1 from segOperacao o where o.cdOperacao = 109000230);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 109000230
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
