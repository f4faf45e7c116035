-- Documents and files: the documents registry and list (files in cloud storage or on the group's web
-- server), the company procedures, the branches' picture collections (acervo), the attachment types
-- with their audit flag, the audit of contract attachments, and the protocols of the quality system
-- QJX with their history. Every writer checks its screen's codes; the picture collections and the
-- attachment audit keep to the caller's branches.

-- ---------------------------------------------------------------- documents registry and list
alter table tbgDocumento add column if not exists dsCaminho varchar(255);
alter table tbgDocumento add column if not exists flQuorvane boolean not null default false;
comment on column tbgDocumento.dsCaminho is 'Stored file name: server time "yymmddhhnnsszzz", "-", the cleaned file name; null without file.';
comment on column tbgDocumento.flQuorvane is 'true: a file of the document list (web server "/ArquivosAnexados/Anexos"); false: the documents registry (cloud storage "arquivos-documentos/").';

-- A stored file name is one name: no folder, no "..".
create or replace function fnNomeArquivoArmazenadoValido(p_nome varchar) returns boolean
language sql immutable as $$
    select p_nome is null or (p_nome !~ '[/\\]' and position('..' in p_nome) = 0 and p_nome !~ '[[:cntrl:]]')
$$;

create or replace function SPItbgDocumento(p_nmDocumento varchar, p_dsCaminho varchar,
                                           out p_idDocumento integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000281], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmDocumento), '') = '' then
        perform fnAvisa('Informe o Nome do Documento!');
        return;
    end if;
    if length(p_nmDocumento) > 150 or length(p_dsCaminho) > 255 or not fnNomeArquivoArmazenadoValido(p_dsCaminho) then
        perform fnAvisa('Nome do documento ou do arquivo inválido!');
        return;
    end if;
    insert into tbgDocumento (nmDocumento, dsCaminho, flQuorvane)
    values (trim(p_nmDocumento), nullif(trim(p_dsCaminho), ''), false)
    returning idDocumento into p_idDocumento;
    p_Retorno := p_idDocumento;
end $$;

create or replace function SPUtbgDocumento(p_idDocumento integer, p_nmDocumento varchar, p_dsCaminho varchar,
                                           out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000282], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmDocumento), '') = '' then
        perform fnAvisa('Informe o Nome do Documento!');
        return;
    end if;
    if length(p_nmDocumento) > 150 or length(p_dsCaminho) > 255 or not fnNomeArquivoArmazenadoValido(p_dsCaminho) then
        perform fnAvisa('Nome do documento ou do arquivo inválido!');
        return;
    end if;
    update tbgDocumento set nmDocumento = trim(p_nmDocumento), dsCaminho = nullif(trim(p_dsCaminho), '')
     where idDocumento = p_idDocumento and not flQuorvane;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- The document list's insert: its files are told apart by flQuorvane; each kind asks for its own code.
create or replace function SPItbgDocumento2(p_nmDocumento varchar, p_dsCaminho varchar, p_flQuorvane boolean,
                                            out p_idDocumento integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if coalesce(p_flQuorvane, false) then
        if not fnChecaPermissao(array[109000236], 'Sem permissão para Incluir nesta janela!') then
            return;
        end if;
    elsif not fnChecaPermissao(array[109000281], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmDocumento), '') = '' or length(p_nmDocumento) > 150 or length(p_dsCaminho) > 255
       or not fnNomeArquivoArmazenadoValido(p_dsCaminho) or (coalesce(p_flQuorvane, false) and coalesce(trim(p_dsCaminho), '') = '') then
        perform fnAvisa('Nome do documento ou do arquivo inválido!');
        return;
    end if;
    insert into tbgDocumento (nmDocumento, dsCaminho, flQuorvane)
    values (trim(p_nmDocumento), nullif(trim(p_dsCaminho), ''), coalesce(p_flQuorvane, false))
    returning idDocumento into p_idDocumento;
    p_Retorno := p_idDocumento;
end $$;

