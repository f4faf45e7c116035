-- The cancellation's two outcomes in the demo: contract 2 (its holder died within the contract cycle)
-- stays pending on a contractual fine, with its agreement; contract 3 gets an active agreement too and,
-- with no death, is cancelled outright, its agreement with it.
insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo, dtAcordo)
select 3, 2, 2, current_date - 20
 where exists (select 1 from cntContrato where idContrato = 3)
   and exists (select 1 from cntTipoAcordo where idTipoAcordo = 2)
   and not exists (select 1 from cntAcordo where idContrato = 3);
