-- Foreign keys for every column that holds another table's key, so that no row can point at a row that
-- is gone. A row still in use cannot be deleted (the default), except where the referencing rows belong
-- to the deleted one (links, visibility and recipient rows, detail rows: deleted with it) or only name it
-- as an optional choice that the program itself clears (set to null).
--
-- Columns left without a key on purpose (the catalogue test keeps the same list): ids of other systems
-- (tbgFilial.idEmpresaENotas, tbgEmpresa.idEmpresaTrevalto), the number of a built-in logo
-- (tbgEmpresa.idLogomarca), fixed codes (funOS.idStatusOS, segUsuarioBloqueioAvisos.idTipoAviso,
-- tbgSolicitacaoHoraExtra.idStatus), ids of tables other subsystems have not brought yet
-- (cntEventoContrato.idTipoEvento and idMotivoCancelamento, promoCPCupom.idTipoCupom,
-- conConveniadoFeedbackDestinatarios.idFeedback, comTipoVendaCargo.idTipoVenda,
-- dbFolha.folFuncionarioCarreira.idCargoNivel), the audit history of permission changes and the merge
-- history of places (they keep the ids of rows deleted since), and the town databases' own columns.

-- A key sent by a screen, or null for the 0 or -1 that screens send for "none".
create or replace function fnChave(p_id integer) returns integer
language sql immutable as $$
    select case when p_id > 0 then p_id end
$$;

-- ---------------------------------------------------------------- "none" stored as null, not as 0
-- A state without region, a city without state and so on were stored with 0; a key needs null there.
alter table tbgEstado alter column idRegiao drop not null, alter column idRegiao drop default;
alter table tbgCidade alter column idEstado drop not null, alter column idEstado drop default;
alter table tbgBairro alter column idCidade drop not null, alter column idCidade drop default;
alter table tbgDistrito alter column idCidade drop not null, alter column idCidade drop default;
alter table tbgRegional alter column idNivelRegional drop default;

-- ---------------------------------------------------------------- the keys
-- Adds one foreign key. Rows the key would refuse are cleaned only where that is plainly right: a
-- value of 0 or less in a nullable column is the old "none" and becomes null, a reference that the key
-- sets to null anyway becomes null, and link or detail rows whose owner is gone (a cascading key) are
-- deleted. Any other row without its referenced row is kept: the key is then added without validating
-- the old rows, and checks every new or changed one.
create function pg_temp.chave(p_tabela text, p_coluna text, p_alvo text, p_alvoColuna text,
                              p_acao text default 'no action') returns void
language plpgsql as $$
declare
    v_tabela regclass := p_tabela::regclass;
    v_alvo regclass := p_alvo::regclass;
    v_coluna name := lower(p_coluna);
    v_alvoColuna name := lower(p_alvoColuna);
    v_nome name := left('fk_' || (select relname from pg_class where oid = v_tabela) || '_' || v_coluna, 63);
    v_anulavel boolean;
begin
    if exists (select 1 from pg_constraint where conrelid = v_tabela and conname = v_nome) then
        return;
    end if;
    select not attnotnull into v_anulavel from pg_attribute where attrelid = v_tabela and attname = v_coluna;
    if v_anulavel is null then
        raise exception 'Coluna %.% não existe.', p_tabela, p_coluna;
    end if;
    if v_anulavel then
        execute format('update %s t set %I = null where t.%I <= 0 and not exists (select 1 from %s a where a.%I = t.%I)',
                       v_tabela, v_coluna, v_coluna, v_alvo, v_alvoColuna, v_coluna);
    end if;
    if p_acao = 'set null' then
        execute format('update %s t set %I = null where t.%I is not null'
                       ' and not exists (select 1 from %s a where a.%I = t.%I)',
                       v_tabela, v_coluna, v_coluna, v_alvo, v_alvoColuna, v_coluna);
    end if;
    if p_acao = 'cascade' then
        execute format('delete from %s t where t.%I is not null and not exists (select 1 from %s a where a.%I = t.%I)',
                       v_tabela, v_coluna, v_alvo, v_alvoColuna, v_coluna);
    end if;
    execute format('alter table %s add constraint %I foreign key (%I) references %s (%I) on delete %s not valid',
                   v_tabela, v_nome, v_coluna, v_alvo, v_alvoColuna, p_acao);
    begin
        execute format('alter table %s validate constraint %I', v_tabela, v_nome);
    exception when foreign_key_violation then
        raise notice '%: linhas antigas sem o registro referenciado; a chave vale para as linhas novas e alteradas.', v_nome;
    end;
end $$;

-- Address tree and the places that other rows hold.
select pg_temp.chave('tbgEstado', 'idRegiao', 'tbgRegiao', 'idRegiao');
select pg_temp.chave('tbgCidade', 'idEstado', 'tbgEstado', 'idEstado');
select pg_temp.chave('tbgBairro', 'idCidade', 'tbgCidade', 'idCidade');
select pg_temp.chave('tbgDistrito', 'idCidade', 'tbgCidade', 'idCidade');
-- A deleted branch no longer serves any street: the street keeps no attendance point (as when the
-- coverage screen clears it), and the coverage history no longer names the branch.
select pg_temp.chave('tbgLogradouro', 'idPontoAtendimento', 'tbgFilial', 'idFilial', 'set null');
select pg_temp.chave('tbgLogradouroPontoAtendimentoHistorico', 'idLogradouro', 'tbgLogradouro', 'idLogradouro', 'cascade');
select pg_temp.chave('tbgLogradouroPontoAtendimentoHistorico', 'idPontoAtendimentoAnterior', 'tbgFilial', 'idFilial', 'set null');
select pg_temp.chave('tbgLogradouroPontoAtendimentoHistorico', 'idPontoAtendimentoNovo', 'tbgFilial', 'idFilial', 'set null');

