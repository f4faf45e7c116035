-- Procedures the program calls to write check on the server the operation code of the screen or button
-- that runs them, as the administrative ones do: without it they answer -1 with the screen's refusal text
-- as a notice. Bodies are the latest of the earlier migrations with the check first. Where several
-- screens run a procedure, any of their codes will do; a button without a code of its own carries its
-- screen's. The few routines every user runs for himself say so in their catalogue comment and act only
-- for the session user.

-- ---------------------------------------------------------------- addresses: neighbourhoods, cities, streets and districts (their registries; "Homologar Endereços" and the Castrelo address migration also write them)
create or replace function SPItbgBairro(p_nmBairro varchar, p_idCidade integer, p_flHomologado boolean,
                                        out p_idBairro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102013001, 109000040], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmBairro), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgBairro (nmBairro, idCidade, flHomologado)
    values (p_nmBairro, fnChave(p_idCidade), coalesce(p_flHomologado, false)) returning idBairro into p_idBairro;
    p_Retorno := p_idBairro;
end $$;

create or replace function SPUtbgBairro(p_idBairro integer, p_nmBairro varchar, p_idCidade integer, p_flHomologado boolean,
                                        out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102013002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmBairro), '') = '' then p_Retorno := -1; return; end if;
    update tbgBairro set nmBairro = p_nmBairro, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_idBairro;
    p_Retorno := case when found then p_idBairro else -1 end;
end $$;

create or replace function SPUtbgBairro2(p_idBairro integer, p_nmBairro varchar, p_idCidade integer,
                                         p_flHomologado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmBairro), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgBairro set nmBairro = p_nmBairro, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_idBairro;
    p_Retorno := case when found then p_idBairro else -1 end;
end $$;

create or replace function SPDtbgBairro(p_idBairro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102013005, 104272000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgBairro where idBairro = p_idBairro;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgCidade2(p_nmCidade varchar, p_idEstado integer, p_flHomologado boolean,
                                         out p_idCidade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102012001, 109000040], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmCidade), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgCidade (nmCidade, idEstado, flHomologado)
    values (p_nmCidade, fnChave(p_idEstado), coalesce(p_flHomologado, false)) returning idCidade into p_idCidade;
    p_Retorno := p_idCidade;
end $$;

create or replace function SPUtbgCidade2(p_idCidade integer, p_nmCidade varchar, p_idEstado integer, p_flHomologado boolean,
                                         out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102012002, 104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmCidade), '') = '' then p_Retorno := -1; return; end if;
    update tbgCidade set nmCidade = p_nmCidade, idEstado = fnChave(p_idEstado), flHomologado = coalesce(p_flHomologado, false)
     where idCidade = p_idCidade;
    p_Retorno := case when found then p_idCidade else -1 end;
end $$;

create or replace function SPUtbgLogradouro(p_idLogradouro integer, p_nmLogradouro varchar, p_cdCEP varchar,
                                            p_idBairro integer, p_flHomologado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmLogradouro), '') = '' or regexp_replace(coalesce(p_cdCEP, ''), '\D', '', 'g') = '00000000' then
        p_Retorno := -1;
        return;
    end if;
    update tbgLogradouro set nmLogradouro = p_nmLogradouro, cdCEP = fnFormataCEP(p_cdCEP), idBairro = fnChave(p_idBairro),
           flHomologado = coalesce(p_flHomologado, false)
     where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then p_idLogradouro else -1 end;
end $$;

create or replace function SPDtbgLogradouro(p_idLogradouro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgLogradouro where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgLogradouro2(p_idLogradouro integer, p_nmLoginConectado varchar, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102014005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgLogradouro where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgDistrito(p_nmDistrito varchar, p_idCidade integer, p_flHomologado boolean,
                                          inout p_idDistrito integer default null, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060019], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmDistrito), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgDistrito (nmDistrito, idCidade, flHomologado)
    values (p_nmDistrito, fnChave(p_idCidade), coalesce(p_flHomologado, false)) returning idDistrito into p_idDistrito;
    p_Retorno := p_idDistrito;
end $$;

create or replace function SPUtbgDistrito(p_idDistrito integer, p_nmDistrito varchar, p_idCidade integer, p_flHomologado boolean,
                                          out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060019], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmDistrito), '') = '' then p_Retorno := -1; return; end if;
    update tbgDistrito set nmDistrito = p_nmDistrito, idCidade = fnChave(p_idCidade), flHomologado = coalesce(p_flHomologado, false)
     where idDistrito = p_idDistrito;
    p_Retorno := case when found then p_idDistrito else -1 end;
end $$;

create or replace function SPDtbgDistrito(p_idDistrito integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060019], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgDistrito where idDistrito = p_idDistrito;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgRegiao(p_nmRegiao varchar, p_flSistema boolean, out p_idRegiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102010000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmRegiao), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgRegiao (nmRegiao, flSistema) values (p_nmRegiao, coalesce(p_flSistema, false)) returning idRegiao into p_idRegiao;
    p_Retorno := p_idRegiao;
end $$;

-- ---------------------------------------------------------------- lookup tables of the persons registry
create or replace function SPItbgEstadoCivil(p_dsEstadoCivil varchar, out p_idEstadoCivil integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102025001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsEstadoCivil), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgEstadoCivil (dsEstadoCivil) values (p_dsEstadoCivil) returning idEstadoCivil into p_idEstadoCivil;
    p_Retorno := p_idEstadoCivil;
end $$;

create or replace function SPUtbgEstadoCivil(p_idEstadoCivil integer, p_dsEstadoCivil varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102025002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsEstadoCivil), '') = '' then p_Retorno := -1; return; end if;
    update TbgEstadoCivil set dsEstadoCivil = p_dsEstadoCivil where idEstadoCivil = p_idEstadoCivil;
    p_Retorno := case when found then p_idEstadoCivil else -1 end;
