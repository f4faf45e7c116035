-- The outside parties' secrets (storage keys, the agency's FTP password, the e-signature tokens and mailbox
-- password, the partners' credentials, the key of the encrypted mailbox passwords and card numbers) live on
-- the server as secret parameters, no longer in the workstations' "Config.ini". Each one is given out only
-- to a user who may run an action that needs it; the parameter registry (or the first login of a user who
-- may change parameters, moving a workstation's old setting) writes it: the administrator includes in the
-- registry a parameter of the secret's name and types its value, which never stays in cntParametro.

create table if not exists segSegredoExterno (
    nmSecao varchar(60) not null,
    nmChave varchar(60) not null,
    nmParametro varchar(150) not null unique,
    cdAcoes integer[] not null,
    dsRecusa varchar(200) not null,
    vlTexto varchar(4000),
    primary key (nmSecao, nmChave)
);
insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values ('public', 'segSegredoExterno', 'vlTexto')
on conflict do nothing;

insert into segSegredoExterno (nmSecao, nmChave, nmParametro, cdAcoes, dsRecusa) values
    ('Armazenamento', 'ChaveDeAcesso', 'ARMAZENAMENTO - CHAVE DE ACESSO',
     '{}', 'Sem permissão para usar o armazenamento na nuvem.'),
    ('Armazenamento', 'ChaveSecreta', 'ARMAZENAMENTO - CHAVE SECRETA',
     '{}', 'Sem permissão para usar o armazenamento na nuvem.'),
    ('CENTERCOB', 'Senha', 'CENTERCOB - SENHA FTP',
     '{119010000, 119020000}', 'Sem permissão para enviar ou receber arquivos de cobrança.'),
    ('AssinaturaEletronica', 'TokenClickSign', 'ASSINATURA ELETRONICA - TOKEN CLICKSIGN',
     '{104240011, 104240010, 104240000, 107051017}', 'Sem permissão para usar a assinatura eletrônica.'),
    ('AssinaturaEletronica', 'TokenDownloadClickSign', 'ASSINATURA ELETRONICA - TOKEN DOWNLOAD CLICKSIGN',
     '{104240011, 104240010, 104240000, 107051017}', 'Sem permissão para usar a assinatura eletrônica.'),
    ('AssinaturaEletronica', 'ChaveForSign', 'ASSINATURA ELETRONICA - CHAVE FORSIGN',
     '{104240011, 104240010, 104240000, 107051017}', 'Sem permissão para usar a assinatura eletrônica.'),
    ('AssinaturaEletronica', 'SenhaCaixaPostal', 'ASSINATURA ELETRONICA - SENHA CAIXA POSTAL',
     '{104240011, 104240010, 104240000, 107051017, 102031000, 105020000, 192500001}',
     'Sem permissão para usar a assinatura eletrônica.'),
    ('ParceiroSVA', 'ClientSecret', 'PARCEIRO SVA - CLIENT SECRET',
     '{102031000, 109000234, 109000235, 109000254}', 'Sem permissão para registrar serviços no parceiro de SVA.'),
    ('Telemedicina', 'Senha', 'TELEMEDICINA - SENHA',
     '{102031000, 109000234, 109000235, 109000254}', 'Sem permissão para registrar clientes na telemedicina.'),
    ('IntegracaoDrogaSil', 'Token', 'INTEGRACAO DROGASIL - TOKEN',
     '{109000230}', 'Sem permissão para gerar o arquivo da rede de farmácias.'),
    ('Segredos', 'Chave', 'SEGREDOS - CHAVE',
     '{102017001, 102017002, 106060009, 119010000, 102031000, 105020000, 192500001, 104240011, 104240010, 104240000,
       107051017}',
     'Sem permissão para ler senhas ou cartões guardados.')
on conflict (nmSecao, nmChave) do update set nmParametro = excluded.nmParametro, cdAcoes = excluded.cdAcoes,
                                         dsRecusa = excluded.dsRecusa;

-- A parameter of the registry named as one of these secrets keeps only its name: the value typed goes to
-- the secret's row (an empty one keeps the stored secret). The card gateway's secret parameters as before.
create or replace function tgParametroSecreto() returns trigger
language plpgsql as $$
begin
    if exists (select 1 from segParametroSecreto S where S.idParametro = new.idParametro) then
        if coalesce(trim(new.vlTexto), '') <> '' then
            update segParametroSecreto set vlTexto = new.vlTexto where idParametro = new.idParametro;
        end if;
        new.vlTexto := null;
    elsif exists (select 1 from segSegredoExterno E where upper(E.nmParametro) = upper(trim(new.nmParametro))) then
        if coalesce(nullif(trim(new.vlTexto), ''), trim(new.vlMemo), '') <> '' then
            update segSegredoExterno set vlTexto = coalesce(nullif(trim(new.vlTexto), ''), trim(new.vlMemo))
             where upper(nmParametro) = upper(trim(new.nmParametro));
        end if;
        new.vlTexto := null;
        new.vlMemo := null;
    end if;
    return new;
end $$;

-- A secret of an outside party, for a user who may run an action that needs it; null when none is stored.
-- An empty list of codes (the storage keys, which every screen that keeps or opens a stored file needs)
-- gives it to any user of the program.
create or replace function fnSegredoExterno(p_nmSecao varchar, p_nmChave varchar) returns varchar
language plpgsql stable as $$
declare
    r segSegredoExterno%rowtype;
begin
    select * into r from segSegredoExterno S
     where lower(S.nmSecao) = lower(trim(p_nmSecao)) and lower(S.nmChave) = lower(trim(p_nmChave));
    if not found then
        raise exception using errcode = '22023', message = 'Segredo desconhecido: [' || coalesce(p_nmSecao, '') || '] '
                                                              || coalesce(p_nmChave, '') || '.';
    end if;
    if fnUsuarioObrigatorio() is null
       or (cardinality(r.cdAcoes) > 0 and not fnChecaPermissao(r.cdAcoes, r.dsRecusa)) then
        raise exception using errcode = '42501', message = r.dsRecusa;
    end if;
    return nullif(trim(r.vlTexto), '')::varchar;
end $$;

-- Moves a workstation's old setting to the server: written when the server holds none (a stored one stays:
-- an old workstation never replaces it). 1 written, 0 kept the stored one, -1 refused.
create or replace function fnGuardaSegredoExterno(p_nmSecao varchar, p_nmChave varchar, p_vlTexto varchar)
returns integer
language plpgsql as $$
declare
    r segSegredoExterno%rowtype;
begin
    if not fnChecaPermissao(array[104030002, 109000228], 'Sem permissão para Alterar nesta janela!') then
        return -1;
    end if;
    select * into r from segSegredoExterno S
     where lower(S.nmSecao) = lower(trim(p_nmSecao)) and lower(S.nmChave) = lower(trim(p_nmChave))
       for update;
    if not found or coalesce(trim(p_vlTexto), '') = '' then
        return -1;
    end if;
    if coalesce(trim(r.vlTexto), '') <> '' then
        return 0;
    end if;
    update segSegredoExterno set vlTexto = trim(p_vlTexto) where nmSecao = r.nmSecao and nmChave = r.nmChave;
    return 1;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnsegredoexterno'), ('fnguardasegredoexterno') on conflict do nothing;
