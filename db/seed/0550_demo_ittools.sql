-- Demo rows of the IT team's tools: the program's versions, a sprint with protocols and activities,
-- and the operation codes of the screens.
update segSistema set
    dsArquivoOrigem1 = 'http://downloads.exemplo.invalid/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe',
    dsArquivoOrigem2 = 'http://interno.exemplo.invalid/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe',
    dsArquivoDestino = 'Atualizações/Quorvane_<v1>_<v2>_<v3>_<v4>.exe',
    dsParametros = '/SILENT', flAtiva = true, flWindows = true, nmArquivoInstalador = 'Quorvane'
 where idSistema = 1;

insert into segVersaoSistema (dsVersao, dtLancamento, flAtiva, flVersaoMinima, nnVersao1, nnVersao2, nnVersao3, nnVersao4,
                              dsArquivoOrigem1, dsArquivoDestino, dsParametros, idSistema)
select v.ds, v.dt, v.ativa, v.minima, 1, 0, v.n3, 0,
       'http://downloads.exemplo.invalid/qor/downloads/Quorvane_1_0_' || v.n3 || '_0.exe',
       'Atualizações/Quorvane_1_0_' || v.n3 || '_0.exe', '/SILENT', 1
  from (values ('- Primeira versão publicada', date '2026-10-01', true, true, 1),
               ('- Monitor de sessões' || chr(10) || '- Sprints da equipe de TI', date '2026-11-15', true, false, 2),
               ('- Versão em preparação', date '2026-12-10', false, false, 3)) as v (ds, dt, ativa, minima, n3)
 where not exists (select 1 from segVersaoSistema where idSistema = 1);

-- The administrator may end database sessions.
insert into cntParametro (nmParametro, dsParametro, vlInteger)
select 'Conexões Ativas - Usuário que pode finalizar sessões', 'Administrador do Sistema', 1
 where not exists (select 1 from cntParametro where nmParametro = 'Conexões Ativas - Usuário que pode finalizar sessões');

insert into dbFolha.folUnidadeFilial (dsUnidade)
select 'TECNOLOGIA DA INFORMAÇÃO' where not exists (select 1 from dbFolha.folUnidadeFilial where dsUnidade = 'TECNOLOGIA DA INFORMAÇÃO');

insert into proDestino (nmDestino) select 'TI - Sistemas' where not exists (select 1 from proDestino where nmDestino = 'TI - Sistemas');
insert into proAssuntoDestino (dsAssunto, idDestino)
select a, d.idDestino from proDestino d, (values ('Relatórios'), ('Novas telas'), ('Erros')) as v (a)
 where d.nmDestino = 'TI - Sistemas'
   and not exists (select 1 from proAssuntoDestino x where x.dsAssunto = v.a and x.idDestino = d.idDestino);

insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsSolicitacao, idSolicitante, idFilial,
                          idStatusSolicitacao, idStatusProducao, idAssunto)
select v.nn, localtimestamp - (v.nn || ' days')::interval, v.titulo, 'ana.moreira@exemplo.invalid', v.texto, 2, 1, 1, v.sp,
       (select idAssunto from proAssuntoDestino where dsAssunto = v.assunto limit 1)
  from (values (1, 'Relatório de inadimplência', 'Incluir a coluna de filial no relatório.', 3, 'Relatórios'),
               (2, 'Tela de campanhas', 'Nova tela para cadastrar campanhas de contato.', 3, 'Novas telas'),
               (3, 'Erro ao imprimir carnê', 'O carnê sai sem o nome do titular.', 1, 'Erros')) as v (nn, titulo, texto, sp, assunto)
 where not exists (select 1 from proProtocolo);

insert into proSprint (dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, flAtivo)
select date_trunc('week', localtimestamp), date_trunc('week', localtimestamp) + interval '13 days', 'Sprint de demonstração', 1,
       (select idUnidadeFilial from dbFolha.folUnidadeFilial where dsUnidade = 'TECNOLOGIA DA INFORMAÇÃO'), true
 where not exists (select 1 from proSprint);

insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, idDepartamento, idUsuarioInseriu)
select p.idProtocolo, s.idSprint, 1, p.nnProtocolo, 0, s.idUnidadeFilial, 1
  from proProtocolo p cross join (select min(idSprint) idSprint, min(idUnidadeFilial) idUnidadeFilial from proSprint) s
 where p.nnProtocolo in (1, 2)
   and not exists (select 1 from proProtocoloSprint);

insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso)
select ps.idProtocoloSprint, v.ds, v.ordem, v.feita, v.peso
  from proProtocoloSprint ps join proProtocolo p on p.idProtocolo = ps.idProtocolo,
       (values ('Análise', 1, true, 1), ('Desenvolvimento', 2, false, 2), ('Testes', 3, false, 1)) as v (ds, ordem, feita, peso)
 where p.nnProtocolo = 1 and not exists (select 1 from proAtividade);
select AtualizaProgressoProtocoloSprint(idProtocoloSprint) from proProtocoloSprint;

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (105011000, 'Cadastro de Sistemas'),
                   (105011001, 'Cadastro de Sistemas - Incluir'),
                   (105011002, 'Cadastro de Sistemas - Alterar'),
                   (105011005, 'Cadastro de Sistemas - Excluir'),
                   (105012003, 'Conexões Ativas'),
                   (105012100, 'Sprint'),
                   (105012101, 'Sprint - Incluir'),
                   (105012102, 'Sprint - Alterar'),
                   (105012103, 'Sprint - Excluir'),
                   (105012104, 'Sprint - Adicionar protocolos e atividades'),
                   (105012105, 'Sprint - Remover protocolos e atividades'),
                   (105012106, 'Sprint - Importar do anterior'),
                   (105012107, 'Sprint - Alterar responsável e prioridade')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao between 105011000 and 105012107
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