end $$;

create or replace function SPDtbgEstadoCivil(p_idEstadoCivil integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102025005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgEstadoCivil where idEstadoCivil = p_idEstadoCivil;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgProfissao(p_nmProfissao varchar, p_flAposentado boolean,
                                           inout p_idProfissao integer default null, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102024001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmProfissao), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgProfissao (nmProfissao, flAposentado) values (trim(p_nmProfissao), coalesce(p_flAposentado, false))
    returning idProfissao into p_idProfissao;
    p_Retorno := p_idProfissao;
end $$;

create or replace function SPUtbgProfissao(p_idProfissao integer, p_nmProfissao varchar, p_flAposentado boolean,
                                           out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102024002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmProfissao), '') = '' then p_Retorno := -1; return; end if;
    update TbgProfissao set nmProfissao = trim(p_nmProfissao), flAposentado = coalesce(p_flAposentado, false)
     where idProfissao = p_idProfissao;
    p_Retorno := case when found then p_idProfissao else -1 end;
end $$;

create or replace function SPDtbgProfissao(p_idProfissao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102024005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgProfissao where idProfissao = p_idProfissao;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgParentesco(p_dsParentesco varchar, p_flExigeDocumentos boolean, p_flParentesco3Grau boolean,
                                            p_flDesativado boolean, p_flPermiteDependenteSuperior boolean,
                                            out p_idParentesco integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102026001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsParentesco), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgParentesco (dsParentesco, flExigeDocumentos, flParentesco3Grau, flDesativado, flPermiteDependenteSuperior)
    values (p_dsParentesco, coalesce(p_flExigeDocumentos, false), coalesce(p_flParentesco3Grau, false),
            coalesce(p_flDesativado, false), coalesce(p_flPermiteDependenteSuperior, false))
    returning idParentesco into p_idParentesco;
    p_Retorno := p_idParentesco;
end $$;

create or replace function SPUtbgParentesco(p_idParentesco integer, p_dsParentesco varchar, p_flExigeDocumentos boolean,
                                            p_flParentesco3Grau boolean, p_flDesativado boolean,
                                            p_flPermiteDependenteSuperior boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102026002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsParentesco), '') = '' then p_Retorno := -1; return; end if;
    update TbgParentesco set dsParentesco = p_dsParentesco, flExigeDocumentos = coalesce(p_flExigeDocumentos, false),
           flParentesco3Grau = coalesce(p_flParentesco3Grau, false), flDesativado = coalesce(p_flDesativado, false),
           flPermiteDependenteSuperior = coalesce(p_flPermiteDependenteSuperior, false)
     where idParentesco = p_idParentesco;
    p_Retorno := case when found then p_idParentesco else -1 end;
end $$;

create or replace function SPDtbgParentesco(p_idParentesco integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102026005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgParentesco where idParentesco = p_idParentesco;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgReligiao(p_nmReligiao varchar, p_dsCerimonial text, out p_idReligiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102027000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmReligiao), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgReligiao (nmReligiao, dsCerimonial) values (p_nmReligiao, p_dsCerimonial) returning idReligiao into p_idReligiao;
    p_Retorno := p_idReligiao;
end $$;

create or replace function SPUtbgReligiao(p_idReligiao integer, p_nmReligiao varchar, p_dsCerimonial text, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102027000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmReligiao), '') = '' then p_Retorno := -1; return; end if;
    update TbgReligiao set nmReligiao = p_nmReligiao, dsCerimonial = p_dsCerimonial where idReligiao = p_idReligiao;
    p_Retorno := case when found then p_idReligiao else -1 end;
end $$;

create or replace function SPDtbgReligiao(p_idReligiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102027000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgReligiao where idReligiao = p_idReligiao;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgGenero(p_dsGenero varchar, p_flSistema boolean, out p_idGenero smallint, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030130], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsGenero), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgGenero (dsGenero, flSistema) values (p_dsGenero, coalesce(p_flSistema, false)) returning idGenero into p_idGenero;
    p_Retorno := p_idGenero;
end $$;

create or replace function SPItbgMotivoCompra(p_dsMotivoCompra varchar, inout p_idMotivoCompra integer default null,
                                              inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102029001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsMotivoCompra), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgMotivoCompra (dsMotivoCompra) values (p_dsMotivoCompra) returning idMotivoCompra into p_idMotivoCompra;
    p_Retorno := p_idMotivoCompra;
end $$;

create or replace function SPUtbgMotivoCompra(p_idMotivoCompra integer, p_dsMotivoCompra varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102029002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsMotivoCompra), '') = '' then p_Retorno := -1; return; end if;
    update TbgMotivoCompra set dsMotivoCompra = p_dsMotivoCompra where idMotivoCompra = p_idMotivoCompra;
    p_Retorno := case when found then p_idMotivoCompra else -1 end;
end $$;

create or replace function SPDtbgMotivoCompra(p_idMotivoCompra integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102029005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgMotivoCompra where idMotivoCompra = p_idMotivoCompra;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgUltimaPublicidade(p_dsUltimaPublicidade varchar, inout p_idUltimaPublicidade integer default null,
                                                   inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030100], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsUltimaPublicidade), '') = '' then p_Retorno := -1; return; end if;
    insert into TbgUltimaPublicidade (dsUltimaPublicidade) values (p_dsUltimaPublicidade)
    returning idUltimaPublicidade into p_idUltimaPublicidade;
    p_Retorno := p_idUltimaPublicidade;
end $$;

