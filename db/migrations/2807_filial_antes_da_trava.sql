-- The branch comes before the lock: each of these writers (and the helpers they share) reads the row's branch
-- without a lock, refuses another branch's row, and only then locks the row and checks its branch again under
-- the lock, so a user of one branch never holds another branch's row in an open transaction.

-- spdappmetagerente
create or replace function SPDappMetaGerente(p_idMetaGerente integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000150], 'Sem permissão para excluir metas da gerência!') then
        return;
    end if;
    select idFilial into v_idFilial from appMetaGerente where idMetaGerente = p_idMetaGerente;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if v_idFilial is not null and not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.') then
        return;
    end if;
    select idFilial into v_idFilial from appMetaGerente where idMetaGerente = p_idMetaGerente for update;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if v_idFilial is not null and not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.') then
        return;
    end if;
    delete from appMetaGerente where idMetaGerente = p_idMetaGerente;
    p_Retorno := 0;
end $$;

-- spdarqarquivo
create or replace function SPDarqArquivo(p_idArquivo integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030205], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    select idFilial into v_idFilial from arqArquivo where idArquivo = p_idArquivo;
    if not found then
        perform fnAvisa('Arquivo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select idFilial into v_idFilial from arqArquivo where idArquivo = p_idArquivo for update;
    if not found then
        perform fnAvisa('Arquivo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    if exists (select 1 from arqCaixa where idArquivo = p_idArquivo) then
        perform fnAvisa('Este arquivo tem caixas e não pode ser excluído!');
        return;
    end if;
    delete from arqArquivo where idArquivo = p_idArquivo;
    p_Retorno := 0;
end $$;

-- spdarqarquivodigital
create or replace function SPDarqArquivoDigital(p_idArquivoDigital integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_caixa integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030524, 102030525], 'Sem permissão para excluir arquivos digitais!') then
        return;
    end if;
    select D.idCaixa into v_caixa
      from arqArquivoDigital AD join arqDocumentoArquivo D on D.idDocumentoArquivo = AD.idDocumentoArquivo
     where AD.idArquivoDigital = p_idArquivoDigital;
    if not found then
        perform fnAvisa('Arquivo digital não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    select D.idCaixa into v_caixa
      from arqArquivoDigital AD join arqDocumentoArquivo D on D.idDocumentoArquivo = AD.idDocumentoArquivo
     where AD.idArquivoDigital = p_idArquivoDigital for update of AD;
    if not found then
        perform fnAvisa('Arquivo digital não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    delete from arqArquivoDigital where idArquivoDigital = p_idArquivoDigital;
    p_Retorno := 0;
end $$;

-- spdarqcaixa
create or replace function SPDarqCaixa(p_idCaixa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030205], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    select A.idFilial into v_idFilial
      from arqCaixa CX join arqArquivo A on A.idArquivo = CX.idArquivo
     where CX.idCaixa = p_idCaixa;
    if not found then
        perform fnAvisa('Caixa não encontrada!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select A.idFilial into v_idFilial
      from arqCaixa CX join arqArquivo A on A.idArquivo = CX.idArquivo
     where CX.idCaixa = p_idCaixa for update of CX;
    if not found then
        perform fnAvisa('Caixa não encontrada!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    if exists (select 1 from arqDocumentoArquivo where idCaixa = p_idCaixa)
       or exists (select 1 from cntContrato where idCaixa = p_idCaixa) then
        perform fnAvisa('Esta caixa tem documentos ou contratos e não pode ser excluída!');
        return;
    end if;
    delete from arqCaixaHistorico where idCaixa = p_idCaixa;
    delete from arqCaixa where idCaixa = p_idCaixa;
    p_Retorno := 0;
end $$;

-- spdarqdocumentoarquivo
create or replace function SPDarqDocumentoArquivo(p_idDocumentoArquivo integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_caixa integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030524], 'Sem permissão para desfazer o arquivamento!') then
        return;
    end if;
    select idCaixa into v_caixa from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo;
    if not found then
        perform fnAvisa('Este contrato não foi arquivado ainda!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    select idCaixa into v_caixa from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo for update;
    if not found then
        perform fnAvisa('Este contrato não foi arquivado ainda!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    delete from arqArquivoDigital where idDocumentoArquivo = p_idDocumentoArquivo;
    delete from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo;
    p_Retorno := 0;
end $$;

-- spdcntfatura
create or replace function SPDcntFatura(p_idFatura integer, p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
begin
    p_Retorno := -1;
    if not fnPodeEditarFatura('Usuário sem permissão para excluir faturas!') then
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago into v_fatura
      from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago into v_fatura
      from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if v_fatura.dtPago is not null or v_fatura.vlPago is not null then
        perform fnAvisa('A fatura já está paga e não pode ser excluída.');
        return;
    end if;
    update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- spdcomliberacaofuncionarioprecontrato
create or replace function SPDcomLiberacaoFuncionarioPreContrato(p_idLiberacao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_funcionario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000007], 'Sem permissão para liberar funcionários para pré-contratos!') then
        return;
    end if;
    select idFuncionario into v_funcionario from comLiberacaoFuncionarioPreContrato
     where idLiberacao = p_idLiberacao;
    if not found then
        perform fnAvisa('Liberação não encontrada.');
        return;
    end if;
    -- An employee whose career ended keeps his release listed: any career of his in the user's branches.
    if not exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = v_funcionario and fnFilialNoEscopo(C.idFilial)) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return;
    end if;
    select idFuncionario into v_funcionario from comLiberacaoFuncionarioPreContrato
     where idLiberacao = p_idLiberacao for update;
    if not found then
        perform fnAvisa('Liberação não encontrada.');
        return;
    end if;
    -- An employee whose career ended keeps his release listed: any career of his in the user's branches.
    if not exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = v_funcionario and fnFilialNoEscopo(C.idFilial)) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return;
    end if;
    delete from comLiberacaoFuncionarioPreContrato where idLiberacao = p_idLiberacao;
    p_Retorno := 1;
end $$;

-- spdestmovimento
create or replace function SPDestMovimento(p_idMovimento integer, p_AlteraEstoqueLocal boolean,
                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_itemLocal integer;
    v_qt numeric;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[105080000, 106040030], 'Sem permissão para excluir movimentos do estoque!') then
        return;
    end if;
    select M.idItemLocal, M.qtMovimento, L.idFilial into v_itemLocal, v_qt, v_filial
      from estMovimento M left join estLocal L on L.idLocal = M.idLocal
     where M.idMovimento = p_idMovimento;
    if not found then
        perform fnAvisa('Movimento de estoque não encontrado.');
        return;
    end if;
    if v_filial is not null and not fnChecaFilialEscopo(v_filial) then
        return;
    end if;
    select M.idItemLocal, M.qtMovimento, L.idFilial into v_itemLocal, v_qt, v_filial
      from estMovimento M left join estLocal L on L.idLocal = M.idLocal
     where M.idMovimento = p_idMovimento for update of M;
    if not found then
        perform fnAvisa('Movimento de estoque não encontrado.');
        return;
    end if;
    if v_filial is not null and not fnChecaFilialEscopo(v_filial) then
        return;
    end if;
    if exists (select 1 from cardLancamento L where L.idMovimento = p_idMovimento) then
        perform fnAvisa('O movimento pertence a um lançamento de recarga.');
        return;
    end if;
    if not fnTemPermissao(105080000) and not exists (
            select 1 from cardLancamentoExcluido E
             where E.idMovimento = p_idMovimento and E.idUsuarioExclusao = fnUsuarioSessao()
               and E.dtExclusao = localtimestamp) then
        perform fnAvisa('Sem permissão para excluir movimentos do estoque!');
        return;
    end if;
    delete from estMovimento where idMovimento = p_idMovimento;
    if coalesce(p_AlteraEstoqueLocal, false) and v_itemLocal is not null then
        update estItemLocal set qtEstoque = qtEstoque + coalesce(v_qt, 0) where idItemLocal = v_itemLocal;
    end if;
    p_Retorno := 0;
end $$;

-- spdtbgfilialacervo
create or replace function SPDtbgFilialAcervo(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000204], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    select idFilial into v_idFilial from tbgFilialAcervo where idRegistro = p_idRegistro;
    if not found then
        perform fnAvisa('Acervo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select idFilial into v_idFilial from tbgFilialAcervo where idRegistro = p_idRegistro for update;
    if not found then
        perform fnAvisa('Acervo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    delete from tbgFilialAcervo where idRegistro = p_idRegistro;
    p_Retorno := 0;
end $$;

-- spdtbgmetafilial
create or replace function SPDtbgMetaFilial(p_idMeta integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060050], 'Sem permissão para excluir metas de filiais!') then
        return;
    end if;
    select idFilial into v_idFilial from tbgMetaFilial where idMeta = p_idMeta;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.') then
        return;
    end if;
    select idFilial into v_idFilial from tbgMetaFilial where idMeta = p_idMeta for update;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.') then
        return;
    end if;
    delete from tbgMetaFilial where idMeta = p_idMeta;
    p_Retorno := 0;
end $$;

-- spiarqarquivo
create or replace function SPIarqArquivo(p_cdArquivo varchar, p_idFilial integer,
                                         out p_idArquivo integer, out p_cdArquivoGravado varchar,
                                         out p_Retorno integer)
language plpgsql as $$
declare
    v_seq integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030201], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    perform 1 from tbgFilial where idFilial = p_idFilial and not coalesce(flDesativada, false);
    if not found then
        perform fnAvisa('Selecione a Filial do Arquivo!');
        return;
    end if;
    if not fnChecaFilialEscopo(p_idFilial) then
        return;
    end if;
    perform 1 from tbgFilial where idFilial = p_idFilial and not coalesce(flDesativada, false) for update;
    if not found then
        perform fnAvisa('Selecione a Filial do Arquivo!');
        return;
    end if;
    if not fnChecaFilialEscopo(p_idFilial) then
        return;
    end if;
    select coalesce(max(nrSequencia), 0) + 1 into v_seq from arqArquivo where idFilial = p_idFilial;
    p_cdArquivoGravado := fnArqTresDigitos(p_idFilial) || '.' || fnArqTresDigitos(v_seq);
    insert into arqArquivo (cdArquivo, idFilial, nrSequencia)
    values (p_cdArquivoGravado, p_idFilial, v_seq)
    returning idArquivo into p_idArquivo;
    p_Retorno := p_idArquivo;
end $$;

-- spiarqarquivodigital
create or replace function SPIarqArquivoDigital(p_nmArquivo varchar, p_idDocumentoArquivo integer,
                                                out p_idArquivoDigital integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_caixa integer;
    v_nome varchar := substr(p_nmArquivo, length(p_idDocumentoArquivo::text) + 2);
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030529, 102030523, 102030525], 'Sem permissão para gravar arquivos digitais!') then
        return;
    end if;
    select idCaixa into v_caixa from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    select idCaixa into v_caixa from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo for update;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    if p_nmArquivo is null or length(p_nmArquivo) > 250
       or left(p_nmArquivo, length(p_idDocumentoArquivo::text) + 1) <> p_idDocumentoArquivo::text || '/'
       or coalesce(v_nome, '') = '' or not fnNomeArquivoArmazenadoValido(v_nome) then
        perform fnAvisa('Nome do arquivo digital inválido!');
        return;
    end if;
    insert into arqArquivoDigital (nmArquivo, idDocumentoArquivo) values (p_nmArquivo, p_idDocumentoArquivo)
    returning idArquivoDigital into p_idArquivoDigital;
    p_Retorno := p_idArquivoDigital;
end $$;

-- spiarqcaixa
create or replace function SPIarqCaixa(p_cdCaixa varchar, p_idArquivo integer, p_idSerieDocumental integer,
                                       p_dsCaixa text, out p_idCaixa integer, out p_cdCaixaGravado varchar,
                                       out p_Retorno integer)
language plpgsql as $$
declare
    v_cdArquivo varchar;
    v_idFilial integer;
    v_seq integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030201], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    select cdArquivo, idFilial into v_cdArquivo, v_idFilial from arqArquivo where idArquivo = p_idArquivo;
    if not found then
        perform fnAvisa('Selecione o Arquivo da Caixa!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select cdArquivo, idFilial into v_cdArquivo, v_idFilial from arqArquivo where idArquivo = p_idArquivo for update;
    if not found then
        perform fnAvisa('Selecione o Arquivo da Caixa!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    if p_idSerieDocumental is null
       or not exists (select 1 from arqSerieDocumental where idSerieDocumental = p_idSerieDocumental) then
        perform fnAvisa('Selecione a Série Documental da Caixa!');
        return;
    end if;
    if length(p_dsCaixa) > 4000 then
        perform fnAvisa('A Descrição tem até 4000 caracteres!');
        return;
    end if;
    select coalesce(max(nrSequencia), 0) + 1 into v_seq from arqCaixa where idArquivo = p_idArquivo;
    p_cdCaixaGravado := v_cdArquivo || '.' || fnArqTresDigitos(v_seq);
    insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, dsCaixa, nrSequencia)
    values (p_cdCaixaGravado, p_idArquivo, p_idSerieDocumental, p_dsCaixa, v_seq)
    returning idCaixa into p_idCaixa;
    p_Retorno := p_idCaixa;
end $$;

-- spuarqdocumentoarquivo
create or replace function SPUarqDocumentoArquivo(p_idDocumentoArquivo integer, p_dtArquivado timestamp,
                                                  p_idUsuarioArquivou integer, p_idTipoDocumento integer,
                                                  p_idCaixa integer, p_idContrato integer, p_idSolicitacaoCPD integer,
                                                  p_dtAuditado timestamp, p_idUsuarioAuditou integer,
                                                  p_flAprovado boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_caixa integer;
    v_auditor integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030531], 'Sem permissão para auditar documentos!') then
        return;
    end if;
    select idCaixa, idUsuarioAuditou into v_caixa, v_auditor
      from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    select idCaixa, idUsuarioAuditou into v_caixa, v_auditor
      from arqDocumentoArquivo where idDocumentoArquivo = p_idDocumentoArquivo for update;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(fnFilialDaCaixa(v_caixa)) then
        return;
    end if;
    if coalesce(v_auditor, 0) > 0 then
        perform fnAvisa('Esse documento já foi auditado.');
        return;
    end if;
    if p_flAprovado is null then
        perform fnAvisa('Informe se o documento foi aprovado.');
        return;
    end if;
    update arqDocumentoArquivo
       set dtAuditado = localtimestamp(0), idUsuarioAuditou = fnUsuarioSessao(), flAprovado = p_flAprovado
     where idDocumentoArquivo = p_idDocumentoArquivo;
    p_Retorno := 0;
end $$;

-- spucntarquivoanexocontrato_audita
create or replace function SPUcntArquivoAnexoContrato_Audita(p_idArquivoAnexoContrato integer, p_dtAuditado timestamp,
                                                             p_idUsuarioAuditou integer, p_flAprovado boolean,
                                                             out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
    v_auditor integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000242], 'Sem permissão para auditar anexos!') then
        return;
    end if;
    select C.idFilial, A.idUsuarioAuditou into v_idFilial, v_auditor
      from cntArquivoAnexoContrato A join cntContrato C on C.idContrato = A.idContrato
     where A.idArquivoAnexoContrato = p_idArquivoAnexoContrato;
    if not found then
        perform fnAvisa('Não há arquivo anexado para ser auditado.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select C.idFilial, A.idUsuarioAuditou into v_idFilial, v_auditor
      from cntArquivoAnexoContrato A join cntContrato C on C.idContrato = A.idContrato
     where A.idArquivoAnexoContrato = p_idArquivoAnexoContrato
       for update of A;
    if not found then
        perform fnAvisa('Não há arquivo anexado para ser auditado.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    if coalesce(v_auditor, 0) > 0 then
        perform fnAvisa('Este arquivo já foi auditado.');
        return;
    end if;
    if p_flAprovado is null then
        perform fnAvisa('Informe se o anexo foi aprovado.');
        return;
    end if;
    update cntArquivoAnexoContrato
       set dtAuditado = localtimestamp(0), idUsuarioAuditou = fnUsuarioSessao(), flAprovado = p_flAprovado
     where idArquivoAnexoContrato = p_idArquivoAnexoContrato;
    p_Retorno := 0;
end $$;

-- spucntcontrato_mudacaixa2
create or replace function SPUcntContrato_MudaCaixa2(p_idContrato integer, p_idCaixa integer, p_idUsuario integer,
                                                     p_flEntrada boolean, p_nmLoginConectado varchar,
                                                     out p_idHistorico integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_atual integer;
    v_filialContrato integer;
    v_usuario integer := fnUsuarioSessao();
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102030510], 'Sem permissão para mover contratos entre caixas!') then
        return;
    end if;
    select idCaixa, idFilial into v_atual, v_filialContrato from cntContrato where idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filialContrato) then
        return;
    end if;
    select idCaixa, idFilial into v_atual, v_filialContrato from cntContrato where idContrato = p_idContrato for update;
    if not found then
        perform fnAvisa('Contrato não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filialContrato) then
        return;
    end if;
    if p_idCaixa is not null then
        if fnFilialDaCaixa(p_idCaixa) is null then
            perform fnAvisa('Selecione uma Caixa de uma Filial para incluir o contrato');
            return;
        end if;
        if not fnChecaFilialEscopo(fnFilialDaCaixa(p_idCaixa)) then
            return;
        end if;
        if v_atual = p_idCaixa then
            perform fnAvisa('O contrato já está nesta caixa!');
            return;
        end if;
    elsif v_atual is null then
        perform fnAvisa('O contrato não está em nenhuma caixa!');
        return;
    end if;
    if v_atual is not null then
        if not fnChecaFilialEscopo(fnFilialDaCaixa(v_atual)) then
            return;
        end if;
        insert into arqCaixaHistorico (idContrato, idCaixa, idUsuario, flEntrada)
        values (p_idContrato, v_atual, v_usuario, 0)
        returning idHistorico into p_idHistorico;
    end if;
    if p_idCaixa is not null then
        insert into arqCaixaHistorico (idContrato, idCaixa, idUsuario, flEntrada)
        values (p_idContrato, p_idCaixa, v_usuario, 1)
        returning idHistorico into p_idHistorico;
    end if;
    update cntContrato set idCaixa = p_idCaixa where idContrato = p_idContrato;
    p_Retorno := p_idHistorico;
end $$;

-- spuconguia
create or replace function SPUconGuia(p_idGuia integer, p_nnGuia integer, p_dtEmissao timestamp, p_dtAtendimento timestamp,
    p_dsMensagemImprime varchar, p_dsObservacao varchar, p_idContrato integer, p_idPessoaPaciente integer,
    p_idUsuario integer, p_idEspecialidade integer, p_idConvenio integer, p_idProfissional integer,
    p_idEnderecoConveniado integer, p_cdTelefones varchar, inout p_Retorno integer default null)
language plpgsql as $$
declare
    v_idContrato integer;
    v_idPaciente integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[103140000], 'Sem permissão para alterar guias!')
       or not fnChecaPermissao(array[103140002], 'Sem permissão para alterar guias!') then
        return;
    end if;
    select idContrato, idPessoaPaciente into v_idContrato, v_idPaciente from conGuia where idGuia = p_idGuia;
    if not found then
        perform fnAvisa('Guia não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo((select idFilial from cntContrato where idContrato = v_idContrato),
                               'O contrato é de uma filial fora do seu acesso.')
       or not fnGuiaValida(p_idGuia, p_dtAtendimento, p_idContrato, p_idPessoaPaciente, p_idEspecialidade, p_idConvenio,
                           p_idProfissional, p_idEnderecoConveniado, p_idContrato is distinct from v_idContrato,
                           p_idContrato is distinct from v_idContrato or p_idPessoaPaciente is distinct from v_idPaciente) then
        return;
    end if;
    select idContrato, idPessoaPaciente into v_idContrato, v_idPaciente from conGuia where idGuia = p_idGuia for update;
    if not found then
        perform fnAvisa('Guia não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo((select idFilial from cntContrato where idContrato = v_idContrato),
                               'O contrato é de uma filial fora do seu acesso.')
       or not fnGuiaValida(p_idGuia, p_dtAtendimento, p_idContrato, p_idPessoaPaciente, p_idEspecialidade, p_idConvenio,
                           p_idProfissional, p_idEnderecoConveniado, p_idContrato is distinct from v_idContrato,
                           p_idContrato is distinct from v_idContrato or p_idPessoaPaciente is distinct from v_idPaciente) then
        return;
    end if;
    update conGuia
       set dtAtendimento = p_dtAtendimento, dsMensagemImprime = left(p_dsMensagemImprime, 250),
           dsObservacao = left(p_dsObservacao, 250), idContrato = p_idContrato, idPessoaPaciente = p_idPessoaPaciente,
           idEspecialidade = p_idEspecialidade, idConvenio = p_idConvenio, idProfissional = p_idProfissional,
           idEnderecoConveniado = p_idEnderecoConveniado, cdTelefones = left(p_cdTelefones, 50)
     where idGuia = p_idGuia;
    p_Retorno := p_idGuia;
end $$;

-- spufolfuncionario_idhorariodetrabalho
create or replace function SPUfolFuncionario_idHorarioDeTrabalho(p_idFuncionario integer, p_idHorarioDeTrabalho integer,
                                                                  out p_Retorno integer)
language plpgsql as $$
declare
    v_definido timestamp;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[105016002], 'Sem permissão para definir o horário do funcionário!') then
        return;
    end if;
    select F.dtDefinicaoHorarioDeTrabalho into v_definido
      from dbFolha.folFuncionario F where F.idFuncionario = p_idFuncionario;
    if not found then
        perform fnAvisa('Funcionário não encontrado.');
        return;
    end if;
    if not fnFuncionarioNoEscopo(p_idFuncionario) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return;
    end if;
    select F.dtDefinicaoHorarioDeTrabalho into v_definido
      from dbFolha.folFuncionario F where F.idFuncionario = p_idFuncionario for update;
    if not found then
        perform fnAvisa('Funcionário não encontrado.');
        return;
    end if;
    if not fnFuncionarioNoEscopo(p_idFuncionario) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return;
    end if;
    if v_definido is not null and v_definido + interval '24 hours' > localtimestamp
       and not fnTemPermissao(109000208) then
        perform fnAvisa('Horário definido a menos de 24h, tente novamente após esse período.');
        return;
    end if;
    if p_idHorarioDeTrabalho is not null and not exists (
        select 1 from dbFolha.vwCarreiraAtiva CA
          join tbgHorarioDeTrabalhoCargo HC on HC.idCargo = CA.idCargo
          join tbgHorarioDeTrabalho H on H.idHorarioDeTrabalho = HC.idHorarioDeTrabalho
         where CA.idFuncionario = p_idFuncionario and H.idHorarioDeTrabalho = p_idHorarioDeTrabalho and H.flAtivo) then
        perform fnAvisa('O horário escolhido não está ativo ou não é do cargo do funcionário.');
        return;
    end if;
    update dbFolha.folFuncionario
       set idHorarioDeTrabalho = p_idHorarioDeTrabalho, dtDefinicaoHorarioDeTrabalho = localtimestamp
     where idFuncionario = p_idFuncionario;
    p_Retorno := 1;
