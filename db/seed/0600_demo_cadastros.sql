-- Demo data of the base registries: lookup values, an address tree, invented persons and payroll rows.

insert into TbgGenero (idGenero, dsGenero, flSistema) overriding system value values
    (1, 'Masculino', true), (2, 'Feminino', true), (3, 'Não informado', false);
select setval(pg_get_serial_sequence('tbggenero', 'idgenero'), 3);

insert into TbgEstadoCivil (dsEstadoCivil) values ('Solteiro(a)'), ('Casado(a)'), ('Divorciado(a)'), ('Viúvo(a)'), ('União estável');
insert into TbgProfissao (nmProfissao, flAposentado) values
    ('Aposentado', true), ('Professor(a)', false), ('Comerciante', false), ('Motorista', false), ('Enfermeiro(a)', false);
insert into TbgReligiao (nmReligiao, dsCerimonial) values
    ('Católica', 'Missa de corpo presente'), ('Evangélica', 'Culto de despedida'), ('Espírita', null), ('Sem religião', null);
insert into tbgTipoAposentadoria (nmTipoAposentadoria, flGeraBeneficio) values
    ('Por idade', true), ('Por tempo de contribuição', true), ('Por invalidez', false);
insert into TbgParentesco (dsParentesco, flExigeDocumentos, flParentesco3Grau, flDesativado, flPermiteDependenteSuperior) values
    ('CÔNJUGE', true, false, false, false), ('FILHO(A)', true, false, false, true), ('PAI', false, false, false, false),
    ('MÃE', false, false, false, false), ('SOBRINHO(A)', true, true, false, false), ('AGREGADO', false, false, true, false);
insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values
    (1, 'ATIVO', true), (2, 'CANCELADO', false), (3, 'SUSPENSO', false), (9, 'AGUARDANDO CADASTRO', true)
    on conflict do nothing;
select setval(pg_get_serial_sequence('cntstatus', 'idstatus'), greatest(9, (select max(idStatus) from cntStatus)));
insert into TbgMotivoCompra (dsMotivoCompra) values ('Indicação de amigo'), ('Falecimento na família'), ('Segurança');
insert into TbgUltimaPublicidade (dsUltimaPublicidade) values ('Rádio'), ('Televisão'), ('Redes sociais');
insert into tbgRamoDeAtividade (nmRamoDeAtividade) values ('Comércio'), ('Indústria'), ('Serviços');

-- Address tree
insert into tbgRegiao (idRegiao, nmRegiao, flSistema) overriding system value values
    (1, 'Norte', true), (2, 'Nordeste', true), (3, 'Centro-Oeste', true), (4, 'Sudeste', true), (5, 'Sul', true);
select setval(pg_get_serial_sequence('tbgregiao', 'idregiao'), 5);

insert into tbgEstado (idEstado, nmEstado, sgEstado, idRegiao, flHomologado) overriding system value values
    (1, 'Goiás', 'GO', 3, true), (2, 'Distrito Federal', 'DF', 3, true), (3, 'São Paulo', 'SP', 4, true),
    (4, 'Minas Gerais', 'MG', 4, true), (5, 'Bahia', 'BA', 2, true);
select setval(pg_get_serial_sequence('tbgestado', 'idestado'), 5);

insert into tbgCidade (idCidade, nmCidade, idEstado, flHomologado) overriding system value values
    (1, 'Goiânia', 1, true), (2, 'Aparecida de Goiânia', 1, true), (3, 'Anápolis', 1, true),
    (4, 'Brasília', 2, true), (5, 'Águas Claras', 2, true), (6, 'São Paulo', 3, true), (7, 'Belo Horizonte', 4, true);
select setval(pg_get_serial_sequence('tbgcidade', 'idcidade'), 7);

insert into tbgBairro (idBairro, nmBairro, idCidade, flHomologado) overriding system value values
    (1, 'Setor Central', 1, true), (2, 'Jardim América', 1, true), (3, 'Setor Bueno', 1, true),
    (4, 'Vila Brasília', 2, true), (5, 'Centro', 3, true), (6, 'Asa Sul', 4, true), (7, 'Bela Vista', 6, true);
select setval(pg_get_serial_sequence('tbgbairro', 'idbairro'), 7);

insert into tbgDistrito (idDistrito, nmDistrito, idCidade, flHomologado) overriding system value values
    (1, 'Distrito de Vila Rica', 3, true);
select setval(pg_get_serial_sequence('tbgdistrito', 'iddistrito'), 1);

insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro, idDistrito, flHomologado) overriding system value values
    (1, 'Avenida Goiás', '74010-010', 1, null, true),
    (2, 'Rua 3', '74020-030', 1, null, true),
    (3, 'Avenida T-7', '74215-005', 3, null, true),
    (4, 'Rua C-131', '74255-070', 2, null, true),
    (5, 'Av. Brasil', '74555-000', 2, null, false),
    (6, 'Avenida Brasil Norte', '     -   ', 2, null, false),
    (7, 'Rua Sete de Setembro', '75020-000', 5, null, true),
    (8, 'Avenida Paulista', '01310-100', 7, null, true),
    (9, 'Rua da Paz', '     -   ', null, 1, false);
select setval(pg_get_serial_sequence('tbglogradouro', 'idlogradouro'), 9);

-- Persons: the core seed's persons become natural persons; then invented natural and legal persons.
insert into tbgPessoaFisica (idPessoa, cdCPF, flMasculino, idGenero)
select P.idPessoa, P.cdCPF, true, 1 from tbgPessoa P
 where P.flPessoaFisica and not exists (select 1 from tbgPessoaFisica F where F.idPessoa = P.idPessoa);

insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdTelefones, dsEmail, cdFoneSMS) overriding system value values
    (600, 'Carlos Eduardo Pereira', true, '(62) 3212-0001', 'carlos.pereira@exemplo.com.br', '62991110001'),
    (601, 'Maria José da Silva', true, '(62) 3212-0002', null, '62991110002'),
    (602, 'João Batista Araújo', true, null, null, '62991110003'),
    (603, 'Fernanda Gonçalves Lima', true, '(61) 3333-0004', 'fernanda.lima@exemplo.com.br', null),
    (604, 'Antônio Carlos Souza', true, '(62) 3212-0005', null, null),
    (605, 'Distribuidora Serra Dourada', false, '(62) 3098-1000', 'contato@serradourada.exemplo.com.br', null),
    (606, 'Padaria Pão Quente', false, '(62) 3098-2000', null, null);
select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), greatest(606, (select max(idPessoa) from tbgPessoa)));

insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, flMasculino, idEstadoCivil, idProfissao, idCidadeNascimento,
                             idReligiao, dsApelido, dsNomeSocial, idGenero) values
    (600, '52601815906', '1234567 SSP/GO', '1970-03-15', true, 2, 3, 1, 1, 'Cadu', null, 1),
    (601, '08301661305', '2345678 SSP/GO', '1955-11-02', false, 4, 1, 3, 1, null, null, 2),
    (602, '18609139034', '3456789 SSP/GO', '1988-07-21', true, 1, 4, 2, 2, 'Joãozinho', null, 1),
    (603, '99603082430', '4567890 SSP/DF', '1992-01-30', false, 1, 5, 4, null, null, null, 2),
    (604, '62819482112', '5678901 SSP/GO', '1948-05-09', true, 2, 1, 1, 1, null, 'Antônia Souza', 3);
update tbgPessoaFisica set idTipoAposentadoria = 1 where idPessoa in (601, 604);

insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsSenha, dsEmailResponsavel) values
    (605, 'Serra Dourada Distribuidora de Alimentos Ltda', '75749118000116', null, 'gerencia@serradourada.exemplo.com.br'),
    (606, 'Pão Quente Panificadora ME', '62527601000104', null, null);

insert into tbgUltimoDesejo (idPessoa, dsMusica, dsFlores, dsOracao) values
    (601, 'Ave Maria', 'Rosas brancas', 'Pai Nosso');

-- Payroll: employees, roles and careers.
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo, flListarNoCadastroDeFilial) overriding system value values
    (1, 'Gerente de Filial', true), (2, 'Supervisor', true), (3, 'Atendente', false);
select setval(pg_get_serial_sequence('dbfolha.foltipocargo', 'idtipocargo'), 3);
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values
    (1, 'GERENTE DE FILIAL', 1), (2, 'SUPERVISOR COMERCIAL', 2), (3, 'ATENDENTE', 3);
select setval(pg_get_serial_sequence('dbfolha.folcargo', 'idcargo'), 3);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf) overriding system value values
    (1, 'Roberta Mendes Cardoso', '99351819019'), (2, 'Paulo Henrique Teixeira', '93786579741'),
    (3, 'Luciana Barros Freitas', '54323194897');
select setval(pg_get_serial_sequence('dbfolha.folfuncionario', 'idfuncionario'), 3);
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, cdMatriculaDp, dtInicio, dtFim) values
    (1, 1, 1, '000101', '2015-02-01', null),
    (2, 2, 2, '000102', '2018-06-01', null),
    (3, 3, 1, '000103', '2019-03-01', '2023-12-31');
