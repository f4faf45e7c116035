-- Demo permissions: the administrator's group grants the codes of the built screens.
insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane');
select setval(pg_get_serial_sequence('segsistema', 'idsistema'), 1);

insert into segVevev (idVevev, nmVevev, dsVevev, flExclusao, idSistema) overriding system value values
    (1, 'ADMINISTRADORES', 'Acesso a todas as telas', 0, 1),
    (2, 'ATENDIMENTO', 'Atendentes das filiais', 0, 1),
    (3, 'BLOQUEIO FINANCEIRO', 'Nega as telas do financeiro', 1, 1);
select setval(pg_get_serial_sequence('segvevev', 'idvevev'), 3);

insert into segOperacao (cdOperacao, nmOperacao, idSistema) values
    (105012000, 'Cadastro de Operações', 1),
    (105013000, 'Cadastro de Grupos', 1),
    (105015000, 'Operações dos Grupos', 1);

insert into segOperacaoVevev (idOperacao, idVevev) select idOperacao, 1 from segOperacao;
insert into segUsuarioVevev (idPessoa, idVevev) values (1, 1);