end $$;

-- sputbgfilialacervo
create or replace function SPUtbgFilialAcervo(p_idRegistro integer, p_idUsuarioRegistra integer, p_urlArquivo varchar,
                                              out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000203], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    select idFilial into v_idFilial from tbgFilialAcervo where idRegistro = p_idRegistro;
    if not found then
        perform fnAvisa('Acervo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    select idFilial into v_idFilial from tbgFilialAcervo where idRegistro = p_idRegistro for update;
    if not found then
        perform fnAvisa('Acervo não encontrado!');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial) then
        return;
    end if;
    if coalesce(trim(p_urlArquivo), '') = '' or not fnNomeArquivoArmazenadoValido(p_urlArquivo) then
        perform fnAvisa('Arquivo não Identificado!');
        return;
    end if;
    if length(p_urlArquivo) > 150 then
        perform fnAvisa('Nome do Arquivo Superior a 150 caracteres');
        return;
    end if;
    update tbgFilialAcervo set urlArquivo = p_urlArquivo, idUsuarioRegistra = fnUsuarioSessao()
     where idRegistro = p_idRegistro;
    p_Retorno := 0;
end $$;

-- sputbgmetafilial
create or replace function SPUtbgMetaFilial(p_idMeta integer, p_idFilial integer, p_nnAno integer, p_vlMeta numeric,
                                            p_qtMeta integer, p_vlMetaBalcao numeric, p_qtMetaBalcao integer,
                                            p_vlMetaComercial numeric, p_qtMetaComercial integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060050], 'Sem permissão para alterar metas de filiais!') then
        return;
    end if;
    select idFilial into v_idFilial from tbgMetaFilial where idMeta = p_idMeta;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.')
       or not fnMetaFilialValida(p_idFilial, p_nnAno, p_vlMeta, p_qtMeta, p_vlMetaBalcao, p_qtMetaBalcao,
                                 p_qtMetaComercial, p_vlMetaComercial) then
        return;
    end if;
    select idFilial into v_idFilial from tbgMetaFilial where idMeta = p_idMeta for update;
    if not found then
        perform fnAvisa('Meta não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'A filial da meta não está entre as suas filiais.')
       or not fnMetaFilialValida(p_idFilial, p_nnAno, p_vlMeta, p_qtMeta, p_vlMetaBalcao, p_qtMetaBalcao,
                                 p_qtMetaComercial, p_vlMetaComercial) then
        return;
    end if;
    if exists (select 1 from tbgMetaFilial where idFilial = p_idFilial and nnAno = p_nnAno and idMeta <> p_idMeta) then
        perform fnAvisa('Esta filial já tem uma meta para o ano informado.');
        return;
    end if;
    update tbgMetaFilial
       set idFilial = p_idFilial, nnAno = p_nnAno, qtMeta = coalesce(p_qtMeta, 0), vlMeta = coalesce(p_vlMeta, 0),
           qtMetaBalcao = coalesce(p_qtMetaBalcao, 0), vlMetaBalcao = coalesce(p_vlMetaBalcao, 0),
           qtMetaComercial = coalesce(p_qtMetaComercial, 0), vlMetaComercial = coalesce(p_vlMetaComercial, 0)
     where idMeta = p_idMeta;
    p_Retorno := 0;
exception when unique_violation then
    perform fnAvisa('Esta filial já tem uma meta para o ano informado.');
    p_Retorno := -1;
end $$;

-- sputbgsolicitacaohoraextra_atendimento
create or replace function SPUtbgSolicitacaoHoraExtra_Atendimento(p_idSolicitacao integer, p_idUsuarioAtendimento integer,
                                                                   p_idStatus integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
    v_s record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000194], 'Sem permissão para atender solicitações de tempo extra!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    if p_idStatus is null or p_idStatus not in (2, 3) then
        perform fnAvisa('Situação de atendimento inválida.');
        return;
    end if;
    select S.idStatus, S.idUsuarioSolicita, S.idFilialSolicita into v_s
      from tbgSolicitacaoHoraExtra S where S.idSolicitacao = p_idSolicitacao;
    if not found then
        perform fnAvisa('Solicitação não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_s.idFilialSolicita,
                               'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select S.idStatus, S.idUsuarioSolicita, S.idFilialSolicita into v_s
      from tbgSolicitacaoHoraExtra S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação não encontrada.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_s.idFilialSolicita,
                               'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if v_s.idUsuarioSolicita = v_usuario then
        perform fnAvisa('Não é permitido atender a própria solicitação de tempo extra.');
        return;
    end if;
    if v_s.idStatus <> 1 then
        perform fnAvisa('Somente Solicitações Aberta podem ser Atendida!');
        return;
    end if;
    update tbgSolicitacaoHoraExtra
       set idStatus = p_idStatus, idUsuarioAtendimento = v_usuario, dtAtendimento = localtimestamp
     where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $$;

-- fnchecalancamentoaberto
create or replace function fnChecaLancamentoAberto(p_idLancamento integer) returns boolean
language plpgsql as $$
declare
    v_filial integer;
    v_boleto integer;
begin
    select L.idFilialLancamento, L.idBoleto into v_filial, v_boleto
      from cardLancamento L where L.idLancamento = p_idLancamento;
    if not found then
        perform fnAvisa('Lançamento não encontrado.');
        return false;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return false;
    end if;
    select L.idFilialLancamento, L.idBoleto into v_filial, v_boleto
      from cardLancamento L where L.idLancamento = p_idLancamento for update;
    if not found then
        perform fnAvisa('Lançamento não encontrado.');
        return false;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return false;
    end if;
    if v_boleto is not null then
        perform fnAvisa('Lançamento já faturado em boleto.');
        return false;
    end if;
    return true;
end $$;

-- fnbaixamanualondrela
create or replace function fnBaixaManualOndrela(p_tabela varchar, p_idBoleto integer, p_dtPago timestamp,
    p_dtCredito timestamp, p_vlLiquido numeric) returns integer
language plpgsql as $$
declare
    v_filial integer;
    v_processado timestamp;
    v_achou boolean := false;
begin
    if not fnChecaPermissao(array[106040060], 'Sem permissão para baixar boletos da Tavoro Negócios!') then
        return -1;
    end if;
    if p_dtPago is null or p_dtPago < '1900-01-01' or p_dtPago >= '2101-01-01' then
        perform fnAvisa('A data de Pagamento digitada é inválida.');
        return -1;
    end if;
    if p_dtCredito is not null and (p_dtCredito < '1900-01-01' or p_dtCredito >= '2101-01-01') then
        perform fnAvisa('A data de Crédito digitada é inválida.');
        return -1;
    end if;
    if p_vlLiquido is null or p_vlLiquido <= 0 or p_vlLiquido = 'NaN'::numeric or p_vlLiquido > 9999999999999 then
        perform fnAvisa('O valor pago deve ser maior que zero.');
        return -1;
    end if;
    if p_tabela = 'cardBoleto' then
        select B.idFilialEmite, true into v_filial, v_achou from cardBoleto B where B.idBoleto = p_idBoleto;
    else
        select B.idFilialEmite, true into v_filial, v_achou from cardBoletoItau B where B.idBoleto = p_idBoleto;
    end if;
    if not coalesce(v_achou, false) then
        perform fnAvisa('O boleto não foi encontrado.');
        return -1;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return -1;
    end if;
    v_achou := false;
    if p_tabela = 'cardBoleto' then
        select B.idFilialEmite, B.dtProcessamento, true into v_filial, v_processado, v_achou
          from cardBoleto B where B.idBoleto = p_idBoleto for update;
    else
        select B.idFilialEmite, B.dtProcessamento, true into v_filial, v_processado, v_achou
          from cardBoletoItau B where B.idBoleto = p_idBoleto for update;
    end if;
    if not coalesce(v_achou, false) then
        perform fnAvisa('O boleto não foi encontrado.');
        return -1;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return -1;
    end if;
    if v_processado is not null then
        perform fnAvisa('Este boleto já teve o seu pagamento registrado!');
        return -1;
    end if;
    if p_tabela = 'cardBoleto' then
        update cardBoleto set dtPago = p_dtPago, dtCredito = p_dtCredito, vlLiquido = p_vlLiquido, dtTarifa = null,
               vlTarifa = null, dtProcessamento = localtimestamp, idUsuarioProcessa = fnUsuarioSessao(),
               flBaixadaManualmente = true
         where idBoleto = p_idBoleto;
    else
        update cardBoletoItau set dtPago = p_dtPago, dtCredito = p_dtCredito, vlLiquido = p_vlLiquido, dtTarifa = null,
               vlTarifa = null, dtProcessamento = localtimestamp, idUsuarioProcessa = fnUsuarioSessao(),
               flBaixadaManualmente = true
         where idBoleto = p_idBoleto;
    end if;
    return 0;
end $$;

-- fnchecaprotocolocardescopo
create or replace function fnChecaProtocoloCardEscopo(p_idProtocoloCard integer) returns boolean
language plpgsql as $$
declare
    v_filial integer;
begin
    select P.idFilial into v_filial from tvnProtocoloCard P where P.idProtocoloCard = p_idProtocoloCard;
    if not found then
        perform fnAvisa('Protocolo não encontrado.');
        return false;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return false;
    end if;
    select P.idFilial into v_filial from tvnProtocoloCard P where P.idProtocoloCard = p_idProtocoloCard for update;
    if not found then
        perform fnAvisa('Protocolo não encontrado.');
        return false;
    end if;
    return fnChecaFilialEscopo(v_filial);
end $$;

-- fnconsultadoescopo
create or replace function fnConsultaDoEscopo(p_idConsulta integer) returns integer
language plpgsql as $$
declare
    v_filial integer;
    v_status integer;
begin
    select C.idFilialUsuario, C.idStatusAtendimento into v_filial, v_status
      from tvnConsulta C where C.idConsulta = p_idConsulta;
    if not found then
        perform fnAvisa('Consulta não encontrada.');
        return null;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return null;
    end if;
    select C.idFilialUsuario, C.idStatusAtendimento into v_filial, v_status
      from tvnConsulta C where C.idConsulta = p_idConsulta for update;
    if not found then
        perform fnAvisa('Consulta não encontrada.');
        return null;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return null;
    end if;
    return v_status;
end $$;

-- fnconveniadoeditavel
create or replace function fnConveniadoEditavel(p_idConveniado integer, p_codigo integer default 102030600)
returns boolean
language plpgsql as $$
declare
    v_idFilial integer;
begin
    if not fnChecaPermissao(array[p_codigo], 'Sem permissão para alterar os dados do conveniado!') then
        return false;
    end if;
    select idFilial into v_idFilial from conConveniado where idConveniado = p_idConveniado;
    if not found then
        perform fnAvisa('Conveniado não encontrado.');
        return false;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'O conveniado é de uma filial fora do seu acesso.') then
        return false;
    end if;
    select idFilial into v_idFilial from conConveniado where idConveniado = p_idConveniado for update;
    if not found then
        perform fnAvisa('Conveniado não encontrado.');
        return false;
    end if;
    return fnChecaFilialEscopo(v_idFilial, 'O conveniado é de uma filial fora do seu acesso.');
end $$;

-- fnguiaeditavel
create or replace function fnGuiaEditavel(p_idGuia integer, p_codigo integer, p_mensagem varchar) returns boolean
language plpgsql as $$
declare
    v_idFilial integer;
begin
    if not fnChecaPermissao(array[103140000], p_mensagem) or not fnChecaPermissao(array[p_codigo], p_mensagem) then
        return false;
    end if;
    select C.idFilial into v_idFilial from conGuia G join cntContrato C on C.idContrato = G.idContrato
     where G.idGuia = p_idGuia;
    if not found then
        perform fnAvisa('Guia não encontrada.');
        return false;
    end if;
    if not fnChecaFilialEscopo(v_idFilial, 'O contrato é de uma filial fora do seu acesso.') then
        return false;
    end if;
    select C.idFilial into v_idFilial from conGuia G join cntContrato C on C.idContrato = G.idContrato
     where G.idGuia = p_idGuia for update of G;
    if not found then
        perform fnAvisa('Guia não encontrada.');
        return false;
    end if;
    return fnChecaFilialEscopo(v_idFilial, 'O contrato é de uma filial fora do seu acesso.');
end $$;

-- fngravacontatofuncionario
create or replace function fnGravaContatoFuncionario(p_idFuncionario integer, p_cdFoneFixo varchar,
    p_cdFoneCelular varchar, p_cdFoneSMS varchar) returns integer
language plpgsql as $$
declare
    v_sms varchar := fnRetornaNumeros(p_cdFoneSMS);
    v_id integer;
begin
    if not fnChecaPermissao(array[109000153], 'Sem permissão para atualizar os contatos dos colaboradores!') then
        return -1;
    end if;
    perform 1 from dbFolha.folFuncionario where idFuncionario = p_idFuncionario;
    if not found then
        perform fnAvisa('Funcionário não encontrado.');
        return -1;
    end if;
    if not fnFuncionarioNoEscopo(p_idFuncionario) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return -1;
    end if;
    perform 1 from dbFolha.folFuncionario where idFuncionario = p_idFuncionario for update;
    if not found then
        perform fnAvisa('Funcionário não encontrado.');
        return -1;
    end if;
    if not fnFuncionarioNoEscopo(p_idFuncionario) then
        perform fnAvisa('Operação recusada: o funcionário não trabalha numa filial do usuário.');
        return -1;
    end if;
    if coalesce(v_sms, '') = '' then
        perform fnAvisa('Informe o Telefone principal');
        return -1;
    end if;
    if length(v_sms) > 11 then
        perform fnAvisa('O Telefone principal tem no máximo 11 dígitos.');
        return -1;
    end if;
    if length(coalesce(p_cdFoneFixo, '')) > 15 or length(coalesce(p_cdFoneCelular, '')) > 30 then
        perform fnAvisa('Telefone maior que o campo permite.');
        return -1;
    end if;
    insert into dbFolha.folFuncionarioComplemento (idFuncionario, cdFoneSMS, cdFoneFixo, cdFoneCelular)
    values (p_idFuncionario, v_sms, coalesce(p_cdFoneFixo, ''), coalesce(p_cdFoneCelular, ''))
    on conflict (idFuncionario) do update
       set cdFoneSMS = excluded.cdFoneSMS, cdFoneFixo = excluded.cdFoneFixo, cdFoneCelular = excluded.cdFoneCelular
    returning idFuncionarioComplemento into v_id;
    return v_id;
end $$;

