-- A sale's dependant keeps a name of up to 150 letters and an RG of up to 50, as the sale's screens take
-- them; longer ones are refused with a notice instead of failing on the column.

-- ---------------------------------------------------------------- views over the sale's dependants, saved and dropped
create temporary table vistasDoDependente (nivel integer, oid oid, nome text, definicao text, acl aclitem[],
                                       comentario text) on commit drop;
create temporary table colunasDoDependente (nome text, coluna text, acl aclitem[]) on commit drop;
do $$
declare
    v_nivel integer := 0;
    v_n integer;
begin
    insert into vistasDoDependente
    select distinct 0, c.oid, format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid), c.relacl,
           obj_description(c.oid, 'pg_class')
      from pg_depend d join pg_rewrite r on r.oid = d.objid join pg_class c on c.oid = r.ev_class
      join pg_namespace n on n.oid = c.relnamespace
     where d.refobjid = 'comdependentevenda'::regclass and c.oid <> 'comdependentevenda'::regclass and c.relkind = 'v';
    loop
        v_nivel := v_nivel + 1;
        insert into vistasDoDependente
        select distinct v_nivel, c.oid, format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid), c.relacl,
               obj_description(c.oid, 'pg_class')
          from vistasDoDependente t
          join pg_depend d on d.refobjid = t.oid
          join pg_rewrite r on r.oid = d.objid join pg_class c on c.oid = r.ev_class
          join pg_namespace n on n.oid = c.relnamespace
         where t.nivel = v_nivel - 1 and c.oid <> t.oid and c.relkind = 'v';
        get diagnostics v_n = row_count;
        exit when v_n = 0 or v_nivel > 20;
    end loop;
    insert into colunasDoDependente
    select distinct t.nome, a.attname, a.attacl
      from vistasDoDependente t join pg_attribute a on a.attrelid = t.oid
     where a.attacl is not null and a.attnum > 0 and not a.attisdropped;
end $$;
do $$
declare
    r record;
begin
    for r in select nome, max(nivel) as nivel from vistasDoDependente group by nome order by 2 desc loop
        execute format('drop view if exists %s', r.nome);
    end loop;
end $$;

-- ---------------------------------------------------------------- the widths
alter table comDependenteVenda
    alter column nmDependente type varchar(150),
    alter column cdRG type varchar(50);

-- ---------------------------------------------------------------- the views again, with their grants
do $$
declare
    r record;
    g record;
begin
    for r in select nome, max(nivel) as nivel, min(definicao) as definicao from vistasDoDependente group by nome order by 2 loop
        execute format('create view %s as %s', r.nome, r.definicao);
    end loop;
    for r in select distinct nome, acl, comentario from vistasDoDependente loop
        if r.comentario is not null then
            execute format('comment on view %s is %L', r.nome, r.comentario);
        end if;
        for g in select x.privilege_type, x.grantee from aclexplode(r.acl) x
                  where x.grantee <> (select relowner from pg_class where oid = r.nome::regclass) loop
            execute format('grant %s on %s to %s', g.privilege_type, r.nome,
                           case when g.grantee = 0 then 'public' else quote_ident(g.grantee::regrole::text) end);
        end loop;
    end loop;
    for r in select nome, coluna, acl from colunasDoDependente loop
        for g in select x.privilege_type, x.grantee from aclexplode(r.acl) x loop
            execute format('grant %s (%I) on %s to %s', g.privilege_type, r.coluna, r.nome,
                           case when g.grantee = 0 then 'public' else quote_ident(g.grantee::regrole::text) end);
        end loop;
    end loop;
end $$;

-- ---------------------------------------------------------------- the checks
create or replace function fnRecusaDadosDependente(p_nmDependente varchar, p_cdCPF varchar, p_dtNascimento date,
    p_idParentesco integer) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmDependente), '') = '' then
        perform fnAvisa('ATENÇÃO! O nome do dependente é obrigatório!');
    elsif length(trim(p_nmDependente)) > 150 then
        perform fnAvisa('ATENÇÃO! O nome do dependente tem mais de 150 letras!');
    elsif p_dtNascimento is null or p_dtNascimento > current_date then
        perform fnAvisa('ATENÇÃO! A data de nascimento é obrigatória para o dependente!');
    elsif p_idParentesco is null or not exists (select 1 from TbgParentesco where idParentesco = p_idParentesco) then
        perform fnAvisa('ATENÇÃO! O parentesco é obrigatório!');
    elsif fnCPFRecusado(p_cdCPF) then
        perform fnAvisa('ATENÇÃO! O número do CPF é inválido!');
    else
        return false;
    end if;
    return true;
end $$;

create or replace function fnRecusaRGDependente(p_cdRG varchar) returns boolean
language plpgsql as $$
begin
    if length(trim(coalesce(p_cdRG, ''))) > 50 then
        perform fnAvisa('ATENÇÃO! O RG do dependente tem mais de 50 caracteres!');
        return true;
    end if;
    return false;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnrecusargdependente') on conflict do nothing;

