-- The callable surface: the users' group executes only the routines the program calls, listed in
-- segRotinaPrograma (a migration that adds such a routine lists it there); every other routine is a helper
-- that only the owner's routines use. Every routine that runs as the owner computes in the program's time
-- zone, whatever zone the caller's session set.

create table if not exists segRotinaPrograma (
    nmRotina varchar(63) primary key
);
insert into segRotinaPrograma (nmRotina) values
    ('cnpj_valido'), ('cpf_valido'), ('fn_retornaqtdseguradoporcontrato'), ('fnalteracoesadesaorestantes'),
    ('fnaquecesessao'), ('fnboletosvivosdasfaturas'), ('fnbuscapessoanome'), ('fncalculaidade'),
    ('fncartoesgratuitos'), ('fncoberturalotada'), ('fnconexoesdoservidor'), ('fncontagemdependentes'),
    ('fncontratoscnpj'), ('fncontratoscpf'), ('fncredencialapi'), ('fnehdependente'), ('fnexistelogin'),
    ('fnexistemusuarios'), ('fnfiliaisdologin'), ('fnfiliaisprelogin'), ('fnfilialtemregra'),
    ('fnhistoricofaturas'), ('fnidade'), ('fnidtokenapi'), ('fnimagenslogin'), ('fniniciociclocontrato'),
    ('fnmigracaoplanopendente'), ('fnniveisbloqueio'), ('fnpodefinalizarsessoes'),
    ('fnproximonossonumeroconta'), ('fnqtdvencidascpf'), ('fnretornabancocontrato'), ('fnsemacento'),
    ('fnsenhaempresa'), ('fnservicosclientevenda'), ('fnservicoscontrato'), ('fnservicosindividualcliente'),
    ('fnsvapendentescontrato'), ('fntabelaboletoexigida'), ('fntokenapi'), ('fnultimoboletocontrato'),
    ('fnultimoboletodasfaturas'), ('fnultimonumerocartao'), ('fnusuariodaconexao'), ('fnversoesdosistema'),
    ('fnversoesregistros'), ('formatarcelular'), ('formatarcnpj'), ('formatarcpf'), ('sp_alteraadesaovenda'),
    ('sp_alteratodascidades'), ('sp_alteratodosbairros'), ('sp_alteratodosestados'),
    ('sp_alteratodoslogradouros'), ('sp_atualizatoken'), ('sp_estornacartao'), ('spapagardados'),
    ('spatribuicao_lote'), ('spcorrigebairros'), ('spcorrigecidades'), ('spcorrigeestados'),
    ('spcorrigelogradouros'), ('spd_boleto'), ('spd_boletoarquivoremessa'), ('spd_debito'),
    ('spdaudnivelregional'), ('spdcntadesoesservicocliente'),
    ('spdcntadesoesservicocliente_porservico_cliente'), ('spdcntadesoesservicocliente_servico'),
    ('spdcntarquivoanexocontrato'), ('spdcntarquivoevento'), ('spdcntarquivoimpressao'), ('spdcntcarencia'),
    ('spdcntcarenciatipoos'), ('spdcntcarenciatipoos_tipocontrato'), ('spdcntcartao'), ('spdcntcobertura'),
    ('spdcntcontrato'), ('spdcntcontratosvacancelado'), ('spdcntconvenioempresa'),
    ('spdcntconvenioempresacargos'), ('spdcntconvenioempresafilial'), ('spdcntdependente'),
    ('spdcntdependentecobertura'), ('spdcntdependenteplanoindividual'), ('spdcntevento'), ('spdcntfatura'),
    ('spdcntlimitecartaogratuito'), ('spdcntparametro'), ('spdcntpremiocobertura'), ('spdcntservico'),
    ('spdcntservicocliente'), ('spdcntservicocobertura'), ('spdcntservicocontrato'),
    ('spdcntservicodocumento'), ('spdcntservicoempresa'), ('spdcntservicofatura'), ('spdcntservicofilial'),
    ('spdcntservicoitem'), ('spdcntservicomigracao'), ('spdcntservicoreferenciaplano'),
    ('spdcntservicorelacionado'), ('spdcntservicotaxadofunerario'), ('spdcntservicotermocancelamento'),
    ('spdcntstatus'), ('spdcnttipocartao'), ('spdcnttipocobertura'), ('spdcnttipocontrato'),
    ('spdcntvevevservico'), ('spdfincontacontabil'), ('spdfissvaservico'), ('spdfoltipocargofilial'),
    ('spdproarquivoprotocolo'), ('spdproatividade'), ('spdproprotocolosprint'), ('spdprosprint'),
    ('spdsegimagemsistemas'), ('spdsegoperacao'), ('spdsegsistema'), ('spdsegusuario'),
    ('spdsegversaosistema'), ('spdsegvevev'), ('spdtbgbairro'), ('spdtbgcedente'), ('spdtbgcidade'),
    ('spdtbgconcorrente'), ('spdtbgcoordenacao'), ('spdtbgcoordenador'), ('spdtbgdepartamento'),
    ('spdtbgdistrito'), ('spdtbgempresa'), ('spdtbgestado'), ('spdtbgestadocivil'), ('spdtbgfilial'),
    ('spdtbgfilial_limitecartao'), ('spdtbgfilialadministrativa'), ('spdtbgfilialcrtcomercial'),
    ('spdtbgfilialregra'), ('spdtbgfilialvinculo'), ('spdtbggenero'), ('spdtbgimagem'),
    ('spdtbglistalancamento'), ('spdtbglogradouro'), ('spdtbglogradouro2'), ('spdtbgmotivocompra'),
    ('spdtbgparentesco'), ('spdtbgpessoacontatos'), ('spdtbgpessoaendereco'), ('spdtbgprofissao'),
    ('spdtbgramodeatividade'), ('spdtbgregiao'), ('spdtbgregional'), ('spdtbgregranegocio'),
    ('spdtbgreligiao'), ('spdtbgtipoaposentadoria'), ('spdtbgultimapublicidade'),
    ('spdtbgvariaveldocumentoword'), ('spefetivavendacontrato'), ('spencerrasessao'),
    ('spexcluiservicosdafatura'), ('spfalhalogin'), ('spfinalizasessao'), ('spi_boleto_nnnossonumero'),
    ('spi_boletoarquivoremessa'), ('spi_debito'), ('spiaudnivelregional'), ('spicmtcontrato2'),
    ('spicmthistorico'), ('spicntadesoesservicocliente'), ('spicntarquivoanexocontrato2'),
    ('spicntarquivoevento'), ('spicntarquivoimpressao'), ('spicntcarencia'), ('spicntcarenciatipoos2'),
    ('spicntcartao'), ('spicntcobertura'), ('spicntcontrato'), ('spicntcontratosvacancelado'),
    ('spicntconvenioempresa'), ('spicntconvenioempresacargos'), ('spicntconvenioempresafilial'),
    ('spicntdependentecobertura2'), ('spicntevento'), ('spicnteventocontrato2'), ('spicntfatura'),
    ('spicntfatura_adesao'), ('spicntfatura_cartao'), ('spicntfatura_lancamentoglobal'),
    ('spicntfatura_meses'), ('spicntfaturarecorrencia'), ('spicnthistoricocontrato2'),
    ('spicnthistoricoremocaocarencia'), ('spicnthistoricosubstituicao'), ('spicntintegracaopendente'),
    ('spicntlimitecartaogratuito'), ('spicntparametro'), ('spicntparametro2'), ('spicntpremiocobertura'),
    ('spicntrecorrencia'), ('spicntrecorrenciatransacao'), ('spicntservico'), ('spicntservicocliente2'),
    ('spicntservicocobertura'), ('spicntservicocontrato2'), ('spicntservicodocumento'),
    ('spicntservicoempresa'), ('spicntservicofatura'), ('spicntservicofatura_lote'), ('spicntservicofilial'),
    ('spicntservicoitem'), ('spicntservicomigracao'), ('spicntservicoreferenciaplano'),
    ('spicntservicorelacionado'), ('spicntservicotaxadofunerario'), ('spicntservicotermocancelamento'),
    ('spicntstatus'), ('spicnttipocartao'), ('spicnttipocobertura'), ('spicnttipocontrato'),
    ('spicntvevevservico'), ('spicomhistoricocobranca2'), ('spicpdsolicitacaocartao'), ('spiestmovimento'),
    ('spifinboleto'), ('spifinboletoarquivoremessa'), ('spifincontacontabil'), ('spifissvaassinatura'),
    ('spifissvaservico'), ('spifolhistoricogestores'), ('spifoltipocargofilial'),
    ('spifoltipocargofilialhistorico'), ('spiproarquivoprotocolo'), ('spiproatividade'),
    ('spiprohistorico2'), ('spiprohistoricostatus'), ('spiproprotocolo2'), ('spiproprotocolosprint_importa'),
    ('spiproprotocolosprint_lote'), ('spiprosprint'), ('spisegconexao'), ('spisegimagemsistemas2'),
    ('spisegoperacao2'), ('spisegsistema'), ('spisegusuario2'), ('spisegversaosistema'), ('spisegvevev'),
    ('spitbgassinaturatopmed'), ('spitbgbairro'), ('spitbgcedente'), ('spitbgcidade2'),
    ('spitbgconcorrente'), ('spitbgcoordenacao'), ('spitbgcoordenador2'), ('spitbgdepartamento'),
    ('spitbgdistrito'), ('spitbgempresa2'), ('spitbgestado2'), ('spitbgestadocivil'), ('spitbgfilial2'),
    ('spitbgfilial_limitecartao'), ('spitbgfilialadministrativa2'), ('spitbgfilialcrtcomercial'),
    ('spitbgfilialregra'), ('spitbgfilialvinculo'), ('spitbggenero'), ('spitbgimagem'),
    ('spitbglistalancamento'), ('spitbglistalancamentofilial'), ('spitbglogradouro3'),
    ('spitbgmensagemlida'), ('spitbgmotivocompra'), ('spitbgparentesco'), ('spitbgprofissao'),
    ('spitbgramodeatividade'), ('spitbgregiao'), ('spitbgregional'), ('spitbgregranegocio'),
    ('spitbgreligiao'), ('spitbgsolicitacaohoraextra'), ('spitbgtipoaposentadoria'),
    ('spitbgultimapublicidade'), ('spitbgultimodesejo'), ('spitbgvariaveldocumentoword'), ('splogin'),
    ('spmigraservico'), ('spmigraservicopadrao'), ('spndtbgpessoafisica'), ('spndtbgpessoajuridica'),
    ('spnicntdependente6'), ('spnicntdependentecobertura2'), ('spnitbgpessoafisica4'),
    ('spnitbgpessoajuridica'), ('spnucntdependente5'), ('spnucntdependentecobertura2'),
    ('spnusubstituidependente2'), ('spnutbgpessoafisica4'), ('spnutbgpessoajuridica'), ('sppreparalogin'),
    ('spsubstituicarencia'), ('spu_boleto'), ('spu_boleto_flimpresso'), ('spu_boleto_pix'),
    ('spu_boletoarquivoremessa'), ('spuaudnivelregional'), ('spucmtcontrato_alterastatus'),
    ('spucntarquivoimpressao'), ('spucntcarencia'), ('spucntcarenciatipoos2'), ('spucntcartao'),
    ('spucntcartao2'), ('spucntcobertura'), ('spucntcontrato'), ('spucntcontrato_asseguradog36'),
    ('spucntcontrato_mudastatus'), ('spucntcontrato_permitebaixaparanaofuncionario'),
    ('spucntcontratoendereco2'), ('spucntcontratoformapagamento'), ('spucntconvenioempresa'),
    ('spucntdependente_reordena'), ('spucntdesativacontrato'), ('spucntevento'), ('spucnteventocontrato'),
    ('spucntfatura'), ('spucntparametro'), ('spucntparametro2'), ('spucntrecorrencia'), ('spucntservico'),
    ('spucntservico_atualizavalores'), ('spucntservico_idvevevservico'), ('spucntservico_limitevlantigo'),
    ('spucntservico_valores'), ('spucntservicoitem'), ('spucntservicorelacionado'), ('spucntstatus'),
    ('spucnttipocartao'), ('spucnttipocobertura'), ('spucnttipocontrato'), ('spucntvevevservico'),
    ('spucomcoordenacaofilial'), ('spucomdependentevenda_dadosassegurado'), ('spucomvenda_dadosassegurado'),
    ('spufinboleto_pix'), ('spufinboletoarquivoremessa'), ('spufincontacontabil'),
    ('spufissvaassinatura_cancelamento'), ('spufolfuncionario_qtdalteracoesadesao'),
    ('spufunservicotipoos_atualiza'), ('spuincluidependentetitularfalecido'),
    ('spumigracaocastrelo_vincula'), ('spumigracaojazigoparticularassociado2'), ('spuproatividade'),
    ('spuproatividade_troca_nnordem'), ('spuproprotocolo_alterastatus'), ('spuproprotocolo_conclusaovista'),
    ('spuproprotocolo_rejeicaolida'), ('spuproprotocolosprint'), ('spuproprotocolosprint_dtprevisao'),
    ('spuproprotocolosprint_troca_nrprioridade'), ('spuprosprint'), ('spuremovecarenciainadimplencia2'),
    ('spusegoperacao2'), ('spusegsistema'), ('spusegusuario2'), ('spusegusuarioalteracaosenha'),
    ('spusegusuariobloqueioavisos_quantidades'), ('spusegversaosistema'), ('spusegversaosistema_flativa'),
    ('spusegversaosistema_flversaominima'), ('spusegversaosistema_sha256'), ('spusegvevev'),
    ('sputbgassinaturatopmed_cancelamento2'), ('sputbgbairro'), ('sputbgbairro2'), ('sputbgcedente'),
    ('sputbgcidade2'), ('sputbgconcorrente'), ('sputbgcoordenacao'), ('sputbgcoordenador2'),
    ('sputbgdepartamento'), ('sputbgdistrito'), ('sputbgempresa2'), ('sputbgestado2'), ('sputbgestadocivil'),
    ('sputbgfilial2'), ('sputbgfilial_idhistoricogestores'), ('sputbgfilialadministrativa2'),
    ('sputbggenero'), ('sputbgimagem'), ('sputbglogradouro'), ('sputbglogradouro2'), ('sputbglogradouro3'),
    ('sputbglogradouro_definepontodeatendimentolista'), ('sputbgmotivocompra'), ('sputbgparentesco'),
    ('sputbgpessoafisica_assegurado'), ('sputbgpessoafisica_cdcpf'), ('sputbgpessoafisica_dadosassegurado'),
    ('sputbgprofissao'), ('sputbgramodeatividade'), ('sputbgregiao'), ('sputbgregional'),
    ('sputbgregranegocio'), ('sputbgreligiao'), ('sputbgtipoaposentadoria'), ('sputbgultimapublicidade'),
    ('sputbgultimodesejo'), ('sputbgvariaveldocumentoword'), ('spverificaversaoregistro'),
    ('ssscancelaacordo')
