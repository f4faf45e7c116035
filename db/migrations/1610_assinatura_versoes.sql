-- Releases are signed with an Ed25519 key that never comes here: the version keeps the signature of its
-- installer (base64 of the 64 bytes), written with the installer's SHA-256 when the release uploads it.
-- The program checks it against the public key installed beside the executable before running anything.
alter table segVersaoSistema add column if not exists dsAssinaturaInstalador varchar(100);

-- The procedure that records the uploaded installer now takes its signature too (same name, the
-- previous parameters first): a digest is never recorded without the signature of the same file.
drop function if exists SPUSegVersaoSistema_Sha256(integer, varchar);
create or replace function SPUSegVersaoSistema_Sha256(p_idVersaoSistema integer, p_dsSha256Instalador varchar,
                                                       p_dsAssinaturaInstalador varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105011000], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_dsSha256Instalador is null or p_dsSha256Instalador !~ '^[0-9a-f]{64}$' then
        perform fnAvisa('O SHA-256 do instalador não é válido.');
        p_Retorno := -1;
        return;
    end if;
    -- An Ed25519 signature is 64 bytes: 88 characters of base64.
    if p_dsAssinaturaInstalador is null or p_dsAssinaturaInstalador !~ '^[A-Za-z0-9+/]{86}==$' then
        perform fnAvisa('A assinatura do instalador não é válida.');
        p_Retorno := -1;
        return;
    end if;
    update segVersaoSistema
       set dsSha256Instalador = p_dsSha256Instalador, dsAssinaturaInstalador = p_dsAssinaturaInstalador
     where idVersaoSistema = p_idVersaoSistema;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spusegversaosistema_sha256') on conflict do nothing;
