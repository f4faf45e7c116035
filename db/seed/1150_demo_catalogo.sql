-- Demo rows of the service catalogue: accounts, groups, print files, related names, documents, value-added
-- services, coverages with premium bands, event types, a stock item, a company agreement, and the catalogue
-- details of the demo services (every service gets an account, a group and the old-value limit date).
insert into finContaContabil (cdConta, dsConta)
select v.cd, v.ds from (values ('3.1.1.01', 'Receita de Planos Funerários'), ('3.1.1.02', 'Receita de Taxas'),
                               ('3.1.1.03', 'Receita de Seguros')) v (cd, ds)
 where not exists (select 1 from finContaContabil c where c.cdConta = v.cd);

insert into cntVevevServico (nmVevevServico, flAtivo)
select v.nm, true from (values ('PLANOS FUNERÁRIOS'), ('TAXAS'), ('SEGUROS')) v (nm)
 where not exists (select 1 from cntVevevServico g where g.nmVevevServico = v.nm);

insert into cntArquivoImpressao (nmArquivoImpressao)
select v.nm from (values ('ContratoPlanoFamiliar.fr3'), ('ContratoSeguroVida.fr3')) v (nm)
 where not exists (select 1 from cntArquivoImpressao a where a.nmArquivoImpressao = v.nm);

insert into cntServicoRelacionado (nmServicoRelacionado)
select v.nm from (values ('PLANO FAMILIAR'), ('SEGURO DE VIDA')) v (nm)
 where not exists (select 1 from cntServicoRelacionado r where r.nmServicoRelacionado = v.nm);

insert into tbgDocumento (nmDocumento)
select v.nm from (values ('Certidão de Óbito'), ('Documento de Identidade'), ('Boletim de Ocorrência')) v (nm)
 where not exists (select 1 from tbgDocumento d where d.nmDocumento = v.nm);

insert into fisSVA (dsSVA, vlCustoAtual, vlVendaAtual)
select v.ds, v.custo, v.venda
  from (values ('Assistência Residencial', 1.20, 3.50), ('Desconto em Farmácias', 0.80, 2.00)) v (ds, custo, venda)
 where not exists (select 1 from fisSVA s where s.dsSVA = v.ds);

insert into cntTipoCobertura (nmTipoCobertura)
select v.nm from (values ('Morte Natural'), ('Morte Acidental')) v (nm)
 where not exists (select 1 from cntTipoCobertura t where t.nmTipoCobertura = v.nm);

insert into cntCobertura (nmCobertura, idTipoCobertura, vlCapital, qtdParcelas, flPorBeneficiario, qtdBeneficiario,
                          nmServicoMongeral)
select 'Capital Segurado Básico', t.idTipoCobertura, 5000.00, 12, false, 0, 'VIDA INDIVIDUAL'
  from cntTipoCobertura t
 where t.nmTipoCobertura = 'Morte Natural'
   and not exists (select 1 from cntCobertura c where c.nmCobertura = 'Capital Segurado Básico');
insert into cntPremioCobertura (idCobertura, idadeInicio, idadeFim, vlPremio)
select c.idCobertura, v.ini, v.fim, v.premio
  from cntCobertura c, (values (0, 39, 4.90), (40, 59, 8.70), (60, 70, 15.30)) v (ini, fim, premio)
 where c.nmCobertura = 'Capital Segurado Básico'
   and not exists (select 1 from cntPremioCobertura p where p.idCobertura = c.idCobertura);

insert into cntEvento (dsEvento, qtDiasCarencia)
select v.ds, 0 from (values ('Ativação de Contrato'), ('Suspensão de Contrato'), ('Mensagem')) v (ds)
 where not exists (select 1 from cntEvento e where e.dsEvento = v.ds);

insert into estItem (nmItem)
select 'Kit Boas-Vindas' where not exists (select 1 from estItem where nmItem = 'Kit Boas-Vindas');
update dbFolha.folCargo set nmUsual = initcap(lower(nmCargo)) where nmUsual is null;
update tbgFilial set idRamoDeAtividade = 1 where idRamoDeAtividade is null;