-- A document of the registry asks for the registry's delete code, a file of the document list for the
-- list's; a document a service still names is kept.
create or replace function SPDtbgDocumento(p_idDocumento integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_lista boolean;
begin
    p_Retorno := -1;
    select flQuorvane into v_lista from tbgDocumento where idDocumento = p_idDocumento for update;
    if not found then
        perform fnChecaPermissao(array[109000283, 109000237], 'Sem permissão para Excluir nesta janela!');
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if not fnChecaPermissao(case when v_lista then array[109000237] else array[109000283] end,
                            'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if exists (select 1 from cntServicoDocumento where idDocumento = p_idDocumento) then
        perform fnAvisa('Este documento está ligado a serviços e não pode ser excluído!');
        return;
    end if;
    delete from tbgDocumento where idDocumento = p_idDocumento;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- company procedures
alter table tbgArquivosProcedimentos alter column nmProcedimento type varchar(200);
alter table tbgArquivosProcedimentos add column if not exists idFuncionarioResponsavel integer
    references dbFolha.folFuncionario (idFuncionario);
alter table tbgArquivosProcedimentos add column if not exists dtRevisao date;
select fnAdicionaRestricaoDeValor('tbgArquivosProcedimentos', 'dtrevisao', 'data');

-- Why a procedure's values are refused, or null; the checks of the screen, in its order.
create or replace function fnProcedimentoEmpresaInvalido(p_nmProcedimento varchar, p_idDepartamento integer,
                                                         p_idFuncionarioResponsavel integer, p_nmArquivo varchar,
                                                         p_dtRevisao timestamp, p_insercao boolean)
returns varchar
language plpgsql stable as $$
begin
    if coalesce(trim(p_nmProcedimento), '') = '' then
        return 'Informe o Nome do Procedimento!';
    end if;
    if length(p_nmProcedimento) > 200 then
        return 'O Nome do Procedimento tem mais de 200 caracteres!';
    end if;
    if p_idDepartamento is null or not exists (select 1 from tbgDepartamento where idDepartamento = p_idDepartamento) then
        return 'Informe o Nome do Departamento!';
    end if;
    if p_idFuncionarioResponsavel is null
       or not exists (select 1 from dbFolha.vwCarreiraAtiva where idFuncionario = p_idFuncionarioResponsavel) then
        return 'Informe o Nome do Responsável!';
    end if;
    if p_insercao and (coalesce(trim(p_nmArquivo), '') = '' or length(p_nmArquivo) > 250
                       or not fnNomeArquivoArmazenadoValido(p_nmArquivo)) then
        return 'Escolha o Arquivo!';
    end if;
    if p_dtRevisao is null or fnValidaData(p_dtRevisao, 'Data') is not null then
        return 'ATENÇÃO! A data da Revisão é inválida!';
    end if;
    return null;
end $$;

create or replace function SPItbgArquivosProcedimentos(p_idDepartamento integer, p_idFuncionarioResponsavel integer,
                                                       p_nmProcedimento varchar, p_dtRevisao timestamp,
                                                       p_nmArquivo varchar, p_flDesativado boolean,
                                                       out p_idProcedimento integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000003], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    v_erro := fnProcedimentoEmpresaInvalido(p_nmProcedimento, p_idDepartamento, p_idFuncionarioResponsavel, p_nmArquivo,
                                            p_dtRevisao, true);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    insert into tbgArquivosProcedimentos (nmProcedimento, nmArquivo, idDepartamento, idFuncionarioResponsavel, dtRevisao,
                                          flDesativado)
    values (trim(p_nmProcedimento), trim(p_nmArquivo), p_idDepartamento, p_idFuncionarioResponsavel, p_dtRevisao::date,
            coalesce(p_flDesativado, false))
    returning idProcedimento into p_idProcedimento;
    p_Retorno := p_idProcedimento;
end $$;

create or replace function SPUtbgArquivosProcedimentos(p_idProcedimento integer, p_idDepartamento integer,
                                                       p_idFuncionarioResponsavel integer, p_nmProcedimento varchar,
                                                       p_dtRevisao timestamp, p_flDesativado boolean,
                                                       out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000003], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    v_erro := fnProcedimentoEmpresaInvalido(p_nmProcedimento, p_idDepartamento, p_idFuncionarioResponsavel, null,
                                            p_dtRevisao, false);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    update tbgArquivosProcedimentos
       set nmProcedimento = trim(p_nmProcedimento), idDepartamento = p_idDepartamento,
           idFuncionarioResponsavel = p_idFuncionarioResponsavel, dtRevisao = p_dtRevisao::date,
           flDesativado = coalesce(p_flDesativado, false)
     where idProcedimento = p_idProcedimento;
    if not found then
        perform fnAvisa('Procedimento não encontrado!');
        return;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDtbgArquivosProcedimentos(p_idProcedimento integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000003], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    delete from tbgArquivosProcedimentos where idProcedimento = p_idProcedimento;
    if not found then
        perform fnAvisa('Procedimento não encontrado!');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- branch picture collections
create table if not exists tbgTipoAcervo (
    idTipoAcervo integer generated by default as identity primary key,
    nmTipoAcervo varchar(50) not null
);

create table if not exists tbgFilialAcervo (
    idRegistro integer generated by default as identity primary key,
    idFilial integer not null references tbgFilial (idFilial),
    idTipoAcervo integer not null references tbgTipoAcervo (idTipoAcervo),
    idUsuarioRegistra integer references segUsuario (idPessoa),
    urlArquivo varchar(150) not null,
    dsMedida varchar(50),
    dsObservacao varchar(150),
    dtRegistro timestamp not null default localtimestamp,
    flAtivo boolean not null default true
);
create index if not exists ix_tbgFilialAcervo_idFilial on tbgFilialAcervo (idFilial);
select fnAdicionaRestricaoDeValor('tbgFilialAcervo', 'dtregistro', 'data');
comment on column tbgFilialAcervo.urlArquivo is 'Stored name: server time "yyyymmddhhnnss", "-", the cleaned file name; the object key is idFilial/urlArquivo of the acervo bucket.';

create or replace function SPItbgTipoAcervo(p_nmTipoAcervo varchar, out p_idTipoAcervo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000200], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoAcervo), '') = '' or length(p_nmTipoAcervo) > 50 then
        perform fnAvisa('Informe o Tipo de Acervo (até 50 caracteres)!');
        return;
    end if;
    insert into tbgTipoAcervo (nmTipoAcervo) values (upper(trim(p_nmTipoAcervo)))
    returning idTipoAcervo into p_idTipoAcervo;
    p_Retorno := p_idTipoAcervo;
