-- Demo data of the partner network: the codes of its screens for the administrators' group, categories,
-- specialities, services, agreement types and professionals; a clinic with two professionals working
-- there as sub-partners, a laboratory and a dentist, with agreements ended, ending today and without end,
-- addresses, prices, companies and a visit.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102030600, 'Conveniados'),
               (102030700, 'Especialidades'),
               (102030701, 'Especialidades - Incluir'),
               (102030702, 'Especialidades - Alterar'),
               (102030705, 'Especialidades - Excluir'),
               (102030901, 'Serviços - Convênios - Incluir'),
               (102030902, 'Serviços - Convênios - Alterar'),
               (102030905, 'Serviços - Convênios - Excluir'),
               (102031101, 'Tipos de Convênio - Incluir'),
               (102031102, 'Tipos de Convênio - Alterar'),
               (102031105, 'Tipos de Convênio - Excluir'),
               (102031021, 'Editar Serviço - Cadastro de Serviços'),
               (102030900, 'Serviços - Convênios'),
               (102031100, 'Tipos de Convênio'),
               (102031200, 'Profissionais'),
               (109000028, 'Conveniados - Incluir Visita'),
               (103150000, 'Atendimento - Conveniados'),
               (103160000, 'Atendimento - Convalescente'),
               (103140000, 'Guias'),
               (103140001, 'Guias - Incluir'),
               (103140002, 'Guias - Alterar'),
               (103140005, 'Guias - Excluir'),
               (103140006, 'Guias - Imprimir'),
               (109000145, 'Conveniados - Visualizar Contrato'),
               (109000146, 'Conveniados - Baixar Contrato')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102030600, 102030700, 102030701, 102030702, 102030705, 102030900, 102030901, 102030902, 102030905,
                        102031100, 102031101, 102031102, 102031105, 102031200, 102031021, 109000028, 109000145, 109000146, 103150000, 103160000,
                        103140000, 103140001, 103140002, 103140005, 103140006)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into conCategoria (idCategoria, nmCategoria) overriding system value values
    (1, 'CLÍNICA'), (2, 'LABORATÓRIO'), (3, 'ODONTOLOGIA'), (4, 'FARMÁCIA')
on conflict do nothing;
select setval(pg_get_serial_sequence('concategoria', 'idcategoria'), 10);

insert into conEspecialidade (idEspecialidade, nmEspecialidade) overriding system value values
    (1, 'CLÍNICO GERAL'), (2, 'PEDIATRIA'), (3, 'CARDIOLOGIA'), (4, 'ODONTOLOGIA'), (5, 'EXAMES LABORATORIAIS')
on conflict do nothing;
select setval(pg_get_serial_sequence('conespecialidade', 'idespecialidade'), 10);

insert into conServico (idServico, nmServico, dsServico) overriding system value values
    (1, 'CONSULTA', 'Consulta médica'), (2, 'HEMOGRAMA', 'Hemograma completo'),
    (3, 'LIMPEZA', 'Limpeza dentária'), (4, 'ELETROCARDIOGRAMA', 'ECG em repouso')
on conflict do nothing;
select setval(pg_get_serial_sequence('conservico', 'idservico'), 10);

insert into conTipoConvenio (idTipoConvenio, nmTipoConvenio, flTemEspecialidade) overriding system value values
    (1, 'MÉDICO', true), (2, 'LABORATÓRIO', false), (3, 'COMÉRCIO', false)
on conflict do nothing;
select setval(pg_get_serial_sequence('contipoconvenio', 'idtipoconvenio'), 10);

insert into conProfissional (idProfissional, nmProfissional, cdRegistro, cdCPF, dsEmail) overriding system value values
    (1, 'ANA PEDIATRA DEMO', 'CRM 1001', '123.456.789-09', 'ana@demo.invalid'),
    (2, 'CARLOS CARDIO DEMO', 'CRM 1002', '987.654.321-00', null)