-- The catalogue's own services, when the demo has none of them yet.
insert into cntServico (dsServico, flAtivo, flQuorvane, flUnico, flFunerario, flTemCarencia)
select 'PLANO FAMILIAR OURO', true, true, true, true, true
 where not exists (select 1 from cntServico where dsServico = 'PLANO FAMILIAR OURO');
insert into cntServico (dsServico, flAtivo, flQuorvane, flUnico, flFunerario)
select 'PLANO FAMILIAR PRATA', true, true, true, true
 where not exists (select 1 from cntServico where dsServico = 'PLANO FAMILIAR PRATA');
insert into cntServico (dsServico, flAtivo, flQuorvane, flTaxaDoFunerario)
select 'TAXA DO FUNERÁRIO', true, true, true
 where not exists (select 1 from cntServico where dsServico = 'TAXA DO FUNERÁRIO');
insert into cntServico (dsServico, flAtivo, flQuorvane, flSeguro)
select 'SEGURO DE VIDA', true, true, true
 where not exists (select 1 from cntServico where dsServico = 'SEGURO DE VIDA');

update cntServico set idConta = (select min(idConta) from finContaContabil) where idConta is null;
update cntServico set idVevevServico = (select idVevevServico from cntVevevServico where nmVevevServico =
                          case when flSeguro then 'SEGUROS' when flUnico then 'PLANOS FUNERÁRIOS' else 'TAXAS' end)
 where idVevevServico is null;
update cntServico set dtLimiteValorAntigo = date '2026-12-31' where dtLimiteValorAntigo is null;
update cntServico set vlServico = 89.90, vlServicoNovo = 94.90, vlServicoAntigo = 84.90, vlAdesao = 50.00,
                      qtDependentes = 6, qtDependentesAdicionais = 4, vlDependenteAdicional = 9.90, nnPrioridade = 1
 where dsServico = 'PLANO FAMILIAR OURO' and vlServico is null;
update cntServico set vlServico = 59.90, vlServicoNovo = 64.90, vlServicoAntigo = 54.90, qtDependentes = 4,
                      nnPrioridade = 2
 where dsServico = 'PLANO FAMILIAR PRATA' and vlServico is null;
update cntServico set vlServico = 12.00, vlCreditoTaxaDoFunerario = 1500.00 where dsServico = 'TAXA DO FUNERÁRIO' and vlServico is null;
update cntServico set vlServico = 19.90, qtIdadeLimite = 70 where dsServico = 'SEGURO DE VIDA' and vlServico is null;

insert into cntServicoReferenciaPlano (idReferenciaPlano, idServicoPlano)
select t.idServico, p.idServico from cntServico t, cntServico p
 where t.dsServico = 'TAXA DO FUNERÁRIO' and p.dsServico = 'PLANO FAMILIAR OURO'
   and not exists (select 1 from cntServicoReferenciaPlano where idReferenciaPlano = t.idServico);
insert into cntServicoMigracao (idServicoAntigo, idServicoNovo, vlMigracao)
select a.idServico, n.idServico, 30.00 from cntServico a, cntServico n
 where a.dsServico = 'PLANO FAMILIAR PRATA' and n.dsServico = 'PLANO FAMILIAR OURO'
   and not exists (select 1 from cntServicoMigracao where idServicoAntigo = a.idServico);
insert into cntServicoCobertura (idServico, idCobertura)
select s.idServico, c.idCobertura from cntServico s, cntCobertura c
 where s.dsServico = 'SEGURO DE VIDA' and c.nmCobertura = 'Capital Segurado Básico'
   and not exists (select 1 from cntServicoCobertura where idServico = s.idServico);
insert into cntServicoEmpresa (idServico, idEmpresa)
select s.idServico, 1 from cntServico s
 where s.dsServico = 'PLANO FAMILIAR OURO' and not exists (select 1 from cntServicoEmpresa where idServico = s.idServico);
