-- Assignment lists saved in one call: the pairs of one owner (a group or a user) added and removed
-- together, the right to add and the right to remove checked once (the codes of the one-pair
-- procedures), one statement per direction. A refusal answers -1 with its notice before anything is
-- written. Pairs already stored are not added again; the group-membership and group-operation lists
-- keep their audit rows, one per pair written.
--
-- p_nmLista names the list (owner, then what is assigned to it):
--   GrupoUsuarios, UsuarioGrupos, GrupoOperacoes, GrupoTiposMovimento, GrupoTiposItem,
--   UsuarioFiliais (removing a branch also removes the user's stock locations in it), UsuarioLocais,
--   UsuarioTiposItem, UsuarioTiposMovimento, UsuarioEmpresas, UsuarioRubricas.
create or replace function SPAtribuicao_Lote(p_nmLista varchar, p_idDono integer, p_idsInclui integer[],
                                             p_idsExclui integer[], out p_qtIncluidos integer,
                                             out p_qtExcluidos integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_tabela text;
    v_dono text;
    v_item text;
    v_filtro text := '';       -- extra condition on the stored rows of the list
    v_auditoria text;          -- audit table, when the list has one
    v_login varchar;
    v_local integer;
    v_locais integer := 0;
    v_podeIncluir integer[];
    v_podeExcluir integer[];
    v_inclui integer[];
    v_exclui integer[];
    v_sql text;
begin
    p_qtIncluidos := 0;
    p_qtExcluidos := 0;
    case p_nmLista
    when 'GrupoUsuarios', 'UsuarioGrupos' then
        v_tabela := 'segUsuarioVevev';
        v_auditoria := 'dbSeguranca.segUsuarioVevevBAK';
        v_podeIncluir := array[107051038, 105016000];
        v_podeExcluir := array[109000217, 105016000, 107051035, 107051036];
        if p_nmLista = 'GrupoUsuarios' then
            v_dono := 'idvevev'; v_item := 'idpessoa';
        else
            v_dono := 'idpessoa'; v_item := 'idvevev';
        end if;
    when 'GrupoOperacoes' then
        v_tabela := 'segOperacaoVevev'; v_dono := 'idvevev'; v_item := 'idoperacao';
        v_auditoria := 'dbSeguranca.segOperacaoVevevBak';
        v_podeIncluir := array[105015000, 107051038];
        v_podeExcluir := array[105015000, 107051038];
    when 'GrupoTiposMovimento' then
        v_tabela := 'segVisibilidadeTipoMovimento'; v_dono := 'idvevev'; v_item := 'idtipomovimento';
        v_filtro := ' and t.idUsuario is null';
        v_podeIncluir := array[105015100];
        v_podeExcluir := array[105015100];
    when 'GrupoTiposItem' then
        v_tabela := 'estVevevTipoItem'; v_dono := 'idvevev'; v_item := 'idtipoitem';
        v_podeIncluir := array[105015200];
        v_podeExcluir := array[105015200];
    when 'UsuarioFiliais' then
        v_tabela := 'segVisibilidadeFilial'; v_dono := 'idusuario'; v_item := 'idfilial';
        v_podeIncluir := array[107051039, 107051035];
        v_podeExcluir := array[109000229];
    when 'UsuarioLocais' then
        v_tabela := 'estUsuarioLocal'; v_dono := 'idusuario'; v_item := 'idlocal';
        v_podeIncluir := array[109000218];
        v_podeExcluir := array[109000219, 109000229, 107051035, 107051036];
    when 'UsuarioTiposItem' then
        v_tabela := 'estUsuarioTipoItem'; v_dono := 'idusuario'; v_item := 'idtipoitem';
        v_podeIncluir := array[109000220];
        v_podeExcluir := array[109000221];
    when 'UsuarioTiposMovimento' then
        v_tabela := 'segVisibilidadeTipoMovimento'; v_dono := 'idusuario'; v_item := 'idtipomovimento';
        v_podeIncluir := array[109000222];
        v_podeExcluir := array[109000223];
    when 'UsuarioEmpresas' then
        v_tabela := 'segVisibilidadeEmpresa'; v_dono := 'idusuario'; v_item := 'idempresa';
        v_podeIncluir := array[109000224];
        v_podeExcluir := array[109000225];
    when 'UsuarioRubricas' then
        v_tabela := 'dbFolha.folVisibilidadeRubrica'; v_dono := 'idusuario'; v_item := 'idrubrica';
        v_podeIncluir := array[109000226];
        v_podeExcluir := array[109000227];
    else
        raise exception 'Lista de atribuição desconhecida: %', p_nmLista;
    end case;

    -- Each key once, in the order given.
    select coalesce(array_agg(i order by n), '{}') into v_inclui
      from (select i, min(n) n from unnest(p_idsInclui) with ordinality u(i, n) where i is not null group by i) x;
    select coalesce(array_agg(i order by n), '{}') into v_exclui
      from (select i, min(n) n from unnest(p_idsExclui) with ordinality u(i, n) where i is not null group by i) x;

    if cardinality(v_inclui) > 0 and not fnChecaPermissao(v_podeIncluir, 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if cardinality(v_exclui) > 0 and not fnChecaPermissao(v_podeExcluir, 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;

    if v_auditoria is not null then
        v_login := fnLoginSessao();
    end if;

    -- Stock locations leave through their own procedure, which may refuse one: those removed from the
    -- list, and the user's locations in the branches removed. A refusal takes back what this call wrote
    -- and answers -1 with that procedure's notice.
    if p_nmLista in ('UsuarioLocais', 'UsuarioFiliais') and cardinality(v_exclui) > 0 then
        begin
            for v_local in
                select UL.idLocal from estUsuarioLocal UL left join estLocal L on L.idLocal = UL.idLocal
                 where UL.idUsuario = p_idDono
                   and case when p_nmLista = 'UsuarioLocais' then UL.idLocal = any(v_exclui)
                            else L.idFilial = any(v_exclui) end
                 order by UL.idLocal
            loop
                if SPDestUsuarioLocal(p_idDono, v_local) = -1 then
                    raise exception using errcode = 'QV900';
                end if;
                v_locais := v_locais + 1;
            end loop;
        exception when sqlstate 'QV900' then
            p_Retorno := -1;
            return;
        end;
        if p_nmLista = 'UsuarioLocais' then
            p_qtExcluidos := v_locais;
            v_exclui := '{}';
        end if;
    end if;

    if cardinality(v_exclui) > 0 then
        v_sql := format('with feitos as (delete from %s t where t.%I = $1 and t.%I = any($2)%s returning t.%I as item)',
                        v_tabela, v_dono, v_item, v_filtro, v_item);
        if v_auditoria is not null then
            v_sql := v_sql || format(', auditados as (insert into %s (dtSeguranca, %I, %I, nmUsuario, cdOPeracao)'
                                     ' select localtimestamp, $1, item, $3, ''D'' from feitos)',
                                     v_auditoria, v_dono, v_item);
        end if;
        execute v_sql || ' select count(*) from feitos' into p_qtExcluidos using p_idDono, v_exclui, v_login;
    end if;

    if cardinality(v_inclui) > 0 then
        v_sql := format('with feitos as (insert into %s (%I, %I) select $1, u.i from unnest($2) with ordinality u(i, n)'
                        ' where not exists (select 1 from %s t where t.%I = $1 and t.%I = u.i%s) order by u.n'
                        ' returning %I as item)',
                        v_tabela, v_dono, v_item, v_tabela, v_dono, v_item, v_filtro, v_item);
        if v_auditoria is not null then
            v_sql := v_sql || format(', auditados as (insert into %s (dtSeguranca, %I, %I, nmUsuario, cdOPeracao)'
                                     ' select localtimestamp, $1, item, $3, ''I'' from feitos)',
                                     v_auditoria, v_dono, v_item);
        end if;
        execute v_sql || ' select count(*) from feitos' into p_qtIncluidos using p_idDono, v_inclui, v_login;
    end if;
    p_Retorno := p_qtIncluidos + p_qtExcluidos;
end $$;
