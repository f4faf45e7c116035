-- Names and identity documents as wide as the screens accept them: a coverage beneficiary of a sale keeps
-- a name of up to 150 letters and an RG of up to 50, and the person made from it in the contract keeps
-- that RG. Longer input is refused with a notice instead of being cut.

-- ---------------------------------------------------------------- views over the persons, saved and dropped
create temporary table vistasDaPessoa (nivel integer, oid oid, nome text, definicao text, acl aclitem[],
                                       comentario text) on commit drop;
create temporary table colunasDaPessoa (nome text, coluna text, acl aclitem[]) on commit drop;
do $$
declare
    v_nivel integer := 0;
    v_n integer;
begin
    insert into vistasDaPessoa
    select distinct 0, c.oid, format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid), c.relacl,
           obj_description(c.oid, 'pg_class')
      from pg_depend d join pg_rewrite r on r.oid = d.objid join pg_class c on c.oid = r.ev_class
      join pg_namespace n on n.oid = c.relnamespace
     where d.refobjid = 'tbgpessoafisica'::regclass and c.oid <> 'tbgpessoafisica'::regclass and c.relkind = 'v';
    loop
        v_nivel := v_nivel + 1;
        insert into vistasDaPessoa
        select distinct v_nivel, c.oid, format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid), c.relacl,
               obj_description(c.oid, 'pg_class')
          from vistasDaPessoa t
          join pg_depend d on d.refobjid = t.oid
          join pg_rewrite r on r.oid = d.objid join pg_class c on c.oid = r.ev_class
          join pg_namespace n on n.oid = c.relnamespace
         where t.nivel = v_nivel - 1 and c.oid <> t.oid and c.relkind = 'v';
        get diagnostics v_n = row_count;
        exit when v_n = 0 or v_nivel > 20;
    end loop;
    insert into colunasDaPessoa
    select distinct t.nome, a.attname, a.attacl
      from vistasDaPessoa t join pg_attribute a on a.attrelid = t.oid
     where a.attacl is not null and a.attnum > 0 and not a.attisdropped;
end $$;
do $$
declare
    r record;
begin
    for r in select nome, max(nivel) as nivel from vistasDaPessoa group by nome order by 2 desc loop
        execute format('drop view if exists %s', r.nome);
    end loop;
end $$;

-- ---------------------------------------------------------------- the widths
alter table tbgPessoaFisica alter column cdRG type varchar(50);
alter table comDependenteCobertura
    alter column nmDependenteCobertura type varchar(150),
    alter column cdRGCobertura type varchar(50);

-- ---------------------------------------------------------------- the views again, with their grants
do $$
declare
    r record;
    g record;
begin
    for r in select nome, max(nivel) as nivel, min(definicao) as definicao from vistasDaPessoa group by nome order by 2 loop
        execute format('create view %s as %s', r.nome, r.definicao);
    end loop;
    for r in select distinct nome, acl, comentario from vistasDaPessoa loop
        if r.comentario is not null then
            execute format('comment on view %s is %L', r.nome, r.comentario);
        end if;
        for g in select x.privilege_type, x.grantee from aclexplode(r.acl) x
                  where x.grantee <> (select relowner from pg_class where oid = r.nome::regclass) loop
            execute format('grant %s on %s to %s', g.privilege_type, r.nome,
                           case when g.grantee = 0 then 'public' else quote_ident(g.grantee::regrole::text) end);
        end loop;
    end loop;
    for r in select nome, coluna, acl from colunasDaPessoa loop
        for g in select x.privilege_type, x.grantee from aclexplode(r.acl) x loop
            execute format('grant %s (%I) on %s to %s', g.privilege_type, r.coluna, r.nome,
                           case when g.grantee = 0 then 'public' else quote_ident(g.grantee::regrole::text) end);
        end loop;
    end loop;
end $$;

-- ---------------------------------------------------------------- the beneficiary's name and RG are never cut
create or replace function fnRecusaLarguraBeneficiario(p_nmDependenteCobertura varchar, p_cdRGCobertura varchar)
returns boolean
language plpgsql as $$
begin
    if length(trim(coalesce(p_nmDependenteCobertura, ''))) > 150 then
        perform fnAvisa('O nome do Beneficiário pode ter no máximo 150 letras!');
        return true;
    end if;
    if length(trim(coalesce(p_cdRGCobertura, ''))) > 50 then
        perform fnAvisa('O RG do Beneficiário pode ter no máximo 50 caracteres!');
        return true;
    end if;
    return false;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnrecusalargurabeneficiario') on conflict do nothing;