insert into cntServicoFilial (idServico, idFilial)
select s.idServico, f.idFilial from cntServico s, tbgFilial f
 where s.dsServico = 'PLANO FAMILIAR OURO' and not exists (select 1 from cntServicoFilial where idServico = s.idServico);
insert into fisSVAServico (idSVA, idServico)
select v.idSVA, s.idServico from fisSVA v, cntServico s
 where v.dsSVA = 'Assistência Residencial' and s.dsServico = 'PLANO FAMILIAR OURO'
   and not exists (select 1 from fisSVAServico where idServico = s.idServico);
insert into cntServicoDocumento (idServico, idDocumento, flAssegurado, flNatural)
select s.idServico, d.idDocumento, true, true from cntServico s, tbgDocumento d
 where s.dsServico = 'SEGURO DE VIDA' and d.nmDocumento = 'Certidão de Óbito'
   and not exists (select 1 from cntServicoDocumento where idServico = s.idServico);
insert into cntServicoItem (idServico, idItem, flContrato, flCartao)
select s.idServico, i.idItem, true, true from cntServico s, estItem i
 where s.dsServico = 'PLANO FAMILIAR OURO' and i.nmItem = 'Kit Boas-Vindas'
   and not exists (select 1 from cntServicoItem);

insert into cntConvenioEmpresa (idPessoa, dtInicio, dtFim, flZeraCarencia, flZeraAdesao, idFuncionario, flLiberaTodos,
                                prDesconto)
select 605, timestamp '2026-01-01', timestamp '2027-12-31', true, false, 1, false, 10
 where exists (select 1 from tbgPessoaJuridica where idPessoa = 605)
   and not exists (select 1 from cntConvenioEmpresa);
insert into cntConvenioEmpresaFilial (idConvenioEmpresa, idFilial)
select c.idConvenioEmpresa, 1 from cntConvenioEmpresa c
 where not exists (select 1 from cntConvenioEmpresaFilial);
insert into cntConvenioEmpresaCargos (idConvenioEmpresa, idCargo)
select c.idConvenioEmpresa, 3 from cntConvenioEmpresa c
 where not exists (select 1 from cntConvenioEmpresaCargos)
   and exists (select 1 from dbFolha.folCargo where idCargo = 3);

-- Operation codes of the catalogue's screens and buttons (the two 1923 codes are the screens that had
-- none of their own), granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102032000, 'Serviços'), (102032001, 'Serviços - Incluir'), (102032002, 'Serviços - Alterar'),
               (102032005, 'Serviços - Excluir'), (105020005, 'Serviços - Modelo do Word'),
               (109000166, 'Serviços - Arquivo para Impressão'), (107051039, 'Serviços - Filiais'),
               (105017000, 'Grupos de Serviços'), (105017001, 'Grupos de Serviços - Incluir'),
               (105017002, 'Grupos de Serviços - Alterar'), (105017005, 'Grupos de Serviços - Excluir'),
               (192300001, 'Conta Contábil'), (106050400, 'Arquivos de Impressão de Contrato'),
               (109000216, 'Serviço Relacionado'), (102035000, 'Eventos'), (102035001, 'Eventos - Incluir'),
               (102035002, 'Eventos - Alterar'), (102035005, 'Eventos - Excluir'), (106060022, 'Cobertura'),
               (106060023, 'Tipo de Cobertura'), (102011000, 'Cadastro de Tipo de Cobertura'),
               (102019001, 'Tipo de Cobertura - Incluir'), (102019002, 'Tipo de Cobertura - Alterar'),
               (102019005, 'Tipo de Cobertura - Excluir'), (192300002, 'Informar o Serviço ao Item'),
               (102032300, 'Convênio Empresarial')) v (cd, nm)
 where exists (select 1 from segSistema where idSistema = 1)
   and not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);
