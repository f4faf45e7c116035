-- Documents and files: the screens' and buttons' codes for the administrators' group, the administrator's
-- QJX user, and demo rows for the documents registry and list, the company procedures, the acervo types and
-- pictures, the attachment types and audits, and the QJX protocols with their history.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (109000280, 'Documentos'), (109000281, 'Incluir Documentos'), (109000282, 'Alterar Documentos'),
               (109000283, 'Excluir Documentos'), (109000236, 'Lista de Documentos - Incluir'),
               (109000237, 'Lista de Documentos - Remover'), (109000003, 'Procedimentos Empresa'),
               (109000200, 'Tipo Acervo'), (109000201, 'Acervo Filial'), (109000202, 'Incluir Acervo'),
               (109000203, 'Editar Acervo'), (109000204, 'Excluir Acervo'), (109000205, 'Visualizar Acervo'),
               (109000206, 'Baixar Acervo'), (109000207, 'Impressão de Acervo'), (106315105, 'Tipo de Arquivo'),
               (109000242, 'Auditar Anexos dos Contratos'), (105380000, 'Lista de Anexos dos Contratos'),
               (109000284, 'Protocolo QJX'), (109000285, 'Incluir Protocolo QJX'), (109000286, 'Alterar Protocolo QJX'),
               (109000289, 'Excluir Protocolo QJX'), (109000288, 'Incluir Histórico do Protocolo QJX')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000280, 109000281, 109000282, 109000283, 109000236, 109000237, 109000003, 109000200,
                        109000201, 109000202, 109000203, 109000204, 109000205, 109000206, 109000207, 106315105,
                        109000242, 105380000, 109000284, 109000285, 109000286, 109000289, 109000288)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_admin integer := (select idPessoa from segUsuario where nmLogin = 'admin' order by idPessoa limit 1);
    v_qjx integer;
    v_prot integer;
    v_depto integer;
    v_func integer;
    v_tipo integer;
    v_filial integer;
    v_contrato integer;
