-- Demo rows of the physical archive: the codes of its screens and buttons for the administrators' group,
-- archives of two branches, two document series, boxes, contract files in boxes with their history, and
-- archived documents (one audited and approved, one rejected, one waiting) with their scans' rows.
-- Contract 1 is left out (the contracts' demo test removes it).

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1 from (values
    (102030200, 'Arquivo'),
    (102030300, 'Série Documental'),
    (102030400, 'Caixa'),
    (102030500, 'Localizar Contratos na Caixa'),
    (102030510, 'Inserir Contratos na Caixa'),
    (102030520, 'Histórico do Contrato em Caixa'),
    (102030521, 'Gerenciamento de Documentos'),
    (102030522, 'Ver/Auditar Caixa'),
    (102030523, 'Gerenciamento de Documentos - Arquivar Pendente'),
    (102030524, 'Gerenciamento de Documentos - Desfazer arquivamento'),
    (102030525, 'Ver Arquivos Digitais'),
    (102030529, 'Visualizar Caixa - Incluir Contrato'),
    (102030531, 'Visualizar Caixa - Auditar'),
    (102030532, 'Visualizar Caixa - Imprimir relatório'),
    (102030201, 'Arquivo / Caixa - Incluir'),
    (102030202, 'Arquivo / Caixa - Alterar'),
    (102030205, 'Arquivo / Caixa - Excluir'),
    (102030301, 'Série Documental - Incluir'),
    (102030302, 'Série Documental - Alterar'),
    (102030305, 'Série Documental - Excluir'),
    (102011000, 'Cadastros do Arquivo')) as v(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102030200, 102030300, 102030400, 102030500, 102030510, 102030520, 102030521, 102030522,
                        102030523, 102030524, 102030525, 102030529, 102030531, 102030532, 102030201, 102030202,
                        102030205, 102030301, 102030302, 102030305, 102011000)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

do $$
declare
    v_filiais integer[];
    v_serie1 integer;
    v_serie2 integer;
    v_arq integer;
    v_cx1 integer;
    v_cx2 integer;
    v_cx3 integer;
    v_doc integer;
    v_contratos integer[];
    v_i integer;
begin
    if exists (select 1 from arqArquivo) then
        return;
    end if;
    -- the two branches with most demo contracts (contract 1 aside)
    select array_agg(idFilial order by n desc, idFilial) into v_filiais
      from (select idFilial, count(*) n from cntContrato where idContrato <> 1 and idFilial is not null
             group by idFilial order by count(*) desc, idFilial limit 2) f;
    if coalesce(array_length(v_filiais, 1), 0) = 0 then
        return;
    end if;
    insert into segVisibilidadeFilial (idUsuario, idFilial)
    select 1, f from unnest(v_filiais) f
     where exists (select 1 from segUsuario where idPessoa = 1)
       and not exists (select 1 from segVisibilidadeFilial where idUsuario = 1 and idFilial = f);

    insert into arqSerieDocumental (nmSerieDocumental, dsSerieDocumental)
    values ('CONTRATOS DE ASSOCIADOS', 'Contratos assinados pelos titulares')
    returning idSerieDocumental into v_serie1;
    insert into arqSerieDocumental (nmSerieDocumental, dsSerieDocumental)
    values ('SOLICITAÇÕES ATENDIDAS', 'Documentos das solicitações atendidas pela retaguarda')
    returning idSerieDocumental into v_serie2;

    -- first branch: archive 001 with two boxes
    insert into arqArquivo (cdArquivo, idFilial, nrSequencia)
    values (fnArqTresDigitos(v_filiais[1]) || '.001', v_filiais[1], 1) returning idArquivo into v_arq;
    insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, dsCaixa, flAberta, nrSequencia)
    values (fnArqTresDigitos(v_filiais[1]) || '.001.001', v_arq, v_serie1, E'Contratos de 2022\r\nPrateleira A', 1, 1)
    returning idCaixa into v_cx1;
    insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, dsCaixa, flAberta, nrSequencia)
    values (fnArqTresDigitos(v_filiais[1]) || '.001.002', v_arq, v_serie2, 'Solicitações atendidas', 0, 2)
    returning idCaixa into v_cx2;

    -- second branch (when there is one): archive 001 with one box
    if array_length(v_filiais, 1) > 1 then
        insert into arqArquivo (cdArquivo, idFilial, nrSequencia)
        values (fnArqTresDigitos(v_filiais[2]) || '.001', v_filiais[2], 1) returning idArquivo into v_arq;
        insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, dsCaixa, flAberta, nrSequencia)
        values (fnArqTresDigitos(v_filiais[2]) || '.001.001', v_arq, v_serie1, 'Contratos da filial', 1, 1)
        returning idCaixa into v_cx3;
    end if;

    -- two contract files of the first branch in its first box, with their entry rows
    select array_agg(idContrato order by idContrato) into v_contratos
      from (select idContrato from cntContrato where idFilial = v_filiais[1] and idContrato <> 1
             order by idContrato limit 3) c;
    if v_contratos is null then
        return;
    end if;
    for v_i in 1 .. least(2, array_length(v_contratos, 1)) loop
        update cntContrato set idCaixa = v_cx1 where idContrato = v_contratos[v_i];
        insert into arqCaixaHistorico (idContrato, idCaixa, dtRegistro, idUsuario, flEntrada)
        values (v_contratos[v_i], v_cx1, '2024-01-15 10:00', 1, 1);
    end loop;

    -- archived documents of those contracts: approved with two scans, rejected with one, waiting with one
    insert into arqDocumentoArquivo (dtArquivado, idUsuarioArquivou, idTipoDocumento, idCaixa, idContrato,
                                     dtAuditado, idUsuarioAuditou, flAprovado)
    values ('2024-01-15 10:05', 1, 1, v_cx1, v_contratos[1], '2024-01-20 14:00', 1, true)
    returning idDocumentoArquivo into v_doc;
    insert into arqArquivoDigital (nmArquivo, idDocumentoArquivo) values
        (v_doc || '/20240115-100500 - contrato.pdf', v_doc), (v_doc || '/20240115-100501 - documento.jpg', v_doc);
    if array_length(v_contratos, 1) > 1 then
        insert into arqDocumentoArquivo (dtArquivado, idUsuarioArquivou, idTipoDocumento, idCaixa, idContrato,
                                         dtAuditado, idUsuarioAuditou, flAprovado)
        values ('2024-01-16 09:00', 1, 1, v_cx1, v_contratos[2], '2024-01-20 14:10', 1, false)
        returning idDocumentoArquivo into v_doc;
        insert into arqArquivoDigital (nmArquivo, idDocumentoArquivo) values (v_doc || '/20240116-090000 - contrato.pdf', v_doc);
    end if;
    if array_length(v_contratos, 1) > 2 then
        insert into arqDocumentoArquivo (dtArquivado, idUsuarioArquivou, idTipoDocumento, idCaixa, idContrato, flAprovado)
        values ('2024-01-17 11:00', 1, 1, v_cx1, v_contratos[3], false)
        returning idDocumentoArquivo into v_doc;
        insert into arqArquivoDigital (nmArquivo, idDocumentoArquivo) values (v_doc || '/20240117-110000 - contrato.pdf', v_doc);
    end if;
end $$;
