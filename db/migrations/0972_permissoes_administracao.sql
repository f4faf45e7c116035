-- Administrative procedures check on the server the operation code of the action they perform, the
-- code the screen (or button) that runs them checks: without it they answer -1 with the screen's
-- refusal text as a notice. Bodies are the latest of the earlier migrations with the check first; the
-- procedures that record the administrator take him from the session.

-- ---------------------------------------------------------------- users
create or replace function SPIsegUsuario2(
    p_idPessoa integer, p_dtInativo date, p_dtVencimentoSenha timestamp, p_idFilial integer, p_nmLogin varchar,
    p_dsSenha varchar, p_flBaixaVariasFiliais boolean, p_idVevevComissao integer, p_flLoginTodasFiliais integer,
    p_flResponsavelPatrimonio boolean, p_idDepartamento integer, p_cdCPF varchar, p_idFuncionarioDorvik integer,
    p_flPagamento boolean, p_flNaoCancelaBoleto boolean, p_flBurlaLimiteHorarioExpediente boolean,
    out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051035], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

-- A Null password digest keeps the stored one (the screen never reads it).
create or replace function SPUsegUsuario2(
    p_idPessoa integer, p_dtInativo date, p_dtVencimentoSenha timestamp, p_idFilial integer, p_nmLogin varchar,
    p_dsSenha varchar, p_flBaixaVariasFiliais boolean, p_flLoginTodasFiliais integer,
    p_flResponsavelPatrimonio boolean, p_idFuncionarioDorvik integer, p_flPagamento boolean,
    p_flNaoCancelaBoleto boolean, p_flBurlaLimiteHorarioExpediente boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051036], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmLogin), '') = ''
       or exists (select 1 from segUsuario where upper(nmLogin) = upper(trim(p_nmLogin)) and idPessoa <> p_idPessoa) then
        p_Retorno := -1;
        return;
    end if;
    update segUsuario
       set dtInativo = p_dtInativo, dtVencimentoSenha = p_dtVencimentoSenha,
           idFilial = coalesce(p_idFilial, idFilial), nmLogin = trim(p_nmLogin), dsSenha = coalesce(p_dsSenha, dsSenha),
           flBaixaVariasFiliais = coalesce(p_flBaixaVariasFiliais, false),
           flLoginTodasFiliais = coalesce(p_flLoginTodasFiliais, 0),
           flResponsavelPatrimonio = coalesce(p_flResponsavelPatrimonio, false),
           idFuncionarioDorvik = fnChave(p_idFuncionarioDorvik), flPagamento = coalesce(p_flPagamento, false),
           flNaoCancelaBoleto = coalesce(p_flNaoCancelaBoleto, false),
           flBurlaLimiteHorarioExpediente = coalesce(p_flBurlaLimiteHorarioExpediente, false)
     where idPessoa = p_idPessoa;
    p_Retorno := case when found then p_idPessoa else -1 end;
end $$;

create or replace function SPDsegUsuario(p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051037], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

-- ---------------------------------------------------------------- groups and operations
create or replace function SPIsegVevev(p_nmVevev varchar, p_dsVevev varchar, p_flExclusao smallint,
                                       p_idSistema integer, out p_idVevev integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105013001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmVevev), '') = '' or coalesce(p_flExclusao, -1) not in (0, 1) then
        p_Retorno := -1;
        return;
    end if;
    insert into segVevev (nmVevev, dsVevev, flExclusao, idSistema)
    values (trim(p_nmVevev), p_dsVevev, p_flExclusao, p_idSistema)
    returning idVevev into p_idVevev;
    p_Retorno := p_idVevev;
end $$;

create or replace function SPUsegVevev(p_idVevev integer, p_nmVevev varchar, p_dsVevev varchar,
                                       p_flExclusao smallint, p_idSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105013002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmVevev), '') = '' or coalesce(p_flExclusao, -1) not in (0, 1) then
        p_Retorno := -1;
        return;
    end if;
    update segVevev set nmVevev = trim(p_nmVevev), dsVevev = p_dsVevev, flExclusao = p_flExclusao,
           idSistema = p_idSistema
     where idVevev = p_idVevev;
    p_Retorno := case when found then p_idVevev else -1 end;
