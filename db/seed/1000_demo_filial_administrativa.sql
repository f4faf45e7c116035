-- Every demo administrative branch gets the company, regional and coordinator that its screen's list
-- joins, so each one is listed (the first was made before the demo coordinators existed).
update tbgFilialAdministrativa a
   set idEmpresa = coalesce(a.idEmpresa, (select min(idEmpresa) from tbgEmpresa)),
       idRegional = coalesce(a.idRegional, (select min(idRegional) from tbgRegional)),
       idCoordenador = coalesce(a.idCoordenador,
                                (select min(c.idCoordenador) from TbgCoordenador c
                                   join vwPessoa p on p.idPessoa = c.idPessoaFisica))
 where a.idEmpresa is null or a.idRegional is null or a.idCoordenador is null;
