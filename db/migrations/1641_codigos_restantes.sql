-- The writing procedures the users' group may run that still checked no operation code: each now checks
-- the code of the screen or button that runs it, as the others do, and answers -1 with the screen's
-- refusal text as a notice without it. Bodies are the latest of the earlier migrations with the check
-- first. Where several screens run a procedure any of their codes will do; a button without a code of its
-- own carries its screen's. Two more act only for the session user and say so in their catalogue comment.

-- ---------------------------------------------------------------- addresses: states, cities and streets (their registries; "Homologar Endereços" moves, replaces and deletes; the Castrelo address migration adds streets and links its keys; the contract window's "Gerar Boletos" sets the CEP of a street without one; the correction screens merge)
create or replace function SPItbgEstado2(p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean, p_idRegiao integer,
                                         out p_idEstado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not fnEstadoValido(p_nmEstado, p_sgEstado) then p_Retorno := -1; return; end if;
    insert into tbgEstado (nmEstado, sgEstado, flHomologado, idRegiao)
    values (p_nmEstado, upper(trim(p_sgEstado)), coalesce(p_flHomologado, false), fnChave(p_idRegiao))
    returning idEstado into p_idEstado;
    p_Retorno := p_idEstado;
end $$;

create or replace function SPUtbgEstado2(p_idEstado integer, p_nmEstado varchar, p_sgEstado varchar, p_flHomologado boolean,
                                         p_idRegiao integer default null, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011002, 104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not fnEstadoValido(p_nmEstado, p_sgEstado) then p_Retorno := -1; return; end if;
    update tbgEstado set nmEstado = p_nmEstado, sgEstado = upper(trim(p_sgEstado)),
           flHomologado = coalesce(p_flHomologado, false),
           idRegiao = case when p_idRegiao is null then idRegiao else fnChave(p_idRegiao) end
     where idEstado = p_idEstado;
    p_Retorno := case when found then p_idEstado else -1 end;
end $$;

create or replace function SPDtbgEstado(p_idEstado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102011005, 104272000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgCidade where idEstado = p_idEstado) then p_Retorno := -1; return; end if;
    delete from tbgEstado where idEstado = p_idEstado;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPDtbgCidade(p_idCidade integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102012005, 104272000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgBairro where idCidade = p_idCidade)
       or exists (select 1 from tbgDistrito where idCidade = p_idCidade) then
        p_Retorno := -1; return;
    end if;
    delete from tbgCidade where idCidade = p_idCidade;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPItbgLogradouro3(p_nmLogradouro varchar, p_cdCEP varchar, p_idBairro integer, p_flHomologado boolean,
                                             p_nmLoginConectado varchar, p_idDistrito integer,
                                             inout p_idLogradouro integer default null, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102014001, 109000040], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null or coalesce(trim(p_nmLogradouro), '') = '' or not fnCEPValido(p_cdCEP) then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgLogradouro (nmLogradouro, cdCEP, idBairro, idDistrito, flHomologado, nmLoginAlteracao, dtAlteracao)
    values (p_nmLogradouro, p_cdCEP, nullif(p_idBairro, 0), nullif(p_idDistrito, 0), coalesce(p_flHomologado, false),
            fnLoginSessao(), localtimestamp)
    returning idLogradouro into p_idLogradouro;
    p_Retorno := p_idLogradouro;
end $$;

create or replace function SPUtbgLogradouro3(p_idLogradouro integer, p_nmLogradouro varchar, p_cdCEP varchar, p_idBairro integer,
                                             p_flHomologado boolean, p_nmLoginConectado varchar, p_idDistrito integer,
                                             inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102014002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null or coalesce(trim(p_nmLogradouro), '') = '' or not fnCEPValido(p_cdCEP) then
        p_Retorno := -1;
        return;
    end if;
    update tbgLogradouro set nmLogradouro = p_nmLogradouro, cdCEP = p_cdCEP, idBairro = nullif(p_idBairro, 0),
           idDistrito = nullif(p_idDistrito, 0), flHomologado = coalesce(p_flHomologado, false),
           nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then p_idLogradouro else -1 end;
end $$;

create or replace function SPUtbgLogradouro2(p_idLogradouro integer, p_nmLogradouro varchar, p_cdCEP varchar, p_idBairro integer,
                                             p_flHomologado boolean, p_nmLoginConectado varchar,
                                             inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000012], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null or coalesce(trim(p_nmLogradouro), '') = '' or not fnCEPValido(p_cdCEP) then
        p_Retorno := -1;
        return;
    end if;
    update tbgLogradouro set nmLogradouro = p_nmLogradouro, cdCEP = p_cdCEP, idBairro = nullif(p_idBairro, 0),
           flHomologado = coalesce(p_flHomologado, false), nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then p_idLogradouro else -1 end;
end $$;

create or replace function SP_AlteraTodosEstados(p_idEstadoAntigo integer, p_idEstadoNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('ESTADO', p_idEstadoAntigo, p_idEstadoNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodasCidades(p_idCidadeAntigo integer, p_idCidadeNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('CIDADE', p_idCidadeAntigo, p_idCidadeNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodosBairros(p_idBairroAntigo integer, p_idBairroNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('BAIRRO', p_idBairroAntigo, p_idBairroNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodosLogradouros(p_idLogradouroAntigo integer, p_idLogradouroNovo integer,
                                                     p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[104272000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('LOGRADOURO', p_idLogradouroAntigo, p_idLogradouroNovo, fnLoginSessao()) end;
end $$;

create or replace function SPCorrigeEstados(p_dsListaDeIDsEstadosAntigos varchar, p_nmEstadoNovo varchar,
                                            p_sgEstado varchar, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsEstadosAntigos);
begin
    if not fnChecaPermissao(array[104276000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmEstadoNovo, '') = '' or length(trim(coalesce(p_sgEstado, ''))) <> 2
       or not fnLugaresDoPai('ESTADO', v_ids, null) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('ESTADO', v_ids, fnLoginSessao());
    update tbgEstado set nmEstado = p_nmEstadoNovo, sgEstado = upper(trim(p_sgEstado)),
           flHomologado = coalesce(p_flHomologado, false)
     where idEstado = p_Retorno;
end $$;

create or replace function SPCorrigeCidades(p_dsListaDeIDsCidadesAntigas varchar, p_nmCidadeNova varchar,
                                            p_idEstado integer, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsCidadesAntigas);
begin
    if not fnChecaPermissao(array[104277000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmCidadeNova, '') = '' or not fnLugaresDoPai('CIDADE', v_ids, p_idEstado) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('CIDADE', v_ids, fnLoginSessao());
    update tbgCidade set nmCidade = p_nmCidadeNova, flHomologado = coalesce(p_flHomologado, false)
     where idCidade = p_Retorno;
end $$;

create or replace function SPCorrigeBairros(p_dsListaDeIDsBairrosAntigos varchar, p_nmBairroNovo varchar,
                                            p_idCidade integer, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsBairrosAntigos);
begin
    if not fnChecaPermissao(array[104278000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmBairroNovo, '') = '' or not fnLugaresDoPai('BAIRRO', v_ids, p_idCidade) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('BAIRRO', v_ids, fnLoginSessao());
    update tbgBairro set nmBairro = p_nmBairroNovo, flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_Retorno;
end $$;

create or replace function SPCorrigeLogradouros(p_dsListaDeIDsLogradourosAntigos varchar, p_nmLogradouroNovo varchar,
                                                p_cdCEP varchar, p_idBairro integer, p_flHomologado boolean,
                                                p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsLogradourosAntigos);
begin
    if not fnChecaPermissao(array[104279000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmLogradouroNovo, '') = '' or regexp_replace(coalesce(p_cdCEP, ''), '\D', '', 'g') = '00000000'
       or not fnLugaresDoPai('LOGRADOURO', v_ids, p_idBairro) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('LOGRADOURO', v_ids, fnLoginSessao());
    -- without a new CEP the surviving street keeps its own
    update tbgLogradouro
       set nmLogradouro = p_nmLogradouroNovo, flHomologado = coalesce(p_flHomologado, false),
           cdCEP = case when trim(coalesce(p_cdCEP, '')) = '' then fnFormataCEP(cdCEP) else fnFormataCEP(p_cdCEP) end
     where idLogradouro = p_Retorno;
end $$;

create or replace function SPUMigracaoCastrelo_Vincula(p_nmEsquema varchar, p_nmNivel varchar, p_idChaves integer[],
                                                      p_idDestino integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_esquema text := (select e from unnest(array['dbdaduduro', 'dbiguatu', 'dbaurora', 'dbcarius']) e
                        where e = lower(p_nmEsquema));
    v_tabela text;
    v_chave text;
    v_mapa text;
begin
    if not fnChecaPermissao(array[109000040], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    case upper(p_nmNivel)
        when 'ESTADO' then v_tabela := 'uf'; v_chave := 'cduf'; v_mapa := 'idestadotessar';
        when 'CIDADE' then v_tabela := 'cidades'; v_chave := 'cdcidade'; v_mapa := 'idcidadetessar';
        when 'BAIRRO' then v_tabela := 'bairros2'; v_chave := 'idbairro'; v_mapa := 'idbairrotessar';
        when 'LOGRADOURO' then v_tabela := 'logradouros2'; v_chave := 'idlogradouro'; v_mapa := 'idlogradourotessar';
        else v_tabela := null;
    end case;
    if v_esquema is null or v_tabela is null then
        raise exception 'Banco de origem ou nível de endereço desconhecido: %, %', p_nmEsquema, p_nmNivel;
    end if;
    execute format('update %I.%I set %I = $1 where %I = any ($2)', v_esquema, v_tabela, v_mapa, v_chave)
        using p_idDestino, coalesce(p_idChaves, '{}');
    get diagnostics p_Retorno = row_count;
end $$;

create or replace function SPUtbgLogradouro_DefinePontoDeAtendimentoLista(p_dsListaDeIDs varchar,
                                                                          p_idPontoAtendimento integer,
                                                                          p_nmLoginConectado varchar,
                                                                          out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDs);
begin
    if not fnChecaPermissao(array[102018100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null then
        p_Retorno := -1;
        return;
    end if;
    if v_ids is null then
        raise exception 'Lista de logradouros inválida.';
    end if;
    if p_idPontoAtendimento is not null and not exists (select 1 from tbgFilial where idFilial = p_idPontoAtendimento) then
        raise exception 'Ponto de atendimento % não existe.', p_idPontoAtendimento;
    end if;
    if (select count(*) from tbgLogradouro where idLogradouro = any (v_ids)) <> (select count(distinct x) from unnest(v_ids) x) then
        raise exception 'Um dos logradouros escolhidos não existe mais.';
    end if;
    insert into tbgLogradouroPontoAtendimentoHistorico (idLogradouro, idPontoAtendimentoAnterior, idPontoAtendimentoNovo,
                                                        nmLoginConectado)
    select idLogradouro, idPontoAtendimento, p_idPontoAtendimento, left(fnLoginSessao(), 20)
      from tbgLogradouro where idLogradouro = any (v_ids);
    update tbgLogradouro set idPontoAtendimento = p_idPontoAtendimento where idLogradouro = any (v_ids);
    get diagnostics p_Retorno = row_count;
end $$;

-- ---------------------------------------------------------------- regions, companies, branches and their pages (managers: "Salvar Alterações", no code of its own; linked branches: their button), administrative branches, regionals and their levels
create or replace function SPUtbgRegiao(p_idRegiao integer, p_nmRegiao varchar, p_flSistema boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102010000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmRegiao), '') = '' then p_Retorno := -1; return; end if;
    update tbgRegiao set nmRegiao = p_nmRegiao where idRegiao = p_idRegiao and not flSistema;
    p_Retorno := case when found then p_idRegiao else -1 end;
end $$;

create or replace function SPDtbgRegiao(p_idRegiao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102010000], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgEstado where idRegiao = p_idRegiao) then p_Retorno := -1; return; end if;
    delete from tbgRegiao where idRegiao = p_idRegiao and not flSistema;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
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
    if not fnChecaPermissao(array[102017001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[102017002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

create or replace function SPDtbgEmpresa(p_idEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102017005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from tbgFilial where idEmpresa = p_idEmpresa) then
        p_Retorno := -1;   -- a company with branches stays
        return;
    end if;
    delete from tbgEmpresa where idEmpresa = p_idEmpresa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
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
    if not fnChecaPermissao(array[102015001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[102015002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

create or replace function SPItbgFilialVinculo(p_idFilialMestre integer, p_idFilialVinculada integer,
                                               out p_idVinculo integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051039], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    -- a branch is never linked to itself, nor twice to the same branch
    if p_idFilialMestre is null or p_idFilialVinculada is null or p_idFilialMestre = p_idFilialVinculada
       or exists (select 1 from tbgFilialVinculo
                   where idFilialMestre = p_idFilialMestre and idFilialVinculada = p_idFilialVinculada) then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgFilialVinculo (idFilialMestre, idFilialVinculada) values (p_idFilialMestre, p_idFilialVinculada)
    returning idVinculo into p_idVinculo;
    p_Retorno := p_idVinculo;
end $$;

create or replace function SPIfolTipoCargoFilialHistorico(p_idHistoricoGestores integer, p_idTipoCargo integer,
                                                          p_idFilial integer, p_idFuncionario integer,
                                                          out p_idTipoCargoFilialHistorico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015000], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into folTipoCargoFilialHistorico (idHistoricoGestores, idTipoCargo, idFilial, idFuncionario)
    values (p_idHistoricoGestores, p_idTipoCargo, p_idFilial, nullif(p_idFuncionario, 0))
    returning idTipoCargoFilialHistorico into p_idTipoCargoFilialHistorico;
    p_Retorno := p_idTipoCargoFilialHistorico;
end $$;

create or replace function SPUtbgFilial_idHistoricoGestores(p_idFilial integer, p_idHistoricoGestores integer,
                                                            out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update tbgFilial set idHistoricoGestores = p_idHistoricoGestores where idFilial = p_idFilial;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPItbgFilialAdministrativa2(
    inout p_idFilialAdministrativa integer, p_nmFilialAdministrativa varchar, p_idCoordenador integer,
    p_idRegional integer, p_idEmpresa integer, p_flDesativada boolean, inout p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102015101], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[102015102], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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

create or replace function SPItbgRegional(p_nmRegional varchar, p_idCedente integer, p_idNivelRegional integer,
                                          p_cdCor varchar, p_flDesativada boolean, p_flExibeReceitaRegional boolean,
                                          out p_idRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102016001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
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
    if not fnChecaPermissao(array[102016002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update tbgRegional
       set nmRegional = coalesce(p_nmRegional, ''), idCedente = fnChave(p_idCedente),
           idNivelRegional = fnChave(p_idNivelRegional), cdCor = p_cdCor,
           flDesativada = coalesce(p_flDesativada, false), flExibeReceitaRegional = coalesce(p_flExibeReceitaRegional, false)
     where idRegional = p_idRegional;
    p_Retorno := case when found then p_idRegional else -1 end;
end $$;

create or replace function SPUaudNivelRegional(p_idNivelRegional integer, p_nmNivelRegional varchar,
                                               p_qtDispensa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035000, 102016100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update audNivelRegional set nmNivelRegional = coalesce(p_nmNivelRegional, ''), qtDispensa = coalesce(p_qtDispensa, 0)
     where idNivelRegional = p_idNivelRegional;
    p_Retorno := case when found then p_idNivelRegional else -1 end;
end $$;

create or replace function SPDaudNivelRegional(p_idNivelRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035000, 102016100], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from audNivelRegional where idNivelRegional = p_idNivelRegional;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

-- ---------------------------------------------------------------- coordinators, coordinations and their branches, departments, assignors, images, genders, the login pictures and sprints
create or replace function SPUtbgCoordenador2(p_idCoordenador integer, p_idPessoaFisica integer, p_idFuncionario integer,
                                              p_flAtivo boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102028002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(p_idPessoaFisica, 0) <= 0 or coalesce(p_idFuncionario, 0) <= 0 then
        p_Retorno := -1;
        return;
    end if;
    update TbgCoordenador set idPessoaFisica = p_idPessoaFisica, idFuncionario = p_idFuncionario,
           flAtivo = coalesce(p_flAtivo, flAtivo)
     where idCoordenador = p_idCoordenador;
    p_Retorno := case when found then p_idCoordenador else -1 end;
end $$;

create or replace function SPDtbgCoordenador(p_idCoordenador integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102028005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgCoordenador where idCoordenador = p_idCoordenador;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPUtbgCoordenacao(p_idCoordenacao integer, p_nmCoordenacao varchar, p_nmCoordenador varchar,
                                             out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000192], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmCoordenacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgCoordenacao set nmCoordenacao = p_nmCoordenacao, nmCoordenador = nullif(trim(p_nmCoordenador), '')
     where idCoordenacao = p_idCoordenacao;
    p_Retorno := case when found then p_idCoordenacao else -1 end;
end $$;

create or replace function SPDtbgCoordenacao(p_idCoordenacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000192], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgCoordenacao where idCoordenacao = p_idCoordenacao;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPUcomCoordenacaoFilial(p_idCoordenacao integer, p_idFiliaisMarcadas integer[],
                                                   p_idFiliaisDesmarcadas integer[], out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102028100], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idCoordenacao is null then
        p_Retorno := -1;
        return;
    end if;
    insert into comCoordenacaoFilial (idCoordenacao, idFilial)
    select distinct p_idCoordenacao, f from unnest(coalesce(p_idFiliaisMarcadas, '{}')) f
     where f is not null
       and not exists (select 1 from comCoordenacaoFilial c where c.idCoordenacao = p_idCoordenacao and c.idFilial = f);
    delete from comCoordenacaoFilial
     where idCoordenacao = p_idCoordenacao and idFilial = any (coalesce(p_idFiliaisDesmarcadas, '{}'));
    p_Retorno := 0;
end $$;

create or replace function SPUtbgDepartamento(p_idDepartamento integer, p_nmDepartamento varchar,
                                              p_idResponsavel integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032102], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmDepartamento), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgDepartamento set nmDepartamento = p_nmDepartamento, idResponsavel = nullif(p_idResponsavel, 0)
     where idDepartamento = p_idDepartamento;
    p_Retorno := case when found then p_idDepartamento else -1 end;
end $$;

create or replace function SPDtbgDepartamento(p_idDepartamento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032105], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgDepartamento where idDepartamento = p_idDepartamento;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPUtbgCedente(p_idCedente integer, p_nmCedente varchar, p_dsCedente varchar,
                                         p_cdAgencia varchar, p_dvAgencia varchar, p_cdCedente varchar,
                                         p_cdCNPJ varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update tbgCedente set nmCedente = p_nmCedente, dsCedente = p_dsCedente, cdAgencia = p_cdAgencia,
           dvAgencia = p_dvAgencia, cdCedente = p_cdCedente, cdCNPJ = p_cdCNPJ
     where idCedente = p_idCedente;
    p_Retorno := case when found then p_idCedente else -1 end;
end $$;

create or replace function SPDtbgCedente(p_idCedente integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgCedente where idCedente = p_idCedente;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPUtbgImagem(p_idImagem integer, p_dsImagem varchar, p_nmArquivo varchar, p_imagem bytea,
                                        out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000231], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsImagem), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update tbgImagem
       set dsImagem = p_dsImagem, nmArquivo = nullif(p_nmArquivo, ''), imagem2 = nullif(p_imagem, ''::bytea),
           tamanho = nullif(length(p_imagem), 0), tipo = fnTipoImagem(p_imagem)
     where idImagem = p_idImagem;
    p_Retorno := case when found then p_idImagem else -1 end;
end $$;

create or replace function SPDtbgImagem(p_idImagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000231], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgImagem where idImagem = p_idImagem;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    p_Retorno := -1;
end $$;

create or replace function SPUtbgGenero(p_idGenero smallint, p_dsGenero varchar, p_flSistema boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030130], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_dsGenero), '') = '' then p_Retorno := -1; return; end if;
    update TbgGenero set dsGenero = p_dsGenero where idGenero = p_idGenero and not flSistema;
    p_Retorno := case when found then p_idGenero else -1 end;
end $$;

create or replace function SPDtbgGenero(p_idGenero smallint, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102030130], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from TbgGenero where idGenero = p_idGenero and not flSistema;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPDsegImagemSistemas(p_idImagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000147], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from segImagemSistemas where idImagem = p_idImagem;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDproSprint(p_idSprint integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105012103], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from proProtocoloSprint where idSprint = p_idSprint) then
        p_Retorno := -1;
        return;
    end if;
    delete from proSprint where idSprint = p_idSprint;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- persons: the natural and legal person registries (the contract window opens them too, with their buttons' codes) and last wishes
create or replace function SPNItbgPessoaFisica4(
    p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar, p_dtNascimento timestamp,
    p_dtFalecimento timestamp, p_cdCPF varchar, p_cdRG varchar, p_idEstadoCivil integer, p_idProfissao integer,
    p_idCidadeNascimento integer, p_idReligiao integer, p_dsApelido varchar, p_idTipoAposentadoria integer,
    p_cdFoneSMS varchar, p_dsNomeSocial varchar, p_idGenero smallint,
    out p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102022001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmPessoa), '') = '' or length(p_nmPessoa) > 60
       or (p_cdCPF is not null and p_cdCPF !~ '^[0-9]{11}$') then
        p_Retorno := -1; return;
    end if;
    insert into tbgPessoa (nmPessoa, flPessoaFisica, cdTelefones, dsEmail, cdFoneSMS)
    values (p_nmPessoa, true, p_cdTelefones, p_dsEmail, p_cdFoneSMS)
    returning idPessoa into p_idPessoa;
    insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, dtFalecimento, flMasculino, idEstadoCivil, idProfissao,
                                 idTipoAposentadoria, idCidadeNascimento, idReligiao, dsApelido, dsNomeSocial, idGenero)
    values (p_idPessoa, p_cdCPF, p_cdRG, p_dtNascimento::date, p_dtFalecimento::date, coalesce(p_idGenero, 1) = 1,
            p_idEstadoCivil, p_idProfissao, p_idTipoAposentadoria, p_idCidadeNascimento, p_idReligiao, p_dsApelido,
            nullif(trim(p_dsNomeSocial), ''), coalesce(p_idGenero, 1));
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPNUtbgPessoaFisica4(
    p_idPessoa integer, p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar,
    p_dtNascimento timestamp, p_dtFalecimento timestamp, p_cdCPF varchar, p_cdRG varchar, p_idEstadoCivil integer,
    p_idProfissao integer, p_idCidadeNascimento integer, p_idReligiao integer, p_dsApelido varchar,
    p_nmUsuarioConectado varchar, p_idTipoAposentadoria integer, p_cdFoneSMS varchar, p_dsNomeSocial varchar,
    p_idGenero smallint, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102022002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if fnUsuarioObrigatorio() is null or coalesce(trim(p_nmPessoa), '') = '' or length(p_nmPessoa) > 60
       or (p_cdCPF is not null and p_cdCPF !~ '^[0-9]{11}$') then
        p_Retorno := -1; return;
    end if;
    update tbgPessoa set nmPessoa = p_nmPessoa, flPessoaFisica = true, cdTelefones = p_cdTelefones, dsEmail = p_dsEmail,
           cdFoneSMS = p_cdFoneSMS, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idPessoa = p_idPessoa;
    if not found then p_Retorno := -1; return; end if;
    insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, dtFalecimento, flMasculino, idEstadoCivil, idProfissao,
                                 idTipoAposentadoria, idCidadeNascimento, idReligiao, dsApelido, dsNomeSocial, idGenero)
    values (p_idPessoa, p_cdCPF, p_cdRG, p_dtNascimento::date, p_dtFalecimento::date, coalesce(p_idGenero, 1) = 1,
            p_idEstadoCivil, p_idProfissao, p_idTipoAposentadoria, p_idCidadeNascimento, p_idReligiao, p_dsApelido,
            nullif(trim(p_dsNomeSocial), ''), coalesce(p_idGenero, 1))
    on conflict (idPessoa) do update set cdCPF = excluded.cdCPF, cdRG = excluded.cdRG, dtNascimento = excluded.dtNascimento,
           dtFalecimento = excluded.dtFalecimento, flMasculino = excluded.flMasculino, idEstadoCivil = excluded.idEstadoCivil,
           idProfissao = excluded.idProfissao, idTipoAposentadoria = excluded.idTipoAposentadoria,
           idCidadeNascimento = excluded.idCidadeNascimento, idReligiao = excluded.idReligiao, dsApelido = excluded.dsApelido,
           dsNomeSocial = excluded.dsNomeSocial, idGenero = excluded.idGenero;
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPNItbgPessoaJuridica(
    p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar, p_nmRazaoSocial varchar,
    p_cdCNPJ varchar, p_dsSenha varchar, p_dsEmailResponsavel varchar, out p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102023001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmPessoa), '') = '' or coalesce(trim(p_nmRazaoSocial), '') = '' or length(p_nmPessoa) > 50
       or coalesce(p_cdCNPJ, '') !~ '^([0-9]{14})?$' then
        p_Retorno := -1; return;
    end if;
    insert into tbgPessoa (nmPessoa, flPessoaFisica, cdTelefones, dsEmail)
    values (p_nmPessoa, false, p_cdTelefones, p_dsEmail) returning idPessoa into p_idPessoa;
    insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsSenha, dsEmailResponsavel)
    values (p_idPessoa, p_nmRazaoSocial, p_cdCNPJ, p_dsSenha, p_dsEmailResponsavel);
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPNUtbgPessoaJuridica(
    p_idPessoa integer, p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar,
    p_nmRazaoSocial varchar, p_cdCNPJ varchar, p_nmUsuarioConectado varchar, p_dsSenha varchar, p_dsEmailResponsavel varchar,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[102023002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or coalesce(trim(p_nmPessoa), '') = '' or coalesce(trim(p_nmRazaoSocial), '') = '' or length(p_nmPessoa) > 50
       or coalesce(p_cdCNPJ, '') !~ '^([0-9]{14})?$' then
        p_Retorno := -1; return;
    end if;
    update tbgPessoa set nmPessoa = p_nmPessoa, flPessoaFisica = false, cdTelefones = p_cdTelefones, dsEmail = p_dsEmail,
           nmLoginAlteracao = (select left(trim(P.nmPessoa), 50) from tbgPessoa P where P.idPessoa = v_id),
           dtAlteracao = localtimestamp
     where idPessoa = p_idPessoa;
    if not found then p_Retorno := -1; return; end if;
    insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsSenha, dsEmailResponsavel)
    values (p_idPessoa, p_nmRazaoSocial, p_cdCNPJ, nullif(p_dsSenha, ''), p_dsEmailResponsavel)
    on conflict (idPessoa) do update set nmRazaoSocial = excluded.nmRazaoSocial, cdCNPJ = excluded.cdCNPJ,
           dsSenha = case when p_dsSenha is null then tbgPessoaJuridica.dsSenha else excluded.dsSenha end,
           dsEmailResponsavel = excluded.dsEmailResponsavel;
    p_Retorno := p_idPessoa;
end $$;

create or replace function SPNDtbgPessoaJuridica(p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102023005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgPessoaJuridica where idPessoa = p_idPessoa;
    delete from tbgPessoa where idPessoa = p_idPessoa and not flPessoaFisica;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SPUtbgUltimoDesejo(
    p_idPessoa integer, p_dtRegistro timestamp, p_dtAviso timestamp, p_nmPessoaAvisada varchar, p_dsMusica varchar,
    p_dsRoupa varchar, p_dsCemiterio varchar, p_dsPessoaVelorio varchar, p_dsPadre varchar, p_dsFlores varchar,
    p_dsMensagem varchar, p_dsVelorio varchar, p_dsOracao varchar, p_dsOutros varchar, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102022000, 102031000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update tbgUltimoDesejo set dtRegistro = p_dtRegistro, dtAviso = p_dtAviso, nmPessoaAvisada = p_nmPessoaAvisada,
           dsMusica = p_dsMusica, dsRoupa = p_dsRoupa, dsCemiterio = p_dsCemiterio, dsPessoaVelorio = p_dsPessoaVelorio,
           dsPadre = p_dsPadre, dsFlores = p_dsFlores, dsMensagem = p_dsMensagem, dsVelorio = p_dsVelorio,
           dsOracao = p_dsOracao, dsOutros = p_dsOutros
     where idPessoa = p_idPessoa;
    p_Retorno := case when found then p_idPessoa else -1 end;
end $$;

-- ---------------------------------------------------------------- contract history: the new contract saved in the contract window, its printing and the contract e-mail's print
create or replace function SPIcntHistoricoContrato2(
    p_idTipoHistorico integer, p_dsHistorico varchar, p_dtHistorico timestamp, p_idUsuario integer,
    p_cdContrato integer, p_idFilial integer, inout p_idHistoricoContrato integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[102031000, 102031001, 105020000, 192500001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or p_idTipoHistorico is null or p_cdContrato is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    values (p_idTipoHistorico, left(p_dsHistorico, 500), localtimestamp, v_id, p_cdContrato, p_idFilial)
    returning idHistoricoContrato into p_idHistoricoContrato;
    p_Retorno := p_idHistoricoContrato;
end $$;

-- ---------------------------------------------------------------- contract events: those of a contract need a code of the screens that write them; the CPF typed after login needs none
-- Events of a contract record what the contract window and the editors it opens did (saving, status,
-- cancellation, services, dependants and insured, the individual plan, waiting periods, attachments, the
-- SVA buttons, messages), its printing, the contract e-mail's print and the holder's CPF asked for at the
-- cash desk: any of their codes will do. The event of the CPF a user types after login belongs to no
-- contract (key 0) and is always the session user's own: it needs no code.
create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean, p_idTipoEvento integer,
                                                 p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,
                                                 out p_idEventoContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if fnChave(p_idContrato) is not null
       and not fnChecaPermissao(array[102031000, 102031001, 102031002, 102031006, 102031007, 102031008, 102031009,
                                      102031014, 102031016, 102031017, 109000018, 109000031, 109000187, 109000209,
                                      109000210, 109000232, 109000233, 109000234, 109000235, 109000254, 109000266,
                                      109000267, 109000271, 109000272, 193200001, 192000001, 192000002, 105020000,
                                      192500001, 103010000],
                                'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or p_idContrato is null or coalesce(trim(p_dsSuma), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
    values (coalesce(p_dtEvento, localtimestamp), p_dsSuma, coalesce(p_flAvisar, false), p_idTipoEvento, fnChave(p_idContrato),
            v_id, p_idMotivoCancelamento)
    returning idEventoContrato into p_idEventoContrato;
    p_Retorno := p_idEventoContrato;
end $$;

-- ---------------------------------------------------------------- a person's CPF: the session user's own needs no code
-- After login a user without a CPF types his own; the cash desk ("Baixa de Mensalidade") asks for the CPF of a
-- contract's holder who has none.
create or replace function SPUtbgPessoaFisica_cdCPF(p_idPessoa integer, p_cdCPF varchar, p_flAtualizaFuncionario boolean,
                                                    out p_Retorno integer)
language plpgsql as $$
begin
    if p_idPessoa is distinct from fnUsuarioSessao()
       and not fnChecaPermissao(array[103010000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(p_cdCPF, '') !~ '^[0-9]{11}$' or not exists (select 1 from tbgPessoa where idPessoa = p_idPessoa) then
        p_Retorno := -1; return;
    end if;
    insert into tbgPessoaFisica (idPessoa, cdCPF) values (p_idPessoa, p_cdCPF)
    on conflict (idPessoa) do update set cdCPF = excluded.cdCPF;
    p_Retorno := p_idPessoa;
end $$;

-- ---------------------------------------------------------------- routines any user runs (for himself)
comment on function SPUsegUsuarioAlteracaoSenha(integer, timestamp, varchar) is
    'Sem código de operação: o próprio usuário da conexão troca a sua senha.';
comment on function SPUproProtocolo_ConclusaoVista(integer, integer) is
    'Sem código de operação: o solicitante marca como vista a conclusão do próprio protocolo.';
