-- Print-shop PDF batches: the batch screen's, "SQL SaveToFile"'s and the labels' codes for the
-- administrators, and three print-shop files: plan booklets and plan boletos with the open months of the
-- demo contracts, and cemetery booklets of ten contracts by twelve months.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (106036000, 'Gerar PDF de Carnês para Gráfica'),
               (106036001, 'Salvar SQL da Geração de PDF'),
               (109000155, 'Etiqueta de Carnês')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106036000, 106036001, 109000155)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (2, 'CEMITÉRIO')
on conflict do nothing;
-- A plan branch and a cemetery branch whose abbreviations name the files.
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade, cdTelefones, cdCNPJ, dsAbreviacao, idLogradouro,
                       nnEndereco, idFilialAdministrativa, idRegional, idTipoFilial, idCoordenador)
select v.id, v.nm, 1, v.ramo, '(85) 3000-1706', '11222333000181', v.abrev, F.idLogradouro,
       F.nnEndereco, F.idFilialAdministrativa, F.idRegional, F.idTipoFilial, F.idCoordenador
  from tbgFilial F
 cross join (values (1706, 'PLANOS GRÁFICA', 1, 'GRAF'), (1707, 'CEMITÉRIO GRÁFICA', 2, 'GRCM')) v(id, nm, ramo, abrev)
 where F.idFilial = 1
on conflict do nothing;
select setval(pg_get_serial_sequence('tbgfilial', 'idfilial'), greatest(1707, (select max(idFilial) from tbgFilial)));
-- The plan branch only names the demo files: it takes no launches.
update tbgFilial set flDesativada = true where idFilial = 1706;

insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value
select 170620 + n, 'Titular Jazigo ' || lpad(n::text, 2, '0'), true
  from generate_series(1, 10) n
on conflict do nothing;
select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), greatest(170630, (select max(idPessoa) from tbgPessoa)));

insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, dtGeracao, idFilial) overriding system value
select v.id, v.nm, extract(year from current_date)::integer, 1, date_trunc('year', current_date), v.filial
  from (values (17061, 'CAGRAF12_01.C01', 1706), (17062, 'BOGRAF12_01.C01', 1706), (17063, 'CMGRCM12_01.C01', 1707)) v(id, nm, filial)
 where not exists (select 1 from cntArquivoCarne A where A.idArquivo = v.id);
select setval(pg_get_serial_sequence('cntarquivocarne', 'idarquivo'), greatest(17063, (select max(idArquivo) from cntArquivoCarne)));

-- The plan files take the open monthly invoices of the demo contracts that are in no file yet: those with
-- a Bradesco boleto go to the boleto file, the others to the booklet file.
update cntFatura F set idArquivo = case when exists (select 1 from braBoleto B where B.idFatura = F.idFatura) then 17062 else 17061 end
 where F.idArquivo is null and F.idTipoFatura = 2 and F.dtPago is null and not F.flExcluida
   and F.idContrato in (select C.idContrato from cntContrato C where C.cdContrato between 10001 and 10006)
   and not exists (select 1 from cntFatura X where X.idArquivo in (17061, 17062));

-- Ten cemetery contracts, one booklet each, all filed in the cemetery booklet file.
insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco, idPlanoManutencao)
select 170620 + n, 1700 + n, 1707, 170620 + n, (select idLogradouro from tbgFilial where idFilial = 1), n::text,
       (select min(idPlanoManutencao) from cmtPlanoManutencao)
  from generate_series(1, 10) n
 where not exists (select 1 from CmtContrato C where C.idContrato = 170620 + n);
select setval(pg_get_serial_sequence('cmtcontrato', 'idcontrato'), greatest(170630, (select max(idContrato) from CmtContrato)));
insert into cmtCarne (idCarne, idContrato, nmLoginConectado) overriding system value
select 170620 + n, 170620 + n, 'DEMO' from generate_series(1, 10) n
 where not exists (select 1 from cmtCarne where idCarne = 170620 + n);
select setval(pg_get_serial_sequence('cmtcarne', 'idcarne'), greatest(170630, (select max(idCarne) from cmtCarne)));
-- The amount carries the booklet until the booklet links its invoices.
insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, idArquivo)
select to_char(d, 'MM/YYYY'), cast(d as date) + 9, 170620 + n, false, 10, 17063
  from generate_series(1, 10) n
 cross join generate_series(date_trunc('year', current_date), date_trunc('year', current_date) + interval '11 months',
                            interval '1 month') d
 where not exists (select 1 from cmtFaturaCarne FC where FC.idCarne = 170620 + n);
insert into cmtFaturaCarne (idCarne, idFatura)
select F.vlFatura::integer, F.idFatura from cntFatura F
 where F.idArquivo = 17063 and F.vlFatura > 1000
   and not exists (select 1 from cmtFaturaCarne FC where FC.idFatura = F.idFatura);
update cntFatura set vlFatura = 22.00 where idArquivo = 17063 and vlFatura > 1000;
