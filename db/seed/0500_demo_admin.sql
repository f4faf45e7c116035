-- Demo data of the security and parameter administration screens (invented names only).

-- Operation codes of the administration screens and their buttons, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (101020000, 'Parâmetros Gerais', 'Tela de parâmetros gerais'),
        (106010000, 'Cadastro de Parâmetros', 'Registro bruto de parâmetros'),
        (104030001, 'Cadastro de Parâmetros - Incluir', null),
        (104030002, 'Cadastro de Parâmetros - Alterar', null),
        (104030005, 'Cadastro de Parâmetros - Excluir', null),
        (105012001, 'Cadastro de Operações - Incluir', null),
        (105012002, 'Cadastro de Operações - Alterar', null),
        (105012005, 'Cadastro de Operações - Excluir', null),
        (105013001, 'Cadastro de Grupos - Incluir', null),
        (105013002, 'Cadastro de Grupos - Alterar', null),
        (105013005, 'Cadastro de Grupos - Excluir', null),
        (105014000, 'Usuários', 'Cadastro de usuários'),
        (105015100, 'Tipo Movimento dos Grupos', null),
        (105015200, 'Tipo Item dos Grupos', null),
        (105016000, 'Usuários dos Grupos', null),
        (107051035, 'Usuários - Incluir', null),
        (107051036, 'Usuários - Alterar', null),
        (107051037, 'Usuários - Excluir', null),
        (107051038, 'Grupos - Adicionar / Remover', 'Grupos do usuário e operações dos grupos'),
        (107051039, 'Usuários - Adicionar Filial', null),
        (109000217, 'Usuários - Remover Grupo', null),
        (109000218, 'Usuários - Adicionar Local', null),
        (109000219, 'Usuários - Remover Local', null),
        (109000220, 'Usuários - Adicionar Tipo de Item', null),
        (109000221, 'Usuários - Remover Tipo de Item', null),
        (109000222, 'Usuários - Adicionar Tipo de Movimento', null),
        (109000223, 'Usuários - Remover Tipo de Movimento', null),
        (109000224, 'Usuários - Adicionar Empresa', null),
        (109000225, 'Usuários - Remover Empresa', null),
        (109000226, 'Usuários - Adicionar Rúbrica', null),
        (109000227, 'Usuários - Remover Rúbrica', null),
        (109000228, 'Usuários - Aplicar Desconto', null),
        (109000229, 'Usuários - Remover Filial', null)) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- Regionals, administrative branches and the branches' places in them.
insert into tbgRegional (nmRegional)
select v.nm from (values ('REGIONAL CENTRO'), ('REGIONAL LESTE')) as v(nm)
 where not exists (select 1 from tbgRegional r where r.nmRegional = v.nm);
insert into tbgFilialAdministrativa (nmFilialAdministrativa, idRegional)
select 'ADMINISTRATIVA CENTRO', r.idRegional from tbgRegional r
 where r.nmRegional = 'REGIONAL CENTRO'
   and not exists (select 1 from tbgFilialAdministrativa a where a.nmFilialAdministrativa = 'ADMINISTRATIVA CENTRO');
update tbgFilial f set idRegional = r.idRegional
  from tbgRegional r where r.nmRegional = 'REGIONAL CENTRO' and f.idRegional is null;
update tbgFilial f set idFilialAdministrativa = a.idFilialAdministrativa
  from tbgFilialAdministrativa a where a.nmFilialAdministrativa = 'ADMINISTRATIVA CENTRO';
update tbgEmpresa set nmRazaoSocial = nmEmpresa, cdCNPJBasico = '11222333' where nmRazaoSocial is null;

-- Stock places and kinds, payroll employees and rubrics.
insert into estLocal (nmLocal, idFilial, flTombamento)
select v.nm, v.f, v.t from (values ('Almoxarifado Central', 1, false), ('Patrimônio Matriz', 1, true),
                                   ('Depósito Jardim América', 2, false)) as v(nm, f, t)
 where exists (select 1 from tbgFilial where idFilial = v.f)
   and not exists (select 1 from estLocal l where l.nmLocal = v.nm);