create or replace function SPUtbgUltimaPublicidade(p_idUltimaPublicidade integer, p_dsUltimaPublicidade varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030102], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsUltimaPublicidade), '') = '' then p_Retorno := -1; return; end if;
    update TbgUltimaPublicidade set dsUltimaPublicidade = p_dsUltimaPublicidade where idUltimaPublicidade = p_idUltimaPublicidade;
    p_Retorno := case when found then p_idUltimaPublicidade else -1 end;
end $$;

create or replace function SPDtbgUltimaPublicidade(p_idUltimaPublicidade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030105], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgUltimaPublicidade where idUltimaPublicidade = p_idUltimaPublicidade;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPITbgRamoDeAtividade(p_nmRamoDeAtividade varchar, out p_idRamoDeAtividade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030111], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmRamoDeAtividade), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgRamoDeAtividade (nmRamoDeAtividade) values (p_nmRamoDeAtividade) returning idRamoDeAtividade into p_idRamoDeAtividade;
    p_Retorno := p_idRamoDeAtividade;
end $$;

create or replace function SPUTbgRamoDeAtividade(p_idRamoDeAtividade integer, p_nmRamoDeAtividade varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030112], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmRamoDeAtividade), '') = '' then p_Retorno := -1; return; end if;
    update tbgRamoDeAtividade set nmRamoDeAtividade = p_nmRamoDeAtividade where idRamoDeAtividade = p_idRamoDeAtividade;
    p_Retorno := case when found then p_idRamoDeAtividade else -1 end;
end $$;

create or replace function SPDTbgRamoDeAtividade(p_idRamoDeAtividade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030115], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgRamoDeAtividade where idRamoDeAtividade = p_idRamoDeAtividade;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgTipoAposentadoria(p_nmTipoAposentadoria varchar, p_flGeraBeneficio boolean,
                                                   out p_idTipoAposentadoria integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030121], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmTipoAposentadoria), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgTipoAposentadoria (nmTipoAposentadoria, flGeraBeneficio)
    values (p_nmTipoAposentadoria, coalesce(p_flGeraBeneficio, false)) returning idTipoAposentadoria into p_idTipoAposentadoria;
    p_Retorno := p_idTipoAposentadoria;
end $$;

create or replace function SPUtbgTipoAposentadoria(p_idTipoAposentadoria integer, p_nmTipoAposentadoria varchar,
                                                   p_flGeraBeneficio boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030122], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmTipoAposentadoria), '') = '' then p_Retorno := -1; return; end if;
    update tbgTipoAposentadoria set nmTipoAposentadoria = p_nmTipoAposentadoria,
           flGeraBeneficio = coalesce(p_flGeraBeneficio, false)
     where idTipoAposentadoria = p_idTipoAposentadoria;
    p_Retorno := case when found then p_idTipoAposentadoria else -1 end;
end $$;

create or replace function SPDtbgTipoAposentadoria(inout p_idTipoAposentadoria integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030125], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgTipoAposentadoria where idTipoAposentadoria = p_idTipoAposentadoria;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPIcntStatus(p_nmStatus varchar, p_flAtivo boolean, out p_idStatus integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102033001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmStatus), '') = '' then p_Retorno := -1; return; end if;
    insert into cntStatus (nmStatus, flAtivo) values (p_nmStatus, coalesce(p_flAtivo, false)) returning idStatus into p_idStatus;
    p_Retorno := p_idStatus;
end $$;

create or replace function SPUcntStatus(p_idStatus integer, p_nmStatus varchar, p_flAtivo boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102033002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmStatus), '') = '' then p_Retorno := -1; return; end if;
    update cntStatus set nmStatus = p_nmStatus, flAtivo = coalesce(p_flAtivo, false) where idStatus = p_idStatus;
    p_Retorno := case when found then p_idStatus else -1 end;
end $$;