on conflict do nothing;

-- Routines every connection may run without an operation code declare why in their catalogue comment
-- (the zero-rights sweep of the tests skips only these).
comment on function spLogin(varchar, integer) is
    'Sem código de operação: registra o acesso e a sessão do próprio usuário da conexão.';
comment on function spEncerraSessao() is
    'Sem código de operação: fecha o registro da sessão da própria conexão.';
comment on function spPreparaLogin(varchar, varchar) is
    'Sem código de operação: antes da senha, registra as tentativas de um login e reativa quem voltou de férias.';
comment on function spFalhaLogin(varchar, varchar, varchar, varchar) is
    'Sem código de operação: antes da senha, registra a tentativa errada ou troca uma vez o resumo antigo da senha.';
comment on function SPIsegConexao(integer, varchar, varchar, varchar) is
    'Sem código de operação: registra a conexão do próprio usuário (programa e versão).';

-- The program's time zone: the parameter 'SERVIDOR - Fuso Horário' when set, else the database's own
-- default (what a session starts with, before any SET).
create or replace function fnFusoDoPrograma() returns text
language sql stable as $$
    select coalesce((select nullif(trim(P.vlTexto), '') from cntParametro P
                      where P.nmParametro = 'SERVIDOR - Fuso Horário' order by P.idParametro desc limit 1),
                    (select S.reset_val from pg_settings S where S.name = 'TimeZone'))
