-- The branch attendant picks the sale's seller among the employees released for pre-contracts whose post
-- sells the sale's type: the posts of the demo's released employees sell every active pre-contract type.
insert into comTipoVendaCargo (idTipoVenda, idCargo)
select distinct T.idTipoVenda, V.idCargo
  from comTipoVenda T
 cross join comLiberacaoFuncionarioPreContrato L
  join dbFolha.vwCarreiraAtiva V on V.idFuncionario = L.idFuncionario
 where T.flPreContrato and not coalesce(T.flDesativado, false)
on conflict do nothing;
