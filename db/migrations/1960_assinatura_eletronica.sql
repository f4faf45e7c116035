-- Electronic signature sends: one row per send of a contract or pre-contract to ClickSign or ForSign,
-- written by the send dialogs through the three procedures below.

alter table cntContratoAssinatura alter column idContrato drop not null;
alter table cntContratoAssinatura
    add column if not exists cdContrato varchar(15),
    add column if not exists flPreContrato boolean not null default false,
    add column if not exists keyDocumento1 varchar(250),
    add column if not exists keyDocumento2 varchar(250),
    add column if not exists dsLinkContratoAssinado text,
    add column if not exists dsPATH varchar(250),
    add column if not exists dsFILENAME varchar(250),
    add column if not exists dsLinkCliente varchar(250),
    add column if not exists dsLinkVendedor varchar(250),
    add column if not exists dsLinkGerente varchar(250),
    add column if not exists dsLinkContrato varchar(250),
    add column if not exists keyCliente varchar(250),
    add column if not exists keyVendedor varchar(250),
    add column if not exists keyGerente varchar(250),
    add column if not exists dtAguardaAssinatura timestamp,
    add column if not exists dtCadastro timestamp,
    add column if not exists idUsuario integer,
    add column if not exists idVenda integer,
    add column if not exists idPlataforma integer,
    add column if not exists token text;

comment on column cntContratoAssinatura.idContrato is 'Contract sent; null for a pre-contract not yet converted.';
comment on column cntContratoAssinatura.keyDocumento1 is 'Document key at the service (ClickSign document, ForSign operation).';
comment on column cntContratoAssinatura.idPlataforma is 'Service of the send: 1 ClickSign, 2 ForSign.';
comment on column cntContratoAssinatura.token is 'Upload token of the service: nobody reads it.';

create index if not exists ix_cntContratoAssinatura_cd on cntContratoAssinatura (cdContrato, flPreContrato);

insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values ('public', 'cntContratoAssinatura', 'token')
on conflict do nothing;

select fnAdicionaRestricaoDeValor('cntcontratoassinatura'::regclass, 'dtstatus', 'data');
select fnAdicionaRestricaoDeValor('cntcontratoassinatura'::regclass, 'dtaguardaassinatura', 'data');
select fnAdicionaRestricaoDeValor('cntcontratoassinatura'::regclass, 'dtcadastro', 'data');
select fnAdicionaRestricaoDeValor('cntcontratoassinatura'::regclass, 'idplataforma', 'faixa', 1, 2);

do $$
begin
    if not exists (select 1 from pg_constraint where conrelid = 'cntcontratoassinatura'::regclass
                                                 and conname = 'fk_cntcontratoassinatura_usuario') then
        alter table cntContratoAssinatura add constraint fk_cntcontratoassinatura_usuario
            foreign key (idUsuario) references tbgPessoa (idPessoa);
    end if;
    if not exists (select 1 from pg_constraint where conrelid = 'cntcontratoassinatura'::regclass
                                                 and conname = 'fk_cntcontratoassinatura_venda') then
        alter table cntContratoAssinatura add constraint fk_cntcontratoassinatura_venda
            foreign key (idVenda) references comVenda (idVenda);
    end if;
end $$;

-- The row a send is about: the contract of the code (null for a pre-contract whose sale has no contract
-- yet) and the branch whose scope the user must hold. Refuses with a notice and returns false.
create or replace function fnAssinaturaAlvo(p_cdContrato varchar, p_flPreContrato boolean, p_idVenda integer,
                                            p_idContrato integer, out p_ok boolean, out p_idContratoAchado integer)
language plpgsql as $$
declare
    v_cd integer;
    v_filial integer;
begin
    p_ok := false;
    if not fnChecaPermissao(array[104240011, 104240010, 104240000, 107051017],
                            'Sem permissão para enviar contratos para assinatura eletrônica.') then
        return;
    end if;
    if coalesce(trim(p_cdContrato), '') !~ '^[0-9]{1,9}$' then
        perform fnAvisa('Contrato inválido para assinatura eletrônica.');
        return;
    end if;
    v_cd := trim(p_cdContrato)::integer;
    select C.idContrato, C.idFilial into p_idContratoAchado, v_filial
      from cntContrato C where C.cdContrato = v_cd order by C.idContrato desc limit 1;
    if p_idContrato is not null and p_idContrato is distinct from p_idContratoAchado then
        perform fnAvisa('O contrato informado não corresponde ao código enviado.');
        return;
    end if;
    if coalesce(p_flPreContrato, false) then
        select V.idFilial into v_filial
          from comVenda V
         where V.cdContrato = v_cd and not coalesce(V.flExcluida, false)
           and (p_idVenda is null or V.idVenda = p_idVenda)
         order by V.idVenda desc limit 1;
        if not found then
            perform fnAvisa('Pré-contrato não encontrado.');
            return;
        end if;
    elsif p_idContratoAchado is null then
        perform fnAvisa('Contrato não encontrado.');
        return;
    end if;
    if not fnChecaFilialEscopo(v_filial) then
        return;
    end if;
    p_ok := true;