insert into estTipoItem (nmTipoItem)
select v.nm from (values ('Uniforme'), ('Material de Escritório'), ('Equipamento')) as v(nm)
 where not exists (select 1 from estTipoItem t where t.nmTipoItem = v.nm);
insert into estTipoMovimento (nmMovimento)
select v.nm from (values ('Entrada'), ('Saída'), ('Transferência entre Filiais')) as v(nm)
 where not exists (select 1 from estTipoMovimento t where t.nmMovimento = v.nm);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
select v.id, v.nm from (values (501, 'Ana Beatriz Moreira'), (502, 'Rogério Pacheco Lima')) as v(id, nm)
 where not exists (select 1 from dbFolha.folFuncionario f where f.nmFuncionario = v.nm);
insert into dbFolha.folRubrica (nmRubrica)
select v.nm from (values ('Salário Base'), ('Comissão de Vendas'), ('Vale Transporte')) as v(nm)
 where not exists (select 1 from dbFolha.folRubrica r where r.nmRubrica = v.nm);

-- A second user; loading the demo data gives her a random password, printed with the administrator's.
insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial, dtVencimentoSenha)
select 2, 'ANA.MOREIRA', null, 1, current_date
 where exists (select 1 from tbgPessoa where idPessoa = 2)
   and not exists (select 1 from segUsuario where idPessoa = 2 or upper(nmLogin) = 'ANA.MOREIRA');
insert into segVisibilidadeFilial (idUsuario, idFilial)
select u.idPessoa, f.idFilial from segUsuario u cross join tbgFilial f
 where not exists (select 1 from segVisibilidadeFilial v where v.idUsuario = u.idPessoa and v.idFilial = f.idFilial);
insert into segUsuarioVevev (idPessoa, idVevev)
select 2, 2 where exists (select 1 from segUsuario where idPessoa = 2)
   and not exists (select 1 from segUsuarioVevev where idPessoa = 2 and idVevev = 2);

-- Password rule and parameters of the general screen.
insert into cntParametro (nmParametro, vlInteger)
select v.nm, v.n from (values ('SENHA - Tamanho Minimo', 6), ('SENHA - Nivel de Complexidade', 2),
                              ('BOLETOADM - NN Especie Doc.', 4), ('BOLETOADM - NN Carteira', 14)) as v(nm, n)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);
insert into cntParametro (nmParametro, vlTexto)
select v.nm, v.t from (values ('BOLETOADM - Aceite', 'N'), ('BOLETOADM - Especie', 'R$'),
                              ('BOLETOADM - Instrucoes 1', 'Após o vencimento cobrar multa de 2%'),
                              ('BOLETO ADM ITAU - Cedente', 'Tessar Assistência Familiar Ltda'),
                              ('BOLETO ADM ITAU - Aceite', 'N')) as v(nm, t)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);
insert into cntParametro (nmParametro, vlReal)
select 'BOLETO ADM ITAU - Num. Espécie Doc.', 5
 where not exists (select 1 from cntParametro p where p.nmParametro = 'BOLETO ADM ITAU - Num. Espécie Doc.');
insert into cntParametro (nmParametro, vlTexto, vlInteger)
select v.nm, v.t, 1 from (values ('CARNÊ - Mensagem 1', 'Pague em dia e mantenha seu plano ativo.'),
                                 ('CARTÃO - Slogan', 'Cuidando de quem você ama')) as v(nm, t)
 where exists (select 1 from tbgEmpresa where idEmpresa = 1)
   and not exists (select 1 from cntParametro p where p.nmParametro = v.nm and p.vlInteger = 1);
insert into cntParametro (nmParametro, vlInteger)
select 'BOLETOADM - Filiais', 1
 where not exists (select 1 from cntParametro p where p.nmParametro = 'BOLETOADM - Filiais' and p.vlInteger = 1);

-- A little history for the change reports.
-- (written directly: the procedures take their author from a logged-in session)
insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao)
select localtimestamp, 2, 3, 'admin', v.op from (values ('I'), ('D')) as v(op)
 where exists (select 1 from segUsuario where idPessoa = 2) and exists (select 1 from segVevev where idVevev = 3);