create or replace function SPDcntStatus(p_idStatus integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102033005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntStatus where idStatus = p_idStatus;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

-- ---------------------------------------------------------------- persons: deleting a natural person, erasing personal data, last wishes (the person registry and the contract window, whose dependant editor opens them too)
create or replace function SPNDtbgPessoaFisica(p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102022005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgUltimoDesejo where idPessoa = p_idPessoa;
    delete from tbgPessoaFisica where idPessoa = p_idPessoa;
    delete from tbgPessoa where idPessoa = p_idPessoa and flPessoaFisica;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function spApagarDados(p_idPessoa integer, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[114000037], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from tbgPessoaFisica where idPessoa = p_idPessoa) then
        p_Retorno := -1; return;
    end if;
    update tbgPessoaFisica set cdCPF = null, cdRG = null, dtNascimento = null, dtFalecimento = null, idEstadoCivil = null,
           idProfissao = null, idTipoAposentadoria = null, idCidadeNascimento = null, idReligiao = null, dsApelido = null,
           dsNomeSocial = null
     where idPessoa = p_idPessoa;
    update tbgPessoa set nmPessoa = 'DADOS PESSOAIS EXCLUÍDOS', cdTelefones = null, dsEmail = null, cdFoneSMS = null,
           cdCPF = null, dtNascimento = null, dtAlteracao = localtimestamp
     where idPessoa = p_idPessoa;
    delete from tbgUltimoDesejo where idPessoa = p_idPessoa;
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPItbgUltimoDesejo(
    p_idPessoa integer, p_dtRegistro timestamp, p_dtAviso timestamp, p_nmPessoaAvisada varchar, p_dsMusica varchar,
    p_dsRoupa varchar, p_dsCemiterio varchar, p_dsPessoaVelorio varchar, p_dsPadre varchar, p_dsFlores varchar,
    p_dsMensagem varchar, p_dsVelorio varchar, p_dsOracao varchar, p_dsOutros varchar, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102022000, 102031000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idPessoa is null or not exists (select 1 from tbgPessoa where idPessoa = p_idPessoa) then
        p_Retorno := -1; return;
    end if;
    insert into tbgUltimoDesejo (idPessoa, dtRegistro, dtAviso, nmPessoaAvisada, dsMusica, dsRoupa, dsCemiterio, dsPessoaVelorio,
                                 dsPadre, dsFlores, dsMensagem, dsVelorio, dsOracao, dsOutros)
    values (p_idPessoa, p_dtRegistro, p_dtAviso, p_nmPessoaAvisada, p_dsMusica, p_dsRoupa, p_dsCemiterio, p_dsPessoaVelorio,
            p_dsPadre, p_dsFlores, p_dsMensagem, p_dsVelorio, p_dsOracao, p_dsOutros)
    on conflict (idPessoa) do update set dsMusica = excluded.dsMusica, dsRoupa = excluded.dsRoupa,
           dsCemiterio = excluded.dsCemiterio, dsPessoaVelorio = excluded.dsPessoaVelorio, dsPadre = excluded.dsPadre,
           dsFlores = excluded.dsFlores, dsMensagem = excluded.dsMensagem, dsVelorio = excluded.dsVelorio,
           dsOracao = excluded.dsOracao, dsOutros = excluded.dsOutros;
    p_Retorno := p_idPessoa;
end $$;

-- ---------------------------------------------------------------- branches and their pages (managers: "Salvar Alterações", no code of its own; rules and linked branches: their buttons)
create or replace function SPDtbgFilial(p_idFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgFilialVinculo where idFilialMestre = p_idFilial or idFilialVinculada = p_idFilial;
    delete from tbgFilialRegra where idFilial = p_idFilial;
    delete from tbgFilial where idFilial = p_idFilial;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPItbgFilialRegra(p_idFilial integer, p_idRegraNegocio integer,
                                             out p_idFilialRegra integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051039], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    select idFilialRegra into p_idFilialRegra
      from tbgFilialRegra where idFilial = p_idFilial and idRegraNegocio = p_idRegraNegocio
     limit 1;
    if p_idFilialRegra is null then
        insert into tbgFilialRegra (idFilial, idRegraNegocio) values (p_idFilial, p_idRegraNegocio)
        returning idFilialRegra into p_idFilialRegra;
    end if;
    p_Retorno := p_idFilialRegra;
end $$;

create or replace function SPDtbgFilialRegra(p_idFilialRegra integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000229], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgFilialRegra where idFilialRegra = p_idFilialRegra;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDtbgFilialVinculo(p_idVinculo integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000229], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgFilialVinculo where idVinculo = p_idVinculo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIfolTipoCargoFilial(p_idTipoCargo integer, p_idFilial integer, p_idFuncionario integer,
                                                 out p_idTipoCargoFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(p_idFuncionario, 0) <= 0 then
        p_Retorno := -1;
        return;
    end if;
    insert into dbFolha.folTipoCargoFilial (idTipoCargo, idFilial, idFuncionario)
    values (p_idTipoCargo, p_idFilial, p_idFuncionario)
    returning idTipoCargoFilial into p_idTipoCargoFilial;
    p_Retorno := p_idTipoCargoFilial;
end $$;

create or replace function SPDfolTipoCargoFilial(p_idTipoCargoFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from dbFolha.folTipoCargoFilial where idTipoCargoFilial = p_idTipoCargoFilial;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIfolHistoricoGestores(inout p_idHistoricoGestores integer, p_dtHistorico timestamp,
                                                   p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[102015000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into folHistoricoGestores (dtHistorico, idUsuario) values (coalesce(p_dtHistorico, localtimestamp), v_id)
    returning idHistoricoGestores into p_idHistoricoGestores;
    p_Retorno := p_idHistoricoGestores;
end $$;

create or replace function SPDtbgFilialAdministrativa(p_idFilialAdministrativa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015105], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgFilialAdministrativa where idFilialAdministrativa = p_idFilialAdministrativa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgRegional(p_idRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102016005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgRegional where idRegional = p_idRegional;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPIaudNivelRegional(inout p_idNivelRegional integer, p_nmNivelRegional varchar,
                                               p_qtDispensa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035000, 102016100], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into audNivelRegional (nmNivelRegional, qtDispensa)
    values (coalesce(p_nmNivelRegional, ''), coalesce(p_qtDispensa, 0))
    returning idNivelRegional into p_idNivelRegional;
    p_Retorno := p_idNivelRegional;
end $$;

create or replace function SPItbgCoordenacao(p_nmCoordenacao varchar, p_nmCoordenador varchar,
                                             out p_idCoordenacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000192], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmCoordenacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgCoordenacao (nmCoordenacao, nmCoordenador) values (p_nmCoordenacao, nullif(trim(p_nmCoordenador), ''))
    returning idCoordenacao into p_idCoordenacao;
    p_Retorno := p_idCoordenacao;
end $$;

create or replace function SPItbgCoordenador2(p_idPessoaFisica integer, p_idFuncionario integer, p_flAtivo boolean,
                                              out p_idCoordenador integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102028001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(p_idPessoaFisica, 0) <= 0 or coalesce(p_idFuncionario, 0) <= 0 then
        p_Retorno := -1;
        return;
    end if;
    insert into TbgCoordenador (idPessoaFisica, idFuncionario, flAtivo)
    values (p_idPessoaFisica, p_idFuncionario, coalesce(p_flAtivo, true))
    returning idCoordenador into p_idCoordenador;
    p_Retorno := p_idCoordenador;
end $$;

create or replace function SPItbgDepartamento(p_nmDepartamento varchar, p_idResponsavel integer,
                                              out p_idDepartamento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032101], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmDepartamento), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgDepartamento (nmDepartamento, idResponsavel) values (p_nmDepartamento, nullif(p_idResponsavel, 0))
    returning idDepartamento into p_idDepartamento;
    p_Retorno := p_idDepartamento;
end $$;

create or replace function SPItbgCedente(p_nmCedente varchar, p_dsCedente varchar, p_cdAgencia varchar,
                                         p_dvAgencia varchar, p_cdCedente varchar, p_cdCNPJ varchar,
                                         out p_idCedente integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgCedente (nmCedente, dsCedente, cdAgencia, dvAgencia, cdCedente, cdCNPJ)
    values (p_nmCedente, p_dsCedente, p_cdAgencia, p_dvAgencia, p_cdCedente, p_cdCNPJ)
    returning idCedente into p_idCedente;
    p_Retorno := p_idCedente;
end $$;

create or replace function SPItbgImagem(p_dsImagem varchar, p_nmArquivo varchar, p_imagem bytea,
                                        out p_idImagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000231], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsImagem), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgImagem (dsImagem, nmArquivo, imagem2, tamanho, tipo)
    values (p_dsImagem, nullif(p_nmArquivo, ''), nullif(p_imagem, ''::bytea),
            nullif(length(p_imagem), 0), fnTipoImagem(p_imagem))
    returning idImagem into p_idImagem;
    p_Retorno := p_idImagem;
end $$;

create or replace function SPItbgFilialCrtComercial(p_idFilial integer, p_dtLimitePermissao timestamp,
                                                    inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060007], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values (p_idFilial, p_dtLimitePermissao)
    on conflict (idFilial) do update set dtLimitePermissao = excluded.dtLimitePermissao;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- business rules and the login pictures
create or replace function SPItbgRegraNegocio(p_nmRegraNegocio varchar, p_dsRegraNegocio varchar,
                                              out p_idRegraNegocio integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgRegraNegocio where lower(nmRegraNegocio) = lower(coalesce(trim(p_nmRegraNegocio), ''))) then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgRegraNegocio (nmRegraNegocio, dsRegraNegocio)
    values (coalesce(trim(p_nmRegraNegocio), ''), p_dsRegraNegocio)
    returning idRegraNegocio into p_idRegraNegocio;
    p_Retorno := p_idRegraNegocio;
end $$;

create or replace function SPUtbgRegraNegocio(p_idRegraNegocio integer, p_nmRegraNegocio varchar,
                                              p_dsRegraNegocio varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgRegraNegocio
                where lower(nmRegraNegocio) = lower(coalesce(trim(p_nmRegraNegocio), ''))
                  and idRegraNegocio <> p_idRegraNegocio) then
        p_Retorno := -1;
        return;
    end if;
    update tbgRegraNegocio
       set nmRegraNegocio = coalesce(trim(p_nmRegraNegocio), ''), dsRegraNegocio = p_dsRegraNegocio
     where idRegraNegocio = p_idRegraNegocio;
    p_Retorno := case when found then p_idRegraNegocio else -1 end;
end $$;

create or replace function SPDtbgRegraNegocio(p_idRegraNegocio integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgFilialRegra where idRegraNegocio = p_idRegraNegocio;
    delete from tbgRegraNegocio where idRegraNegocio = p_idRegraNegocio;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIsegImagemSistemas2(
    p_imgLogin bytea, p_imgPrincipal bytea, p_dtInicio timestamp, p_dtFim timestamp,
    p_cdCorLabels varchar, p_nmFantasiaEmpresa varchar, out p_idImagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000147], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_imgLogin is null or p_imgPrincipal is null or p_dtInicio is null or p_dtFim is null then
        p_Retorno := -1;
        return;
    end if;
    insert into segImagemSistemas (imgLogin, imgPrincipal, dtInicio, dtFim, cdCorLabels, nmFantasiaEmpresa)
    values (p_imgLogin, p_imgPrincipal, p_dtInicio::date, p_dtFim::date, p_cdCorLabels, p_nmFantasiaEmpresa)
    returning idImagem into p_idImagem;
    p_Retorno := p_idImagem;
end $$;

-- ---------------------------------------------------------------- sprints: the sprint itself, its protocols and their activities (buttons without a code of their own, and the editors they open, carry the screen's)
create or replace function SPIproSprint(p_dtInicio timestamp, p_dtFim timestamp, p_dsSprint varchar,
                                        p_idProductOwner integer, p_idUnidadeFilial integer, p_flAtivo boolean,
                                        out p_idSprint integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012101], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_dtInicio is null or p_dtFim is null or p_idProductOwner is null or p_dtFim < p_dtInicio then
        p_Retorno := -1;
        return;
    end if;
    insert into proSprint (dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, flAtivo)
    values (p_dtInicio, p_dtFim, left(p_dsSprint, 100), p_idProductOwner, p_idUnidadeFilial, coalesce(p_flAtivo, false))
    returning idSprint into p_idSprint;
    p_Retorno := p_idSprint;
end $$;

create or replace function SPUproSprint(p_idSprint integer, p_dtInicio timestamp, p_dtFim timestamp, p_dsSprint varchar,
                                        p_idProductOwner integer, p_idUnidadeFilial integer, p_flAtivo boolean,
                                        out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012102], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_dtInicio is null or p_dtFim is null or p_idProductOwner is null or p_dtFim < p_dtInicio then
        p_Retorno := -1;
        return;
    end if;
    update proSprint set dtInicio = p_dtInicio, dtFim = p_dtFim, dsSprint = left(p_dsSprint, 100),
           idProductOwner = p_idProductOwner, idUnidadeFilial = p_idUnidadeFilial, flAtivo = coalesce(p_flAtivo, false)
     where idSprint = p_idSprint;
    p_Retorno := case when found then p_idSprint else -1 end;
end $$;

create or replace function SPUproProtocoloSprint(p_idProtocoloSprint integer, p_idProtocolo integer, p_idSprint integer,
                                                 p_idUsuarioResponsavel integer, p_nrPrioridade integer,
                                                 p_nrProgresso integer, p_dtPrevisao timestamp, p_dtEntrega timestamp,
                                                 p_dsObservacoes varchar, p_idDepartamento integer,
                                                 p_idUsuarioInseriu integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null then
        p_Retorno := -1;
        return;
    end if;
    update proProtocoloSprint set idProtocolo = p_idProtocolo, idSprint = p_idSprint,
           idUsuarioResponsavel = nullif(p_idUsuarioResponsavel, 0), nrPrioridade = coalesce(p_nrPrioridade, 1),
           nrProgresso = least(greatest(coalesce(p_nrProgresso, 0), 0), 100), dtPrevisao = p_dtPrevisao,
           dtEntrega = p_dtEntrega, dsObservacoes = left(p_dsObservacoes, 1000),
           idDepartamento = nullif(p_idDepartamento, 0)
     where idProtocoloSprint = p_idProtocoloSprint;
    p_Retorno := case when found then p_idProtocoloSprint else -1 end;
end $$;

create or replace function SPUproProtocoloSprint_dtPrevisao(p_idProtocoloSprint integer, p_dtPrevisao timestamp,
                                                            out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update proProtocoloSprint set dtPrevisao = p_dtPrevisao where idProtocoloSprint = p_idProtocoloSprint;
    p_Retorno := 0;
end $$;

create or replace function SPUproProtocoloSprint_Troca_nrPrioridade(p_idProtocoloSprint_Selecionado integer,
                                                                    p_idProtocoloSprint_Atrocar integer,
                                                                    out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update proProtocoloSprint a set nrPrioridade = b.nrPrioridade
      from proProtocoloSprint b
     where (a.idProtocoloSprint, b.idProtocoloSprint) in
           ((p_idProtocoloSprint_Selecionado, p_idProtocoloSprint_Atrocar),
            (p_idProtocoloSprint_Atrocar, p_idProtocoloSprint_Selecionado));
    p_Retorno := 0;
end $$;

create or replace function SPDproProtocoloSprint(p_idProtocoloSprint integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012105], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from proAtividade where idProtocoloSprint = p_idProtocoloSprint;
    delete from proProtocoloSprint where idProtocoloSprint = p_idProtocoloSprint;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIproAtividade(p_idProtocoloSprint integer, p_dsAtividade varchar, p_nrOrdem integer,
                                           p_flConcluida boolean, p_nrPeso integer, p_dtPrevisao timestamp,
                                           out p_idAtividade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012104, 105012100], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
    values (p_idProtocoloSprint, left(p_dsAtividade, 250), p_nrOrdem, coalesce(p_flConcluida, false),
            coalesce(p_nrPeso, 1), p_dtPrevisao)
    returning idAtividade into p_idAtividade;
    p_Retorno := p_idAtividade;
end $$;

create or replace function SPUproAtividade(p_idAtividade integer, p_idProtocoloSprint integer, p_dsAtividade varchar,
                                           p_nrOrdem integer, p_flConcluida boolean, p_nrPeso integer,
                                           p_dtPrevisao timestamp, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update proAtividade set idProtocoloSprint = p_idProtocoloSprint, dsAtividade = left(p_dsAtividade, 250),
           nrOrdem = p_nrOrdem, flConcluida = coalesce(p_flConcluida, false), nrPeso = coalesce(p_nrPeso, 1),
           dtPrevisao = p_dtPrevisao
     where idAtividade = p_idAtividade;
    p_Retorno := case when found then p_idAtividade else -1 end;
end $$;

create or replace function SPDproAtividade(p_idAtividade integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_ps integer;
begin
    if not fnChecaPermissao(array[105012105, 105012100], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from proAtividade where idAtividade = p_idAtividade returning idProtocoloSprint into v_ps;
    p_Retorno := case when v_ps is null then -1 else 0 end;
end $$;

create or replace function SPUproAtividade_Troca_nnOrdem(p_idAtividadeSelecionada integer,
                                                         p_idAtividadeATrocar integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update proAtividade a set nrOrdem = b.nrOrdem
      from proAtividade b
     where (a.idAtividade, b.idAtividade) in
           ((p_idAtividadeSelecionada, p_idAtividadeATrocar), (p_idAtividadeATrocar, p_idAtividadeSelecionada));
    p_Retorno := 0;
end $$;

create or replace function SPIproHistoricoStatus(p_dtHistorico timestamp, p_dsHistorico varchar, p_idUsuario integer,
                                                  p_idProtocolo integer, out p_idHistorico integer,
                                                  out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[105012100, 105012104, 105012106], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo)
    values (coalesce(p_dtHistorico, localtimestamp), left(p_dsHistorico, 250), v_id, p_idProtocolo)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;

-- ---------------------------------------------------------------- carry-over into a sprint ("Adicionar" and "Importar do Anterior"): the status changes and history lines they write go through the procedures below
create or replace function SPIproProtocoloSprint_Lote(p_idSprint integer, p_idsProtocolo integer[],
                                                      p_idUsuarioResponsavel integer, p_idDepartamento integer,
                                                      p_idUsuarioInseriu integer, p_dtHistorico timestamp,
                                                      out p_qtAdicionados integer, out p_idsJaNoSprint integer[],
                                                      out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer := fnUsuarioObrigatorio();
    v_id integer;
    v_resp integer := nullif(p_idUsuarioResponsavel, 0);
    v_prio integer;
    r record;
begin
    if not fnChecaPermissao(array[105012104], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_qtAdicionados := 0;
    p_idsJaNoSprint := '{}';
    if v_usuario is null then
        p_Retorno := -1;
        return;
    end if;
    select coalesce(max(nrPrioridade), 0) into v_prio
      from proProtocoloSprint where idSprint = p_idSprint and coalesce(idUsuarioResponsavel, 0) = coalesce(v_resp, 0);
    foreach v_id in array coalesce(p_idsProtocolo, '{}') loop
        if exists (select 1 from proProtocoloSprint where idSprint = p_idSprint and idProtocolo = v_id) then
            p_idsJaNoSprint := p_idsJaNoSprint || v_id;
            continue;
        end if;
        select P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusProducao into r
          from proProtocolo P left join proStatusProducao S on S.idStatusProducao = P.idStatusProducao
         where P.idProtocolo = v_id;
        if not found then
            raise exception 'Protocolo % não encontrado.', v_id;
        end if;
        if r.idStatusProducao in (1, 2) then
            perform SPUproProtocolo_AlteraStatus(v_id, r.idStatusSolicitacao, 3);
            perform SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(r.nmStatusProducao, '')
                                          || '" para "Em Sprint"', v_usuario, v_id);
        end if;
        v_prio := v_prio + 1;
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, idDepartamento,
                                        idUsuarioInseriu)
        values (v_id, p_idSprint, v_resp, v_prio, 0, nullif(p_idDepartamento, 0), v_usuario);
        p_qtAdicionados := p_qtAdicionados + 1;
    end loop;
    p_Retorno := p_qtAdicionados;
end $$;

create or replace function SPIproProtocoloSprint_Importa(p_idSprintAtual integer, p_idsProtocoloSprint integer[],
                                                         p_idUsuario integer, p_dtHistorico timestamp,
                                                         out p_qtCopiados integer, out p_idsJaNoSprint integer[],
                                                         out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer := fnUsuarioObrigatorio();
    v_copiar integer[];
begin
    if not fnChecaPermissao(array[105012106], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_qtCopiados := 0;
    p_idsJaNoSprint := '{}';
    if v_usuario is null then
        p_Retorno := -1;
        return;
    end if;

    -- Rows not found are passed over; a protocol already in the target sprint (or earlier in the list)
    -- is reported and not copied.
    select coalesce(array_agg(idProtocolo order by n) filter (where ja), '{}'),
           coalesce(array_agg(idProtocoloSprint order by n) filter (where not ja), '{}')
      into p_idsJaNoSprint, v_copiar
      from (select u.n, PS.idProtocolo, PS.idProtocoloSprint,
                   row_number() over (partition by PS.idProtocolo order by u.n) > 1
                   or exists (select 1 from proProtocoloSprint A
                               where A.idSprint = p_idSprintAtual and A.idProtocolo = PS.idProtocolo) as ja
              from unnest(p_idsProtocoloSprint) with ordinality u(ps, n)
              join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps
              join proProtocolo P on P.idProtocolo = PS.idProtocolo) x;

    -- Protocols not produced yet go "Em Sprint", each with its history line, in list order.
    perform SPUproProtocolo_AlteraStatus(s.idProtocolo, s.idStatusSolicitacao, 3),
            SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(s.nmStatusProducao, '')
                                  || '" para "Em Sprint"', v_usuario, s.idProtocolo)
       from (select P.idProtocolo, P.idStatusSolicitacao, SP.nmStatusProducao
               from unnest(v_copiar) with ordinality u(ps, n)
               join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps
               join proProtocolo P on P.idProtocolo = PS.idProtocolo
               left join proStatusProducao SP on SP.idStatusProducao = P.idStatusProducao
              where P.idStatusProducao in (1, 2)
              order by u.n) s;

    -- The copy keeps the responsible, progress, dates (no date stays no date) and the inserting user of the source.
    with origem as (
        select u.n, PS.*
          from unnest(v_copiar) with ordinality u(ps, n)
          join proProtocoloSprint PS on PS.idProtocoloSprint = u.ps),
    topo as (
        select coalesce(idUsuarioResponsavel, 0) as idResponsavel, max(nrPrioridade) as nrPrioridade
          from proProtocoloSprint where idSprint = p_idSprintAtual group by 1),
    novos as (
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                        dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
        select O.idProtocolo, p_idSprintAtual, O.idUsuarioResponsavel,
               coalesce(T.nrPrioridade, 0)
                   + row_number() over (partition by coalesce(O.idUsuarioResponsavel, 0) order by O.n),
               coalesce(O.nrProgresso, 0), O.dtPrevisao, O.dtEntrega, coalesce(O.dsObservacoes, ''), O.idDepartamento,
               O.idUsuarioInseriu
          from origem O left join topo T on T.idResponsavel = coalesce(O.idUsuarioResponsavel, 0)
         order by O.n
        returning idProtocoloSprint, idProtocolo),
    atividades as (
        insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
        select N.idProtocoloSprint, A.dsAtividade, A.nrOrdem, A.flConcluida, A.nrPeso, A.dtPrevisao
          from novos N join origem O on O.idProtocolo = N.idProtocolo
          join proAtividade A on A.idProtocoloSprint = O.idProtocoloSprint
         order by O.n, A.nrOrdem, A.idAtividade)
    select count(*) into p_qtCopiados from novos;
    p_Retorno := p_qtCopiados;
end $$;

-- The sprint screen and its buttons change any protocol's statuses. The requester answers only his own
-- concluded protocol ("Protocolos Concluídos ou Rejeitados", a screen without a code): approved (4/5) or
-- rejected (1/1).
create or replace function SPUproProtocolo_AlteraStatus(p_idProtocolo integer, p_idStatusSolicitacao integer,
                                                         p_idStatusProducao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not exists (select 1 from proProtocolo
                    where idProtocolo = p_idProtocolo and idSolicitante = fnUsuarioSessao() and idStatusProducao = 6
                      and (p_idStatusSolicitacao, p_idStatusProducao) in ((4, 5), (1, 1))) then
        if not fnChecaPermissao(array[105012100, 105012104, 105012106], 'Sem permissão para Alterar nesta janela!') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    update proProtocolo
       set idStatusSolicitacao = p_idStatusSolicitacao,
           dtConclusaoVista = case when idStatusProducao is distinct from p_idStatusProducao then null
                                   else dtConclusaoVista end,
           idStatusProducao = p_idStatusProducao
     where idProtocolo = p_idProtocolo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- protocols: the requester's own ("Cadastro de Protocolo" has no code) and the sprint screens'
-- Attachments: the requester's on his own protocols; the sprint screens' on any.
create or replace function SPIproArquivoProtocolo(p_idProtocolo integer, p_nmArquivo varchar, p_dsTamanho varchar,
                                                  out p_idArquivoProtocolo integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo and idSolicitante = fnUsuarioSessao()) then
        if not fnChecaPermissao(array[105012100], 'Sem permissão para Incluir nesta janela!') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo)
       or coalesce(trim(p_nmArquivo), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into ProArquivoProtocolo (idProtocolo, nmArquivo, dsTamanho)
    values (p_idProtocolo, p_nmArquivo, p_dsTamanho)
    returning idArquivoProtocolo into p_idArquivoProtocolo;
    p_Retorno := p_idArquivoProtocolo;
end $$;

create or replace function SPDproArquivoProtocolo(p_idArquivoProtocolo integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not exists (select 1 from ProArquivoProtocolo A join proProtocolo P on P.idProtocolo = A.idProtocolo
                    where A.idArquivoProtocolo = p_idArquivoProtocolo and P.idSolicitante = fnUsuarioSessao()) then
        if not fnChecaPermissao(array[105012100], 'Sem permissão para Excluir nesta janela!') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    delete from ProArquivoProtocolo where idArquivoProtocolo = p_idArquivoProtocolo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- The requester's answer (approval or rejection) in the history of his own protocol.
create or replace function SPIproHistorico2(p_dtHistorico timestamp, p_dsHistorico varchar, p_idUsuario integer,
                                            p_idProtocolo integer, p_idEquipamento integer,
                                            out p_idHistorico integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo) then
        raise exception 'Protocolo % não encontrado.', p_idProtocolo;
    end if;
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo and idSolicitante = v_id) then
        perform fnAvisa('Somente o solicitante pode responder a este protocolo.');
        p_Retorno := -1;
        return;
    end if;
    insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
    values (coalesce(p_dtHistorico, localtimestamp), left(p_dsHistorico, 250), v_id, p_idProtocolo,
            p_idEquipamento)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;

-- The requester marks the rejection of his own protocol as read.
create or replace function SPUproProtocolo_RejeicaoLida(p_idProtocolo integer, p_flRejeicaoLida boolean,
                                                         out p_Retorno integer)
language plpgsql as $$
begin
    update proProtocolo set flRejeicaoLida = coalesce(p_flRejeicaoLida, false)
     where idProtocolo = p_idProtocolo and idSolicitante = fnUsuarioSessao();
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- what a user does for himself
-- The counters of the session user's own pending warnings.
create or replace function SPUsegUsuarioBloqueioAvisos_Quantidades(p_idBloqueio integer, p_qtVisto integer,
                                                                    p_qtBloqueia integer, out p_Retorno integer)
language plpgsql as $$
begin
    update segUsuarioBloqueioAvisos set qtVisto = coalesce(p_qtVisto, 0), qtBloqueia = coalesce(p_qtBloqueia, 0)
     where idBloqueio = p_idBloqueio and idUsuario = fnUsuarioSessao();
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- the expired permission of commercial cards
-- "Liberar Cartão Comercial" removes any permission; the contract window drops one whose limit day has
-- passed (it grants nothing any more) whoever opens it.
create or replace function SPDtbgFilialCrtComercial(p_idFilial integer, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not exists (select 1 from tbgFilialCrtComercial
                    where idFilial = p_idFilial
                      and current_date > cast(coalesce(dtLimitePermissao, localtimestamp) as date)) then
        if not fnChecaPermissao(array[106060007], 'Sem permissão para Excluir nesta janela!') then
            p_Retorno := -1;
            return;
        end if;
    end if;
    delete from tbgFilialCrtComercial where idFilial = p_idFilial;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- routines any user runs (for himself)
comment on function SPIproProtocolo2(integer, timestamp, varchar, varchar, varchar, text, integer, integer, integer,
                                     integer, timestamp, timestamp, varchar, integer, boolean) is
    'Sem código de operação: qualquer usuário abre um protocolo, sempre em seu próprio nome.';
comment on function SPIproHistorico2(timestamp, varchar, integer, integer, integer) is
    'Sem código de operação: o solicitante registra no histórico do próprio protocolo a aprovação ou a reprovação.';
comment on function SPUproProtocolo_RejeicaoLida(integer, boolean) is
    'Sem código de operação: o solicitante marca como lida a rejeição do próprio protocolo.';
comment on function SPItbgMensagemLida(integer, integer, timestamp) is
    'Sem código de operação: marca uma mensagem como lida pelo próprio usuário da conexão.';
comment on function SPItbgSolicitacaoHoraExtra(timestamp, integer, integer, varchar) is
    'Sem código de operação: o próprio usuário da conexão pede tempo extra de expediente.';
comment on function SPUsegUsuarioBloqueioAvisos_Quantidades(integer, integer, integer) is
    'Sem código de operação: conta as vezes que o próprio usuário da conexão viu os seus avisos pendentes.';
