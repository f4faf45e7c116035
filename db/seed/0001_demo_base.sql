-- Demo data for the local database: invented company, branches and persons (no real people).
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia, nmPlano, cdCNPJ, idLogomarca) overriding system value values
    (1, 'Tessar Assistência Familiar Ltda', 'Tessar', 'Plano Tessar Família', '11.222.333/0001-81', 1);
select setval(pg_get_serial_sequence('tbgempresa', 'idempresa'), 1);

-- their administrative branch comes with the administration demo data
insert into tbgFilial (idFilial, nmFilial, idEmpresa) overriding system value values
    (1, 'MATRIZ - CENTRO', 1),
    (2, 'FILIAL - JARDIM AMÉRICA', 1);
select setval(pg_get_serial_sequence('tbgfilial', 'idfilial'), 2);

insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values
    (1, 'Administrador do Sistema', '52998224725'),
    (2, 'Ana Beatriz Moreira', '11144477735');
select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), 2);

insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial, flAtivo, dtVencimentoSenha) values
    (1, 'admin', ${ADMIN_SENHA_MD5}, 1, true, current_date + 365);

insert into cntParametro (nmParametro, vlTexto) values
    ('BOLETOADM - Local de Pagamento', 'Pagável em qualquer banco até o vencimento');