end $$;

create or replace function SPDsegVevev(p_idVevev integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105013005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from estVevevTipoItem where idVevev = p_idVevev;
    delete from segVisibilidadeTipoMovimento where idVevev = p_idVevev;
    delete from segVevev where idVevev = p_idVevev;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPIsegOperacao2(p_nmOperacao varchar, p_dsOperacao varchar, p_cdOperacao integer,
                                           p_dsURL varchar, p_idSistema integer,
                                           out p_idOperacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_cdOperacao is null or p_idSistema is null or coalesce(trim(p_nmOperacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, dsURL, idSistema)
    values (p_cdOperacao, trim(p_nmOperacao), p_dsOperacao, p_dsURL, p_idSistema)
    returning idOperacao into p_idOperacao;
    p_Retorno := p_idOperacao;
end $$;

create or replace function SPUsegOperacao2(p_idOperacao integer, p_nmOperacao varchar, p_dsOperacao varchar,
                                           p_cdOperacao integer, p_dsURL varchar, p_idSistema integer,
                                           out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_cdOperacao is null or p_idSistema is null or coalesce(trim(p_nmOperacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update segOperacao set nmOperacao = trim(p_nmOperacao), dsOperacao = p_dsOperacao, cdOperacao = p_cdOperacao,
           dsURL = p_dsURL, idSistema = p_idSistema
     where idOperacao = p_idOperacao;
    p_Retorno := case when found then p_idOperacao else -1 end;
end $$;

create or replace function SPDsegOperacao(p_idOperacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segOperacao where idOperacao = p_idOperacao;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- operations of each group ("Operações dos Grupos" and its buttons)
create or replace function SPIsegOperacaoVevev2(p_idOperacao integer, p_idVevev integer, p_nmLoginConectado varchar,
                                                inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015000, 107051038], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into segOperacaoVevev (idOperacao, idVevev)
    select p_idOperacao, p_idVevev
     where not exists (select 1 from segOperacaoVevev where idOperacao = p_idOperacao and idVevev = p_idVevev);
    if found then
        insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao)
        values (localtimestamp, p_idOperacao, p_idVevev, fnLoginSessao(), 'I');
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegOperacaoVevev2(p_idOperacao integer, p_idVevev integer, p_nmLoginConectado varchar,
                                                inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015000, 107051038], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segOperacaoVevev where idOperacao = p_idOperacao and idVevev = p_idVevev;
    if found then
        insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao)
        values (localtimestamp, p_idOperacao, p_idVevev, fnLoginSessao(), 'D');
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- members of groups: the user's "Grupos" page, "Usuários dos Grupos", and saving an inactive user
create or replace function SPIsegUsuarioVevev2(p_idVevev integer, p_idPessoa integer, p_nmLoginConectado varchar,
                                               inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051038, 105016000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into segUsuarioVevev (idPessoa, idVevev)
    select p_idPessoa, p_idVevev
     where not exists (select 1 from segUsuarioVevev where idPessoa = p_idPessoa and idVevev = p_idVevev);
    if found then
        insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao)
        values (localtimestamp, p_idPessoa, p_idVevev, fnLoginSessao(), 'I');
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegUsuarioVevev2(p_idVevev integer, p_idPessoa integer, p_nmLoginConectado varchar,
                                               inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000217, 105016000, 107051035, 107051036], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segUsuarioVevev where idPessoa = p_idPessoa and idVevev = p_idVevev;
    if found then
        insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao)
        values (localtimestamp, p_idPessoa, p_idVevev, fnLoginSessao(), 'D');
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- access lists of a user; branches also when a user is included, stock locations also when branches
-- are removed and when a user is made inactive
create or replace function SPIsegVisibilidadeFilial(p_idUsuario integer, p_idFilial integer,
                                                    inout p_idVisibilidadeFilial integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051039, 107051035], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idVisibilidadeFilial into p_idVisibilidadeFilial
      from segVisibilidadeFilial where idUsuario = p_idUsuario and idFilial = p_idFilial limit 1;
    if p_idVisibilidadeFilial is null then
        insert into segVisibilidadeFilial (idUsuario, idFilial) values (p_idUsuario, p_idFilial)
        returning idVisibilidadeFilial into p_idVisibilidadeFilial;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegVisibilidadeFilial(p_idFilial integer, p_idUsuario integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000229], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segVisibilidadeFilial where idUsuario = p_idUsuario and idFilial = p_idFilial;
    p_Retorno := 0;
end $$;

create or replace function SPIestUsuarioLocal(p_idUsuario integer, p_idLocal integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000218], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into estUsuarioLocal (idUsuario, idLocal)
    select p_idUsuario, p_idLocal
     where not exists (select 1 from estUsuarioLocal where idUsuario = p_idUsuario and idLocal = p_idLocal);
    p_Retorno := 0;
end $$;

create or replace function SPDestUsuarioLocal(p_idUsuario integer, p_idLocal integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000219, 109000229, 107051035, 107051036], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from estUsuarioLocal where idUsuario = p_idUsuario and idLocal = p_idLocal;
    p_Retorno := 0;
end $$;

create or replace function SPIestUsuarioTipoItem(p_idUsuario integer, p_idTipoItem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000220], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into estUsuarioTipoItem (idUsuario, idTipoItem)
    select p_idUsuario, p_idTipoItem
     where not exists (select 1 from estUsuarioTipoItem where idUsuario = p_idUsuario and idTipoItem = p_idTipoItem);
    p_Retorno := 0;
end $$;

create or replace function SPDestUsuarioTipoItem(p_idUsuario integer, p_idTipoItem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000221], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from estUsuarioTipoItem where idUsuario = p_idUsuario and idTipoItem = p_idTipoItem;
    p_Retorno := 0;
end $$;

create or replace function SPIsegVisibilidadeTipoMovimento(p_idUsuario integer, p_idTipoMovimento integer,
                                                           inout p_idVisibilidadeTipoMovimento integer,
                                                           inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000222], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idVisibilidadeTipoMovimento into p_idVisibilidadeTipoMovimento
      from segVisibilidadeTipoMovimento
     where idUsuario = p_idUsuario and idTipoMovimento = p_idTipoMovimento limit 1;
    if p_idVisibilidadeTipoMovimento is null then
        insert into segVisibilidadeTipoMovimento (idUsuario, idTipoMovimento) values (p_idUsuario, p_idTipoMovimento)
        returning idVisibilidadeTipoMovimento into p_idVisibilidadeTipoMovimento;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegVisibilidadeTipoMovimento(p_idTipoMovimento integer, p_idUsuario integer,
                                                           inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000223], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segVisibilidadeTipoMovimento where idUsuario = p_idUsuario and idTipoMovimento = p_idTipoMovimento;
    p_Retorno := 0;
end $$;

create or replace function SPIsegVisibilidadeEmpresa(p_idUsuario integer, p_idEmpresa integer,
                                                     inout p_idVisibilidadeEmpresa integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000224], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idVisibilidadeEmpresa into p_idVisibilidadeEmpresa
      from segVisibilidadeEmpresa where idUsuario = p_idUsuario and idEmpresa = p_idEmpresa limit 1;
    if p_idVisibilidadeEmpresa is null then
        insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (p_idUsuario, p_idEmpresa)
        returning idVisibilidadeEmpresa into p_idVisibilidadeEmpresa;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegVisibilidadeEmpresa(p_idEmpresa integer, p_idUsuario integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000225], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segVisibilidadeEmpresa where idUsuario = p_idUsuario and idEmpresa = p_idEmpresa;
    p_Retorno := 0;
end $$;

create or replace function SPIfolVisibilidadeRubrica(p_idUsuario integer, p_idRubrica integer,
                                                     inout p_idVisibilidadeRubrica integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000226], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idVisibilidadeRubrica into p_idVisibilidadeRubrica
      from dbFolha.folVisibilidadeRubrica where idUsuario = p_idUsuario and idRubrica = p_idRubrica limit 1;
    if p_idVisibilidadeRubrica is null then
        insert into dbFolha.folVisibilidadeRubrica (idUsuario, idRubrica) values (p_idUsuario, p_idRubrica)
        returning idVisibilidadeRubrica into p_idVisibilidadeRubrica;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDfolVisibilidadeRubrica(p_idRubrica integer, p_idUsuario integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000227], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from dbFolha.folVisibilidadeRubrica where idUsuario = p_idUsuario and idRubrica = p_idRubrica;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- access lists of groups ("Tipo Movimento dos Grupos", "Tipo Item dos Grupos")
create or replace function SPIsegVisibilidadeTipoMovimento2(p_idVevev integer, p_idTipoMovimento integer,
                                                            inout p_idVisibilidadeTipoMovimento integer,
                                                            inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015100], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idVisibilidadeTipoMovimento into p_idVisibilidadeTipoMovimento
      from segVisibilidadeTipoMovimento
     where idVevev = p_idVevev and idUsuario is null and idTipoMovimento = p_idTipoMovimento limit 1;
    if p_idVisibilidadeTipoMovimento is null then
        insert into segVisibilidadeTipoMovimento (idVevev, idTipoMovimento) values (p_idVevev, p_idTipoMovimento)
        returning idVisibilidadeTipoMovimento into p_idVisibilidadeTipoMovimento;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPDsegVisibilidadeTipoMovimento2(p_idTipoMovimento integer, p_idVevev integer,
                                                            inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015100], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segVisibilidadeTipoMovimento
     where idVevev = p_idVevev and idUsuario is null and idTipoMovimento = p_idTipoMovimento;
    p_Retorno := 0;
end $$;

create or replace function SPIestVevevTipoItem(p_idVevev integer, p_idTipoItem integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015200], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into estVevevTipoItem (idVevev, idTipoItem)
    select p_idVevev, p_idTipoItem
     where not exists (select 1 from estVevevTipoItem where idVevev = p_idVevev and idTipoItem = p_idTipoItem);
    p_Retorno := 0;
end $$;

create or replace function SPDestVevevTipoItem(p_idVevev integer, p_idTipoItem integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105015200], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from estVevevTipoItem where idVevev = p_idVevev and idTipoItem = p_idTipoItem;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- parameters: the parameter registry, "Parâmetros Gerais" and the user's "Descontos" page
create or replace function SPIcntParametro(
    p_nmParametro varchar, p_vlTexto varchar, p_vlReal double precision, p_vlInteger integer, p_vlData timestamp,
    p_vlBoolean boolean, p_vlMemo text, p_idUsuario integer, out p_idParametro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104030001, 109000228], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[104030002, 109000228], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

create or replace function SPIcntParametro2(
    p_nmParametro varchar, p_dsParametro varchar, p_vlTexto varchar, p_vlReal double precision,
    p_vlInteger integer, p_vlData timestamp, p_vlBoolean boolean, p_vlMemo text, p_idUsuario integer,
    out p_idParametro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[101020000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[101020000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update cntParametro set nmParametro = p_nmParametro, dsParametro = p_dsParametro, vlTexto = p_vlTexto,
           vlReal = p_vlReal, vlInteger = p_vlInteger, vlData = p_vlData, vlBoolean = p_vlBoolean,
           vlMemo = p_vlMemo, idUsuario = fnChave(p_idUsuario)
     where idParametro = p_idParametro;
    p_Retorno := case when found then p_idParametro else -1 end;
end $$;

create or replace function SPDcntParametro(p_idParametro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104030005, 101020000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntParametro where idParametro = p_idParametro;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- systems and versions (the actions of the "Versões" page belong to the systems screen)
create or replace function SPIsegSistema(
    p_nmSistema varchar, p_dsAtualizacao text, p_dtLancamento timestamp, p_nnVersao varchar, p_nnVersaoMinima varchar,
    p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar, p_dsParametros varchar,
    p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_flAtiva boolean, p_flExibirNoPortal boolean, p_flWeb boolean,
    p_flWindows boolean, out p_idSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmSistema), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into segSistema (nmSistema, dsAtualizacao, dtLancamento, nnVersao, nnVersaoMinima, dsArquivoOrigem1,
                            dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsWebOrigem1, dsWebOrigem2, flAtiva,
                            flExibirNoPortal, flWeb, flWindows)
    values (trim(p_nmSistema), p_dsAtualizacao, p_dtLancamento, p_nnVersao, p_nnVersaoMinima, p_dsArquivoOrigem1,
            p_dsArquivoOrigem2, p_dsArquivoDestino, p_dsParametros, p_dsWebOrigem1, p_dsWebOrigem2,
            coalesce(p_flAtiva, false), coalesce(p_flExibirNoPortal, false), coalesce(p_flWeb, false),
            coalesce(p_flWindows, false))
    returning idSistema into p_idSistema;
    p_Retorno := p_idSistema;
end $$;

create or replace function SPUsegSistema(
    p_idSistema integer, p_nmSistema varchar, p_dsAtualizacao text, p_dtLancamento timestamp, p_nnVersao varchar,
    p_nnVersaoMinima varchar, p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar,
    p_dsParametros varchar, p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_flAtiva boolean,
    p_flExibirNoPortal boolean, p_flWeb boolean, p_flWindows boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmSistema), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update segSistema set nmSistema = trim(p_nmSistema), dsAtualizacao = p_dsAtualizacao, dtLancamento = p_dtLancamento,
           nnVersao = p_nnVersao, nnVersaoMinima = p_nnVersaoMinima, dsArquivoOrigem1 = p_dsArquivoOrigem1,
           dsArquivoOrigem2 = p_dsArquivoOrigem2, dsArquivoDestino = p_dsArquivoDestino, dsParametros = p_dsParametros,
           dsWebOrigem1 = p_dsWebOrigem1, dsWebOrigem2 = p_dsWebOrigem2, flAtiva = coalesce(p_flAtiva, false),
           flExibirNoPortal = coalesce(p_flExibirNoPortal, false), flWeb = coalesce(p_flWeb, false),
           flWindows = coalesce(p_flWindows, false)
     where idSistema = p_idSistema;
    p_Retorno := case when found then p_idSistema else -1 end;
end $$;

create or replace function SPDsegSistema(p_idSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from segVersaoSistema where idSistema = p_idSistema)
       or exists (select 1 from segOperacao where idSistema = p_idSistema)
       or exists (select 1 from segVevev where idSistema = p_idSistema) then
        p_Retorno := -1;
        return;
    end if;
    delete from segSistema where idSistema = p_idSistema;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPISegVersaoSistema(
    inout p_idVersaoSistema integer, p_dsVersao text, p_dtLancamento timestamp, p_flAtiva boolean, p_flVersaoMinima boolean,
    p_nnVersao1 integer, p_nnVersao2 integer, p_nnVersao3 integer, p_nnVersao4 integer,
    p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar, p_dsParametros varchar,
    p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_idSistema integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into segVersaoSistema (dsVersao, dtLancamento, flAtiva, flVersaoMinima, nnVersao1, nnVersao2, nnVersao3,
                                  nnVersao4, dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros,
                                  dsWebOrigem1, dsWebOrigem2, idSistema)
    values (p_dsVersao, p_dtLancamento, coalesce(p_flAtiva, false), coalesce(p_flVersaoMinima, false), p_nnVersao1,
            p_nnVersao2, p_nnVersao3, p_nnVersao4, p_dsArquivoOrigem1, p_dsArquivoOrigem2, p_dsArquivoDestino,
            p_dsParametros, p_dsWebOrigem1, p_dsWebOrigem2, p_idSistema)
    returning idVersaoSistema into p_idVersaoSistema;
    -- Only one minimum version per system.
    if coalesce(p_flVersaoMinima, false) then
        update segVersaoSistema set flVersaoMinima = false
         where idSistema = p_idSistema and idVersaoSistema <> p_idVersaoSistema;
    end if;
    p_Retorno := p_idVersaoSistema;
end $$;

create or replace function SPUSegVersaoSistema(
    p_idVersaoSistema integer, p_dsVersao text, p_dtLancamento timestamp, p_flAtiva boolean, p_flVersaoMinima boolean,
    p_nnVersao1 integer, p_nnVersao2 integer, p_nnVersao3 integer, p_nnVersao4 integer,
    p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar, p_dsParametros varchar,
    p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_idSistema integer, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set dsVersao = p_dsVersao, dtLancamento = p_dtLancamento,
           flAtiva = coalesce(p_flAtiva, false), flVersaoMinima = coalesce(p_flVersaoMinima, false),
           nnVersao1 = p_nnVersao1, nnVersao2 = p_nnVersao2, nnVersao3 = p_nnVersao3, nnVersao4 = p_nnVersao4,
           dsArquivoOrigem1 = p_dsArquivoOrigem1, dsArquivoOrigem2 = p_dsArquivoOrigem2,
           dsArquivoDestino = p_dsArquivoDestino, dsParametros = p_dsParametros,
           dsWebOrigem1 = p_dsWebOrigem1, dsWebOrigem2 = p_dsWebOrigem2
     where idVersaoSistema = p_idVersaoSistema and idSistema = p_idSistema;
    if not found then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(p_flVersaoMinima, false) then
        update segVersaoSistema set flVersaoMinima = false
         where idSistema = p_idSistema and idVersaoSistema <> p_idVersaoSistema;
    end if;
    p_Retorno := p_idVersaoSistema;
end $$;

create or replace function SPDSegVersaoSistema(p_idVersaoSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segVersaoSistema where idVersaoSistema = p_idVersaoSistema and not flVersaoMinima;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPUSegVersaoSistema_flAtiva(p_idVersaoSistema integer, p_flAtiva boolean,
                                                        out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set flAtiva = coalesce(p_flAtiva, false)
     where idVersaoSistema = p_idVersaoSistema and (coalesce(p_flAtiva, false) or not flVersaoMinima);
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPUSegVersaoSistema_flVersaoMinima(p_idVersaoSistema integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idSistema integer;
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idSistema into v_idSistema from segVersaoSistema where idVersaoSistema = p_idVersaoSistema;
    if v_idSistema is null then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set flVersaoMinima = (idVersaoSistema = p_idVersaoSistema)
     where idSistema = v_idSistema;
    p_Retorno := 0;
end $$;

create or replace function SPUSegVersaoSistema_Sha256(p_idVersaoSistema integer, p_dsSha256Instalador varchar,
                                                       out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_dsSha256Instalador is null or p_dsSha256Instalador !~ '^[0-9a-f]{64}$' then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set dsSha256Instalador = p_dsSha256Instalador where idVersaoSistema = p_idVersaoSistema;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- ending sessions
-- The screen's code and, as before, the list of users allowed to end sessions (parameter rows).
create or replace function SPFinalizaSessao(p_nnProcesso integer, p_flApenasCancela boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012003], 'Usuário sem permissão para finalizar processos!') then
        p_Retorno := -1;
        return;
    end if;
    if not fnPodeFinalizarSessoes(fnUsuarioSessao()) then
        perform fnAvisa('Usuário sem permissão para finalizar processos!');
        p_Retorno := -1;
        return;
    end if;
    if p_nnProcesso is null or p_nnProcesso = pg_backend_pid()
       or not exists (select 1 from pg_stat_activity where pid = p_nnProcesso and backend_type = 'client backend') then
        p_Retorno := -2;
        return;
    end if;
    if coalesce(p_flApenasCancela, false) then
        p_Retorno := case when pg_cancel_backend(p_nnProcesso) then 0 else -2 end;
    else
        -- Waits (up to 5 s) for the process to end, so the refresh that follows no longer lists it.
        p_Retorno := case when pg_terminate_backend(p_nnProcesso, 5000) then 0 else -2 end;
    end if;
end $$;
