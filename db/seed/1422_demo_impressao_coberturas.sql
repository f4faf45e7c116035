-- Demo rows of the insurance parts of the contract documents: the Word variables of the coverage and
-- cemetery scopes, the demo coverage on plan 1, and a beneficiary of it on contract 10001.
insert into tbgVariavelDocumentoWord (nmVariavel, dsVariavel, nmCampoBD, flCobertura, flCobertura_Beneficiarios_Seguro,
                                      flCobertura_Beneficiarios_Cartao, flCemiterio)
select v.* from (values
       ('#COBERTURA#', 'Cobertura do seguro', 'nmCobertura', true, false, false, false),
       ('#SEGURADOCOBERTURA#', 'Segurado responsável pelos beneficiários', 'nmSegurado', true, false, false, false),
       ('#CAPITALSEGURO#', 'Capital do seguro por extenso', 'vlSeguroExt', true, false, false, false),
       ('#BENEFICIARIOSEGURO#', 'Beneficiário do seguro da cobertura', 'nmPessoa', false, true, false, false),
       ('#PORCENTAGEMSEGURO#', 'Porcentagem do beneficiário do seguro', 'vlPorcentagem', false, true, false, false),
       ('#BENEFICIARIOCARTAO#', 'Beneficiário do cartão da cobertura', 'nmPessoa', false, false, true, false),
       ('#VALORCEMITERIO#', 'Valor do serviço de cemitério', 'vlServicoCorrespondente', false, false, false, true),
       ('#VALORCEMITERIOEXTENSO#', 'Valor do serviço de cemitério por extenso', 'vlServicoCorrespondenteExt', false, false, false, true))
       as v (nmVariavel, dsVariavel, nmCampoBD, flCobertura, flSeguro, flCartao, flCemiterio)
 where not exists (select 1 from tbgVariavelDocumentoWord w where w.nmVariavel = v.nmVariavel);

insert into cntServicoCobertura (idServico, idCobertura)
select 1, min(idCobertura) from cntServicoCobertura
 where idServico <> 1 and not exists (select 1 from cntServicoCobertura where idServico = 1)
   and exists (select 1 from cntServico where idServico = 1)
having min(idCobertura) is not null;

insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel, dtAdesao)
select C.idContrato, D.idPessoa, SC2.idCobertura, 100, C.idPessoa, C.dtAdesao
  from cntContrato C
  join cntDependente D on D.idContrato = C.idContrato
  join cntServicoContrato SC on SC.idContrato = C.idContrato
  join cntServicoCobertura SC2 on SC2.idServico = SC.idServico
 where C.cdContrato = 10001
   and not exists (select 1 from cntDependenteCobertura X where X.idContrato = C.idContrato)
 order by D.sqDependente, SC2.idServicoCobertura
 limit 1;
