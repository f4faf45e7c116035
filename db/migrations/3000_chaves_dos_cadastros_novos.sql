-- Foreign keys for the columns whose referenced tables came with later areas (company agreements,
-- coupon types, career levels, cemetery items, the change record of a card request), and the partner
-- registry's deletes refusing, with a message, a row a referral guide or a feedback still names.
--
-- An installed database may hold old rows pointing at a row that is gone: each key is added without
-- checking the old rows and validated only when they all pass; otherwise it stays unvalidated (a notice
-- says so) and checks every new or changed row, so the migration never fails on an old orphan.
create function pg_temp.chaveNova(p_tabela text, p_coluna text, p_alvo text, p_alvoColuna text,
                                  p_acao text default 'no action') returns void
language plpgsql as $$
declare
    v_tabela regclass := p_tabela::regclass;
    v_nome name := left('fk_' || (select relname from pg_class where oid = v_tabela) || '_' || lower(p_coluna), 63);
begin
    if exists (select 1 from pg_constraint where conrelid = v_tabela and conname = v_nome) then
        return;
    end if;
    execute format('alter table %s add constraint %I foreign key (%I) references %s (%I) on delete %s not valid',
                   v_tabela, v_nome, lower(p_coluna), p_alvo::regclass, lower(p_alvoColuna), p_acao);
    begin
        execute format('alter table %s validate constraint %I', v_tabela, v_nome);
    exception when foreign_key_violation then
        raise notice '%: linhas antigas sem o registro referenciado; a chave vale para as linhas novas e alteradas.', v_nome;
    end;
end $$;

-- The company agreement of a contract and of a sale (the screens send null for none). Deleting an
-- agreement in use is refused by its delete procedure.
select pg_temp.chaveNova('cntContrato', 'idConvenioEmpresa', 'cntConvenioEmpresa', 'idConvenioEmpresa');
select pg_temp.chaveNova('comVenda', 'idConvenioEmpresa', 'cntConvenioEmpresa', 'idConvenioEmpresa');
-- The jobs that may sell a sale type: a link row, deleted with the type.
select pg_temp.chaveNova('comTipoVendaCargo', 'idTipoVenda', 'comTipoVenda', 'idTipoVenda', 'cascade');
-- The type of a promotion coupon.
select pg_temp.chaveNova('promoCPCupom', 'idTipoCupom', 'promoCPTipoCupom', 'idTipoCupom');
-- The level of an employee's career step.
select pg_temp.chaveNova('dbFolha.folFuncionarioCarreira', 'idCargoNivel', 'dbFolha.folCargoNivel', 'idCargoNivel');
-- The item of a cemetery sale and of a branch's plot.
select pg_temp.chaveNova('cmtItemVenda', 'idItem', 'cmtItem', 'idItem');
select pg_temp.chaveNova('cmtItemJazigoFilial', 'idItem', 'cmtItem', 'idItem');
-- The change record a card request prints: the request outlives a removed change, without it.
select pg_temp.chaveNova('cpdCartao', 'idAlteracao', 'cpdAlteracaoContratual', 'idAlteracaoContratual', 'set null');

drop function pg_temp.chaveNova(text, text, text, text, text);

-- ---------------------------------------------------------------- the partner registry's deletes
-- A referral guide keeps the partner, its agreement, its address, its professional, the speciality and
-- the services it was issued for; a feedback keeps the partner it is about.

-- Deleting a partner deletes its detail rows; a partner with services performed, guides or feedbacks stays.
create or replace function SPDConConveniado(p_idConveniado integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnConveniadoEditavel(p_idConveniado) then
        return;
    end if;
    if exists (select 1 from conServicoRealizado R where R.idConveniado = p_idConveniado
                  or R.idServicoConveniado in (select S.idServicoConveniado from conServicoConveniado S
                                                where S.idConveniado = p_idConveniado)) then
        perform fnAvisa('O conveniado tem serviços realizados e não pode ser excluído.');
        return;
    end if;
    if exists (select 1 from conConveniado C where C.idConveniadoSuperior = p_idConveniado) then
        perform fnAvisa('O conveniado tem profissionais ligados a ele e não pode ser excluído.');
        return;
    end if;
    if exists (select 1 from conGuia G where G.idProfissional = p_idConveniado
                  or G.idConvenio in (select C.idConvenio from conConvenio C where C.idConveniado = p_idConveniado)
                  or G.idEnderecoConveniado in (select E.idEnderecoConveniado from conEnderecoConveniado E
                                                 where E.idConveniado = p_idConveniado)) then
        perform fnAvisa('O conveniado tem guias de encaminhamento emitidas e não pode ser excluído.');
        return;
    end if;
    if exists (select 1 from conConveniadoFeedBack F where F.idConveniado = p_idConveniado) then
        perform fnAvisa('O conveniado tem feedbacks registrados e não pode ser excluído.');
        return;
    end if;
    delete from conConveniado where idConveniado = p_idConveniado;
    p_Retorno := 0;
end $$;

create or replace function SPDconConvenio(p_idConvenio integer, inout p_Retorno integer default null)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnDetalheConveniadoEditavel('convenio', p_idConvenio) then
        return;
    end if;
    if exists (select 1 from conGuia G where G.idConvenio = p_idConvenio) then
        perform fnAvisa('O convênio tem guias de encaminhamento emitidas e não pode ser excluído.');
        return;
    end if;
    delete from conConvenio where idConvenio = p_idConvenio;
    p_Retorno := 0;
end $$;

create or replace function SPDconEnderecoConveniado(p_idEnderecoConveniado integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnDetalheConveniadoEditavel('endereco', p_idEnderecoConveniado) then
        return;
    end if;
    if exists (select 1 from conGuia G where G.idEnderecoConveniado = p_idEnderecoConveniado) then
        perform fnAvisa('O endereço tem guias de encaminhamento emitidas e não pode ser excluído.');
        return;
    end if;
    delete from conEnderecoConveniado where idEnderecoConveniado = p_idEnderecoConveniado;
    p_Retorno := 0;
end $$;

create or replace function SPDconEspecialidade(p_idEspecialidade integer, inout p_Retorno integer default null)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnCatalogoPermissao(102030700, 102030705, 'Sem permissão para excluir especialidades!') then
        return;
    end if;
    if exists (select 1 from conEspecialidadeConveniado X where X.idEspecialidade = p_idEspecialidade)
       or exists (select 1 from conEspecialidadeProfissional X where X.idEspecialidade = p_idEspecialidade)
       or exists (select 1 from conGuia X where X.idEspecialidade = p_idEspecialidade) then
        perform fnAvisa('A especialidade está em uso e não pode ser excluída.');
        return;
    end if;
    delete from conEspecialidade where idEspecialidade = p_idEspecialidade;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDconServico(p_idServico integer, inout p_Retorno integer default null)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnCatalogoPermissao(102030900, 102030905, 'Sem permissão para excluir serviços!') then
        return;
    end if;
    if exists (select 1 from conServicoConveniado X where X.idServico = p_idServico)
       or exists (select 1 from conServicoProfissional X where X.idServico = p_idServico)
       or exists (select 1 from conServicoGuia X where X.idServico = p_idServico) then
        perform fnAvisa('O serviço está em uso e não pode ser excluído.');
        return;
    end if;
    delete from conServico where idServico = p_idServico;
    p_Retorno := case when found then 0 else -1 end;
end $$;
