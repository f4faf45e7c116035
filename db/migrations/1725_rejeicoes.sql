-- Rejections of branch requests and their types: the rejection rows of a request, written by the back
-- office's rejections screen, and the registry of rejection types.

-- The type's description, under the name the screens and reports read; the stored column keeps its name.
alter table cpdTipoRejeicao
    add column if not exists dsTipoRejeicao varchar(100) generated always as (nmTipoRejeicao) stored;

-- The reason is a long text.
alter table cpdRejeicao alter column dsRejeicao type text;
alter table cpdRejeicao
    add column if not exists idTipoRejeicao integer references cpdTipoRejeicao (idTipoRejeicao),
    add column if not exists idUsuarioRejeita integer,
    add column if not exists idUsuarioRetifica integer,
    add column if not exists flRetorno boolean not null default true,
    add column if not exists flPermiteAlteracaoVendedor boolean not null default false;

-- The history type of a rejected sale.
insert into cntTipoHistoricoContrato (idTipoHistoricoContrato, dsTipoHistorico) overriding system value values
    (5, 'SOLICITAÇÃO DE PRÉ-CONTRATO REJEITADA')
on conflict do nothing;

-- A request's rejections: one row per type, in the given order, with the same reason and flags, stamped with
-- the server's time and the session user; a sale request (p_flSolicitacao false) gets one contract history row
-- of type 5 as well. Everything or nothing: a failing row leaves no row and no history.
create or replace function SPIcpdRejeicoes(p_idSolicitacao integer, p_idsTipoRejeicao integer[], p_dsRejeicao text,
                                           p_flRetorno boolean, p_flPermiteAlteracaoVendedor boolean,
                                           p_flSolicitacao boolean, p_cdContrato integer, p_idFilial integer,
                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para rejeitar solicitações!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    perform 1 from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if coalesce(cardinality(p_idsTipoRejeicao), 0) = 0 then
        perform fnAvisa('Adicione Pelo Menos um tipo de rejeição');
        return;
    end if;
    if exists (select 1 from unnest(p_idsTipoRejeicao) t(id)
                where t.id is null or not exists (select 1 from cpdTipoRejeicao R where R.idTipoRejeicao = t.id)) then
        perform fnAvisa('Tipo de rejeição inexistente!');
        return;
    end if;
    if not coalesce(p_flSolicitacao, true) and p_cdContrato is null then
        perform fnAvisa('Informe o contrato da solicitação rejeitada!');
        return;
    end if;
    insert into cpdRejeicao (idSolicitacao, dsRejeicao, dtRejeitada, dtRetificada, flRetorno, idUsuarioRejeita,
                             idTipoRejeicao, flPermiteAlteracaoVendedor)
    select p_idSolicitacao, coalesce(p_dsRejeicao, ''), localtimestamp, null, coalesce(p_flRetorno, true), v_usuario,
           t.id, coalesce(p_flPermiteAlteracaoVendedor, false)
      from unnest(p_idsTipoRejeicao) with ordinality t(id, n)
     order by t.n;
    -- The sale's history row, under the rights of the rejection itself.
    if not coalesce(p_flSolicitacao, true) then
        insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
        values (5, 'SOLICITAÇÃO DE PRÉ-CONTRATO REJEITADA', localtimestamp, v_usuario, p_cdContrato, p_idFilial);
    end if;
    p_Retorno := 1;
end $$;

-- One rejection row (the same rules as above, without the history).
create or replace function SPIcpdRejeicao2(p_idSolicitacao integer, p_dsRejeicao text, p_dtRejeitada timestamp,
                                           p_dtRetificada timestamp, p_flRetorno boolean, p_idUsuarioRejeita integer,
                                           p_idTipoRejeicao integer, p_flPermiteAlteracaoVendedor boolean,
                                           out p_idRejeicao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := SPIcpdRejeicoes(p_idSolicitacao, array[p_idTipoRejeicao], p_dsRejeicao, p_flRetorno,
                                 p_flPermiteAlteracaoVendedor, true, null, null);
    if p_Retorno = 1 then
        select max(idRejeicao) into p_idRejeicao from cpdRejeicao where idSolicitacao = p_idSolicitacao;
        p_Retorno := p_idRejeicao;
    end if;
end $$;

-- Alters an open rejection: its reason, type and flags; the user who alters it becomes the rejecting user.
-- A non-null p_dtRetificada marks it corrected at the server's time, stamping the session user as the one who
-- corrected it; a corrected rejection is refused. The stored rejection date never changes.
create or replace function SPUcpdRejeicao2(p_idRejeicao integer, p_idSolicitacao integer, p_dsRejeicao text,
                                           p_dtRejeitada timestamp, p_dtRetificada timestamp, p_flRetorno boolean,
                                           p_idUsuarioRejeita integer, p_idTipoRejeicao integer,
                                           p_flPermiteAlteracaoVendedor boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_r cpdRejeicao%rowtype;
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para alterar rejeições!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    select * into v_r from cpdRejeicao where idRejeicao = p_idRejeicao for update;
    if not found then
        perform fnAvisa('Rejeição inexistente!');
        return;
    end if;
    if v_r.dtRetificada is not null then
        perform fnAvisa('Esta rejeição esta corrigida e não pode ser alterada.');
        return;
    end if;
    if p_idTipoRejeicao is null or not exists (select 1 from cpdTipoRejeicao where idTipoRejeicao = p_idTipoRejeicao) then
        perform fnAvisa('Selecione o tipo da rejeição.');
        return;
    end if;
    update cpdRejeicao
       set dsRejeicao = coalesce(p_dsRejeicao, ''),
           flRetorno = coalesce(p_flRetorno, true),
           flPermiteAlteracaoVendedor = coalesce(p_flPermiteAlteracaoVendedor, false),
           idTipoRejeicao = p_idTipoRejeicao,
           idUsuarioRejeita = v_usuario,
           dtRetificada = case when p_dtRetificada is not null then localtimestamp end,
           idUsuarioRetifica = case when p_dtRetificada is not null then v_usuario end
     where idRejeicao = p_idRejeicao;
    p_Retorno := p_idRejeicao;
end $$;

create or replace function SPDcpdRejeicao(p_idRejeicao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para excluir rejeições!') then
        return;
    end if;
    delete from cpdRejeicao where idRejeicao = p_idRejeicao;
    if not found then
        perform fnAvisa('Rejeição inexistente!');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- rejection types
create or replace function SPIcpdTipoRejeicao(p_dsTipoRejeicao varchar, out p_idTipoRejeicao integer,
                                              out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060061], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_dsTipoRejeicao), '') = '' then
        perform fnAvisa('Informe o tipo da rejeição!');
        return;
    end if;
    insert into cpdTipoRejeicao (nmTipoRejeicao) values (left(trim(p_dsTipoRejeicao), 50))
    returning idTipoRejeicao into p_idTipoRejeicao;
    p_Retorno := p_idTipoRejeicao;
end $$;

create or replace function SPUcpdTipoRejeicao(p_idTipoRejeicao integer, p_dsTipoRejeicao varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060062], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_dsTipoRejeicao), '') = '' then
        perform fnAvisa('Informe o tipo da rejeição!');
        return;
    end if;
    update cpdTipoRejeicao set nmTipoRejeicao = left(trim(p_dsTipoRejeicao), 50) where idTipoRejeicao = p_idTipoRejeicao;
    p_Retorno := case when found then p_idTipoRejeicao else -1 end;
end $$;

create or replace function SPDcpdTipoRejeicao(p_idTipoRejeicao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106060063], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    delete from cpdTipoRejeicao where idTipoRejeicao = p_idTipoRejeicao;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('Este tipo de rejeição está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spicpdrejeicoes'), ('spicpdrejeicao2'), ('spucpdrejeicao2'), ('spdcpdrejeicao'),
    ('spicpdtiporejeicao'), ('spucpdtiporejeicao'), ('spdcpdtiporejeicao')
on conflict do nothing;