create or replace function SPIcomDependenteCobertura2(
    out p_idDependenteVendaCobertura integer, p_idVenda integer, p_idCobertura integer, p_nmDependenteCobertura varchar,
    p_idParentescoCobertura integer, p_cdRGCobertura varchar, p_cdCPFCobertura varchar, p_cdTelefonesCobertura varchar,
    p_dtNascimentoCobertura date, p_vlPorcentagem numeric, p_idUsuarioCorrecao integer, p_idDependenteVenda integer,
    p_idServicoSeguro integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda)
       or fnRecusaBeneficiario(p_idVenda, p_idCobertura, p_nmDependenteCobertura, p_cdCPFCobertura,
                               p_dtNascimentoCobertura, p_vlPorcentagem, p_idDependenteVenda, p_idServicoSeguro, null)
       or fnRecusaLarguraBeneficiario(p_nmDependenteCobertura, p_cdRGCobertura) then
        return;
    end if;
    insert into comDependenteCobertura (idVenda, idCobertura, nmDependenteCobertura, idParentescoCobertura, cdRGCobertura,
                                        cdCPFCobertura, cdTelefonesCobertura, dtNascimentoCobertura, vlPorcentagem,
                                        idUsuarioCorrecao, idDependenteVenda, idServicoSeguro)
    values (p_idVenda, p_idCobertura, trim(p_nmDependenteCobertura), nullif(p_idParentescoCobertura, 0),
            nullif(trim(p_cdRGCobertura), ''), regexp_replace(p_cdCPFCobertura, '\D', '', 'g'),
            nullif(p_cdTelefonesCobertura, ''), p_dtNascimentoCobertura, p_vlPorcentagem, fnUsuarioSessao(),
            nullif(p_idDependenteVenda, 0), p_idServicoSeguro)
    returning idDependenteVendaCobertura into p_idDependenteVendaCobertura;
    p_Retorno := 1;
end $$;

create or replace function SPUcomDependenteCobertura(
    p_idDependenteVendaCobertura integer, p_idVenda integer, p_idCobertura integer, p_nmDependenteCobertura varchar,
    p_idParentescoCobertura integer, p_cdRGCobertura varchar, p_cdCPFCobertura varchar, p_cdTelefonesCobertura varchar,
    p_dtNascimentoCobertura date, p_vlPorcentagem numeric, p_idDependenteVenda integer, p_idServicoSeguro integer,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    if not exists (select 1 from comDependenteCobertura where idDependenteVendaCobertura = p_idDependenteVendaCobertura
                      and idVenda = p_idVenda and not flExcluido) then
        perform fnAvisa('Selecione o beneficiário que deseja alterar!');
        return;
    end if;
    if fnRecusaBeneficiario(p_idVenda, p_idCobertura, p_nmDependenteCobertura, p_cdCPFCobertura, p_dtNascimentoCobertura,
                            p_vlPorcentagem, p_idDependenteVenda, p_idServicoSeguro, p_idDependenteVendaCobertura)
       or fnRecusaLarguraBeneficiario(p_nmDependenteCobertura, p_cdRGCobertura) then
        return;
    end if;
    update comDependenteCobertura
       set idCobertura = p_idCobertura, nmDependenteCobertura = trim(p_nmDependenteCobertura),
           idParentescoCobertura = nullif(p_idParentescoCobertura, 0), cdRGCobertura = nullif(trim(p_cdRGCobertura), ''),
           cdCPFCobertura = regexp_replace(p_cdCPFCobertura, '\D', '', 'g'), cdTelefonesCobertura = nullif(p_cdTelefonesCobertura, ''),
           dtNascimentoCobertura = p_dtNascimentoCobertura, vlPorcentagem = p_vlPorcentagem,
           idDependenteVenda = nullif(p_idDependenteVenda, 0), idServicoSeguro = p_idServicoSeguro
     where idDependenteVendaCobertura = p_idDependenteVendaCobertura;
    p_Retorno := 1;
end $$;