end $$;

create or replace function fnInsereContratoAssinatura(p_idContrato integer, p_keyDocumento1 varchar, p_keyDocumento2 varchar,
    p_dsPATH varchar, p_dsFILENAME varchar, p_flPreContrato boolean, p_cdContrato varchar, p_idVenda integer,
    p_idPlataforma integer, p_token text) returns integer
language plpgsql as $$
declare
    v_alvo record;
    v_id integer;
begin
    select * into v_alvo from fnAssinaturaAlvo(p_cdContrato, p_flPreContrato, p_idVenda, p_idContrato);
    if not v_alvo.p_ok then
        return null;
    end if;
    if p_idPlataforma is not null and p_idPlataforma not in (1, 2) then
        perform fnAvisa('Plataforma de assinatura inválida.');
        return null;
    end if;
    insert into cntContratoAssinatura (idContrato, cdContrato, flPreContrato, keyDocumento1, keyDocumento2, dsPATH,
                                       dsFILENAME, dsStatus, dtStatus, dtCadastro, dtAguardaAssinatura, idUsuario,
                                       idVenda, idPlataforma, token)
    values (v_alvo.p_idContratoAchado, trim(p_cdContrato), coalesce(p_flPreContrato, false), p_keyDocumento1,
            p_keyDocumento2, p_dsPATH, p_dsFILENAME, 'ABERTO', localtimestamp, localtimestamp,
            localtimestamp + interval '1 month', fnUsuarioSessao(), p_idVenda, coalesce(p_idPlataforma, 1),
            nullif(p_token, ''))
    returning idContratoAssinatura into v_id;
    return v_id;
end $$;