-- Companies and branches.
select pg_temp.chave('tbgEmpresa', 'idImagemLogomarca', 'tbgImagem', 'idImagem');
select pg_temp.chave('tbgEmpresa', 'idEnderecoMatriz', 'tbgLogradouro', 'idLogradouro');
select pg_temp.chave('tbgFilial', 'idFilialAdministrativa', 'tbgFilialAdministrativa', 'idFilialAdministrativa');
select pg_temp.chave('tbgFilial', 'idRegional', 'tbgRegional', 'idRegional');
select pg_temp.chave('tbgFilial', 'idLogradouro', 'tbgLogradouro', 'idLogradouro');
select pg_temp.chave('tbgFilial', 'idCoordenador', 'TbgCoordenador', 'idCoordenador');
select pg_temp.chave('tbgFilial', 'idEmpresaContabil', 'tbgEmpresa', 'idEmpresa');
select pg_temp.chave('tbgFilial', 'idPessoaJuridica', 'tbgPessoaJuridica', 'idPessoa');
select pg_temp.chave('tbgFilial', 'idCoordenacaoADM', 'tbgCoordenacao', 'idCoordenacao');
select pg_temp.chave('tbgFilial', 'idCoordenacaoCOM', 'tbgCoordenacao', 'idCoordenacao');
select pg_temp.chave('tbgFilial', 'idBanco', 'tbgBanco', 'idBanco');
select pg_temp.chave('tbgFilial', 'idUsuarioBaixaBoleto', 'segUsuario', 'idPessoa');
select pg_temp.chave('tbgFilial', 'idUsuarioBaixaDebito', 'segUsuario', 'idPessoa');
select pg_temp.chave('tbgFilial', 'idUsuarioBaixaRecorrencia', 'segUsuario', 'idPessoa');
select pg_temp.chave('tbgFilial', 'idTipoFilial', 'TbgTipoFilial', 'idTipoFilial');
select pg_temp.chave('tbgFilial', 'idRamoDeAtividade', 'tbgRamoDeAtividade', 'idRamoDeAtividade');
select pg_temp.chave('tbgFilial', 'idFilialFinanceira', 'tbgFilial', 'idFilial');
select pg_temp.chave('tbgFilial', 'idFilialPlantao', 'tbgFilial', 'idFilial');
select pg_temp.chave('tbgFilial', 'idFilialNFSe', 'tbgFilial', 'idFilial');
select pg_temp.chave('tbgFilial', 'idHistoricoGestores', 'folHistoricoGestores', 'idHistoricoGestores');
select pg_temp.chave('tbgFilial', 'idImagemLogo', 'tbgImagem', 'idImagem');
-- The branch's detail rows (linked branches, commercial-card release, managers and their history,
-- commercial coordinations) go with the branch.
select pg_temp.chave('tbgFilialVinculo', 'idFilialMestre', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('tbgFilialVinculo', 'idFilialVinculada', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('tbgFilialCrtComercial', 'idFilial', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('dbFolha.folTipoCargoFilial', 'idFilial', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('folTipoCargoFilialHistorico', 'idFilial', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('folTipoCargoFilialHistorico', 'idTipoCargo', 'dbFolha.folTipoCargo', 'idTipoCargo');
select pg_temp.chave('folTipoCargoFilialHistorico', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('folHistoricoGestores', 'idUsuario', 'segUsuario', 'idPessoa');
select pg_temp.chave('comCoordenacaoFilial', 'idCoordenacao', 'comCoordenacao', 'idCoordenacao', 'cascade');
select pg_temp.chave('comCoordenacaoFilial', 'idFilial', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('tbgFilialAdministrativa', 'idRegional', 'tbgRegional', 'idRegional');
select pg_temp.chave('tbgFilialAdministrativa', 'idCoordenador', 'TbgCoordenador', 'idCoordenador');
select pg_temp.chave('tbgFilialAdministrativa', 'idEmpresa', 'tbgEmpresa', 'idEmpresa');
select pg_temp.chave('tbgRegional', 'idCedente', 'tbgCedente', 'idCedente');
select pg_temp.chave('tbgRegional', 'idNivelRegional', 'audNivelRegional', 'idNivelRegional');
select pg_temp.chave('TbgCoordenador', 'idPessoaFisica', 'tbgPessoa', 'idPessoa');
select pg_temp.chave('TbgCoordenador', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('tbgDepartamento', 'idResponsavel', 'segUsuario', 'idPessoa');
select pg_temp.chave('tbgArquivosProcedimentos', 'idDepartamento', 'tbgDepartamento', 'idDepartamento');

-- Users and their access lists: the lists belong to the user, the group or the listed row.
select pg_temp.chave('segUsuario', 'idDepartamento', 'tbgDepartamento', 'idDepartamento');
select pg_temp.chave('segUsuario', 'idVevevComissao', 'segVevev', 'idVevev');
select pg_temp.chave('segUsuario', 'idFuncionarioDorvik', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('segConexao', 'idPessoa', 'segUsuario', 'idPessoa');
select pg_temp.chave('qjxUsuario', 'idUsuarioTessar', 'segUsuario', 'idPessoa');
-- the user a parameter row records (its owner, or the user who wrote it)
select pg_temp.chave('cntParametro', 'idUsuario', 'segUsuario', 'idPessoa');
select pg_temp.chave('segVisibilidadeTipoMovimento', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('segVisibilidadeTipoMovimento', 'idVevev', 'segVevev', 'idVevev', 'cascade');
select pg_temp.chave('segVisibilidadeTipoMovimento', 'idTipoMovimento', 'estTipoMovimento', 'idTipoMovimento', 'cascade');
select pg_temp.chave('segVisibilidadeEmpresa', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('segVisibilidadeEmpresa', 'idEmpresa', 'tbgEmpresa', 'idEmpresa', 'cascade');
select pg_temp.chave('estUsuarioLocal', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('estUsuarioLocal', 'idLocal', 'estLocal', 'idLocal', 'cascade');
select pg_temp.chave('estUsuarioTipoItem', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('estUsuarioTipoItem', 'idTipoItem', 'estTipoItem', 'idTipoItem', 'cascade');
select pg_temp.chave('estVevevTipoItem', 'idVevev', 'segVevev', 'idVevev', 'cascade');
select pg_temp.chave('estVevevTipoItem', 'idTipoItem', 'estTipoItem', 'idTipoItem', 'cascade');
select pg_temp.chave('dbFolha.folVisibilidadeRubrica', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('dbFolha.folVisibilidadeRubrica', 'idRubrica', 'dbFolha.folRubrica', 'idRubrica', 'cascade');
select pg_temp.chave('segUsuarioBloqueioAvisos', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');

-- Messages: recipients, reading marks and attachments belong to the message and to the recipient.
select pg_temp.chave('tbgDestinatarioMensagem', 'idMensagem', 'tbgMensagem', 'idMensagem', 'cascade');
select pg_temp.chave('tbgDestinatarioMensagem', 'idVevev', 'segVevev', 'idVevev', 'cascade');
select pg_temp.chave('tbgDestinatarioMensagem', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('tbgDestinatarioMensagem', 'idFilial', 'tbgFilial', 'idFilial', 'cascade');
select pg_temp.chave('tbgMensagemLida', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('tbgMensagemLida', 'idMensagem', 'tbgMensagem', 'idMensagem', 'cascade');
select pg_temp.chave('tbgArquivoMensagem', 'idMensagem', 'tbgMensagem', 'idMensagem', 'cascade');
select pg_temp.chave('conConveniadoFeedbackDestinatarios', 'idUsuario', 'segUsuario', 'idPessoa', 'cascade');
select pg_temp.chave('tbgSolicitacaoHoraExtra', 'idUsuarioSolicita', 'segUsuario', 'idPessoa');
select pg_temp.chave('tbgSolicitacaoHoraExtra', 'idFilialSolicita', 'tbgFilial', 'idFilial');

-- Internal protocols and sprints. A protocol's history goes with it; its attachments do not, since
-- their files live in the cloud storage and are removed one by one before their rows.
select pg_temp.chave('proProtocolo', 'idSolicitante', 'segUsuario', 'idPessoa');
select pg_temp.chave('proProtocolo', 'idFilial', 'tbgFilial', 'idFilial');
select pg_temp.chave('proProtocolo', 'idStatusSolicitacao', 'proStatusSolicitacao', 'idStatusSolicitacao');
select pg_temp.chave('proProtocolo', 'idStatusProducao', 'proStatusProducao', 'idStatusProducao');
select pg_temp.chave('proProtocolo', 'idAssunto', 'proAssuntoDestino', 'idAssunto');
select pg_temp.chave('proHistorico', 'idProtocolo', 'proProtocolo', 'idProtocolo', 'cascade');
select pg_temp.chave('proHistorico', 'idUsuario', 'segUsuario', 'idPessoa');
select pg_temp.chave('proHistorico', 'idEquipamento', 'proEquipamento', 'idEquipamento');
select pg_temp.chave('ProArquivoProtocolo', 'idProtocolo', 'proProtocolo', 'idProtocolo');
select pg_temp.chave('proProtocoloSprint', 'idProtocolo', 'proProtocolo', 'idProtocolo');
select pg_temp.chave('proProtocoloSprint', 'idUsuarioResponsavel', 'segUsuario', 'idPessoa');
select pg_temp.chave('proProtocoloSprint', 'idUsuarioInseriu', 'segUsuario', 'idPessoa');
select pg_temp.chave('proProtocoloSprint', 'idDepartamento', 'dbFolha.folUnidadeFilial', 'idUnidadeFilial');
select pg_temp.chave('proSprint', 'idProductOwner', 'segUsuario', 'idPessoa');
select pg_temp.chave('proSprint', 'idUnidadeFilial', 'dbFolha.folUnidadeFilial', 'idUnidadeFilial');

-- Persons and contracts.
select pg_temp.chave('cntContrato', 'idPessoa', 'tbgPessoa', 'idPessoa');
select pg_temp.chave('cntEventoContrato', 'idContrato', 'cntContrato', 'idContrato');
select pg_temp.chave('cntEventoContrato', 'idPessoa', 'tbgPessoa', 'idPessoa');
select pg_temp.chave('comVenda', 'idUsuarioCadastro', 'segUsuario', 'idPessoa');
select pg_temp.chave('comVenda', 'idFilial', 'tbgFilial', 'idFilial');
select pg_temp.chave('comVenda', 'idSolicitacao', 'cpdSolicitacao', 'idSolicitacao');
select pg_temp.chave('cpdRejeicao', 'idSolicitacao', 'cpdSolicitacao', 'idSolicitacao');
select pg_temp.chave('comLiberacaoFuncionarioPreContrato', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('comTipoVendaCargo', 'idCargo', 'dbFolha.folCargo', 'idCargo', 'cascade');

-- Stock, assets, vehicles and service orders (the rows the pending-acceptance notices read).
select pg_temp.chave('estLocal', 'idFilial', 'tbgFilial', 'idFilial');
select pg_temp.chave('estItemLocal', 'idItem', 'estItem', 'idItem');
select pg_temp.chave('estItemLocal', 'idLocal', 'estLocal', 'idLocal');
select pg_temp.chave('estMovimento', 'idTipoMovimento', 'estTipoMovimento', 'idTipoMovimento');
select pg_temp.chave('estMovimento', 'idItem', 'estItem', 'idItem');
select pg_temp.chave('estMovimento', 'idLocal', 'estLocal', 'idLocal');
select pg_temp.chave('estMovimento', 'idLocalTransferencia', 'estLocal', 'idLocal');
select pg_temp.chave('estMovimento', 'idMovimentoConfirma', 'estMovimento', 'idMovimento');
select pg_temp.chave('estMovimentoTransferenciaExclusao', 'idMovimento', 'estMovimento', 'idMovimento', 'cascade');
select pg_temp.chave('estTransferencia', 'idPatrimonio', 'estPatrimonio', 'idPatrimonio');
select pg_temp.chave('estTransferencia', 'idLocalSaida', 'estLocal', 'idLocal');
select pg_temp.chave('estTransferencia', 'idLocalEntrada', 'estLocal', 'idLocal');
select pg_temp.chave('estTransferencia', 'idUsuarioSolicitante', 'segUsuario', 'idPessoa');
select pg_temp.chave('frtTransferenciaVeiculo', 'idVeiculo', 'frtVeiculo', 'idVeiculo');
select pg_temp.chave('frtTransferenciaVeiculo', 'idFilialSaida', 'tbgFilial', 'idFilial');
select pg_temp.chave('frtTransferenciaVeiculo', 'idFilialEntrada', 'tbgFilial', 'idFilial');
select pg_temp.chave('frtTransferenciaVeiculo', 'idUsuarioAceite', 'segUsuario', 'idPessoa');
select pg_temp.chave('funOS', 'idFilialCadastro', 'tbgFilial', 'idFilial');
select pg_temp.chave('funOS', 'idFilialDestino', 'tbgFilial', 'idFilial');
select pg_temp.chave('funOS', 'idSolicitante', 'tbgPessoa', 'idPessoa');
select pg_temp.chave('funOS', 'idFalecido', 'tbgPessoa', 'idPessoa');

-- Payroll.
select pg_temp.chave('dbFolha.folCargo', 'idTipoCargo', 'dbFolha.folTipoCargo', 'idTipoCargo');
select pg_temp.chave('dbFolha.folCarreira', 'idFilial', 'tbgFilial', 'idFilial');
select pg_temp.chave('dbFolha.folFuncionario', 'idUsuario', 'segUsuario', 'idPessoa');
select pg_temp.chave('dbFolha.folFuncionario', 'idHorarioDeTrabalho', 'tbgHorarioDeTrabalho', 'idHorarioDeTrabalho');
select pg_temp.chave('dbFolha.folFuncionarioCarreira', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('dbFolha.folFuncionarioCarreira', 'idCargo', 'dbFolha.folCargo', 'idCargo');
select pg_temp.chave('dbFolha.folFerias', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('dbFolha.vwCarreira', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
select pg_temp.chave('dbFolha.vwCarreira', 'idUnidadeFilial', 'dbFolha.folUnidadeFilial', 'idUnidadeFilial');
select pg_temp.chave('dbFolha.folSolicitacaoFardamento', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario');
-- the items of a uniform request belong to the request
select pg_temp.chave('dbFolha.folFardamentoSolicitacao', 'idSolicitacaoFardamento', 'dbFolha.folSolicitacaoFardamento',
                     'idSolicitacaoFardamento', 'cascade');
select pg_temp.chave('dbFolha.folFardamentoSolicitacao', 'idItem', 'estItem', 'idItem');
select pg_temp.chave('dbFolha.folFardamentoSolicitacao', 'idUsuarioEnvia', 'segUsuario', 'idPessoa');
select pg_temp.chave('dbFolha.folFardamentoSolicitacao', 'idUsuarioRecebe', 'segUsuario', 'idPessoa');
select pg_temp.chave('dbFolha.folFardamentoSolicitacao', 'idLocalMovimento', 'estLocal', 'idLocal');

-- Flower shop: an order's lines belong to the order.
select pg_temp.chave('dbFlorimel.pedido', 'idFilial', 'tbgFilial', 'idFilial');
select pg_temp.chave('dbFlorimel.pedido', 'idUsuario', 'segUsuario', 'idPessoa');
select pg_temp.chave('dbFlorimel.OrdemCompra_Pedido', 'idPedido', 'dbFlorimel.pedido', 'idPedido');
select pg_temp.chave('dbFlorimel.floSubComponente', 'idComponente', 'dbFlorimel.floComponente', 'idComponente');
select pg_temp.chave('dbFlorimel.floSubComponente', 'idItem', 'estItem', 'idItem');
select pg_temp.chave('dbFlorimel.item_pedido', 'idPedido', 'dbFlorimel.pedido', 'idPedido', 'cascade');
select pg_temp.chave('dbFlorimel.item_pedido', 'idSubComponente', 'dbFlorimel.floSubComponente', 'idSubComponente');
select pg_temp.chave('dbFlorimel.item_pedido', 'idLocalCaminhao', 'estLocal', 'idLocal');

-- The mapping columns of the Castrelo town databases hold places of the group's tree (merges move them).
do $$
declare
    s text;
begin
    foreach s in array array['dbdaduduro', 'dbiguatu', 'dbaurora', 'dbcarius'] loop
        perform pg_temp.chave(s || '.uf', 'idEstadoTessar', 'tbgEstado', 'idEstado');
        perform pg_temp.chave(s || '.cidades', 'idCidadeTessar', 'tbgCidade', 'idCidade');
        perform pg_temp.chave(s || '.bairros2', 'idBairroTessar', 'tbgBairro', 'idBairro');
        perform pg_temp.chave(s || '.logradouros2', 'idLogradouroTessar', 'tbgLogradouro', 'idLogradouro');
    end loop;
end $$;

drop function pg_temp.chave(text, text, text, text, text);

-- ---------------------------------------------------------------- writes: "none" is null
-- The screens send 0 (or -1) for "none"; the key columns store null instead.
create or replace function SPItbgEstado2(p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean, p_idRegiao integer,
                                         out p_idEstado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmEstado), '') = '' or coalesce(trim(p_sgEstado), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgEstado (nmEstado, sgEstado, flHomologado, idRegiao)
    values (p_nmEstado, upper(trim(p_sgEstado)), coalesce(p_flHomologado, false), fnChave(p_idRegiao))
    returning idEstado into p_idEstado;
    p_Retorno := p_idEstado;
end $$;

create or replace function SPUtbgEstado2(p_idEstado integer, p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean,
                                         p_idRegiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmEstado), '') = '' or coalesce(trim(p_sgEstado), '') = '' then p_Retorno := -1; return; end if;
    update tbgEstado set nmEstado = p_nmEstado, sgEstado = upper(trim(p_sgEstado)),
           flHomologado = coalesce(p_flHomologado, false), idRegiao = fnChave(p_idRegiao)
     where idEstado = p_idEstado;
    p_Retorno := case when found then p_idEstado else -1 end;
end $$;

create or replace function SPItbgCidade2(p_nmCidade varchar, p_idEstado integer, p_flHomologado boolean,
                                         out p_idCidade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmCidade), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgCidade (nmCidade, idEstado, flHomologado)
    values (p_nmCidade, fnChave(p_idEstado), coalesce(p_flHomologado, false)) returning idCidade into p_idCidade;
    p_Retorno := p_idCidade;
end $$;

create or replace function SPUtbgCidade2(p_idCidade integer, p_nmCidade varchar, p_idEstado integer, p_flHomologado boolean,
                                         out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmCidade), '') = '' then p_Retorno := -1; return; end if;
    update tbgCidade set nmCidade = p_nmCidade, idEstado = fnChave(p_idEstado), flHomologado = coalesce(p_flHomologado, false)
     where idCidade = p_idCidade;
    p_Retorno := case when found then p_idCidade else -1 end;
end $$;

create or replace function SPItbgBairro(p_nmBairro varchar, p_idCidade integer, p_flHomologado boolean,
                                        out p_idBairro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmBairro), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgBairro (nmBairro, idCidade, flHomologado)
    values (p_nmBairro, fnChave(p_idCidade), coalesce(p_flHomologado, false)) returning idBairro into p_idBairro;
    p_Retorno := p_idBairro;
end $$;

create or replace function SPUtbgBairro(p_idBairro integer, p_nmBairro varchar, p_idCidade integer, p_flHomologado boolean,
                                        out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmBairro), '') = '' then p_Retorno := -1; return; end if;
    update tbgBairro set nmBairro = p_nmBairro, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_idBairro;
    p_Retorno := case when found then p_idBairro else -1 end;
end $$;

create or replace function SPUtbgBairro2(p_idBairro integer, p_nmBairro varchar, p_idCidade integer,
                                         p_flHomologado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmBairro), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgBairro set nmBairro = p_nmBairro, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_idBairro;
    p_Retorno := case when found then p_idBairro else -1 end;
end $$;

create or replace function SPItbgDistrito(p_nmDistrito varchar, p_idCidade integer, p_flHomologado boolean,
                                          inout p_idDistrito integer default null, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmDistrito), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgDistrito (nmDistrito, idCidade, flHomologado)
    values (p_nmDistrito, fnChave(p_idCidade), coalesce(p_flHomologado, false)) returning idDistrito into p_idDistrito;
    p_Retorno := p_idDistrito;
end $$;

create or replace function SPUtbgDistrito(p_idDistrito integer, p_nmDistrito varchar, p_idCidade integer, p_flHomologado boolean,
                                          out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmDistrito), '') = '' then p_Retorno := -1; return; end if;
    update tbgDistrito set nmDistrito = p_nmDistrito, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idDistrito = p_idDistrito;
    p_Retorno := case when found then p_idDistrito else -1 end;
end $$;

create or replace function SPUtbgLogradouro(p_idLogradouro integer, p_nmLogradouro varchar, p_cdCEP varchar,
                                            p_idBairro integer, p_flHomologado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmLogradouro), '') = '' or regexp_replace(coalesce(p_cdCEP, ''), '\D', '', 'g') = '00000000' then
        p_Retorno := -1;
        return;
    end if;
    update tbgLogradouro set nmLogradouro = p_nmLogradouro, cdCEP = fnFormataCEP(p_cdCEP), idBairro = fnChave(p_idBairro),
           flHomologado = coalesce(p_flHomologado, false)
     where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then p_idLogradouro else -1 end;
end $$;

create or replace function SPItbgRegional(p_nmRegional varchar, p_idCedente integer, p_idNivelRegional integer,
                                          p_cdCor varchar, p_flDesativada boolean, p_flExibeReceitaRegional boolean,
                                          out p_idRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    insert into tbgRegional (nmRegional, idCedente, idNivelRegional, cdCor, flDesativada, flExibeReceitaRegional)
    values (coalesce(p_nmRegional, ''), fnChave(p_idCedente), fnChave(p_idNivelRegional), p_cdCor,
            coalesce(p_flDesativada, false), coalesce(p_flExibeReceitaRegional, false))
    returning idRegional into p_idRegional;
    p_Retorno := p_idRegional;
end $$;

create or replace function SPUtbgRegional(p_idRegional integer, p_nmRegional varchar, p_idCedente integer,
                                          p_idNivelRegional integer, p_cdCor varchar, p_flDesativada boolean,
                                          p_flExibeReceitaRegional boolean, out p_Retorno integer)
language plpgsql as $$
begin
    update tbgRegional
       set nmRegional = coalesce(p_nmRegional, ''), idCedente = fnChave(p_idCedente),
           idNivelRegional = fnChave(p_idNivelRegional), cdCor = p_cdCor,
           flDesativada = coalesce(p_flDesativada, false), flExibeReceitaRegional = coalesce(p_flExibeReceitaRegional, false)
     where idRegional = p_idRegional;
    p_Retorno := case when found then p_idRegional else -1 end;
end $$;

create or replace function SPItbgFilialAdministrativa2(
    inout p_idFilialAdministrativa integer, p_nmFilialAdministrativa varchar, p_idCoordenador integer,
    p_idRegional integer, p_idEmpresa integer, p_flDesativada boolean, inout p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmFilialAdministrativa), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgFilialAdministrativa (nmFilialAdministrativa, idCoordenador, idRegional, idEmpresa, flDesativada)
    values (p_nmFilialAdministrativa, fnChave(p_idCoordenador), fnChave(p_idRegional), fnChave(p_idEmpresa),
            coalesce(p_flDesativada, false))
    returning idFilialAdministrativa into p_idFilialAdministrativa;
    p_Retorno := p_idFilialAdministrativa;
end $$;

create or replace function SPUtbgFilialAdministrativa2(
    p_idFilialAdministrativa integer, p_nmFilialAdministrativa varchar, p_idCoordenador integer,
    p_idRegional integer, p_idEmpresa integer, p_flDesativada boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmFilialAdministrativa), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgFilialAdministrativa
       set nmFilialAdministrativa = p_nmFilialAdministrativa, idCoordenador = fnChave(p_idCoordenador),
           idRegional = fnChave(p_idRegional), idEmpresa = fnChave(p_idEmpresa),
           flDesativada = coalesce(p_flDesativada, false)
     where idFilialAdministrativa = p_idFilialAdministrativa;
    p_Retorno := case when found then p_idFilialAdministrativa else -1 end;
end $$;

create or replace function SPItbgEmpresa2(
    p_nmRazaoSocial varchar, p_nmFantasia varchar, p_nmPlano varchar, p_cdCNPJBasico varchar,
    p_idLogomarca integer, p_idImagemLogomarca integer, p_flDesativado boolean, p_dsPorta varchar,
    p_dsHost varchar, p_dsEmail varchar, p_dsSenha varchar, p_dsEmailPosVenda varchar, p_dsSenhaPosVenda varchar,
    p_dsEmailAssinatura varchar, p_dsSenhaAssinatura varchar, p_flTrevalto boolean, p_idEmpresaTrevalto integer,
    p_idEnderecoMatriz integer, p_cdCNPJMatriz varchar, p_nnEnderecoMatriz varchar, p_dsChaveSegredo varchar,
    out p_idEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    insert into tbgEmpresa (nmEmpresa, nmRazaoSocial, nmFantasia, nmPlano, cdCNPJBasico, idLogomarca, idImagemLogomarca,
                            flDesativado, dsPorta, dsHost, dsEmail, dsSenha, dsEmailPosVenda, dsSenhaPosVenda,
                            dsEmailAssinatura, dsSenhaAssinatura, flTrevalto, idEmpresaTrevalto, idEnderecoMatriz,
                            cdCNPJMatriz, nnEnderecoMatriz)
    values (coalesce(p_nmRazaoSocial, ''), p_nmRazaoSocial, p_nmFantasia, p_nmPlano, p_cdCNPJBasico, p_idLogomarca,
            fnChave(p_idImagemLogomarca), coalesce(p_flDesativado, false), p_dsPorta, p_dsHost, p_dsEmail,
            fnCifraSegredo(p_dsSenha, p_dsChaveSegredo, null), p_dsEmailPosVenda,
            fnCifraSegredo(p_dsSenhaPosVenda, p_dsChaveSegredo, null), p_dsEmailAssinatura,
            fnCifraSegredo(p_dsSenhaAssinatura, p_dsChaveSegredo, null), coalesce(p_flTrevalto, false),
            p_idEmpresaTrevalto, fnChave(p_idEnderecoMatriz), p_cdCNPJMatriz, p_nnEnderecoMatriz)
    returning idEmpresa into p_idEmpresa;
    p_Retorno := p_idEmpresa;
end $$;

create or replace function SPUtbgEmpresa2(
    p_idEmpresa integer, p_nmRazaoSocial varchar, p_nmFantasia varchar, p_nmPlano varchar, p_cdCNPJBasico varchar,
    p_idLogomarca integer, p_idImagemLogomarca integer, p_flDesativado boolean, p_dsPorta varchar,
    p_dsHost varchar, p_dsEmail varchar, p_dsSenha varchar, p_dsEmailPosVenda varchar, p_dsSenhaPosVenda varchar,
    p_dsEmailAssinatura varchar, p_dsSenhaAssinatura varchar, p_flTrevalto boolean, p_idEmpresaTrevalto integer,
    p_idEnderecoMatriz integer, p_cdCNPJMatriz varchar, p_nnEnderecoMatriz varchar, p_dsChaveSegredo varchar,
    out p_Retorno integer)
language plpgsql as $$
begin
    update tbgEmpresa
       set nmRazaoSocial = p_nmRazaoSocial, nmFantasia = p_nmFantasia, nmPlano = p_nmPlano,
           cdCNPJBasico = p_cdCNPJBasico, idLogomarca = p_idLogomarca, idImagemLogomarca = fnChave(p_idImagemLogomarca),
           flDesativado = coalesce(p_flDesativado, false), dsPorta = p_dsPorta, dsHost = p_dsHost,
           dsEmail = p_dsEmail, dsSenha = fnCifraSegredo(p_dsSenha, p_dsChaveSegredo, dsSenha),
           dsEmailPosVenda = p_dsEmailPosVenda,
           dsSenhaPosVenda = fnCifraSegredo(p_dsSenhaPosVenda, p_dsChaveSegredo, dsSenhaPosVenda),
           dsEmailAssinatura = p_dsEmailAssinatura,
           dsSenhaAssinatura = fnCifraSegredo(p_dsSenhaAssinatura, p_dsChaveSegredo, dsSenhaAssinatura),
           flTrevalto = coalesce(p_flTrevalto, false), idEmpresaTrevalto = p_idEmpresaTrevalto,
           idEnderecoMatriz = fnChave(p_idEnderecoMatriz), cdCNPJMatriz = p_cdCNPJMatriz, nnEnderecoMatriz = p_nnEnderecoMatriz
     where idEmpresa = p_idEmpresa;
    p_Retorno := case when found then p_idEmpresa else -1 end;
end $$;

create or replace function SPIsegUsuario2(
    p_idPessoa integer, p_dtInativo date, p_dtVencimentoSenha timestamp, p_idFilial integer, p_nmLogin varchar,
    p_dsSenha varchar, p_flBaixaVariasFiliais boolean, p_idVevevComissao integer, p_flLoginTodasFiliais integer,
    p_flResponsavelPatrimonio boolean, p_idDepartamento integer, p_cdCPF varchar, p_idFuncionarioDorvik integer,
    p_flPagamento boolean, p_flNaoCancelaBoleto boolean, p_flBurlaLimiteHorarioExpediente boolean,
    out p_Retorno integer)
language plpgsql as $$
begin
    if p_idPessoa is null or coalesce(trim(p_nmLogin), '') = '' or p_idFilial is null
       or not exists (select 1 from tbgPessoa where idPessoa = p_idPessoa)
       or exists (select 1 from segUsuario where idPessoa = p_idPessoa)
       or exists (select 1 from segUsuario where upper(nmLogin) = upper(trim(p_nmLogin))) then
        p_Retorno := -1;
        return;
    end if;
    insert into segUsuario (idPessoa, dtInativo, dtVencimentoSenha, idFilial, nmLogin, dsSenha, flBaixaVariasFiliais,
                            idVevevComissao, flLoginTodasFiliais, flResponsavelPatrimonio, idDepartamento,
                            idFuncionarioDorvik, flPagamento, flNaoCancelaBoleto, flBurlaLimiteHorarioExpediente)
    values (p_idPessoa, p_dtInativo, p_dtVencimentoSenha, p_idFilial, trim(p_nmLogin), p_dsSenha,
            coalesce(p_flBaixaVariasFiliais, false), fnChave(p_idVevevComissao), coalesce(p_flLoginTodasFiliais, 0),
            coalesce(p_flResponsavelPatrimonio, false), fnChave(p_idDepartamento), fnChave(p_idFuncionarioDorvik),
            coalesce(p_flPagamento, false), coalesce(p_flNaoCancelaBoleto, false),
            coalesce(p_flBurlaLimiteHorarioExpediente, false));
    -- The user's own branch is always one he may work in.
    insert into segVisibilidadeFilial (idUsuario, idFilial)
    select p_idPessoa, p_idFilial
     where not exists (select 1 from segVisibilidadeFilial where idUsuario = p_idPessoa and idFilial = p_idFilial);
    if coalesce(trim(p_cdCPF), '') <> '' then
        update tbgPessoa set cdCPF = p_cdCPF where idPessoa = p_idPessoa and coalesce(trim(cdCPF), '') = '';
    end if;
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPUsegUsuario2(
    p_idPessoa integer, p_dtInativo date, p_dtVencimentoSenha timestamp, p_idFilial integer, p_nmLogin varchar,
    p_dsSenha varchar, p_flBaixaVariasFiliais boolean, p_flLoginTodasFiliais integer,
    p_flResponsavelPatrimonio boolean, p_idFuncionarioDorvik integer, p_flPagamento boolean,
    p_flNaoCancelaBoleto boolean, p_flBurlaLimiteHorarioExpediente boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmLogin), '') = ''
       or exists (select 1 from segUsuario where upper(nmLogin) = upper(trim(p_nmLogin)) and idPessoa <> p_idPessoa) then
        p_Retorno := -1;
        return;
    end if;
    update segUsuario
       set dtInativo = p_dtInativo, dtVencimentoSenha = p_dtVencimentoSenha,
           idFilial = coalesce(p_idFilial, idFilial), nmLogin = trim(p_nmLogin), dsSenha = p_dsSenha,
           flBaixaVariasFiliais = coalesce(p_flBaixaVariasFiliais, false),
           flLoginTodasFiliais = coalesce(p_flLoginTodasFiliais, 0),
           flResponsavelPatrimonio = coalesce(p_flResponsavelPatrimonio, false),
           idFuncionarioDorvik = fnChave(p_idFuncionarioDorvik), flPagamento = coalesce(p_flPagamento, false),
           flNaoCancelaBoleto = coalesce(p_flNaoCancelaBoleto, false),
           flBurlaLimiteHorarioExpediente = coalesce(p_flBurlaLimiteHorarioExpediente, false)
     where idPessoa = p_idPessoa;
    p_Retorno := case when found then p_idPessoa else -1 end;
end $$;

create or replace function SPItbgFilial2(
    p_nmFilial varchar, p_idLogradouro integer, p_dsComplemento varchar, p_nnEndereco varchar, p_idCoordenador integer,
    p_idRegional integer, p_flDesativada boolean, p_dsAbreviacao varchar, p_idEmpresa integer,
    p_idEmpresaContabil integer, p_cdCNPJ varchar, p_cdTelefones varchar, p_idPessoaJuridica integer,
    p_idCoordenacaoADM integer, p_idCoordenacaoCOM integer, p_idBanco integer, p_cdEmail varchar,
    p_idUsuarioBaixaBoleto integer, p_idUsuarioBaixaDebito integer, p_idUsuarioBaixaRecorrencia integer,
    p_flFilialPrestadoraServico boolean, p_flFilialPrestadoraTraslado boolean, p_flFilialPrestadoraTanato boolean,
    p_flFilialPrestadoraCortejo boolean, p_idFilialAdministrativa integer, p_idTipoFilial integer,
    p_idRamoDeAtividade integer, p_celCorporativo varchar, p_celCorporativoGerente varchar, p_dsLatitude varchar,
    p_dsLongitude varchar, p_flImprimeCarneGrande boolean, p_vlPisoCerimonial numeric, p_idFilialFinanceira integer,
    p_flExibeWeb boolean, p_idFilialPlantao integer, p_cdTelefonesFilialPlantao varchar, p_idEmpresaENotas varchar,
    p_flBoletoEmTela boolean, p_idFilialNFSe integer, p_vlAliquotaISS numeric, p_flBoletoEmTelaRestrito boolean,
    p_cdTelefoneGratuito varchar, p_dsEmailPosServico varchar, p_idImagemLogo integer, p_flLiberaPulseiraOS boolean,
    out p_idFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmFilial), '') = '' or not fnCNPJFilialConfere(p_idEmpresa, p_cdCNPJ) then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgFilial (nmFilial, idLogradouro, dsComplemento, nnEndereco, idCoordenador, idRegional, flDesativada,
        dsAbreviacao, idEmpresa, idEmpresaContabil, cdCNPJ, cdTelefones, idPessoaJuridica, idCoordenacaoADM,
        idCoordenacaoCOM, idBanco, cdEmail, idUsuarioBaixaBoleto, idUsuarioBaixaDebito, idUsuarioBaixaRecorrencia,
        flFilialPrestadoraServico, flFilialPrestadoraTraslado, flFilialPrestadoraTanato, flFilialPrestadoraCortejo,
        idFilialAdministrativa, idTipoFilial, idRamoDeAtividade, celCorporativo, celCorporativoGerente, dsLatitude,
        dsLongitude, flImprimeCarneGrande, vlPisoCerimonial, idFilialFinanceira, flExibeWeb, idFilialPlantao,
        cdTelefonesFilialPlantao, idEmpresaENotas, flBoletoEmTela, idFilialNFSe, vlAliquotaISS, flBoletoEmTelaRestrito,
        cdTelefoneGratuito, dsEmailPosServico, idImagemLogo, flLiberaPulseiraOS)
    values (p_nmFilial, fnChave(p_idLogradouro), p_dsComplemento, p_nnEndereco, fnChave(p_idCoordenador),
        fnChave(p_idRegional), coalesce(p_flDesativada, false), upper(trim(p_dsAbreviacao)), p_idEmpresa,
        fnChave(p_idEmpresaContabil), p_cdCNPJ, p_cdTelefones, fnChave(p_idPessoaJuridica), fnChave(p_idCoordenacaoADM),
        fnChave(p_idCoordenacaoCOM), fnChave(p_idBanco), p_cdEmail, fnChave(p_idUsuarioBaixaBoleto), fnChave(p_idUsuarioBaixaDebito),
        fnChave(p_idUsuarioBaixaRecorrencia), coalesce(p_flFilialPrestadoraServico, false),
        coalesce(p_flFilialPrestadoraTraslado, false), coalesce(p_flFilialPrestadoraTanato, false),
        coalesce(p_flFilialPrestadoraCortejo, false), fnChave(p_idFilialAdministrativa), fnChave(p_idTipoFilial),
        fnChave(p_idRamoDeAtividade), p_celCorporativo, p_celCorporativoGerente, p_dsLatitude, p_dsLongitude,
        coalesce(p_flImprimeCarneGrande, false), p_vlPisoCerimonial, fnChave(p_idFilialFinanceira), coalesce(p_flExibeWeb, false),
        fnChave(p_idFilialPlantao), p_cdTelefonesFilialPlantao, nullif(p_idEmpresaENotas, ''), coalesce(p_flBoletoEmTela, false),
        fnChave(p_idFilialNFSe), coalesce(p_vlAliquotaISS, 0), coalesce(p_flBoletoEmTelaRestrito, false), p_cdTelefoneGratuito,
        p_dsEmailPosServico, fnChave(p_idImagemLogo), coalesce(p_flLiberaPulseiraOS, false))
    returning idFilial into p_idFilial;
    p_Retorno := p_idFilial;
end $$;

create or replace function SPUtbgFilial2(
    p_idFilial integer, p_nmFilial varchar, p_idLogradouro integer, p_dsComplemento varchar, p_nnEndereco varchar,
    p_idCoordenador integer, p_idRegional integer, p_flDesativada boolean, p_dsAbreviacao varchar, p_idEmpresa integer,
    p_idEmpresaContabil integer, p_cdCNPJ varchar, p_cdTelefones varchar, p_idPessoaJuridica integer,
    p_idCoordenacaoADM integer, p_idCoordenacaoCOM integer, p_idBanco integer, p_cdEmail varchar,
    p_idUsuarioBaixaBoleto integer, p_idUsuarioBaixaDebito integer, p_idUsuarioBaixaRecorrencia integer,
    p_flFilialPrestadoraServico boolean, p_flFilialPrestadoraTraslado boolean, p_flFilialPrestadoraTanato boolean,
    p_flFilialPrestadoraCortejo boolean, p_idFilialAdministrativa integer, p_idTipoFilial integer,
    p_idRamoDeAtividade integer, p_celCorporativo varchar, p_celCorporativoGerente varchar, p_dsLatitude varchar,
    p_dsLongitude varchar, p_flImprimeCarneGrande boolean, p_vlPisoCerimonial numeric, p_idFilialFinanceira integer,
    p_flExibeWeb boolean, p_idFilialPlantao integer, p_cdTelefonesFilialPlantao varchar, p_idEmpresaENotas varchar,
    p_flBoletoEmTela boolean, p_idFilialNFSe integer, p_vlAliquotaISS numeric, p_flBoletoEmTelaRestrito boolean,
    p_cdTelefoneGratuito varchar, p_dsEmailPosServico varchar, p_idImagemLogo integer, p_flLiberaPulseiraOS boolean,
    out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmFilial), '') = '' or not fnCNPJFilialConfere(p_idEmpresa, p_cdCNPJ) then
        p_Retorno := -1;
        return;
    end if;
    update tbgFilial
       set nmFilial = p_nmFilial, idLogradouro = fnChave(p_idLogradouro), dsComplemento = p_dsComplemento,
           nnEndereco = p_nnEndereco, idCoordenador = fnChave(p_idCoordenador), idRegional = fnChave(p_idRegional),
           flDesativada = coalesce(p_flDesativada, false), dsAbreviacao = upper(trim(p_dsAbreviacao)),
           idEmpresa = p_idEmpresa, idEmpresaContabil = fnChave(p_idEmpresaContabil), cdCNPJ = p_cdCNPJ,
           cdTelefones = p_cdTelefones, idPessoaJuridica = fnChave(p_idPessoaJuridica),
           idCoordenacaoADM = fnChave(p_idCoordenacaoADM), idCoordenacaoCOM = fnChave(p_idCoordenacaoCOM),
           idBanco = fnChave(p_idBanco), cdEmail = p_cdEmail, idUsuarioBaixaBoleto = fnChave(p_idUsuarioBaixaBoleto),
           idUsuarioBaixaDebito = fnChave(p_idUsuarioBaixaDebito), idUsuarioBaixaRecorrencia = fnChave(p_idUsuarioBaixaRecorrencia),
           flFilialPrestadoraServico = coalesce(p_flFilialPrestadoraServico, false),
           flFilialPrestadoraTraslado = coalesce(p_flFilialPrestadoraTraslado, false),
           flFilialPrestadoraTanato = coalesce(p_flFilialPrestadoraTanato, false),
           flFilialPrestadoraCortejo = coalesce(p_flFilialPrestadoraCortejo, false),
           idFilialAdministrativa = fnChave(p_idFilialAdministrativa), idTipoFilial = fnChave(p_idTipoFilial),
           idRamoDeAtividade = fnChave(p_idRamoDeAtividade), celCorporativo = p_celCorporativo,
           celCorporativoGerente = p_celCorporativoGerente, dsLatitude = p_dsLatitude, dsLongitude = p_dsLongitude,
           flImprimeCarneGrande = coalesce(p_flImprimeCarneGrande, false), vlPisoCerimonial = p_vlPisoCerimonial,
           idFilialFinanceira = fnChave(p_idFilialFinanceira), flExibeWeb = coalesce(p_flExibeWeb, false),
           idFilialPlantao = fnChave(p_idFilialPlantao), cdTelefonesFilialPlantao = p_cdTelefonesFilialPlantao,
           -- an empty identifier keeps the one the invoice service gave the branch
           idEmpresaENotas = coalesce(nullif(p_idEmpresaENotas, ''), idEmpresaENotas),
           flBoletoEmTela = coalesce(p_flBoletoEmTela, false), idFilialNFSe = fnChave(p_idFilialNFSe),
           vlAliquotaISS = coalesce(p_vlAliquotaISS, 0), flBoletoEmTelaRestrito = coalesce(p_flBoletoEmTelaRestrito, false),
           cdTelefoneGratuito = p_cdTelefoneGratuito, dsEmailPosServico = p_dsEmailPosServico,
           idImagemLogo = fnChave(p_idImagemLogo), flLiberaPulseiraOS = coalesce(p_flLiberaPulseiraOS, false)
     where idFilial = p_idFilial;
    p_Retorno := case when found then p_idFilial else -1 end;
end $$;

create or replace function SPIcntParametro2(
    p_nmParametro varchar, p_dsParametro varchar, p_vlTexto varchar, p_vlReal double precision,
    p_vlInteger integer, p_vlData timestamp, p_vlBoolean boolean, p_vlMemo text, p_idUsuario integer,
    out p_idParametro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmParametro), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntParametro (nmParametro, dsParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo, idUsuario)
    values (p_nmParametro, p_dsParametro, p_vlTexto, p_vlReal, p_vlInteger, p_vlData, p_vlBoolean, p_vlMemo, fnChave(p_idUsuario))
    returning idParametro into p_idParametro;
    p_Retorno := p_idParametro;
end $$;

create or replace function SPUcntParametro2(
    p_idParametro integer, p_nmParametro varchar, p_dsParametro varchar, p_vlTexto varchar,
    p_vlReal double precision, p_vlInteger integer, p_vlData timestamp, p_vlBoolean boolean, p_vlMemo text,
    p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
begin
    update cntParametro set nmParametro = p_nmParametro, dsParametro = p_dsParametro, vlTexto = p_vlTexto,
           vlReal = p_vlReal, vlInteger = p_vlInteger, vlData = p_vlData, vlBoolean = p_vlBoolean,
           vlMemo = p_vlMemo, idUsuario = fnChave(p_idUsuario)
     where idParametro = p_idParametro;
    p_Retorno := case when found then p_idParametro else -1 end;
end $$;

create or replace function SPIcntParametro(
    p_nmParametro varchar, p_vlTexto varchar, p_vlReal double precision, p_vlInteger integer, p_vlData timestamp,
    p_vlBoolean boolean, p_vlMemo text, p_idUsuario integer, out p_idParametro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmParametro), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntParametro (nmParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo, idUsuario)
    values (p_nmParametro, p_vlTexto, p_vlReal, p_vlInteger, p_vlData, p_vlBoolean, p_vlMemo, fnChave(p_idUsuario))
    returning idParametro into p_idParametro;
    p_Retorno := p_idParametro;
end $$;

create or replace function SPUcntParametro(
    p_idParametro integer, p_nmParametro varchar, p_vlTexto varchar, p_vlReal double precision, p_vlInteger integer,
    p_vlData timestamp, p_vlBoolean boolean, p_vlMemo text, p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmParametro), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update cntParametro set nmParametro = p_nmParametro, vlTexto = p_vlTexto, vlReal = p_vlReal,
           vlInteger = p_vlInteger, vlData = p_vlData, vlBoolean = p_vlBoolean, vlMemo = p_vlMemo,
           idUsuario = fnChave(p_idUsuario)
     where idParametro = p_idParametro;
    p_Retorno := case when found then p_idParametro else -1 end;
end $$;

-- ---------------------------------------------------------------- deletes of rows still in use answer -1
create or replace function SPDsegUsuario(p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from segVisibilidadeFilial where idUsuario = p_idPessoa;
    delete from segVisibilidadeEmpresa where idUsuario = p_idPessoa;
    delete from segVisibilidadeTipoMovimento where idUsuario = p_idPessoa;
    delete from estUsuarioLocal where idUsuario = p_idPessoa;
    delete from estUsuarioTipoItem where idUsuario = p_idPessoa;
    delete from dbFolha.folVisibilidadeRubrica where idUsuario = p_idPessoa;
    delete from segUsuarioVevev where idPessoa = p_idPessoa;
    delete from segUsuario where idPessoa = p_idPessoa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDsegVevev(p_idVevev integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from estVevevTipoItem where idVevev = p_idVevev;
    delete from segVisibilidadeTipoMovimento where idVevev = p_idVevev;
    delete from segVevev where idVevev = p_idVevev;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgFilial(p_idFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgFilialVinculo where idFilialMestre = p_idFilial or idFilialVinculada = p_idFilial;
    delete from tbgFilialRegra where idFilial = p_idFilial;
    delete from tbgFilial where idFilial = p_idFilial;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgEmpresa(p_idEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if exists (select 1 from tbgFilial where idEmpresa = p_idEmpresa) then
        p_Retorno := -1;   -- a company with branches stays
        return;
    end if;
    delete from tbgEmpresa where idEmpresa = p_idEmpresa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgLogradouro(p_idLogradouro integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgLogradouro where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgImagem(p_idImagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgImagem where idImagem = p_idImagem;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgRegional(p_idRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgRegional where idRegional = p_idRegional;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDaudNivelRegional(p_idNivelRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from audNivelRegional where idNivelRegional = p_idNivelRegional;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgCedente(p_idCedente integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgCedente where idCedente = p_idCedente;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgCoordenador(p_idCoordenador integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from TbgCoordenador where idCoordenador = p_idCoordenador;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgCoordenacao(p_idCoordenacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgCoordenacao where idCoordenacao = p_idCoordenacao;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgFilialAdministrativa(p_idFilialAdministrativa integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgFilialAdministrativa where idFilialAdministrativa = p_idFilialAdministrativa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgDepartamento(p_idDepartamento integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from tbgDepartamento where idDepartamento = p_idDepartamento;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgRegiao(p_idRegiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if exists (select 1 from tbgEstado where idRegiao = p_idRegiao) then p_Retorno := -1; return; end if;
    delete from tbgRegiao where idRegiao = p_idRegiao and not flSistema;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgEstado(p_idEstado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if exists (select 1 from tbgCidade where idEstado = p_idEstado) then p_Retorno := -1; return; end if;
    delete from tbgEstado where idEstado = p_idEstado;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

