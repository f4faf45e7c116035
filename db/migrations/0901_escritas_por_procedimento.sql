-- Writes the program made with plain statements become procedures (the workstation writes no table
-- directly), screens learn whether a password is stored without reading it, and the blocking levels
-- of the session monitor are computed without a temporary table.

-- ---------------------------------------------------------------- branches of a sales coordination
-- Links the ticked branches that are not linked yet and unlinks the unticked ones; others keep theirs.
create or replace function SPUcomCoordenacaoFilial(p_idCoordenacao integer, p_idFiliaisMarcadas integer[],
                                                   p_idFiliaisDesmarcadas integer[], out p_Retorno integer)
language plpgsql as $$
begin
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

-- ---------------------------------------------------------------- Castrelo town databases
-- Points the listed places of one town database (by their own key) at a place of the group's tree.
-- The table and columns come from fixed lists; the town database must be one of the four.
-- Returns the number of places changed.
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

-- ---------------------------------------------------------------- stored passwords
-- Whether a password is stored, for the screens that show a stand-in for it.
create or replace view vwUsuarioSenhaGravada as
    select U.idPessoa, U.dsSenha is not null as flSenhaGravada from segUsuario U;

create or replace view vwPessoaJuridicaSenhaGravada as
    select J.idPessoa, coalesce(trim(J.dsSenha), '') <> '' as flSenhaGravada from tbgPessoaJuridica J;

create or replace view vwEmpresaSenhaGravada as
    select E.idEmpresa, E.dsSenha is not null as flSenha, E.dsSenhaPosVenda is not null as flSenhaPosVenda,
           E.dsSenhaAssinatura is not null as flSenhaAssinatura
      from tbgEmpresa E;

-- A user's save keeps the stored digest when none is given (the screen never holds it).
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

-- Legal persons: a null digest keeps the stored one, '' removes it.
create or replace function SPNUtbgPessoaJuridica(
    p_idPessoa integer, p_nmPessoa varchar, p_flPessoaFisica boolean, p_cdTelefones varchar, p_dsEmail varchar,
    p_nmRazaoSocial varchar, p_cdCNPJ varchar, p_nmUsuarioConectado varchar, p_dsSenha varchar, p_dsEmailResponsavel varchar,
    out p_Retorno integer)
language plpgsql as $$
begin
    if coalesce(trim(p_nmPessoa), '') = '' or coalesce(trim(p_nmRazaoSocial), '') = '' or length(p_nmPessoa) > 50
       or coalesce(p_cdCNPJ, '') !~ '^([0-9]{14})?$' then
        p_Retorno := -1; return;
    end if;
    update tbgPessoa set nmPessoa = p_nmPessoa, flPessoaFisica = false, cdTelefones = p_cdTelefones, dsEmail = p_dsEmail,
           nmLoginAlteracao = p_nmUsuarioConectado, dtAlteracao = localtimestamp
     where idPessoa = p_idPessoa;
    if not found then p_Retorno := -1; return; end if;
    insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ, dsSenha, dsEmailResponsavel)
    values (p_idPessoa, p_nmRazaoSocial, p_cdCNPJ, nullif(p_dsSenha, ''), p_dsEmailResponsavel)
    on conflict (idPessoa) do update set nmRazaoSocial = excluded.nmRazaoSocial, cdCNPJ = excluded.cdCNPJ,
           dsSenha = case when p_dsSenha is null then tbgPessoaJuridica.dsSenha else excluded.dsSenha end,
           dsEmailResponsavel = excluded.dsEmailResponsavel;
    p_Retorno := p_idPessoa;
end $$;

-- ---------------------------------------------------------------- session monitor
-- Levels of the (session, blocker) pairs: 0 free, 1 head of a blocking chain, 2 and up the depth inside
-- a chain; a session whose chain does not reach a listed head gets 800. Computed in one query: a
-- temporary table here would be one the caller could have created beforehand.
create or replace function fnNiveisBloqueio(p_sessoes integer[], p_bloqueadores integer[])
returns table (session_id integer, nivel integer)
language sql stable as $$
    with recursive par as (
        select u.ord, u.sid, nullif(u.bloq, 0) as bloq
          from unnest(p_sessoes, p_bloqueadores) with ordinality as u (sid, bloq, ord)
    ), cadeia (ord, sid, niv) as (
        select p.ord, p.sid, case when exists (select 1 from par o where o.bloq = p.sid) then 1 else 0 end
          from par p
         where p.bloq is null
        union
        select f.ord, f.sid, c.niv + 1
          from cadeia c join par f on f.bloq = c.sid
         where c.niv between 1 and 798
    )
    select p.sid, coalesce((select min(c.niv) from cadeia c where c.ord = p.ord), 800)
      from par p
     order by p.ord
$$;

-- A session reported ended is gone: the end is awaited (up to 5 seconds) before answering, so a list
-- refreshed right after no longer shows it.
create or replace function SPFinalizaSessao(p_nnProcesso integer, p_flApenasCancela boolean, out p_Retorno integer)
language plpgsql security definer set search_path = public, pg_catalog, pg_temp as $$
declare
    v_idUsuario integer := fnUsuarioDaConexao();
begin
    if v_idUsuario is null or not fnPodeFinalizarSessoes(v_idUsuario) then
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
        p_Retorno := case when pg_terminate_backend(p_nnProcesso, 5000) then 0 else -2 end;
    end if;
end $$;