-- Insert of the single-service dialog (ClickSign). Dates and author are the server's; the contract is the
-- one of the code.
create or replace function SPIcntContratoAssinatura(inout p_idContratoAssinatura integer, p_idContrato integer,
    p_keyDocumento1 varchar, p_keyDocumento2 varchar, p_dsLinkContratoAssinado text, p_dsPATH varchar,
    p_dsFILENAME varchar, p_dsLinkCliente varchar, p_dsLinkVendedor varchar, p_dsLinkGerente varchar,
    p_dsLinkContrato varchar, p_keyCliente varchar, p_keyVendedor varchar, p_keyGerente varchar,
    p_dtAguardaAssinatura timestamp, p_dtCadastro timestamp, p_idUsuario integer, p_flPreContrato boolean,
    p_cdContrato varchar, p_idVenda integer, inout p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    p_idContratoAssinatura := fnInsereContratoAssinatura(p_idContrato, p_keyDocumento1, p_keyDocumento2, p_dsPATH,
                                                         p_dsFILENAME, p_flPreContrato, p_cdContrato, p_idVenda, 1, null);
    if p_idContratoAssinatura is null then
        return;
    end if;
    if coalesce(p_dsLinkCliente, p_dsLinkVendedor, p_dsLinkGerente, p_dsLinkContrato, p_keyCliente, p_keyVendedor,
                p_keyGerente, p_dsLinkContratoAssinado) is not null then
        update cntContratoAssinatura
           set dsLinkContratoAssinado = p_dsLinkContratoAssinado, dsLinkCliente = p_dsLinkCliente,
               dsLinkVendedor = p_dsLinkVendedor, dsLinkGerente = p_dsLinkGerente, dsLinkContrato = p_dsLinkContrato,
               keyCliente = p_keyCliente, keyVendedor = p_keyVendedor, keyGerente = p_keyGerente
         where idContratoAssinatura = p_idContratoAssinatura;
    end if;
    p_Retorno := 0;
end $$;

-- Insert of the two-service dialog: the same with the service and its upload token.
create or replace function SPIcntContratoAssinatura2(inout p_idContratoAssinatura integer, p_idContrato integer,
    p_keyDocumento1 varchar, p_keyDocumento2 varchar, p_dsLinkContratoAssinado text, p_dsPATH varchar,
    p_dsFILENAME varchar, p_dsLinkCliente varchar, p_dsLinkVendedor varchar, p_dsLinkGerente varchar,
    p_dsLinkContrato varchar, p_keyCliente varchar, p_keyVendedor varchar, p_keyGerente varchar,
    p_dtAguardaAssinatura timestamp, p_dtCadastro timestamp, p_idUsuario integer, p_flPreContrato boolean,
    p_cdContrato varchar, p_idVenda integer, p_idPlataforma integer, p_token text, inout p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if p_idPlataforma is null then
        perform fnAvisa('Plataforma de assinatura inválida.');
        return;
    end if;
    p_idContratoAssinatura := fnInsereContratoAssinatura(p_idContrato, p_keyDocumento1, p_keyDocumento2, p_dsPATH,
                                                         p_dsFILENAME, p_flPreContrato, p_cdContrato, p_idVenda,
                                                         p_idPlataforma, p_token);
    if p_idContratoAssinatura is null then
        return;
    end if;
    if coalesce(p_dsLinkCliente, p_dsLinkVendedor, p_dsLinkGerente, p_dsLinkContrato, p_keyCliente, p_keyVendedor,
                p_keyGerente, p_dsLinkContratoAssinado) is not null then
        update cntContratoAssinatura
           set dsLinkContratoAssinado = p_dsLinkContratoAssinado, dsLinkCliente = p_dsLinkCliente,
               dsLinkVendedor = p_dsLinkVendedor, dsLinkGerente = p_dsLinkGerente, dsLinkContrato = p_dsLinkContrato,
               keyCliente = p_keyCliente, keyVendedor = p_keyVendedor, keyGerente = p_keyGerente
         where idContratoAssinatura = p_idContratoAssinatura;
    end if;
    p_Retorno := 0;
end $$;

-- Keys and links of a send: a Null leaves its column as it is. Only the author of the send, on a row
-- still open, within the user's branches.
create or replace function SPUcntContratoAssinatura_Keys(p_idContratoAssinatura integer, p_keyDocumento1 varchar,
    p_keyDocumento2 varchar, p_dsLinkContratoAssinado text, p_dsLinkCliente varchar, p_dsLinkVendedor varchar,
    p_dsLinkGerente varchar, p_dsLinkContrato varchar, p_keyCliente varchar, p_keyVendedor varchar,
    p_keyGerente varchar, inout p_Retorno integer)
language plpgsql as $$
declare
    v_linha cntContratoAssinatura%rowtype;
    v_alvo record;
begin
    p_Retorno := -1;
    select * into v_linha from cntContratoAssinatura where idContratoAssinatura = p_idContratoAssinatura for update;
    if not found then
        perform fnAvisa('Envio de assinatura não encontrado.');
        return;
    end if;
    select * into v_alvo from fnAssinaturaAlvo(v_linha.cdContrato, v_linha.flPreContrato, v_linha.idVenda, null);
    if not v_alvo.p_ok then
        return;
    end if;
    if v_linha.idUsuario is distinct from fnUsuarioSessao() then
        perform fnAvisa('Somente quem enviou o contrato para assinatura pode gravar suas chaves.');
        return;
    end if;
    if coalesce(v_linha.dsStatus, 'ABERTO') <> 'ABERTO' then
        perform fnAvisa('Este envio de assinatura não está mais aberto.');
        return;
    end if;
    update cntContratoAssinatura
       set keyDocumento1 = coalesce(p_keyDocumento1, keyDocumento1),
           keyDocumento2 = coalesce(p_keyDocumento2, keyDocumento2),
           dsLinkContratoAssinado = coalesce(p_dsLinkContratoAssinado, dsLinkContratoAssinado),
           dsLinkCliente = coalesce(p_dsLinkCliente, dsLinkCliente),
           dsLinkVendedor = coalesce(p_dsLinkVendedor, dsLinkVendedor),
           dsLinkGerente = coalesce(p_dsLinkGerente, dsLinkGerente),
           dsLinkContrato = coalesce(p_dsLinkContrato, dsLinkContrato),
           keyCliente = coalesce(p_keyCliente, keyCliente),
           keyVendedor = coalesce(p_keyVendedor, keyVendedor),
           keyGerente = coalesce(p_keyGerente, keyGerente)
     where idContratoAssinatura = p_idContratoAssinatura;
    p_Retorno := 0;
end $$;

-- A company's mailbox password: the signature mailbox also for a user who may send contracts for signature.
create or replace function fnSenhaEmpresa(p_idEmpresa integer, p_dsCaixa varchar, p_chave varchar) returns varchar
language plpgsql stable as $$
declare
    v text;
begin
    if upper(p_dsCaixa) = 'ASSINATURA' then
        if not fnChecaPermissao(array[102031000, 105020000, 192500001, 104240011, 104240010, 104240000, 107051017],
                                'Sem permissão para enviar e-mails da empresa.') then
            return null;
        end if;
    elsif not fnChecaPermissao(array[102031000, 105020000, 192500001], 'Sem permissão para enviar e-mails da empresa.') then
        return null;
    end if;
    select case upper(p_dsCaixa) when 'PAGAMENTOS' then dsSenha when 'POSVENDA' then dsSenhaPosVenda
                                 when 'ASSINATURA' then dsSenhaAssinatura end
      into v from tbgEmpresa where idEmpresa = p_idEmpresa;
    if v is null then
        return null;
    end if;
    return pgp_sym_decrypt(dearmor(v), p_chave);
end $$;

insert into segRotinaPrograma (nmRotina) values
    ('spicntcontratoassinatura'), ('spicntcontratoassinatura2'), ('spucntcontratoassinatura_keys')
on conflict do nothing;
insert into segRotinaInterna (nmRotina) values ('fnassinaturaalvo'), ('fninserecontratoassinatura')
on conflict do nothing;