insert into dbFolha.folTipoCargoFilial (idTipoCargo, idFilial, idFuncionario) values (1, 1, 1), (2, 2, 2);

-- Operation codes of the registry screens, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1 from (values
    (102022000, 'Pessoas Físicas'), (102022001, 'Pessoas Físicas - Incluir'), (102022002, 'Pessoas Físicas - Alterar'),
    (102022005, 'Pessoas Físicas - Excluir'),
    (102023000, 'Pessoas Jurídicas'), (102023001, 'Pessoas Jurídicas - Incluir'), (102023002, 'Pessoas Jurídicas - Alterar'),
    (102023005, 'Pessoas Jurídicas - Excluir'),
    (102025000, 'Estados Civis'), (102025001, 'Estados Civis - Incluir'), (102025002, 'Estados Civis - Alterar'),
    (102025005, 'Estados Civis - Excluir'),
    (102024000, 'Profissões'), (102024001, 'Profissões - Incluir'), (102024002, 'Profissões - Alterar'),
    (102024005, 'Profissões - Excluir'),
    (102027000, 'Religiões'),
    (102030120, 'Tipo de Aposentadoria'), (102030121, 'Tipo de Aposentadoria - Incluir'),
    (102030122, 'Tipo de Aposentadoria - Alterar'), (102030125, 'Tipo de Aposentadoria - Excluir'),
    (102026000, 'Parentescos'), (102026001, 'Parentescos - Incluir'), (102026002, 'Parentescos - Alterar'),
    (102026005, 'Parentescos - Excluir'),
    (102030130, 'Gêneros'),
    (102033000, 'Status dos Contratos'), (102033001, 'Status dos Contratos - Incluir'),
    (102033002, 'Status dos Contratos - Alterar'), (102033005, 'Status dos Contratos - Excluir'),
    (102029000, 'Motivos de Compra'), (102029001, 'Motivos de Compra - Incluir'), (102029002, 'Motivos de Compra - Alterar'),
    (102029005, 'Motivos de Compra - Excluir'),
    (102030100, 'Última Publicidade'), (102030102, 'Última Publicidade - Alterar'), (102030105, 'Última Publicidade - Excluir'),
    (102030110, 'Ramos de Atividade'), (102030111, 'Ramos de Atividade - Incluir'), (102030112, 'Ramos de Atividade - Alterar'),
    (102030115, 'Ramos de Atividade - Excluir'),
    (114000037, 'Exclusão de Dados Pessoais'),
    (102010000, 'Regiões (divisões do país)'),
    (102011000, 'Estados'), (102011001, 'Estados - Incluir'), (102011002, 'Estados - Alterar'), (102011005, 'Estados - Excluir'),
    (102012000, 'Cidades'), (102012001, 'Cidades - Incluir'), (102012002, 'Cidades - Alterar'), (102012005, 'Cidades - Excluir'),
    (102013000, 'Bairros'), (102013001, 'Bairros - Incluir'), (102013002, 'Bairros - Alterar'), (102013005, 'Bairros - Excluir'),
    (106060019, 'Distrito'),
    (102014000, 'Logradouros'), (102014001, 'Logradouros - Incluir'), (102014002, 'Logradouros - Alterar'),
    (102014005, 'Logradouros - Excluir'), (102014010, 'Homologar endereços')
) as v(cd, nm)
where not exists (select 1 from segOperacao O where O.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select O.idOperacao, 1 from segOperacao O
 where O.cdOperacao in (102022000, 102022001, 102022002, 102022005, 102023000, 102023001, 102023002, 102023005,
                        102025000, 102025001, 102025002, 102025005, 102024000, 102024001, 102024002, 102024005, 102027000,
                        102030120, 102030121, 102030122, 102030125, 102026000, 102026001, 102026002, 102026005, 102030130,
                        102033000, 102033001, 102033002, 102033005, 102029000, 102029001, 102029002, 102029005,
                        102030100, 102030102, 102030105, 102030110, 102030111, 102030112, 102030115, 114000037,
                        102010000, 102011000, 102011001, 102011002, 102011005, 102012000, 102012001, 102012002, 102012005,
                        102013000, 102013001, 102013002, 102013005, 106060019, 102014000, 102014001, 102014002, 102014005,
                        102014010)
   and not exists (select 1 from segOperacaoVevev X where X.idOperacao = O.idOperacao and X.idVevev = 1);