end $$;

create or replace function SPUtbgTipoAcervo(p_idTipoAcervo integer, p_nmTipoAcervo varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000200], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoAcervo), '') = '' or length(p_nmTipoAcervo) > 50 then
        perform fnAvisa('Informe o Tipo de Acervo (até 50 caracteres)!');
        return;
    end if;
    update tbgTipoAcervo set nmTipoAcervo = upper(trim(p_nmTipoAcervo)) where idTipoAcervo = p_idTipoAcervo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDtbgTipoAcervo(p_idTipoAcervo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000200], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if exists (select 1 from tbgFilialAcervo where idTipoAcervo = p_idTipoAcervo) then
        perform fnAvisa('Este tipo de acervo tem imagens e não pode ser excluído!');
        return;
    end if;
    delete from tbgTipoAcervo where idTipoAcervo = p_idTipoAcervo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPItbgFilialAcervo(p_idFilial integer, p_idTipoAcervo integer, p_idUsuarioRegistra integer,
                                              p_urlArquivo varchar, p_dsMedida varchar, p_dsObservacao varchar,
                                              out p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000202], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if not fnChecaFilialEscopo(p_idFilial) then
        return;
    end if;
    if p_idTipoAcervo is null or not exists (select 1 from tbgTipoAcervo where idTipoAcervo = p_idTipoAcervo) then
        perform fnAvisa('Selecione o Tipo de Acervo!');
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
    if length(p_dsMedida) > 50 or length(p_dsObservacao) > 150 then
        perform fnAvisa('Medidas até 50 e Observações até 150 caracteres!');
        return;
    end if;
    insert into tbgFilialAcervo (idFilial, idTipoAcervo, idUsuarioRegistra, urlArquivo, dsMedida, dsObservacao)
    values (p_idFilial, p_idTipoAcervo, fnUsuarioSessao(), p_urlArquivo, nullif(trim(p_dsMedida), ''),
            nullif(trim(p_dsObservacao), ''))
    returning idRegistro into p_idRegistro;
    p_Retorno := p_idRegistro;
