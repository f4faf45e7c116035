-- The record-version check locks the row it compares, so it must only lock what its caller may write:
-- each table the program's screens check is listed with the operation codes that allow saving it (the
-- screens' form and alter codes and the codes its update procedure accepts). A table not listed is
-- refused, and a row holding a secret is compared without being locked, whoever asks.
create table if not exists segVersaoTabela (
    nmEsquema varchar(63) not null default 'public',
    nmTabela varchar(63) not null,
    cdOperacoes integer[] not null,
    primary key (nmEsquema, nmTabela)
);

insert into segVersaoTabela (nmTabela, cdOperacoes) values
    ('audDispensa', array[102031000, 102031002, 102031014, 103083000]),
    ('audNivelRegional', array[102016100, 102035000]),
    ('cntArquivoImpressao', array[106050400]),
    ('cntCobertura', array[106060022]),
    ('cntConvenioEmpresa', array[102032300]),
    ('cntEvento', array[102035000, 102035002]),
    ('cntParametro', array[104030002, 106010000, 109000228]),
    ('cntServico', array[102032000, 102032002]),
    ('cntServicoItem', array[192300002]),
    ('cntServicoRelacionado', array[109000216]),
    ('cntStatus', array[102033000, 102033002]),
    ('cntTipoCartao', array[102044000, 102044002]),
    ('cntTipoCobertura', array[102019002]),
    ('cntTipoContrato', array[102036000, 102036002]),
    ('cntTipoDocumentoEntregue', array[102032200, 102032202]),
    ('cntTipoFatura', array[102036000, 102040002]),
    ('cntVevevServico', array[105017000, 105017002]),
    ('comPosVendaStatus', array[109000273, 109000275]),
    ('comVenda', array[106060018, 109000009]),
    ('cpdRejeicao', array[104240000]),
    ('cpdTipoRejeicao', array[106060060, 106060062]),
    ('finContaContabil', array[192300001]),
    ('proProtocolo', array[105012100, 105012104, 105012106]),
    ('proSprint', array[105012100, 105012102]),
    ('segOperacao', array[105012000, 105012002]),
    ('segSistema', array[105011000, 105011002]),
    ('segUsuario', array[107051036]),
    ('segVevev', array[105013000, 105013002]),
    ('tbgBairro', array[102013000, 102013002]),
    ('tbgCedente', array[106060002]),
    ('tbgCidade', array[102012000, 102012002, 104272000]),
    ('tbgConcorrente', array[109000189]),
    ('tbgCoordenacao', array[109000192]),
    ('TbgCoordenador', array[102028002]),
    ('tbgDepartamento', array[102032102]),
    ('tbgDistrito', array[106060019]),
    ('tbgEmailScript', array[114000041]),
    ('tbgEmpresa', array[102017000, 102017002]),
    ('tbgEstado', array[102011000, 102011002, 104272000]),
    ('TbgEstadoCivil', array[102025000, 102025002]),
    ('tbgFilial', array[102015000, 102015002]),
    ('tbgFilialAdministrativa', array[102015102, 102025000]),
    ('TbgGenero', array[102030130]),
    ('tbgImagem', array[109000231]),
    ('tbgLogradouro', array[102014000, 102014002, 104272000]),
    ('tbgMensagem', array[102031300]),
    ('TbgMotivoCompra', array[102025000, 102029002]),
    ('TbgParentesco', array[102026000, 102026002]),
    ('tbgPessoa', array[102022000, 102022002, 102023000, 102023002]),
    ('TbgProfissao', array[102024000, 102024002]),
    ('tbgRamoDeAtividade', array[102030112, 102033000]),
    ('tbgRegiao', array[102010000]),
    ('tbgRegional', array[102016002]),
    ('tbgRegraNegocio', array[102011000, 102011002]),
    ('TbgReligiao', array[102027000]),
    ('tbgScript', array[109000246, 109000248]),
    ('tbgTipoAposentadoria', array[102030120, 102030122]),
    ('TbgUltimaPublicidade', array[102025000, 102030102]),
    ('tbgVariavelDocumentoWord', array[192400000, 192400002]),
    ('tmktMetaUsuario', array[109000036])
