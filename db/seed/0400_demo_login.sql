-- Demo login data: the administrator's branches, the password rules, the employee-link switch
-- and the notes of the running version.
insert into segVisibilidadeFilial (idUsuario, idFilial) values (1, 1), (1, 2) on conflict do nothing;

insert into cntParametro (nmParametro, vlInteger) values
    ('SENHA - Nivel de Complexidade', 2),
    ('SENHA - Tamanho Minimo', 6);

insert into cntParametro (idParametro, nmParametro, dsParametro, vlBoolean) overriding system value values
    (8915, 'USUARIO - Exige Funcionario', 'Todo usuário precisa estar ligado a um funcionário da folha', false)
on conflict (idParametro) do nothing;

insert into segVersaoSistema (dsVersao, dtLancamento, flAtiva, flVersaoMinima, nnVersao1, nnVersao2, nnVersao3,
                              nnVersao4, idSistema) values
    ('- Primeira versão do Quorvane sobre PostgreSQL.' || chr(10) ||
     '- Login, janela principal com menus e pesquisa de menus.', localtimestamp, true, true, 1, 0, 0, 1, 1);

insert into segOperacao (cdOperacao, nmOperacao, idSistema) values (109000147, 'Imagem dos Sistemas', 1);
insert into segOperacaoVevev (idOperacao, idVevev)
    select idOperacao, 1 from segOperacao where cdOperacao = 109000147;