create or replace function SPIcomDependenteVenda(
    out p_idDependenteVenda integer, p_idVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar,
    p_dtNascimento date, p_idParentesco integer, p_flAdicional boolean, p_cdTelefones varchar, p_cdFoneSMS varchar,
    p_flZeraCarencia boolean, p_flMasculino boolean, p_flSegurado boolean, p_dtCarencia date, p_idGenero integer,
    p_idDependenteVendaSuperior integer, p_dsEmail varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) or fnRecusaDadosDependente(p_nmDependente, p_cdCPF, p_dtNascimento, p_idParentesco)
       or fnRecusaRGDependente(p_cdRG) then
        return;
    end if;
    if nullif(p_idDependenteVendaSuperior, 0) is not null
       and not fnDependenteDaVenda(p_idVenda, p_idDependenteVendaSuperior) then
        perform fnAvisa('Dependente superior inexistente neste pré-contrato!');
        return;
    end if;
    insert into comDependenteVenda (idVenda, nmDependente, cdRG, cdCPF, dtNascimento, idParentesco, flAdicional,
                                    cdTelefones, cdFoneSMS, flZeraCarencia, flMasculino, flSegurado, dtCarencia,
                                    idGenero, idDependenteVendaSuperior, dsEmail)
    values (p_idVenda, trim(p_nmDependente), nullif(trim(p_cdRG), ''),
            nullif(regexp_replace(coalesce(p_cdCPF, ''), '\D', '', 'g'), ''), p_dtNascimento, p_idParentesco,
            coalesce(p_flAdicional, false), nullif(p_cdTelefones, ''),
            nullif(left(regexp_replace(coalesce(p_cdFoneSMS, ''), '\D', '', 'g'), 11), ''),
            coalesce(p_flZeraCarencia, false), p_flMasculino, coalesce(p_flSegurado, false), p_dtCarencia,
            coalesce(p_idGenero, 1), nullif(p_idDependenteVendaSuperior, 0), nullif(trim(p_dsEmail), ''))
    returning idDependenteVenda into p_idDependenteVenda;
    p_Retorno := 1;
end $$;

create or replace function SPUcomDependenteVenda(
    p_idDependenteVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar, p_dtNascimento date,
    p_idParentesco integer, p_cdTelefones varchar, p_cdFoneSMS varchar, p_flMasculino boolean, p_flSegurado boolean,
    p_dtCarencia date, p_idGenero integer, p_idDependenteVendaSuperior integer, p_dsEmail varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comDependenteVenda where idDependenteVenda = p_idDependenteVenda and not flExcluido;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) or fnRecusaDadosDependente(p_nmDependente, p_cdCPF, p_dtNascimento, p_idParentesco)
       or fnRecusaRGDependente(p_cdRG) then
        return;
    end if;
    if nullif(p_idDependenteVendaSuperior, 0) = p_idDependenteVenda
       or (nullif(p_idDependenteVendaSuperior, 0) is not null and not fnDependenteDaVenda(v_idVenda, p_idDependenteVendaSuperior)) then
        perform fnAvisa('Dependente superior inexistente neste pré-contrato!');
        return;
    end if;
    update comDependenteVenda
       set nmDependente = trim(p_nmDependente), cdRG = nullif(trim(p_cdRG), ''),
           cdCPF = nullif(regexp_replace(coalesce(p_cdCPF, ''), '\D', '', 'g'), ''), dtNascimento = p_dtNascimento,
           idParentesco = p_idParentesco, cdTelefones = nullif(p_cdTelefones, ''),
           cdFoneSMS = nullif(left(regexp_replace(coalesce(p_cdFoneSMS, ''), '\D', '', 'g'), 11), ''),
           flMasculino = p_flMasculino, flSegurado = coalesce(p_flSegurado, false), dtCarencia = p_dtCarencia,
           idGenero = coalesce(p_idGenero, 1), idDependenteVendaSuperior = nullif(p_idDependenteVendaSuperior, 0),
           dsEmail = nullif(trim(p_dsEmail), '')
     where idDependenteVenda = p_idDependenteVenda;
    p_Retorno := 1;
end $$;

create or replace function SPUcomDependenteVenda_DadosAssegurado(
    p_idDependenteVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar, p_dtNascimento timestamp,
    p_cdTelefones varchar, p_cdFoneSMS varchar, p_flAssegurado boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer := (select idVenda from comDependenteVenda where idDependenteVenda = p_idDependenteVenda);
begin
    p_Retorno := -1;
    if v_idVenda is null then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if fnRecusaSeguradoVenda(v_idVenda, p_idDependenteVenda) then
        return;
    end if;
    if coalesce(trim(p_nmDependente), '') = '' or fnCPFRecusado(p_cdCPF) then
        perform fnAvisa('Nome ou CPF inválido.');
        return;
    end if;
    if length(trim(p_nmDependente)) > 150 then
        perform fnAvisa('ATENÇÃO! O nome do dependente tem mais de 150 letras!');
        return;
    end if;
    if fnRecusaRGDependente(p_cdRG) then
        return;
    end if;
    update comDependenteVenda set nmDependente = trim(p_nmDependente), cdRG = p_cdRG, cdCPF = p_cdCPF,
                                  dtNascimento = p_dtNascimento::date, cdTelefones = p_cdTelefones,
                                  cdFoneSMS = p_cdFoneSMS, flAsseguradoG36 = coalesce(p_flAssegurado, false)
     where idDependenteVenda = p_idDependenteVenda;
    if coalesce(p_flAssegurado, false) then
        perform fnGravaServicosSeguradoVenda(v_idVenda, p_idDependenteVenda);
    end if;
    p_Retorno := 0;
end $$;
