-- Secrets nobody reads: the card gateway's merchant id and key and the stored card tokens. A routine gives
-- one out only to a user who may run the action that needs it (the card gateway's calls), and a company's
-- mailbox password only to a user who may send the mail that needs it.

-- Card tokens: unreadable columns.
insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values
    ('public', 'cntRecorrencia', 'dsTokenCartao'),
    ('public', 'cntVendaDireta', 'dsTokenCartao')
on conflict do nothing;

-- Parameters whose value is a secret: the value lives here, and cntParametro keeps the row without it.
create table if not exists segParametroSecreto (
    idParametro integer primary key,
    vlTexto varchar(4000)
);
insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values ('public', 'segParametroSecreto', 'vlTexto')
on conflict do nothing;

insert into segParametroSecreto (idParametro, vlTexto)
select P.idParametro, P.vlTexto from cntParametro P where P.idParametro in (1233, 1234)
on conflict do nothing;
insert into segParametroSecreto (idParametro) values (1233), (1234) on conflict do nothing;

-- A value written to a secret parameter (by any screen or procedure) goes to the secret table; an empty
-- one keeps the stored secret.
create or replace function tgParametroSecreto() returns trigger
language plpgsql as $$
begin
    if exists (select 1 from segParametroSecreto S where S.idParametro = new.idParametro) then
        if coalesce(trim(new.vlTexto), '') <> '' then
            update segParametroSecreto set vlTexto = new.vlTexto where idParametro = new.idParametro;
        end if;
        new.vlTexto := null;
    end if;
    return new;
end $$;
drop trigger if exists tgParametroSecreto on cntParametro;
create trigger tgParametroSecreto before insert or update on cntParametro
    for each row execute function tgParametroSecreto();
update cntParametro set vlTexto = null where idParametro in (select idParametro from segParametroSecreto);

-- Who may call the card gateway: whoever may make or cancel a card recurrence.
create or replace function fnPodeUsarGatewayCartao() returns boolean
language plpgsql as $$
begin
    return fnChecaPermissao(array[193000003, 106020000, 102031010, 102031023, 193000004, 109000017, 102031014],
                            'Sem permissão para usar o gateway de cartões.');
end $$;

-- The card gateway's addresses and credentials.
create or replace function fnParametrosGatewayCartao()
returns table (urlApi varchar, urlTransacao varchar, merchantId varchar, merchantKey varchar)
language plpgsql as $$
begin
    if not fnPodeUsarGatewayCartao() then
        raise exception using errcode = '42501', message = 'Sem permissão para usar o gateway de cartões.';
    end if;
    return query
        select (select trim(P.vlTexto)::varchar from cntParametro P where P.idParametro = 1230 and P.nmParametro like 'MAXIPAGO%'),
               (select trim(P.vlTexto)::varchar from cntParametro P where P.idParametro = 1231 and P.nmParametro like 'MAXIPAGO%'),
               (select trim(S.vlTexto)::varchar from segParametroSecreto S join cntParametro P on P.idParametro = S.idParametro
                 where S.idParametro = 1233 and P.nmParametro like 'MAXIPAGO%'),
               (select trim(S.vlTexto)::varchar from segParametroSecreto S join cntParametro P on P.idParametro = S.idParametro
                 where S.idParametro = 1234 and P.nmParametro like 'MAXIPAGO%');
end $$;

-- The stored card token of a recurrence or of a direct card sale, for the gateway call that needs it.
create or replace function fnTokenCartaoRecorrencia(p_idRecorrencia integer) returns varchar
language plpgsql as $$
begin
    if p_idRecorrencia is null then
        return null;
    end if;
    if not fnPodeUsarGatewayCartao() then
        raise exception using errcode = '42501', message = 'Sem permissão para usar o gateway de cartões.';
    end if;
    return (select R.dsTokenCartao from cntRecorrencia R where R.idRecorrencia = p_idRecorrencia);
end $$;

create or replace function fnTokenCartaoVendaDireta(p_idVendaDireta integer) returns varchar
language plpgsql as $$
begin
    if p_idVendaDireta is null then
        return null;
    end if;
    if not fnPodeUsarGatewayCartao() then
        raise exception using errcode = '42501', message = 'Sem permissão para usar o gateway de cartões.';
    end if;
    return (select V.dsTokenCartao from cntVendaDireta V where V.idVendaDireta = p_idVendaDireta);
end $$;

-- A company's mailbox password, for a user who may send the mail of the contract window, of the contract
-- printing or of the links screen.
create or replace function fnSenhaEmpresa(p_idEmpresa integer, p_dsCaixa varchar, p_chave varchar) returns varchar
language plpgsql stable as $$
declare
    v text;
begin
    if not fnChecaPermissao(array[102031000, 105020000, 192500001], 'Sem permissão para enviar e-mails da empresa.') then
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
    ('fnparametrosgatewaycartao'), ('fntokencartaorecorrencia'), ('fntokencartaovendadireta')
on conflict do nothing;
insert into segRotinaInterna (nmRotina) values ('fnpodeusargatewaycartao') on conflict do nothing;