on conflict (nmEsquema, nmTabela) do update set cdOperacoes = excluded.cdOperacoes;

-- The listed table of p_tabela and its codes (no row when it is not listed).
create or replace function fnVersaoTabela(p_tabela regclass) returns integer[]
language plpgsql stable as $$
begin
    return (select T.cdOperacoes
              from segVersaoTabela T
              join pg_namespace n on n.nspname = lower(T.nmEsquema)
              join pg_class c on c.relnamespace = n.oid and c.relname = lower(T.nmTabela)
             where c.oid = p_tabela);
end $$;

-- Whether the row keyed p_chave (of key type p_tipo) of p_tabela holds a secret: the table has a secret
-- column, or the row is a parameter whose value is kept in the secret table. The key is read with the same
-- cast the row's look-up uses, so no spelling of it reaches the row unnoticed.
create or replace function fnLinhaSecreta(p_tabela regclass, p_chave text, p_tipo text) returns boolean
language plpgsql stable as $$
declare
    v_secreta boolean;
begin
    if exists (select 1 from fnColunasSecretas() s where s.idRelacao = p_tabela) then
        return true;
    end if;
    if p_tabela <> 'cntparametro'::regclass then
        return false;
    end if;
    execute format('select exists (select 1 from segParametroSecreto S where S.idParametro = $1::%s)', p_tipo)
       into v_secreta
      using p_chave;
    return v_secreta;
end $$;

-- Versions of the listed rows (keys as text); rows that do not exist are absent from the answer. Only of a
-- table the connected user reads whole, or one a screen checks (whose key and version are no secret).
create or replace function fnVersoesRegistros(p_tabela regclass, p_chaves text[])
returns table (chave text, versao bigint)
language plpgsql stable as $$
declare
    k record;
begin
    select * into k from fnChaveDoRegistro(p_tabela);
    if not has_table_privilege(session_user, p_tabela, 'SELECT') and fnVersaoTabela(p_tabela) is null then
        raise exception 'Tabela fora da leitura do usuário: %', p_tabela;
    end if;
    return query execute format('select %I::text, xmin::text::bigint from %s where %I = any ($1::%s[])',
                                k.p_coluna, p_tabela, k.p_coluna, k.p_tipo)
        using p_chaves;
end $$;

-- Compares the row's version with the one read with the record: -1 when the row changed or no longer
-- exists, 0 when it is as it was loaded. Only a user who may save the table gets an answer, and then
-- the row stays locked until the caller's transaction ends, unless it holds a secret (compared, never
-- locked).
create or replace function SPVerificaVersaoRegistro(p_tabela regclass, p_chave text, p_versao bigint,
                                                    out p_Retorno integer)
language plpgsql as $$
declare
    k record;
    v_codigos integer[];
    v bigint;
begin
    p_Retorno := -1;
    select * into k from fnChaveDoRegistro(p_tabela);
    v_codigos := fnVersaoTabela(p_tabela);
    if v_codigos is null then
        perform fnAvisa('Esta tabela não pode ser alterada por esta janela.');
        return;
    end if;
    if not fnChecaPermissao(v_codigos, 'Sem permissão para alterar nesta janela!') then
        return;
    end if;
    if fnLinhaSecreta(p_tabela, p_chave, k.p_tipo) then
        execute format('select xmin::text::bigint from %s where %I = $1::%s', p_tabela, k.p_coluna, k.p_tipo)
           into v
          using p_chave;
    else
        execute format('select xmin::text::bigint from %s where %I = $1::%s for update', p_tabela, k.p_coluna, k.p_tipo)
           into v
          using p_chave;
    end if;
    p_Retorno := case when v is not null and v = p_versao then 0 else -1 end;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnversaotabela'), ('fnlinhasecreta') on conflict do nothing;