begin
    if v_admin is null then
        v_admin := (select min(idPessoa) from segUsuario);
    end if;
    -- The administrator's user in the quality system.
    if v_admin is not null and not exists (select 1 from qjxUsuario where idUsuarioTessar = v_admin) then
        insert into qjxUsuario (idUsuarioTessar, nmLogin) values (v_admin, 'admin');
    end if;
    v_qjx := (select min(idUsuario) from qjxUsuario where idUsuarioTessar = v_admin);

    -- QJX lists, a protocol with two history entries.
    insert into qjxTipoProtocolo (nmTipoProtocolo)
    select v from (values ('NÃO CONFORMIDADE'), ('MELHORIA'), ('RECLAMAÇÃO')) t(v)
     where not exists (select 1 from qjxTipoProtocolo);
    insert into qjxDestino (nmDestino)
    select v from (values ('QUALIDADE'), ('TI'), ('FINANCEIRO')) t(v) where not exists (select 1 from qjxDestino);
    insert into qjxStatus (nmStatus)
    select v from (values ('ABERTO'), ('EM ANDAMENTO'), ('CONCLUÍDO')) t(v) where not exists (select 1 from qjxStatus);
    insert into qjxEvento (nmEvento)
    select v from (values ('ABERTURA'), ('ANÁLISE'), ('ENCERRAMENTO')) t(v) where not exists (select 1 from qjxEvento);
    if v_qjx is not null and not exists (select 1 from qjxProtocolo) then
        insert into qjxProtocolo (nnProtocolo, dtProtocolo, dsAssunto, dsProtocolo, idTipoProtocolo, idDestino, idStatus,
                                  idUsuarioSolicitante)
        values (1, localtimestamp(0) - interval '3 days', 'ATRASO NA ENTREGA DE CARNÊS',
                'Filial relata atraso na entrega dos carnês do mês.', (select min(idTipoProtocolo) from qjxTipoProtocolo),
                (select min(idDestino) from qjxDestino), (select min(idStatus) from qjxStatus), v_qjx)
        returning idProtocolo into v_prot;
        insert into qjxHistorico (dtHistorico, dsHistorico, idProtocolo, idEvento, idUsuario)
        values (localtimestamp(0) - interval '3 days', 'Protocolo aberto.', v_prot, (select min(idEvento) from qjxEvento), v_qjx),
               (localtimestamp(0) - interval '1 day', 'Gráfica consultada.', v_prot,
                (select min(idEvento) + 1 from qjxEvento), v_qjx);
    end if;

    -- Documents of the registry (no file yet) and of the list.
    insert into tbgDocumento (nmDocumento, dsCaminho, flQuorvane)
    select v.nm, null, false from (values ('FORMULÁRIO DE ADESÃO'), ('MODELO DE DECLARAÇÃO DE RESIDÊNCIA')) v(nm)
     where not exists (select 1 from tbgDocumento d where d.nmDocumento = v.nm);
    insert into tbgDocumento (nmDocumento, dsCaminho, flQuorvane)
    select 'Tabela de Preços.pdf', '261201080000000-Tabela_de_Precos.pdf', true
     where not exists (select 1 from tbgDocumento d where d.flQuorvane);

    -- A company procedure.
    v_depto := (select min(idDepartamento) from tbgDepartamento);
    if v_depto is null then
        insert into tbgDepartamento (nmDepartamento) values ('QUALIDADE') returning idDepartamento into v_depto;
    end if;
    v_func := (select min(idFuncionario) from dbFolha.vwCarreiraAtiva);
    if v_func is not null and not exists (select 1 from tbgArquivosProcedimentos where idFuncionarioResponsavel is not null) then
        insert into tbgArquivosProcedimentos (nmProcedimento, nmArquivo, idDepartamento, idFuncionarioResponsavel, dtRevisao)
        values ('ABERTURA DE CAIXA', '261201080000000-Abertura_de_Caixa.pdf', v_depto, v_func, current_date - 30);
    end if;

    -- Acervo types and one picture of the first branch.
    insert into tbgTipoAcervo (nmTipoAcervo)
    select v from (values ('FACHADA'), ('SALA DE VELÓRIO'), ('RECEPÇÃO')) t(v) where not exists (select 1 from tbgTipoAcervo);
    v_filial := (select min(idFilial) from tbgFilial where not flDesativada);
    if v_filial is not null and not exists (select 1 from tbgFilialAcervo) then
        insert into tbgFilialAcervo (idFilial, idTipoAcervo, idUsuarioRegistra, urlArquivo, dsMedida, dsObservacao)
        values (v_filial, (select min(idTipoAcervo) from tbgTipoAcervo), v_admin, '20261201080000-fachada.jpg',
                '12 x 8 m', 'Fachada reformada');
    end if;

    -- Attachment types (the first audited) and an attachment waiting for its audit.
    insert into cntTipoArquivo (nmTipoArquivo, flAuditar)
    select v, true from (values ('CONTRATO ASSINADO')) t(v)
     where not exists (select 1 from cntTipoArquivo c where c.nmTipoArquivo = t.v);
    insert into cntTipoArquivo (nmTipoArquivo, flAuditar)
    select v, false from (values ('COMPROVANTE DE RESIDÊNCIA')) t(v)
     where not exists (select 1 from cntTipoArquivo c where c.nmTipoArquivo = t.v);
    update cntTipoArquivo set flAuditar = true where nmTipoArquivo = 'CONTRATO ASSINADO';
    v_tipo := (select min(idTipoArquivo) from cntTipoArquivo where nmTipoArquivo = 'CONTRATO ASSINADO');
    v_contrato := (select min(C.idContrato) from cntContrato C where C.idStatus in (1, 4));
    if v_contrato is not null and not exists (select 1 from cntArquivoAnexoContrato where idTipoArquivo = v_tipo) then
        insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado, idUsuarioAnexou)
        values ('261201080000000-contrato_assinado.pdf', v_tipo, '120 KB', v_contrato, localtimestamp(0) - interval '2 days',
                v_admin);
    end if;
end $$;