end $$;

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

create or replace function SPDtbgFilialAcervo(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idFilial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000204], 'Sem permissão para Excluir nesta janela!') then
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

-- ---------------------------------------------------------------- attachment types and their audit
alter table cntTipoArquivo add column if not exists flAuditar boolean not null default false;

create or replace function SPIcntTipoArquivo(p_nmTipoArquivo varchar, p_flAuditar boolean,
                                             out p_idTipoArquivo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106315105], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoArquivo), '') = '' or length(p_nmTipoArquivo) > 50 then
        perform fnAvisa('Informe o Tipo de Arquivo (até 50 caracteres)!');
        return;
    end if;
    insert into cntTipoArquivo (nmTipoArquivo, flAuditar) values (trim(p_nmTipoArquivo), coalesce(p_flAuditar, false))
    returning idTipoArquivo into p_idTipoArquivo;
    p_Retorno := p_idTipoArquivo;
end $$;

create or replace function SPUcntTipoArquivo(p_idTipoArquivo integer, p_nmTipoArquivo varchar, p_flAuditar boolean,
                                             out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106315105], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoArquivo), '') = '' or length(p_nmTipoArquivo) > 50 then
        perform fnAvisa('Informe o Tipo de Arquivo (até 50 caracteres)!');
        return;
    end if;
    update cntTipoArquivo set nmTipoArquivo = trim(p_nmTipoArquivo), flAuditar = coalesce(p_flAuditar, false)
     where idTipoArquivo = p_idTipoArquivo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDcntTipoArquivo(p_idTipoArquivo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106315105], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if exists (select 1 from cntArquivoAnexoContrato where idTipoArquivo = p_idTipoArquivo)
       or exists (select 1 from cpdAnexoArquivo where idTipoArquivo = p_idTipoArquivo) then
        perform fnAvisa('Este tipo de arquivo está em uso e não pode ser excluído!');
        return;
    end if;
    delete from cntTipoArquivo where idTipoArquivo = p_idTipoArquivo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- One audit per attachment: the attachment is read under its lock, an audited one is refused; the
-- auditor and the time are the session's.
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

-- ---------------------------------------------------------------- QJX protocols
create table if not exists qjxTipoProtocolo (
    idTipoProtocolo integer generated by default as identity primary key,
    nmTipoProtocolo varchar(100) not null
);
create table if not exists qjxDestino (
    idDestino integer generated by default as identity primary key,
    nmDestino varchar(100) not null
);
create table if not exists qjxStatus (
    idStatus integer generated by default as identity primary key,
    nmStatus varchar(100) not null
);
create table if not exists qjxEvento (
    idEvento integer generated by default as identity primary key,
    nmEvento varchar(100) not null
);
create table if not exists qjxProtocolo (
    idProtocolo integer generated by default as identity primary key,
    nnProtocolo integer not null unique,
    dtProtocolo timestamp,
    dtPrevisto timestamp,
    dsAssunto varchar(200),
    dsProtocolo text,
    idTipoProtocolo integer references qjxTipoProtocolo (idTipoProtocolo),
    idDestino integer references qjxDestino (idDestino),
    idStatus integer references qjxStatus (idStatus),
    idUsuarioSolicitante integer references qjxUsuario (idUsuario)
);
create table if not exists qjxHistorico (
    idHistorico integer generated by default as identity primary key,
    dtHistorico timestamp,
    dsHistorico text,
    idProtocolo integer not null references qjxProtocolo (idProtocolo) on delete cascade,
    idEvento integer not null references qjxEvento (idEvento),
    idUsuario integer not null references qjxUsuario (idUsuario)
);
create index if not exists ix_qjxHistorico_idProtocolo on qjxHistorico (idProtocolo, dtHistorico);
select fnAdicionaRestricaoDeValor('qjxProtocolo', 'dtprotocolo', 'data');
select fnAdicionaRestricaoDeValor('qjxProtocolo', 'dtprevisto', 'data');
select fnAdicionaRestricaoDeValor('qjxHistorico', 'dthistorico', 'data');

