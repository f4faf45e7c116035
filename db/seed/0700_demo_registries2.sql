-- Demo rows of the company structure and the address hygiene screens (invented names and numbers).
-- Keys from 7000 on, so they never meet the rows of the other registries' demo data.

insert into tbgImagem (idImagem, dsImagem, nmArquivo, imagem2, tamanho, tipo) overriding system value values
    (7001, 'Logo Tessar', 'logo-tessar.png', decode('89504e470d0a1a0a0000000d494844520000003c0000001408020000005e61c97e000000394944415478daedd6b10d002010024056755337d3de98af7d738492e24ab21a26d0d0053a631ebd8c5edb40434343434343b7457b79d09fa13730fb65368a1853c60000000049454e44ae426082', 'hex'), null, null)
on conflict do nothing;
update tbgImagem set tamanho = length(imagem2), tipo = fnTipoImagem(imagem2) where idImagem = 7001;

update tbgEmpresa set nmRazaoSocial = coalesce(nmRazaoSocial, nmEmpresa), cdCNPJBasico = '11.222.333',
       idImagemLogomarca = 7001, dsHost = 'smtp.tessar.example', dsPorta = '587',
       dsEmail = 'pagamentos@tessar.example', idEnderecoMatriz = null
 where idEmpresa = 1;

insert into tbgEstado (idEstado, nmEstado, sgEstado, flHomologado) overriding system value values
    (7001, 'CEARÁ', 'CE', true), (7002, 'CEARA', 'CE', false)
on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado, flHomologado) overriding system value values
    (7001, 'FORTALEZA', 7001, true), (7002, 'FORTALEZZA', 7001, false), (7003, 'SOBRAL', 7001, true)
on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade, flHomologado) overriding system value values
    (7001, 'CENTRO', 7001, true), (7002, 'ALDEOTA', 7001, true), (7003, 'ALDEÔTA', 7001, false)
on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro, flHomologado) overriding system value values
    (7001, 'RUA DAS FLORES', '60000-100', 7001, true),
    (7002, 'R. DAS FLORES', '60000100', 7001, false),
    (7003, 'AVENIDA SANTOS DUMONT', '60150-160', 7002, true),
    (7004, 'AV SANTOS DUMONT', null, 7003, false)
on conflict do nothing;

insert into audNivelRegional (idNivelRegional, nmNivelRegional, qtDispensa) overriding system value values
    (7001, 'NÍVEL I', 5), (7002, 'NÍVEL II', 10)
on conflict do nothing;
insert into tbgCedente (idCedente, nmCedente, dsCedente, cdAgencia, dvAgencia, cdCedente, cdCNPJ) overriding system value values
    (7001, 'TESSAR ASSISTÊNCIA FAMILIAR', 'Cedente principal', '1234', '5', '998877', '11222333000181')
on conflict do nothing;
insert into tbgRegional (idRegional, nmRegional, idCedente, idNivelRegional, cdCor, flExibeReceitaRegional)
    overriding system value values
    (7001, 'REGIONAL CAPITAL', 7001, 7001, '$0000FF', true),
    (7002, 'REGIONAL INTERIOR', 7001, 7002, 'clMoneyGreen', true)
on conflict do nothing;

insert into TbgTipoFilial (idTipoFilial, nmTipoFilial) overriding system value values
    (7001, 'LOJA DE RUA'), (7002, 'QUIOSQUE')
on conflict do nothing;
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values
    (7001, 'ASSISTÊNCIA FUNERÁRIA')
on conflict do nothing;
insert into tbgBanco (idBanco, nmBanco, flGeraRemessa) overriding system value values (7001, 'BANCO DEMONSTRAÇÃO', true)
on conflict do nothing;

insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values
    (7001, 'Carlos Eduardo Pinheiro', '39053344705')
on conflict do nothing;
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf, cdMatriculaDp) overriding system value values
    (7001, 'CARLOS EDUARDO PINHEIRO', '39053344705', 'M7001'),
    (7002, 'MARIANA SOARES LIMA', '15350946056', 'M7002')