$$;
insert into segRotinaInterna (nmRotina) values ('fnfusodoprograma') on conflict do nothing;

create or replace function fnAplicaSeguranca() returns void
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_grupo constant name := 'quorvane_usuarios';
    v_prelogin constant name := 'quorvane_prelogin';
    v_idGrupo oid;
    v_idPreLogin oid;
    v_caminho text;
    v_atual text;
    v_segredos name[];
    v_tabela text[];
    v_colunas text[];
    v_esperadas text[];
    v_grupoExecuta boolean;
    v_preExecuta boolean;
    v_fuso text := fnFusoDoPrograma();
    v_fusoAtual text;
    r record;
begin
    select oid into v_idGrupo from pg_roles where rolname = v_grupo;
    select oid into v_idPreLogin from pg_roles where rolname = v_prelogin;
    if v_idGrupo is null or v_idPreLogin is null then
        raise exception 'Os papéis % e % não existem: crie os papéis do banco (quorvane-db create) antes de migrar.',
            v_grupo, v_prelogin;
    end if;
    select string_agg(quote_ident(e), ', ') || ', pg_temp' into v_caminho from fnEsquemasDoPrograma() e;

    -- The role every workstation shared before users had roles keeps nothing here.
    if exists (select 1 from pg_roles where rolname = 'quorvane_estacao') then
        execute 'revoke all on all tables in schema public from quorvane_estacao';
        for r in select n.nspname from pg_namespace n where n.nspname in (select fnEsquemasDoPrograma()) loop
            execute format('revoke all on all tables in schema %I from quorvane_estacao', r.nspname);
            execute format('revoke all on all sequences in schema %I from quorvane_estacao', r.nspname);
            execute format('revoke all on all functions in schema %I from quorvane_estacao', r.nspname);
            execute format('revoke all on schema %I from quorvane_estacao', r.nspname);
        end loop;
        execute format('revoke all on database %I from quorvane_estacao', current_database());
    end if;

    -- Schemas: the group uses them, the pre-login role only the main one; nobody creates objects in them.
    for r in select n.nspname, n.nspacl from pg_namespace n where n.nspname in (select fnEsquemasDoPrograma()) loop
        if not has_schema_privilege(v_grupo, r.nspname, 'USAGE') then
            execute format('grant usage on schema %I to %I', r.nspname, v_grupo);
        end if;
        if r.nspname = 'public' and not has_schema_privilege(v_prelogin, r.nspname, 'USAGE') then
            execute format('grant usage on schema %I to %I', r.nspname, v_prelogin);
        elsif r.nspname <> 'public' and exists (select 1 from aclexplode(r.nspacl) x where x.grantee = v_idPreLogin) then
            execute format('revoke all on schema %I from %I', r.nspname, v_prelogin);
        end if;
        if exists (select 1 from aclexplode(r.nspacl) x
                    where x.grantee in (0, v_idGrupo, v_idPreLogin) and x.privilege_type = 'CREATE') then
            execute format('revoke create on schema %I from public, %I, %I', r.nspname, v_grupo, v_prelogin);
        end if;
    end loop;
    -- The database: nobody creates schemas; temporary tables are for the users only.
    if has_database_privilege(v_prelogin, current_database(), 'CREATE')
       or has_database_privilege(v_prelogin, current_database(), 'TEMPORARY')
       or has_database_privilege(v_grupo, current_database(), 'CREATE') then
        execute format('revoke create, temporary on database %I from public, %I, %I', current_database(), v_grupo, v_prelogin);
    end if;
    if not has_database_privilege(v_grupo, current_database(), 'TEMPORARY') then
        execute format('grant temporary on database %I to %I', current_database(), v_grupo);
    end if;

    -- Functions run as their owner with the fixed search_path (temporary objects last); IMMUTABLE ones,
    -- which read no table, keep the caller's rights.
    for r in select p.oid, p.proname, p.prokind, p.provolatile, p.prosecdef, p.proconfig, p.proacl, p.prorettype,
                    format('%I.%I(%s)', n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)) as nome
               from pg_proc p join pg_namespace n on n.oid = p.pronamespace
              where n.nspname in (select fnEsquemasDoPrograma())
                and p.prokind in ('f', 'p')
                and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid
                                                            and d.deptype = 'e') loop
        select substr(c, length('search_path=') + 1) into v_atual
          from unnest(r.proconfig) c where c like 'search_path=%';
        if v_atual is null then
            execute format('alter routine %s set search_path = %s', r.nome, v_caminho);
        elsif v_atual !~* '(^|,)\s*"?pg_temp"?\s*$' then
            execute format('alter routine %s set search_path = %s, pg_temp', r.nome, v_atual);
        end if;
        if not r.prosecdef and r.provolatile <> 'i' then
            execute format('alter routine %s security definer', r.nome);
        end if;
        -- A caller's own time zone changes nothing the routine computes.
        select substr(c, length('TimeZone=') + 1) into v_fusoAtual
          from unnest(r.proconfig) c where c ilike 'TimeZone=%';
        if (r.prosecdef or r.provolatile <> 'i') and v_fusoAtual is distinct from v_fuso then
            execute format('alter routine %s set timezone = %L', r.nome, v_fuso);
        end if;
        if r.proacl is null or exists (select 1 from aclexplode(r.proacl) x where x.grantee = 0) then
            execute format('revoke execute on routine %s from public', r.nome);
        end if;
        -- The group runs what the program calls (and what the login window calls), never a helper.
        v_grupoExecuta := r.oid <> 'fnAplicaSeguranca()'::regprocedure and r.prorettype <> 'trigger'::regtype
                          and not exists (select 1 from segRotinaInterna i where i.nmRotina = r.proname)
                          and (exists (select 1 from segRotinaPrograma p where p.nmRotina = r.proname)
                               or exists (select 1 from segRotinaPreLogin l where l.nmRotina = r.proname));
        v_preExecuta := exists (select 1 from segRotinaPreLogin l where l.nmRotina = r.proname);
        if v_grupoExecuta <> exists (select 1 from aclexplode(r.proacl) x where x.grantee = v_idGrupo and x.privilege_type = 'EXECUTE') then
            execute format('%s execute on routine %s %s %I', case when v_grupoExecuta then 'grant' else 'revoke' end,
                           r.nome, case when v_grupoExecuta then 'to' else 'from' end, v_grupo);
        end if;
        if v_preExecuta <> exists (select 1 from aclexplode(r.proacl) x where x.grantee = v_idPreLogin and x.privilege_type = 'EXECUTE') then
            execute format('%s execute on routine %s %s %I', case when v_preExecuta then 'grant' else 'revoke' end,
                           r.nome, case when v_preExecuta then 'to' else 'from' end, v_prelogin);
        end if;
    end loop;

    -- Tables and views: the group may SELECT the columns that are not secret; sequences: nothing.
    -- The pre-login role has nothing on any of them.
    for r in with segredo as materialized (select * from fnColunasSecretas())
             select c.oid, c.relkind, c.relacl, c.oid::regclass::text as nome,
                    array(select s.nmColuna from segredo s where s.idRelacao = c.oid) as segredos
               from pg_class c join pg_namespace n on n.oid = c.relnamespace
              where n.nspname in (select fnEsquemasDoPrograma())
                and c.relkind in ('r', 'p', 'v', 'm', 'f', 'S')
                and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid
                                                            and d.deptype = 'e') loop
        if r.relkind = 'S' then
            if exists (select 1 from aclexplode(r.relacl) x where x.grantee in (0, v_idGrupo, v_idPreLogin)) then
                execute format('revoke all on sequence %s from public, %I, %I', r.nome, v_grupo, v_prelogin);
            end if;
            continue;
        end if;
        v_segredos := r.segredos;
        v_tabela := array(select x.privilege_type from aclexplode(r.relacl) x
                           where x.grantee in (0, v_idGrupo) order by 1);
        v_colunas := array(select a.attname || ':' || x.privilege_type
                             from pg_attribute a, aclexplode(a.attacl) x
                            where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                              and x.grantee in (0, v_idGrupo)
                            order by 1);
        v_esperadas := '{}';
        if cardinality(v_segredos) > 0 then
            v_esperadas := array(select a.attname || ':SELECT' from pg_attribute a
                                  where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                                    and a.attname <> all (v_segredos)
                                  order by 1);
        end if;
        if exists (select 1 from aclexplode(r.relacl) x where x.grantee = v_idPreLogin)
           or exists (select 1 from pg_attribute a, aclexplode(a.attacl) x where a.attrelid = r.oid and x.grantee = v_idPreLogin) then
            execute format('revoke all on table %s from %I', r.nome, v_prelogin);
        end if;
        -- Granted to the group alone (no PUBLIC entry), in exactly the expected form.
        if exists (select 1 from aclexplode(r.relacl) x where x.grantee = 0)
           or exists (select 1 from pg_attribute a, aclexplode(a.attacl) x where a.attrelid = r.oid and x.grantee = 0)
           or v_tabela <> (case when cardinality(v_segredos) = 0 then '{SELECT}'::text[] else '{}'::text[] end)
           or v_colunas <> v_esperadas then
            execute format('revoke all on table %s from public, %I', r.nome, v_grupo);
            if cardinality(v_segredos) = 0 then
                execute format('grant select on table %s to %I', r.nome, v_grupo);
            elsif cardinality(v_esperadas) > 0 then
                execute format('grant select (%s) on table %s to %I',
                               (select string_agg(quote_ident(a.attname), ', ' order by a.attnum)
                                  from pg_attribute a
                                 where a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped
                                   and a.attname <> all (v_segredos)),
                               r.nome, v_grupo);
            end if;
        end if;
    end loop;
end $$;