create or replace view vwqjxUsuario as
    select U.idUsuario, U.nmLogin, U.idUsuarioTessar from qjxUsuario U;

-- The QJX user of the session, or null (with the screen's notice).
create or replace function fnUsuarioQJXSessao() returns integer
language plpgsql as $$
declare
    v_id integer;
begin
    select min(idUsuario) into v_id from qjxUsuario where idUsuarioTessar = fnUsuarioSessao();
    if v_id is null then
        perform fnAvisa('Usuário Sem Permissão para Acessar esta tela.');
    end if;
    return v_id;
end $$;

-- Why a protocol's values are refused, or null.
create or replace function fnProtocoloQJXInvalido(p_dsAssunto varchar, p_dsProtocolo text, p_dtProtocolo timestamp,
                                                  p_idTipoProtocolo integer, p_idDestino integer, p_idStatus integer)
returns varchar
language plpgsql stable as $$
begin
    if length(p_dsAssunto) > 200 then
        return 'O Assunto tem mais de 200 caracteres!';
    end if;
    if length(p_dsProtocolo) > 8000 then
        return 'A Descrição tem mais de 8000 caracteres!';
    end if;
    if fnValidaData(p_dtProtocolo, 'Data da Solicitação') is not null then
        return fnValidaData(p_dtProtocolo, 'Data da Solicitação');
    end if;
    if coalesce(p_idTipoProtocolo, 0) <> 0 and not exists (select 1 from qjxTipoProtocolo where idTipoProtocolo = p_idTipoProtocolo)
       or coalesce(p_idDestino, 0) <> 0 and not exists (select 1 from qjxDestino where idDestino = p_idDestino)
       or coalesce(p_idStatus, 0) <> 0 and not exists (select 1 from qjxStatus where idStatus = p_idStatus) then
        return 'Tipo, destino ou status inexistente!';
    end if;
    return null;
end $$;

-- The number comes from the database, under the protocol counter's lock; the requester is the session's
-- QJX user.
create or replace function SPIqjxProtocolo(p_nnProtocolo integer, p_dtProtocolo timestamp, p_dsAssunto varchar,
                                           p_dsProtocolo text, p_dtPrevisto timestamp, p_idTipoProtocolo integer,
                                           p_idUsuarioSolicitante integer, p_idDestino integer, p_idStatus integer,
                                           out p_idProtocolo integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_qjx integer;
    v_erro varchar;
    v_nn integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000285], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    v_qjx := fnUsuarioQJXSessao();
    if v_qjx is null then
        return;
    end if;
    v_erro := fnProtocoloQJXInvalido(p_dsAssunto, p_dsProtocolo, p_dtProtocolo, p_idTipoProtocolo, p_idDestino, p_idStatus);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    perform fnTravaContador('qjxProtocolo');
    select coalesce(max(nnProtocolo), 0) + 1 into v_nn from qjxProtocolo;
    insert into qjxProtocolo (nnProtocolo, dtProtocolo, dtPrevisto, dsAssunto, dsProtocolo, idTipoProtocolo, idDestino,
                              idStatus, idUsuarioSolicitante)
    values (v_nn, coalesce(p_dtProtocolo, localtimestamp(0)), null, p_dsAssunto, p_dsProtocolo,
            nullif(p_idTipoProtocolo, 0), nullif(p_idDestino, 0), nullif(p_idStatus, 0), v_qjx)
    returning idProtocolo into p_idProtocolo;
    p_Retorno := p_idProtocolo;
end $$;

-- The number and the requester never change.
create or replace function SPUqjxProtocolo(p_idProtocolo integer, p_nnProtocolo integer, p_dtProtocolo timestamp,
                                           p_dsAssunto varchar, p_dsProtocolo text, p_dtPrevisto timestamp,
                                           p_idTipoProtocolo integer, p_idUsuarioSolicitante integer,
                                           p_idDestino integer, p_idStatus integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000286], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if fnUsuarioQJXSessao() is null then
        return;
    end if;
    v_erro := fnProtocoloQJXInvalido(p_dsAssunto, p_dsProtocolo, p_dtProtocolo, p_idTipoProtocolo, p_idDestino, p_idStatus);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    update qjxProtocolo
       set dtProtocolo = coalesce(p_dtProtocolo, dtProtocolo), dsAssunto = p_dsAssunto, dsProtocolo = p_dsProtocolo,
           dtPrevisto = null, idTipoProtocolo = nullif(p_idTipoProtocolo, 0), idDestino = nullif(p_idDestino, 0),
           idStatus = nullif(p_idStatus, 0)
     where idProtocolo = p_idProtocolo;
    if not found then
        perform fnAvisa('Protocolo não encontrado!');
        return;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDqjxProtocolo(p_idProtocolo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000289], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if fnUsuarioQJXSessao() is null then
        return;
    end if;
    delete from qjxProtocolo where idProtocolo = p_idProtocolo;
    if not found then
        perform fnAvisa('Protocolo não encontrado!');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- The author is the session's QJX user.
create or replace function SPIqjxHistorico(p_dtHistorico timestamp, p_dsHistorico text, p_idProtocolo integer,
                                           p_idEvento integer, p_idUsuario integer,
                                           out p_idHistorico integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_qjx integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000288], 'Sem permissão para incluir histórico!') then
        return;
    end if;
    v_qjx := fnUsuarioQJXSessao();
    if v_qjx is null then
        return;
    end if;
    if coalesce(trim(p_dsHistorico), '') = '' then
        perform fnAvisa('O campo Descrição Não Pode ser vazio!');
        return;
    end if;
    if length(p_dsHistorico) > 8000 then
        perform fnAvisa('A Descrição tem mais de 8000 caracteres!');
        return;
    end if;
    if p_idEvento is null or not exists (select 1 from qjxEvento where idEvento = p_idEvento) then
        perform fnAvisa('Você deve escolher um Evento!');
        return;
    end if;
    if not exists (select 1 from qjxProtocolo where idProtocolo = p_idProtocolo) then
        perform fnAvisa('Protocolo não encontrado!');
        return;
    end if;
    if fnValidaData(p_dtHistorico, 'Data') is not null then
        perform fnAvisa(fnValidaData(p_dtHistorico, 'Data'));
        return;
    end if;
    insert into qjxHistorico (dtHistorico, dsHistorico, idProtocolo, idEvento, idUsuario)
    values (localtimestamp(0), p_dsHistorico, p_idProtocolo, p_idEvento, v_qjx)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;