on conflict do nothing;
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo, flListarNoCadastroDeFilial) overriding system value values
    (7001, 'GERENTE DE LOJA', true), (7002, 'SUPERVISOR COMERCIAL', true)
on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values
    (7001, 'GERENTE', 7001), (7002, 'SUPERVISOR', 7002)
on conflict do nothing;
insert into dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idFilial, dtInicio) overriding system value values
    (7001, 7001, 7001, 1, current_date - 400), (7002, 7002, 7002, 2, current_date - 200)
on conflict do nothing;
insert into TbgCoordenador (idCoordenador, idPessoaFisica, idFuncionario, flAtivo) overriding system value values
    (7001, 7001, 7001, true)
on conflict do nothing;
insert into tbgCoordenacao (idCoordenacao, nmCoordenacao, nmCoordenador) overriding system value values
    (7001, 'COORDENAÇÃO ADMINISTRATIVA CAPITAL', 'Carlos Eduardo Pinheiro'), (7002, 'COORDENAÇÃO COMERCIAL', null)
on conflict do nothing;
insert into comCoordenacao (idCoordenacao, nmCoordenacao) overriding system value values (7001, 'VENDAS CAPITAL')
on conflict do nothing;
insert into comCoordenacaoFilial (idCoordenacao, idFilial) values (7001, 1) on conflict do nothing;
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idCoordenador, idRegional, idEmpresa)
    overriding system value values (1, 'ADMINISTRATIVA CAPITAL', 7001, 7001, 1)
on conflict do nothing;
insert into tbgDepartamento (idDepartamento, nmDepartamento, idResponsavel) overriding system value values
    (7001, 'TECNOLOGIA DA INFORMAÇÃO', 1), (7002, 'PÓS-VENDA', null)
on conflict do nothing;

update tbgFilial set idRegional = 7001, idCoordenador = 7001, idTipoFilial = 7001, idRamoDeAtividade = 7001,
       idLogradouro = 7001, nnEndereco = '100', cdCNPJ = '11222333000181', cdTelefones = '(85) 3000-0001',
       cdEmail = 'matriz@tessar.example', idCoordenacaoADM = 7001, idCoordenacaoCOM = 7002, idBanco = 7001,
       idImagemLogo = 7001, dsAbreviacao = 'MTZ'
 where idFilial = 1;
update tbgFilial set idRegional = 7002, idCoordenador = 7001, idTipoFilial = 7002, idRamoDeAtividade = 7001,
       idLogradouro = 7003, nnEndereco = '2500', cdCNPJ = '11222333000262', cdTelefones = '(85) 3000-0002',
       cdEmail = 'jardim@tessar.example', idCoordenacaoADM = 7001, dsAbreviacao = 'JAM'
 where idFilial = 2;
update tbgLogradouro set idPontoAtendimento = 1 where idLogradouro = 7001;
insert into dbFolha.folTipoCargoFilial (idTipoCargo, idFilial, idFuncionario)
    select 7001, 1, 7001 where not exists (select 1 from dbFolha.folTipoCargoFilial where idFilial = 1 and idTipoCargo = 7001);
insert into tbgFilialVinculo (idFilialMestre, idFilialVinculada) values (1, 2) on conflict do nothing;
insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (1, null) on conflict do nothing;

-- a Castrelo town database with places still to link
insert into dbDaduduro.UF (cdUF, nmUF) values (1, 'CE') on conflict do nothing;
insert into dbDaduduro.Cidades (cdCidade, nmCidade, cdUF) values (1, 'FORTALEZA', 1), (2, 'FORTALESA', 1)
on conflict do nothing;