on conflict do nothing;
select setval(pg_get_serial_sequence('conprofissional', 'idprofissional'), 10);
insert into conEspecialidadeProfissional (idEspecialidade, idProfissional)
select v.e, v.p from (values (2, 1), (3, 2)) v (e, p)
 where not exists (select 1 from conEspecialidadeProfissional x where x.idEspecialidade = v.e and x.idProfissional = v.p);

-- Partners: 1 clinic (legal person), 2 and 3 doctors working at it, 4 laboratory, 5 dentist. The portal
-- passwords are random digests: nobody knows them until the registry sets one.
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdRegistro, cdCPF, dsEmail, nnQualificacao,
                           dsTelefone1, nmContato1, cdFoneWhats, nmLogin, dsSenha, destaqueSite, idFilial, idCategoria,
                           dsURL, idConveniadoSuperior) overriding system value
select v.id, v.pf, v.nm, v.reg, v.doc, v.email, v.q, v.fone, v.contato, v.whats, v.login, upper(md5(gen_random_uuid()::text)),
       v.dest, (select min(idFilial) from tbgFilial), v.cat, v.url, v.sup
  from (values (1, false, 'CLÍNICA SAÚDE DEMO', null, '11.222.333/0001-81', 'clinica@demo.invalid', 4, '(62)3333-0001',
                'RECEPÇÃO', '62999990001', 'clinicademo', 3, 1, '250315143005123-contrato.pdf', null::integer),
               (2, true, 'ANA PEDIATRA DEMO', 'CRM 1001', '123.456.789-09', null, 5, '(62)3333-0002', 'ANA', '62999990002',
                'anademo', null, 1, '250315143005124-contrato_ana.pdf', 1),
               (3, true, 'CARLOS CARDIO DEMO', 'CRM 1002', '987.654.321-00', null, 3, '(62)3333-0003', 'CARLOS',
                '62999990003', 'carlosdemo', null, 1, '250315143005125-contrato_carlos.pdf', 1),
               (4, false, 'LABORATÓRIO DEMO', null, '44.555.666/0001-81', null, 2, '(62)3333-0004', 'ATENDIMENTO',
                '62999990004', 'labdemo', 1, 2, '250315143005126-contrato_lab.pdf', null),
               (5, true, 'DENTISTA DEMO', 'CRO 2001', '111.444.777-35', null, 0, '(62)3333-0005', 'JOANA', '62999990005',
                'dentistademo', null, 3, '250315143005127-contrato_dentista.pdf', null)) v
       (id, pf, nm, reg, doc, email, q, fone, contato, whats, login, dest, cat, url, sup)
 where exists (select 1 from tbgFilial)
on conflict do nothing;
select setval(pg_get_serial_sequence('conconveniado', 'idconveniado'), 100);

-- Agreements: the clinic without end, the doctors ending today and next year, the laboratory ended
-- yesterday (grey, not active), the dentist ended last year and renewed without end.
insert into conConvenio (idConveniado, dtInicio, dtFim, dsObservacao)
select v.c, v.i, v.f, v.o
  from (values (1, current_date - 400, null::date, 'Convênio sem prazo'),
               (2, current_date - 200, current_date, 'Termina hoje'),
               (3, current_date - 30, current_date + 365, 'Anual'),
               (4, current_date - 300, current_date - 1, 'Encerrado ontem'),
               (5, current_date - 800, current_date - 400, 'Primeiro período'),
               (5, current_date - 399, null::date, 'Renovado')) v (c, i, f, o)
 where exists (select 1 from conConveniado where idConveniado = v.c)
   and not exists (select 1 from conConvenio x where x.idConveniado = v.c and x.dtInicio = v.i);

insert into conEspecialidadeConveniado (idEspecialidade, idConveniado)
select v.e, v.c from (values (1, 1), (2, 1), (3, 1), (2, 2), (3, 3), (5, 4), (4, 5)) v (e, c)
 where exists (select 1 from conConveniado where idConveniado = v.c)
   and not exists (select 1 from conEspecialidadeConveniado x where x.idEspecialidade = v.e and x.idConveniado = v.c);