-- ---------------------------------------------------------------- record versions and routines
insert into segVersaoTabela (nmTabela, cdOperacoes) values
    ('tbgDocumento', array[109000280, 109000282]),
    ('tbgArquivosProcedimentos', array[109000003]),
    ('tbgTipoAcervo', array[109000200]),
    ('cntTipoArquivo', array[106315105]),
    ('qjxProtocolo', array[109000284, 109000286])
on conflict do nothing;

insert into segRotinaPrograma (nmRotina) values
    ('spitbgdocumento'), ('sputbgdocumento'), ('spitbgdocumento2'), ('spdtbgdocumento'),
    ('spitbgarquivosprocedimentos'), ('sputbgarquivosprocedimentos'), ('spdtbgarquivosprocedimentos'),
    ('spitbgtipoacervo'), ('sputbgtipoacervo'), ('spdtbgtipoacervo'),
    ('spitbgfilialacervo'), ('sputbgfilialacervo'), ('spdtbgfilialacervo'),
    ('spicnttipoarquivo'), ('spucnttipoarquivo'), ('spdcnttipoarquivo'),
    ('spucntarquivoanexocontrato_audita'),
    ('spiqjxprotocolo'), ('spuqjxprotocolo'), ('spdqjxprotocolo'), ('spiqjxhistorico')
on conflict do nothing;
insert into segRotinaInterna (nmRotina) values
    ('fnnomearquivoarmazenadovalido'), ('fnprocedimentoempresainvalido'), ('fnusuarioqjxsessao'),
    ('fnprotocoloqjxinvalido')
on conflict do nothing;
