-- Systems and their published versions: the data of the automatic update and of the release procedure.


-- The table may have been created elsewhere with fewer columns.
create index if not exists ix_segVersaoSistema_sistema on segVersaoSistema (idSistema);

-- Parts 0..99 of a version give the eight-digit comparable value (1.2.13.4 -> 01021304).
create or replace function fnVersaoComparavel(p_v1 integer, p_v2 integer, p_v3 integer, p_v4 integer)
returns integer language sql immutable as $$
    select case when p_v1 between 0 and 99 and p_v2 between 0 and 99 and p_v3 between 0 and 99 and p_v4 between 0 and 99
                then p_v1 * 1000000 + p_v2 * 10000 + p_v3 * 100 + p_v4 end
$$;

do $$
begin
    if not exists (select 1 from pg_constraint where conname = 'ck_segversaosistema_partes') then
        alter table segVersaoSistema add constraint ck_segversaosistema_partes
            check (nnVersao1 between 0 and 99 and nnVersao2 between 0 and 99
               and nnVersao3 between 0 and 99 and nnVersao4 between 0 and 99);
    end if;
end $$;

create or replace function SPIsegSistema(
    p_nmSistema varchar, p_dsAtualizacao text, p_dtLancamento timestamp, p_nnVersao varchar, p_nnVersaoMinima varchar,
    p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar, p_dsParametros varchar,
    p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_flAtiva boolean, p_flExibirNoPortal boolean, p_flWeb boolean,
    p_flWindows boolean, out p_idSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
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

-- A system with versions, groups or operations is kept: deleting it would orphan them.
create or replace function SPDsegSistema(p_idSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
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

-- Installer addresses and parameters are written only when given; an alteration keeps the stored ones otherwise.
create or replace function SPUSegVersaoSistema(
    p_idVersaoSistema integer, p_dsVersao text, p_dtLancamento timestamp, p_flAtiva boolean, p_flVersaoMinima boolean,
    p_nnVersao1 integer, p_nnVersao2 integer, p_nnVersao3 integer, p_nnVersao4 integer,
    p_dsArquivoOrigem1 varchar, p_dsArquivoOrigem2 varchar, p_dsArquivoDestino varchar, p_dsParametros varchar,
    p_dsWebOrigem1 varchar, p_dsWebOrigem2 varchar, p_idSistema integer, inout p_Retorno integer)
language plpgsql as $$
begin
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

-- The minimum version is never deleted nor deactivated.
create or replace function SPDSegVersaoSistema(p_idVersaoSistema integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from segVersaoSistema where idVersaoSistema = p_idVersaoSistema and not flVersaoMinima;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPUSegVersaoSistema_flAtiva(p_idVersaoSistema integer, p_flAtiva boolean,
                                                        out p_Retorno integer)
language plpgsql as $$
begin
    update segVersaoSistema set flAtiva = coalesce(p_flAtiva, false)
     where idVersaoSistema = p_idVersaoSistema and (coalesce(p_flAtiva, false) or not flVersaoMinima);
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPUSegVersaoSistema_flVersaoMinima(p_idVersaoSistema integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idSistema integer;
begin
    select idSistema into v_idSistema from segVersaoSistema where idVersaoSistema = p_idVersaoSistema;
    if v_idSistema is null then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set flVersaoMinima = (idVersaoSistema = p_idVersaoSistema)
     where idSistema = v_idSistema;
    p_Retorno := 0;
end $$;

-- The installer's SHA-256, recorded when the release uploads it.
create or replace function SPUSegVersaoSistema_Sha256(p_idVersaoSistema integer, p_dsSha256Instalador varchar,
                                                       out p_Retorno integer)
language plpgsql as $$
begin
    if p_dsSha256Instalador is null or p_dsSha256Instalador !~ '^[0-9a-f]{64}$' then
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema set dsSha256Instalador = p_dsSha256Instalador where idVersaoSistema = p_idVersaoSistema;
    p_Retorno := case when found then 0 else -1 end;
end $$;
