-- A refusal never shows a secret. A table's own check that refuses a row answers with the row itself
-- ("Failing row contains (...)") to the client and to the server's log, secrets and all; a unique key's
-- refusal shows the key. The server leaves that detail out for a table under row security (also for its
-- owner, when the security is forced): every table with a secret column gets it, with one policy that lets
-- every role do what its grants already allow. The procedures that write such rows check their values
-- first, in their own words.

create or replace function fnGuardaLinhasSecretas() returns void
language plpgsql as $$
declare
    r record;
begin
    for r in select distinct n.nspname, c.relname
               from segColunaSecreta S
               join pg_namespace n on n.nspname = lower(S.nmEsquema)
               join pg_class c on c.relnamespace = n.oid and c.relname = lower(S.nmTabela) and c.relkind in ('r', 'p') loop
        if not exists (select 1 from pg_policy P join pg_class c on c.oid = P.polrelid
                        join pg_namespace n on n.oid = c.relnamespace
                        where n.nspname = r.nspname and c.relname = r.relname and P.polname = 'linhas_como_os_direitos') then
            execute format('create policy linhas_como_os_direitos on %I.%I using (true) with check (true)', r.nspname, r.relname);
        end if;
        execute format('alter table %I.%I enable row level security', r.nspname, r.relname);
        execute format('alter table %I.%I force row level security', r.nspname, r.relname);
    end loop;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnguardalinhassecretas') on conflict do nothing;
select fnGuardaLinhasSecretas();

-- The reader's rights again: the signature platform's upload token came after they were given.
select fnDireitosDoLeitor();

create or replace function SPIcntRecorrencia(p_idContrato integer, p_dsCustomerId varchar, p_dsTokenCartao varchar,
                                             p_cdNumeroCartao varchar, p_nmTitularCartao varchar,
                                             p_dtValidadeCartao date, p_dtInicio date, p_dtFim date,
                                             p_vlRecorrencia numeric, p_qtRecorrencia integer, p_idFilial integer,
                                             out p_idRecorrencia integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeGravarRecorrencia() then
        return;
    end if;
    v_erro := coalesce(fnValidaData(p_dtValidadeCartao, 'Validade do cartão'), fnValidaData(p_dtInicio, 'Data de início'),
                       fnValidaData(p_dtFim, 'Data de fim'), fnValidaValorMonetario(p_vlRecorrencia, 'Valor da recorrência'),
                       case when p_qtRecorrencia < 0 then 'A quantidade de cobranças não pode ser negativa.' end,
                       case when p_dtFim < p_dtInicio then 'A data de fim não pode ser anterior à de início.' end,
                       case when length(p_dsTokenCartao) > 30 or length(p_dsCustomerId) > 30 or length(p_cdNumeroCartao) > 4
                                 or length(p_nmTitularCartao) > 26
                            then 'Os dados do cartão vieram maiores do que o previsto.' end);
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    insert into cntRecorrencia (idContrato, dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao,
                                dtValidadeCartao, dtInicio, dtFim, vlRecorrencia, qtRecorrencia, dtGeracao, idFilial,
                                idUsuario)
    values (p_idContrato, p_dsCustomerId, p_dsTokenCartao, p_cdNumeroCartao, p_nmTitularCartao, p_dtValidadeCartao,
            p_dtInicio, p_dtFim, p_vlRecorrencia, p_qtRecorrencia, localtimestamp, nullif(p_idFilial, 0),
            fnUsuarioSessao())
    returning idRecorrencia into p_idRecorrencia;
    p_Retorno := p_idRecorrencia;
end $$;