-- operation codes of the screens, granted to the administrators' group
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (102015000, 'Filiais'), (102015001, 'Filiais - Incluir'), (102015002, 'Filiais - Alterar'),
                   (102015005, 'Filiais - Excluir'),
                   (102017000, 'Empresas'), (102017001, 'Empresas - Incluir'), (102017002, 'Empresas - Alterar'),
                   (102017005, 'Empresas - Excluir'),
                   (102016000, 'Regionais'), (102016001, 'Regionais - Incluir'), (102016002, 'Regionais - Alterar'),
                   (102016005, 'Regionais - Excluir'), (102016100, 'Nível da Regional'), (102035000, 'Cadastro de Nível da Regional'),
                   (106060000, 'Cedentes'), (106060001, 'Cedentes - Incluir'), (106060002, 'Cedentes - Alterar'),
                   (106060005, 'Cedentes - Excluir'),
                   (102028000, 'Coordenadores'), (102028001, 'Coordenadores - Incluir'), (102028002, 'Coordenadores - Alterar'),
                   (102028005, 'Coordenadores - Excluir'), (109000192, 'Coordenação Administrativa'),
                   (102028100, 'Coordenação Filial'),
                   (102015100, 'Filial Administrativa'), (102025000, 'Cadastro de Filial Administrativa'),
                   (102015101, 'Filial Administrativa - Incluir'), (102015102, 'Filial Administrativa - Alterar'),
                   (102015105, 'Filial Administrativa - Excluir'),
                   (102032100, 'Departamento'), (102032101, 'Departamento - Incluir'), (102032102, 'Departamento - Alterar'),
                   (102032105, 'Departamento - Excluir'),
                   (109000231, 'Marcas'), (104272000, 'Homologar Endereço'), (104276000, 'Corrigir Estados'),
                   (104277000, 'Corrigir Cidades'), (104278000, 'Corrigir Bairros'), (104279000, 'Corrigir Logradouros'),
                   (109000040, 'Migrar endereços Castrelo'), (102018100, 'Abrangência do Ponto de Atendimento'),
                   (106060007, 'Liberar Cartão Comercial'), (107051039, 'Filial - Adicionar vínculos'),
                   (109000229, 'Filial - Remover vínculos')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (102015000, 102015001, 102015002, 102015005, 102017000, 102017001, 102017002, 102017005,
                            102016000, 102016001, 102016002, 102016005, 102016100, 102035000, 106060000, 106060001,
                            106060002, 106060005, 102028000, 102028001, 102028002, 102028005, 109000192, 102028100,
                            102015100, 102025000, 102015101, 102015102, 102015105, 102032100, 102032101, 102032102,
                            102032105, 109000231, 104272000, 104276000, 104277000, 104278000, 104279000, 109000040,
                            102018100, 106060007, 107051039, 109000229)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- identity keys continue after the demo rows
do $do$
declare
    r record;
begin
    for r in select * from (values ('tbgimagem', 'idimagem'), ('tbgestado', 'idestado'), ('tbgcidade', 'idcidade'),
                                   ('tbgbairro', 'idbairro'), ('tbglogradouro', 'idlogradouro'),
                                   ('audnivelregional', 'idnivelregional'), ('tbgcedente', 'idcedente'),
                                   ('tbgregional', 'idregional'), ('tbgtipofilial', 'idtipofilial'),
                                   ('tbgramodeatividade', 'idramodeatividade'), ('tbgbanco', 'idbanco'),
                                   ('tbgpessoa', 'idpessoa'), ('tbgcoordenador', 'idcoordenador'),
                                   ('tbgcoordenacao', 'idcoordenacao'), ('comcoordenacao', 'idcoordenacao'),
                                   ('tbgfilialadministrativa', 'idfilialadministrativa'),
                                   ('tbgdepartamento', 'iddepartamento')) v(t, c) loop
        execute format('select setval(pg_get_serial_sequence(%L, %L), greatest(1, (select max(%I) from %I)))',
                       r.t, r.c, r.c, r.t);
    end loop;
    perform setval(pg_get_serial_sequence('dbfolha.folfuncionario', 'idfuncionario'),
                   (select max(idFuncionario) from dbFolha.folFuncionario));
    perform setval(pg_get_serial_sequence('dbfolha.foltipocargo', 'idtipocargo'),
                   (select max(idTipoCargo) from dbFolha.folTipoCargo));
    perform setval(pg_get_serial_sequence('dbfolha.folcargo', 'idcargo'), (select max(idCargo) from dbFolha.folCargo));
    perform setval(pg_get_serial_sequence('dbfolha.folcarreira', 'idcarreira'),
                   (select max(idCarreira) from dbFolha.folCarreira));
end
$do$;