insert into conServicoConveniado (idServico, idConveniado, vlServico, vlSemDesconto, flDesativado)
select v.s, v.c, v.vl, v.sd, v.d
  from (values (1, 1, 80.00, 150.00, false), (4, 1, 60.00, 120.00, false), (1, 2, 90.00, 180.00, false),
               (1, 3, 100.00, 200.00, false), (2, 4, 15.50, 30.00, false), (3, 5, 45.00, 90.00, false),
               (1, 5, 50.00, 100.00, true)) v (s, c, vl, sd, d)
 where exists (select 1 from conConveniado where idConveniado = v.c)
   and not exists (select 1 from conServicoConveniado x where x.idServico = v.s and x.idConveniado = v.c);

insert into conEnderecoConveniado (idConveniado, idLogradouro, nnEndereco, dsComplemento, dsTelefone1, nmContato1)
select v.c, v.l, v.n, v.comp, v.f, v.ct
  from (values (1, 1, '100', 'Sala 1', '(62)3333-1001', 'RECEPÇÃO'), (1, 3, '250', null, '(62)3333-1002', 'FILIAL BUENO'),
               (2, 1, '100', 'Sala 5', null, null), (3, 1, '100', 'Sala 7', null, null),
               (4, 7, '12', null, '(62)3333-1004', null), (5, 8, '1500', 'Conj. 42', null, null)) v (c, l, n, comp, f, ct)
 where exists (select 1 from conConveniado where idConveniado = v.c)
   and exists (select 1 from tbgLogradouro where idLogradouro = v.l)
   and not exists (select 1 from conEnderecoConveniado x where x.idConveniado = v.c and x.idLogradouro = v.l);

insert into conProfissionalConveniado (idProfissional, idConveniado)
select v.p, 1 from (values (1), (2)) v (p)
 where exists (select 1 from conConveniado where idConveniado = 1)
   and not exists (select 1 from conProfissionalConveniado x where x.idProfissional = v.p and x.idConveniado = 1);

insert into conConveniadoEmpresa (idConveniado, idEmpresa)
select 1, min(idEmpresa) from tbgEmpresa having min(idEmpresa) is not null
   and exists (select 1 from conConveniado where idConveniado = 1)
on conflict do nothing;

insert into conConveniadoVisita (idConveniado, idUsuarioVisita, dtVisita, dsObservacao, idUsuarioRegistro)
select 1, U.idPessoa, current_date - 10, 'Visita de relacionamento: instalações em ordem.', U.idPessoa
  from segUsuario U
 where U.idPessoa = (select min(idPessoa) from segUsuario where dtInativo is null)
   and exists (select 1 from conConveniado where idConveniado = 1)
   and not exists (select 1 from conConveniadoVisita where idConveniado = 1);

-- Attendance places of the search window: the clinic and the laboratory in the first city, the dentist
-- in the last one.
insert into conLocal (idLocal, nmLocal, dsEndereco, nnEndereco, nmBairro, idCidade, dsTelefone1) overriding system value
select v.id, v.nm, v.ender, v.nn, v.bairro, v.cid, v.fone
  from (values (1, 'CLÍNICA SAÚDE DEMO - CENTRO', 'Avenida Goiás', '100', 'Setor Central', (select min(idCidade) from tbgCidade), '(62)3333-1001'),
               (2, 'LABORATÓRIO DEMO', 'Rua Sete de Setembro', '12', 'Centro', (select min(idCidade) from tbgCidade), '(62)3333-1004'),
               (3, 'DENTISTA DEMO', 'Avenida Paulista', '1500', 'Bela Vista', (select max(idCidade) from tbgCidade), null)) v
       (id, nm, ender, nn, bairro, cid, fone)
 where exists (select 1 from tbgCidade)
on conflict do nothing;
select setval(pg_get_serial_sequence('conlocal', 'idlocal'), 10);
insert into conLocalConveniado (idLocal, idConveniado)
select v.l, v.c from (values (1, 1), (2, 4), (3, 5)) v (l, c)
 where exists (select 1 from conLocal where idLocal = v.l) and exists (select 1 from conConveniado where idConveniado = v.c)
on conflict do nothing;
