-- The outside parties' secrets (storage keys, the agency's FTP password, the e-signature tokens and mailbox
-- password, the partners' credentials, the key of the encrypted mailbox passwords and card numbers) live on
-- the server as secret parameters, no longer in the workstations' "Config.ini". Each one is given out only
-- to a user who may run an action that needs it; the parameter registry (or the first login of a user who
-- may change parameters, moving a workstation's old setting) writes it.

create table if not exists segSegredoExterno (
    nmSecao varchar(60) not null,
    nmChave varchar(60) not null,
    idParametro integer not null unique references cntParametro (idParametro),
    cdAcoes integer[] not null,
    dsRecusa varchar(200) not null,
    primary key (nmSecao, nmChave)
);

do $$
declare
    r record;
    v_id integer;
begin
    for r in select * from (values
        ('Armazenamento', 'ChaveDeAcesso', 'ARMAZENAMENTO - CHAVE DE ACESSO',
         '{}'::integer[], 'Sem permissão para usar o armazenamento na nuvem.'),
        ('Armazenamento', 'ChaveSecreta', 'ARMAZENAMENTO - CHAVE SECRETA',
         '{}'::integer[], 'Sem permissão para usar o armazenamento na nuvem.'),
        ('CENTERCOB', 'Senha', 'CENTERCOB - SENHA FTP',
         array[119010000, 119020000], 'Sem permissão para enviar ou receber arquivos de cobrança.'),
        ('AssinaturaEletronica', 'TokenClickSign', 'ASSINATURA ELETRONICA - TOKEN CLICKSIGN',
         array[104240011, 104240010, 104240000, 107051017], 'Sem permissão para usar a assinatura eletrônica.'),
        ('AssinaturaEletronica', 'TokenDownloadClickSign', 'ASSINATURA ELETRONICA - TOKEN DOWNLOAD CLICKSIGN',
         array[104240011, 104240010, 104240000, 107051017], 'Sem permissão para usar a assinatura eletrônica.'),
        ('AssinaturaEletronica', 'ChaveForSign', 'ASSINATURA ELETRONICA - CHAVE FORSIGN',
         array[104240011, 104240010, 104240000, 107051017], 'Sem permissão para usar a assinatura eletrônica.'),
        ('AssinaturaEletronica', 'SenhaCaixaPostal', 'ASSINATURA ELETRONICA - SENHA CAIXA POSTAL',
         array[104240011, 104240010, 104240000, 107051017, 102031000, 105020000, 192500001],
         'Sem permissão para usar a assinatura eletrônica.'),
        ('ParceiroSVA', 'ClientSecret', 'PARCEIRO SVA - CLIENT SECRET',
         array[102031000, 109000234, 109000235, 109000254], 'Sem permissão para registrar serviços no parceiro de SVA.'),
        ('Telemedicina', 'Senha', 'TELEMEDICINA - SENHA',
         array[102031000, 109000234, 109000235, 109000254], 'Sem permissão para registrar clientes na telemedicina.'),
        ('IntegracaoDrogaSil', 'Token', 'INTEGRACAO DROGASIL - TOKEN',
         array[109000230], 'Sem permissão para gerar o arquivo da rede de farmácias.'),
        ('Segredos', 'Chave', 'SEGREDOS - CHAVE',
         array[102017001, 102017002, 106060009, 119010000, 102031000, 105020000, 192500001],
         'Sem permissão para ler senhas ou cartões guardados.')
    ) as v (nmSecao, nmChave, nmParametro, cdAcoes, dsRecusa)
    loop
        select P.idParametro into v_id from cntParametro P where P.nmParametro = r.nmParametro order by P.idParametro limit 1;
        if v_id is null then
            insert into cntParametro (nmParametro, dsParametro)
            values (r.nmParametro, 'Segredo do Config.ini [' || r.nmSecao || '] ' || r.nmChave || ', guardado no servidor.')
            returning idParametro into v_id;
        end if;
        insert into segParametroSecreto (idParametro) values (v_id) on conflict do nothing;
        update cntParametro set vlTexto = null where idParametro = v_id;
        insert into segSegredoExterno (nmSecao, nmChave, idParametro, cdAcoes, dsRecusa)
        values (r.nmSecao, r.nmChave, v_id, r.cdAcoes, r.dsRecusa)
        on conflict (nmSecao, nmChave) do update set idParametro = excluded.idParametro, cdAcoes = excluded.cdAcoes,
                                                 dsRecusa = excluded.dsRecusa;
    end loop;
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
    return (select nullif(trim(S.vlTexto), '')::varchar from segParametroSecreto S where S.idParametro = r.idParametro);
end $$;

-- Moves a workstation's old setting to the server: written when the server holds none (a stored one stays:
-- an old workstation never replaces it). 1 written, 0 kept the stored one, -1 refused.
create or replace function fnGuardaSegredoExterno(p_nmSecao varchar, p_nmChave varchar, p_vlTexto varchar)
returns integer
language plpgsql as $$
declare
    v_id integer;
begin
    if not fnChecaPermissao(array[104030002, 109000228], 'Sem permissão para Alterar nesta janela!') then
        return -1;
    end if;
    select S.idParametro into v_id from segSegredoExterno S
     where lower(S.nmSecao) = lower(trim(p_nmSecao)) and lower(S.nmChave) = lower(trim(p_nmChave));
    if v_id is null or coalesce(trim(p_vlTexto), '') = '' then
        return -1;
    end if;
    if exists (select 1 from segParametroSecreto S where S.idParametro = v_id and coalesce(trim(S.vlTexto), '') <> '') then
        return 0;
    end if;
    update segParametroSecreto set vlTexto = trim(p_vlTexto) where idParametro = v_id;
    return 1;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnsegredoexterno'), ('fnguardasegredoexterno') on conflict do nothing;
