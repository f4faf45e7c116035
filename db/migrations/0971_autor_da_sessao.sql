-- Procedures that record who did something take the user bound to the database session, never a
-- value the caller sends: the user and login arguments stay in the signatures and are ignored.
-- Without a bound session they answer -1 with the refusal notice.

-- The program user of the calling backend, for the session monitor.
create or replace function fnUsuarioDaConexao() returns integer
language sql stable as $$
    select fnUsuarioSessao()
$$;

create or replace function SPIsegConexao(p_idPessoa integer, p_nmLogin varchar, p_nmSistema varchar,
                                         p_nnVersao varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into segConexao (idPessoa, nmLogin, nmSistema, nnVersao, nmComputador)
    values (v_id, fnLoginSessao(), p_nmSistema, p_nnVersao, inet_client_addr()::varchar);
    p_Retorno := 0;
end $$;

-- The session user's current branch, one he may work in.
create or replace function SPUsegUsuario_idFilial(p_idPessoa integer, p_idFilial integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or not exists (select 1 from segVisibilidadeFilial VF join tbgFilial F on F.idFilial = VF.idFilial
                                    where VF.idUsuario = v_id and VF.idFilial = p_idFilial
                                      and not coalesce(F.flDesativado, false)) then
        p_Retorno := -1;
        return;
    end if;
    update segUsuario set idFilial = p_idFilial where idPessoa = v_id;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- The session user's own new password digest and its expiry.
create or replace function SPUsegUsuarioAlteracaoSenha(p_idPessoa integer, p_dtVencimentoSenha timestamp,
                                                       p_dsSenha varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_dsSenha is null or length(p_dsSenha) <> 32 then
        p_Retorno := -1;
        return;
    end if;
    update segUsuario set dsSenha = p_dsSenha, dtVencimentoSenha = p_dtVencimentoSenha::date
    where idPessoa = v_id;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- protocols and sprints
create or replace function SPIproHistoricoStatus(p_dtHistorico timestamp, p_dsHistorico varchar, p_idUsuario integer,
                                                  p_idProtocolo integer, out p_idHistorico integer,
                                                  out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo)
    values (coalesce(p_dtHistorico, localtimestamp), left(p_dsHistorico, 250), v_id, p_idProtocolo)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;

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
    insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
    values (coalesce(p_dtHistorico, localtimestamp), left(p_dsHistorico, 250), v_id, p_idProtocolo,
            p_idEquipamento)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;

-- The requester of a new protocol is the session user.
create or replace function SPIproProtocolo2(
    p_nnProtocolo integer, p_dtProtocolo timestamp, p_dsTitulo varchar, p_dsEMail varchar, p_dsTelefone varchar,
    p_dsSolicitacao text, p_idSolicitante integer, p_idFilial integer, p_idStatusSolicitacao integer,
    p_idStatusProducao integer, p_dtPrevisao timestamp, p_dtConclusao timestamp, p_nmResponsavel varchar,
    p_idAssunto integer, p_flRejeicaoLida boolean, out p_idProtocolo integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
    v_numero integer;
begin
    if v_id is null or p_idAssunto is null or coalesce(trim(p_dsTitulo), '') = ''
       or coalesce(trim(p_dsSolicitacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('proProtocolo.nnProtocolo'));
    v_numero := coalesce(p_nnProtocolo, (select coalesce(max(nnProtocolo), 0) + 1 from proProtocolo));
    insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsTelefone, dsSolicitacao, idSolicitante,
                              idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao, nmResponsavel,
                              idAssunto, flRejeicaoLida)
    values (v_numero, coalesce(p_dtProtocolo, localtimestamp), left(p_dsTitulo, 50), left(p_dsEMail, 50),
            left(p_dsTelefone, 30), p_dsSolicitacao, v_id, p_idFilial, coalesce(p_idStatusSolicitacao, 1),
            coalesce(p_idStatusProducao, 1), p_dtPrevisao, p_dtConclusao, p_nmResponsavel, p_idAssunto,
            coalesce(p_flRejeicaoLida, false))
    returning idProtocolo into p_idProtocolo;
    p_Retorno := p_idProtocolo;
end $$;

-- Only the requester himself records that he saw his protocol concluded without approval.
create or replace function SPUproProtocolo_ConclusaoVista(p_idProtocolo integer, p_idUsuario integer,
                                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    update proProtocolo set dtConclusaoVista = localtimestamp
     where idProtocolo = p_idProtocolo and idSolicitante = v_id
       and idStatusProducao = 11 and dtConclusaoVista is null;
    p_Retorno := 0;
end $$;

-- Refused (-1) when the protocol is already in the sprint.
create or replace function SPIproProtocoloSprint(p_idProtocolo integer, p_idSprint integer, p_idUsuarioResponsavel integer,
                                                 p_nrPrioridade integer, p_nrProgresso integer, p_dtPrevisao timestamp,
                                                 p_dtEntrega timestamp, p_dsObservacoes varchar, p_idDepartamento integer,
                                                 p_idUsuarioInseriu integer, out p_idProtocoloSprint integer,
                                                 out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                    dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
    values (p_idProtocolo, p_idSprint, nullif(p_idUsuarioResponsavel, 0), coalesce(p_nrPrioridade, 1),
            least(greatest(coalesce(p_nrProgresso, 0), 0), 100), p_dtPrevisao, p_dtEntrega, left(p_dsObservacoes, 1000),
            nullif(p_idDepartamento, 0), v_id)
    on conflict (idSprint, idProtocolo) do nothing
    returning idProtocoloSprint into p_idProtocoloSprint;
    p_Retorno := coalesce(p_idProtocoloSprint, -1);
end $$;

-- An alteration keeps the user who put the protocol into the sprint.
create or replace function SPUproProtocoloSprint(p_idProtocoloSprint integer, p_idProtocolo integer, p_idSprint integer,
                                                 p_idUsuarioResponsavel integer, p_nrPrioridade integer,
                                                 p_nrProgresso integer, p_dtPrevisao timestamp, p_dtEntrega timestamp,
                                                 p_dsObservacoes varchar, p_idDepartamento integer,
                                                 p_idUsuarioInseriu integer, out p_Retorno integer)
language plpgsql as $$
begin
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
    v_ps integer;
    v_novo integer;
    v_prio integer;
    r record;
begin
    p_qtCopiados := 0;
    p_idsJaNoSprint := '{}';
    if v_usuario is null then
        p_Retorno := -1;
        return;
    end if;
    foreach v_ps in array coalesce(p_idsProtocoloSprint, '{}') loop
        select PS.*, P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusProducao into r
          from proProtocoloSprint PS join proProtocolo P on P.idProtocolo = PS.idProtocolo
          left join proStatusProducao S on S.idStatusProducao = P.idStatusProducao
         where PS.idProtocoloSprint = v_ps;
        if not found then
            continue;
        end if;
        if exists (select 1 from proProtocoloSprint where idSprint = p_idSprintAtual and idProtocolo = r.idProtocolo) then
            p_idsJaNoSprint := p_idsJaNoSprint || r.idProtocolo;
            continue;
        end if;
        if r.idStatusProducao in (1, 2) then
            perform SPUproProtocolo_AlteraStatus(r.idProtocolo, r.idStatusSolicitacao, 3);
            perform SPIproHistoricoStatus(p_dtHistorico, 'Status da Produção alterado de "' || coalesce(r.nmStatusProducao, '')
                                          || '" para "Em Sprint"', v_usuario, r.idProtocolo);
        end if;
        select coalesce(max(nrPrioridade), 0) + 1 into v_prio
          from proProtocoloSprint
         where idSprint = p_idSprintAtual and coalesce(idUsuarioResponsavel, 0) = coalesce(r.idUsuarioResponsavel, 0);
        -- The copy keeps the responsible, progress, dates (no date stays no date) and the inserting user of the source.
        insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                        dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
        values (r.idProtocolo, p_idSprintAtual, r.idUsuarioResponsavel, v_prio, coalesce(r.nrProgresso, 0), r.dtPrevisao,
                r.dtEntrega, coalesce(r.dsObservacoes, ''), r.idDepartamento, r.idUsuarioInseriu)
        returning idProtocoloSprint into v_novo;
        insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
        select v_novo, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao
          from proAtividade where idProtocoloSprint = v_ps order by nrOrdem, idAtividade;
        p_qtCopiados := p_qtCopiados + 1;
    end loop;
    p_Retorno := p_qtCopiados;
end $$;

-- ---------------------------------------------------------------- streets and address hygiene
create or replace function SPItbgLogradouro3(p_nmLogradouro varchar, p_cdCEP varchar, p_idBairro integer, p_flHomologado boolean,
                                             p_nmLoginConectado varchar, p_idDistrito integer,
                                             inout p_idLogradouro integer default null, inout p_Retorno integer default null)
language plpgsql as $$
begin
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

-- CEP registration from the postal-code lookup: the street loses its homologation.
create or replace function SPUtbgLogradouro2(p_idLogradouro integer, p_nmLogradouro varchar, p_cdCEP varchar, p_idBairro integer,
                                             p_flHomologado boolean, p_nmLoginConectado varchar,
                                             inout p_Retorno integer default null)
language plpgsql as $$
begin
    if fnUsuarioObrigatorio() is null or coalesce(trim(p_nmLogradouro), '') = '' or not fnCEPValido(p_cdCEP) then
        p_Retorno := -1;
        return;
    end if;
    update tbgLogradouro set nmLogradouro = p_nmLogradouro, cdCEP = p_cdCEP, idBairro = nullif(p_idBairro, 0),
           flHomologado = coalesce(p_flHomologado, false), nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then p_idLogradouro else -1 end;
end $$;

create or replace function SPDtbgLogradouro2(p_idLogradouro integer, p_nmLoginConectado varchar, inout p_Retorno integer default null)
language plpgsql as $$
begin
    if fnUsuarioObrigatorio() is null then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgLogradouro where idLogradouro = p_idLogradouro;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then p_Retorno := -1;
end $$;

create or replace function SP_AlteraTodosLogradouros(p_idLogradouroAntigo integer, p_idLogradouroNovo integer,
                                                     p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('LOGRADOURO', p_idLogradouroAntigo, p_idLogradouroNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodosBairros(p_idBairroAntigo integer, p_idBairroNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('BAIRRO', p_idBairroAntigo, p_idBairroNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodasCidades(p_idCidadeAntigo integer, p_idCidadeNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('CIDADE', p_idCidadeAntigo, p_idCidadeNovo, fnLoginSessao()) end;
end $$;

create or replace function SP_AlteraTodosEstados(p_idEstadoAntigo integer, p_idEstadoNovo integer,
                                                 p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := case when fnUsuarioObrigatorio() is null then -1
                      else fnAlteraTodos('ESTADO', p_idEstadoAntigo, p_idEstadoNovo, fnLoginSessao()) end;
end $$;

create or replace function SPCorrigeLogradouros(p_dsListaDeIDsLogradourosAntigos varchar, p_nmLogradouroNovo varchar,
                                                p_cdCEP varchar, p_idBairro integer, p_flHomologado boolean,
                                                p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsLogradourosAntigos);
begin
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

create or replace function SPCorrigeBairros(p_dsListaDeIDsBairrosAntigos varchar, p_nmBairroNovo varchar,
                                            p_idCidade integer, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsBairrosAntigos);
begin
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmBairroNovo, '') = '' or not fnLugaresDoPai('BAIRRO', v_ids, p_idCidade) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('BAIRRO', v_ids, fnLoginSessao());
    update tbgBairro set nmBairro = p_nmBairroNovo, flHomologado = coalesce(p_flHomologado, false)
     where idBairro = p_Retorno;
end $$;

create or replace function SPCorrigeCidades(p_dsListaDeIDsCidadesAntigas varchar, p_nmCidadeNova varchar,
                                            p_idEstado integer, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsCidadesAntigas);
begin
    if fnUsuarioObrigatorio() is null
       or coalesce(p_nmCidadeNova, '') = '' or not fnLugaresDoPai('CIDADE', v_ids, p_idEstado) then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnCorrigeLugares('CIDADE', v_ids, fnLoginSessao());
    update tbgCidade set nmCidade = p_nmCidadeNova, flHomologado = coalesce(p_flHomologado, false)
     where idCidade = p_Retorno;
end $$;

create or replace function SPCorrigeEstados(p_dsListaDeIDsEstadosAntigos varchar, p_nmEstadoNovo varchar,
                                            p_sgEstado varchar, p_flHomologado boolean, p_nmLoginConectado varchar,
                                            out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDsEstadosAntigos);
begin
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

create or replace function SPUtbgLogradouro_DefinePontoDeAtendimento(p_idLogradouro integer, p_idPontoAtendimento integer,
                                                                     p_nmLoginConectado varchar,
                                                                     inout p_Retorno integer default null)
language plpgsql as $$
declare
    v_anterior integer;
begin
    if fnUsuarioObrigatorio() is null then
        p_Retorno := -1;
        return;
    end if;
    if p_idPontoAtendimento is not null and not exists (select 1 from tbgFilial where idFilial = p_idPontoAtendimento) then
        raise exception 'Ponto de atendimento % não existe.', p_idPontoAtendimento;
    end if;
    select idPontoAtendimento into v_anterior from tbgLogradouro where idLogradouro = p_idLogradouro for update;
    if not found then
        raise exception 'Logradouro % não existe.', p_idLogradouro;
    end if;
    update tbgLogradouro set idPontoAtendimento = p_idPontoAtendimento where idLogradouro = p_idLogradouro;
    insert into tbgLogradouroPontoAtendimentoHistorico (idLogradouro, idPontoAtendimentoAnterior, idPontoAtendimentoNovo,
                                                        nmLoginConectado)
    values (p_idLogradouro, v_anterior, p_idPontoAtendimento, left(fnLoginSessao(), 20));
    p_Retorno := 0;
end $$;

create or replace function SPUtbgLogradouro_DefinePontoDeAtendimentoLista(p_dsListaDeIDs varchar,
                                                                          p_idPontoAtendimento integer,
                                                                          p_nmLoginConectado varchar,
                                                                          out p_Retorno integer)
language plpgsql as $$
declare
    v_ids integer[] := fnListaDeIds(p_dsListaDeIDs);
begin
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

-- ---------------------------------------------------------------- persons
create or replace function SPNUtbgPessoaFisica4(
    p_idPessoa integer, p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar,
    p_dtNascimento timestamp, p_dtFalecimento timestamp, p_cdCPF varchar, p_cdRG varchar, p_idEstadoCivil integer,
    p_idProfissao integer, p_idCidadeNascimento integer, p_idReligiao integer, p_dsApelido varchar,
    p_nmUsuarioConectado varchar, p_idTipoAposentadoria integer, p_cdFoneSMS varchar, p_dsNomeSocial varchar,
    p_idGenero smallint, out p_Retorno integer)
language plpgsql as $$
begin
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

-- The company registry records the display name of the user who altered it; a null digest keeps the
-- stored one, '' removes it.
create or replace function SPNUtbgPessoaJuridica(
    p_idPessoa integer, p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar,
    p_nmRazaoSocial varchar, p_cdCNPJ varchar, p_nmUsuarioConectado varchar, p_dsSenha varchar, p_dsEmailResponsavel varchar,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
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

-- ---------------------------------------------------------------- contract events, branch managers
create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean, p_idTipoEvento integer,
                                                 p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,
                                                 out p_idEventoContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_idContrato is null or coalesce(trim(p_dsSuma), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
    values (coalesce(p_dtEvento, localtimestamp), p_dsSuma, coalesce(p_flAvisar, false), p_idTipoEvento, p_idContrato,
            v_id, p_idMotivoCancelamento)
    returning idEventoContrato into p_idEventoContrato;
    p_Retorno := p_idEventoContrato;
end $$;

create or replace function SPIfolHistoricoGestores(inout p_idHistoricoGestores integer, p_dtHistorico timestamp,
                                                   p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into folHistoricoGestores (dtHistorico, idUsuario) values (coalesce(p_dtHistorico, localtimestamp), v_id)
    returning idHistoricoGestores into p_idHistoricoGestores;
    p_Retorno := p_idHistoricoGestores;
end $$;

-- ---------------------------------------------------------------- after-login notices
create or replace function SPItbgSolicitacaoHoraExtra(p_tempoSolicitado timestamp, p_idUsuarioSolicita integer,
                                                      p_idFilialSolicita integer, p_dsJustificativa varchar,
                                                      out p_idSolicitacao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_tempoSolicitado is null or coalesce(trim(p_dsJustificativa), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idStatus, idUsuarioSolicita, idFilialSolicita, dsJustificativa)
    values (p_tempoSolicitado, 1, v_id, p_idFilialSolicita, left(p_dsJustificativa, 300))
    returning idSolicitacao into p_idSolicitacao;
    p_Retorno := 1;
end $$;

create or replace function SPItbgMensagemLida(p_idUsuario integer, p_idMensagem integer, p_dtLeitura timestamp,
                                              out p_idMensagemLida integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null then
        p_Retorno := -1;
        return;
    end if;
    insert into tbgMensagemLida (idUsuario, idMensagem, dtLeitura)
    values (v_id, p_idMensagem, coalesce(p_dtLeitura, localtimestamp))
    on conflict (idUsuario, idMensagem) do nothing
    returning idMensagemLida into p_idMensagemLida;
    p_Retorno := 0;
end $$;
