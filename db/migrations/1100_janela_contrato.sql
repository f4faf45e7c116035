-- The contract window: the columns of the contract row it reads and writes, the tables its searches,
-- checks and change log read, its procedures and the indexes behind each way of searching.
-- Shared tables are only extended here (they may already exist with these columns).

-- ---------------------------------------------------------------- contract row
alter table cntContrato add column if not exists dtAdesao timestamp;
alter table cntContrato add column if not exists ddVencimento smallint;
alter table cntContrato add column if not exists dtCarencia timestamp;
alter table cntContrato add column if not exists flCobraEmCasa boolean not null default false;
alter table cntContrato add column if not exists dsComplementoReside varchar(80);
alter table cntContrato add column if not exists nnEnderecoReside varchar(10);
alter table cntContrato add column if not exists dsComplementoCobra varchar(80);
alter table cntContrato add column if not exists nnEnderecoCobra varchar(10);
alter table cntContrato add column if not exists dsPontoRefReside varchar(80);
alter table cntContrato add column if not exists dsPontoRefCobra varchar(80);
alter table cntContrato add column if not exists idStatus integer;
alter table cntContrato add column if not exists idTipo integer;
alter table cntContrato add column if not exists idFilial integer;
alter table cntContrato add column if not exists idLogradouroReside integer;
alter table cntContrato add column if not exists idLogradouroCobra integer;
alter table cntContrato add column if not exists idFuncionario integer;
alter table cntContrato add column if not exists idFuncionarioCobrador integer;
alter table cntContrato add column if not exists dtAssinaturaContrato timestamp;
alter table cntContrato add column if not exists dsObservacao varchar(100);
alter table cntContrato add column if not exists idMotivoCompra integer;
alter table cntContrato add column if not exists idUltimaPublicidade integer;
alter table cntContrato add column if not exists flGeraBoleto boolean not null default false;
alter table cntContrato add column if not exists flGeraDebito boolean not null default false;
alter table cntContrato add column if not exists flGeraRecorrencia boolean not null default false;
alter table cntContrato add column if not exists flImprimeCarne boolean not null default false;
alter table cntContrato add column if not exists idConvenioEmpresa integer;
alter table cntContrato add column if not exists flNaoExibeNoRelatorioG36 boolean not null default false;
alter table cntContrato add column if not exists nnAssinaturaEletronica smallint not null default 0;
alter table cntContrato add column if not exists idCarencia integer;
alter table cntContrato add column if not exists idConcorrente integer;
alter table cntContrato add column if not exists flCarenciaZeroDependente boolean not null default false;
alter table cntContrato add column if not exists flCoberturaImediataDependente boolean not null default false;
alter table cntContrato add column if not exists flCarenciaReduzidaDependente boolean not null default false;
alter table cntContrato add column if not exists nnQtdDiasCarenciaReduzidaDependente integer;
alter table cntContrato add column if not exists flQuitacaoAnual boolean not null default false;
alter table cntContrato add column if not exists flBoletoPorEmail boolean not null default false;
alter table cntContrato add column if not exists ddDiaPagamentoMedio smallint;
alter table cntContrato add column if not exists idStatusAdimplenciaComercial integer;
alter table cntContrato add column if not exists idBanco integer;
alter table cntContrato add column if not exists idBancoDebito integer;
alter table cntContrato add column if not exists cdCPFBancoDebito varchar(11);
alter table cntContrato add column if not exists cdAgenciaBancoDebito varchar(10);
alter table cntContrato add column if not exists cdContaBancoDebito varchar(20);
alter table cntContrato add column if not exists cdContaOperacao varchar(10);
alter table cntContrato add column if not exists idCliente varchar(20);
alter table cntContrato add column if not exists idRepresentante integer;
alter table cntContrato add column if not exists idCobrador integer;
alter table cntContrato add column if not exists dtAtualizado timestamp;
alter table cntContrato add column if not exists flInadimplencia boolean not null default false;
alter table cntContrato add column if not exists flPermitePlanoFuncionarioParaNaoFuncionario boolean not null default false;
alter table cntContrato add column if not exists nmLoginAlteracao varchar(50);
alter table cntContrato add column if not exists dtAlteracao timestamp;

alter table tbgFilial add column if not exists idCedente integer;

create index if not exists ix_cntContrato_idCliente on cntContrato (idCliente);
create index if not exists ix_cntContrato_idFilial on cntContrato (idFilial);

-- ---------------------------------------------------------------- tables the window reads
create table if not exists cntTipoContrato (
    idTipo integer generated by default as identity primary key,
    dsTipo varchar(50) not null,
    flExibeCampoConcorrente boolean not null default false
);
alter table cntTipoContrato add column if not exists flExibeCampoConcorrente boolean not null default false;

create table if not exists comStatusAdimplencia (
    idStatusAdimplencia integer generated by default as identity primary key,
    nmStatusAdimplencia varchar(50) not null
);

create table if not exists cntConvenioEmpresa (
    idConvenioEmpresa integer generated by default as identity primary key,
    nmConvenioEmpresa varchar(100) not null
);

create table if not exists cntDependente (
    idDependente integer generated by default as identity primary key,
    idContrato integer not null references cntContrato (idContrato),
    idPessoa integer not null references tbgPessoa (idPessoa),
    idParentesco integer,
    sqDependente smallint,
    flSegurado boolean not null default false,
    flAdicional boolean not null default false
);
create index if not exists ix_cntDependente_contrato on cntDependente (idContrato);
create index if not exists ix_cntDependente_pessoa on cntDependente (idPessoa);

create table if not exists cntContratoAssinatura (
    idContratoAssinatura integer generated by default as identity primary key,
    idContrato integer not null,
    dsStatus varchar(50),
    dtStatus timestamp
);
create index if not exists ix_cntContratoAssinatura_contrato on cntContratoAssinatura (idContrato, idContratoAssinatura);

-- Event types of the contract log.
create table if not exists cntEvento (
    idTipoEvento integer generated by default as identity primary key,
    dsEvento varchar(100) not null,
    idStatus integer
);

create table if not exists cntTipoHistoricoContrato (
    idTipoHistoricoContrato integer primary key,
    nmTipoHistoricoContrato varchar(50) not null
);

create table if not exists cntHistoricoContrato (
    idHistoricoContrato integer generated by default as identity primary key,
    idTipoHistorico integer not null,
    dsHistorico varchar(500),
    dtHistorico timestamp not null default localtimestamp,
    idUsuario integer,
    cdContrato integer,
    idFilial integer
);
create index if not exists ix_cntHistoricoContrato_contrato on cntHistoricoContrato (cdContrato);

-- Sales of the group's sales web system: the window only checks that a contract number was sold.
alter table comVenda add column if not exists dtVenda timestamp;
alter table comVenda add column if not exists idFilial integer;
alter table comVenda add column if not exists idPessoa integer;
create index if not exists ix_comVenda_cdContrato on comVenda (cdContrato);

-- Competitors a transferred client came from.
create table if not exists tbgConcorrente (
    idConcorrente integer generated by default as identity primary key,
    nmConcorrente varchar(150) not null
);

-- The holder's enrichment contacts and addresses.
create table if not exists tbgTipoContato (
    idTipoContato integer generated by default as identity primary key,
    nmTipoContato varchar(50) not null
);
create table if not exists tbgPessoaContatos (
    idRegistro integer generated by default as identity primary key,
    idPessoa integer not null,
    idTipoContato integer not null,
    nnSequencia integer not null default 1,
    dsContato varchar(150)
);
create index if not exists ix_tbgPessoaContatos_pessoa on tbgPessoaContatos (idPessoa);
create table if not exists tbgPessoaEndereco (
    idRegistro integer generated by default as identity primary key,
    idPessoa integer not null,
    nmLogradouro varchar(150),
    nnLogradouro varchar(10),
    nmBairro varchar(100),
    nmCidade varchar(100),
    sgEstado varchar(2),
    dsComplemento varchar(80),
    cdCEP varchar(9)
);
create index if not exists ix_tbgPessoaEndereco_pessoa on tbgPessoaEndereco (idPessoa);

-- The cemetery system's contracts linked to a plan contract (plot of temporary concession).
create table if not exists CmtContrato (
    idContrato integer generated by default as identity primary key,
    cdContrato integer not null,
    idContratoPlano integer,
    idTipoContrato integer,
    idFilial integer,
    idStatus integer,
    idPessoa integer,
    idLogradouro integer,
    nnEndereco varchar(10),
    dsComplementoEndereco varchar(80),
    flCobrarEmDomicilio boolean not null default false,
    dtAquisicaoJazigo timestamp,
    nmPessoa varchar(150),
    flPessoaFisica boolean,
    idUsuario integer,
    cdTelefones varchar(200),
    cdCPF varchar(11),
    cdRG varchar(20),
    flMasculino boolean,
    dtNascimento timestamp,
    nmProfissao varchar(100),
    nmReligiao varchar(100),
    nmFantasia varchar(150),
    nmRazaoSocial varchar(150),
    cdCNPJ varchar(14)
);
create index if not exists ix_CmtContrato_plano on CmtContrato (idContratoPlano);
create table if not exists CmtEvento (
    idEvento integer generated by default as identity primary key,
    idContrato integer not null,
    dsEvento varchar(200),
    dtEvento timestamp not null default localtimestamp
);
create index if not exists ix_CmtEvento_contrato on CmtEvento (idContrato);

-- Fixed ids the program relies on, kept as data (filled by the constants seed): group and value.
create table if not exists tbgConstanteId (
    nmGrupo varchar(60) not null,
    nnValor integer not null,
    primary key (nmGrupo, nnValor)
);

-- Foreign keys of the columns above, each added only when its column has none yet.
do $$
declare
    r record;
begin
    for r in select * from (values
        ('cntContrato', 'idStatus', 'cntStatus', 'idStatus'),
        ('cntContrato', 'idTipo', 'cntTipoContrato', 'idTipo'),
        ('cntContrato', 'idFilial', 'tbgFilial', 'idFilial'),
        ('cntContrato', 'idLogradouroReside', 'tbgLogradouro', 'idLogradouro'),
        ('cntContrato', 'idLogradouroCobra', 'tbgLogradouro', 'idLogradouro'),
        ('cntContrato', 'idFuncionario', 'dbFolha.folFuncionario', 'idFuncionario'),
        ('cntContrato', 'idFuncionarioCobrador', 'dbFolha.folFuncionario', 'idFuncionario'),
        ('cntContrato', 'idMotivoCompra', 'TbgMotivoCompra', 'idMotivoCompra'),
        ('cntContrato', 'idUltimaPublicidade', 'TbgUltimaPublicidade', 'idUltimaPublicidade'),
        ('cntContrato', 'idConvenioEmpresa', 'cntConvenioEmpresa', 'idConvenioEmpresa'),
        ('cntContrato', 'idConcorrente', 'tbgConcorrente', 'idConcorrente'),
        ('cntContrato', 'idStatusAdimplenciaComercial', 'comStatusAdimplencia', 'idStatusAdimplencia'),
        ('cntContrato', 'idBanco', 'tbgBanco', 'idBanco'),
        ('cntContrato', 'idBancoDebito', 'tbgBanco', 'idBanco'),
        ('cntContrato', 'idRepresentante', 'tbgPessoa', 'idPessoa'),
        ('cntContrato', 'idCobrador', 'tbgPessoa', 'idPessoa'),
        ('cntDependente', 'idParentesco', 'TbgParentesco', 'idParentesco'),
        ('cntContratoAssinatura', 'idContrato', 'cntContrato', 'idContrato'),
        ('cntEvento', 'idStatus', 'cntStatus', 'idStatus'),
        ('cntHistoricoContrato', 'idTipoHistorico', 'cntTipoHistoricoContrato', 'idTipoHistoricoContrato'),
        ('cntHistoricoContrato', 'idUsuario', 'tbgPessoa', 'idPessoa'),
        ('cntHistoricoContrato', 'idFilial', 'tbgFilial', 'idFilial'),
        ('comVenda', 'idPessoa', 'tbgPessoa', 'idPessoa'),
        ('comVenda', 'idFilial', 'tbgFilial', 'idFilial'),
        ('tbgFilial', 'idCedente', 'tbgCedente', 'idCedente'),
        ('tbgPessoaContatos', 'idPessoa', 'tbgPessoa', 'idPessoa'),
        ('tbgPessoaContatos', 'idTipoContato', 'tbgTipoContato', 'idTipoContato'),
        ('tbgPessoaEndereco', 'idPessoa', 'tbgPessoa', 'idPessoa'),
        ('CmtContrato', 'idContratoPlano', 'cntContrato', 'idContrato'),
        ('CmtContrato', 'idFilial', 'tbgFilial', 'idFilial'),
        ('CmtContrato', 'idLogradouro', 'tbgLogradouro', 'idLogradouro'),
        ('CmtContrato', 'idPessoa', 'tbgPessoa', 'idPessoa'),
        ('CmtContrato', 'idUsuario', 'tbgPessoa', 'idPessoa'),
        ('CmtEvento', 'idContrato', 'CmtContrato', 'idContrato')) v (tabela, coluna, ref, refcoluna)
    loop
        if not exists (select 1 from pg_constraint k join pg_attribute a on a.attrelid = k.conrelid and a.attnum = k.conkey[1]
                        where k.conrelid = r.tabela::regclass and k.contype = 'f' and array_length(k.conkey, 1) = 1
                          and a.attname = lower(r.coluna)) then
            execute format('alter table %s add foreign key (%s) references %s (%s)', r.tabela, r.coluna, r.ref, r.refcoluna);
        end if;
    end loop;
end $$;

-- ---------------------------------------------------------------- search indexes
-- Name prefixes (holder and dependant: the social name when there is one, else the name) and CPFs.
create index if not exists ix_tbgPessoa_nome_prefixo on tbgPessoa (upper(nmPessoa) text_pattern_ops);
create index if not exists ix_tbgPessoaFisica_social_prefixo on tbgPessoaFisica (upper(dsNomeSocial) text_pattern_ops)
    where dsNomeSocial is not null;

-- Persons whose shown name (social name, else name) starts with a typed prefix (upper case, already
-- escaped for like): each branch answered from its own index.
create or replace function fnPessoasNomeInicio(p_prefixo text) returns setof integer
language sql stable rows 100 as $$
    select P.idPessoa from tbgPessoa P
     where upper(P.nmPessoa) like p_prefixo || '%'
       and not exists (select 1 from tbgPessoaFisica F where F.idPessoa = P.idPessoa and trim(coalesce(F.dsNomeSocial, '')) <> '')
    union
    select F.idPessoa from tbgPessoaFisica F
     where upper(F.dsNomeSocial) like p_prefixo || '%' and trim(F.dsNomeSocial) <> ''
$$;

-- ---------------------------------------------------------------- views and functions
-- The date the contract's current adhesion started.
create or replace view vwContratoNovaAdesao as
    select C.idContrato, C.cdContrato, C.dtAdesao as dtNovaAdesao from cntContrato C;

-- The same with the days elapsed since then (server date).
create or replace view vwContratoAdesao as
    select C.idContrato, C.dtAdesao as dtNovaAdesao, (current_date - C.dtAdesao::date) as nnDias
      from cntContrato C;

-- One row per contract: adhesion, overdue open invoices, and those overdue counted by reference month.
create or replace view vwQtdFaturaAbertaContrato as
    select C.idContrato, C.dtAdesao,
           coalesce(F.QtdVencidas, 0)::integer as QtdVencidas,
           coalesce(F.QtdVencidaCompetencia, 0)::integer as QtdVencidaCompetencia
      from cntContrato C
      left join lateral (
          select count(*) filter (where X.dtVencimento < current_date) as QtdVencidas,
                 count(distinct X.cdReferencia) filter (where X.dtVencimento < current_date) as QtdVencidaCompetencia
            from cntFatura X
           where X.idContrato = C.idContrato and X.dtPago is null and not X.flExcluida) F on true;

-- The bank of a contract's boletos: its own, else its branch's.
create or replace function fnRetornaBancoContrato(p_idContrato integer) returns integer
language sql stable as $$
    select coalesce(C.idBanco, F.idBanco)
      from cntContrato C left join tbgFilial F on F.idFilial = C.idFilial
     where C.idContrato = p_idContrato
$$;

-- Whether a branch carries a business rule, by name.
create or replace function fnFilialTemRegra(p_idFilial integer, p_nmRegra varchar) returns boolean
language sql stable as $$
    select exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio
                    where FR.idFilial = p_idFilial and lower(R.nmRegraNegocio) = lower(p_nmRegra))
$$;

-- Calendar age at a date: years, minus one before the birthday.
create or replace function fnIdade(p_dtNascimento date, p_em date) returns integer
language sql immutable as $$
    select case when p_dtNascimento is null then null
                else extract(year from age(p_em, p_dtNascimento))::integer end
$$;

-- Start of the contract's current cycle on the server's date: the adhesion plus the whole cycles
-- elapsed, a cycle being four years (1460-day blocks) under the branch rule 'CicloContrato4Anos', else
-- two years (730-day blocks); 01/01/1900 without an adhesion.
create or replace function fnInicioCicloContrato(p_dtNovaAdesao date, p_flCiclo4Anos boolean, p_hoje date)
returns date
language sql immutable as $$
    select case when p_dtNovaAdesao is null then date '1900-01-01'
                else (p_dtNovaAdesao + make_interval(years =>
                        (greatest(p_hoje - p_dtNovaAdesao, 0) / case when coalesce(p_flCiclo4Anos, false) then 1460 else 730 end)
                        * case when coalesce(p_flCiclo4Anos, false) then 4 else 2 end))::date end
$$;

-- ---------------------------------------------------------------- contract procedures
create or replace function SPIcntContrato(
    p_cdContrato varchar, p_dtAdesao timestamp, p_ddVencimento integer, p_dtCarencia timestamp,
    p_flCobraEmCasa boolean, p_dsComplementoReside varchar, p_nnEnderecoReside varchar, p_dsComplementoCobra varchar,
    p_nnEnderecoCobra varchar, p_idPessoa integer, p_idStatus integer, p_idTipo integer, p_idFilial integer,
    p_idLogradouroCobra integer, p_idLogradouroReside integer, p_idFuncionario integer, p_idFuncionarioCobrador integer,
    p_dtAssinaturaContrato timestamp, p_dsObservacao varchar, p_idMotivoCompra integer,
    p_idUltimaPublicidade integer, p_flGeraBoleto boolean, p_flGeraDebito boolean, p_flImprimeCarne boolean,
    p_idConvenioEmpresa integer, p_flNaoExibeNoRelatorioG36 boolean, p_flGeraRecorrencia boolean,
    p_nnAssinaturaEletronica integer, p_idCarencia integer, p_idConcorrente integer,
    p_flCarenciaZeroDependente boolean, p_flCoberturaImediataDependente boolean, p_flQuitacaoAnual boolean,
    p_dsPontoRefReside varchar, p_dsPontoRefCobra varchar, p_flBoletoPorEmail boolean,
    p_flCarenciaReduzidaDependente boolean, p_nnQtdDiasCarenciaReduzidaDependente integer,
    out p_idContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_cd integer;
begin
    if not fnChecaPermissao(array[102031001], 'Sem permissão para incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_cdContrato), '') !~ '^[0-9]{1,9}$' then
        perform fnAvisa('Número de contrato inválido.');
        p_Retorno := -1;
        return;
    end if;
    v_cd := trim(p_cdContrato)::integer;
    if v_cd = 0 or not exists (select 1 from comVenda V where V.cdContrato = v_cd) then
        perform fnAvisa('O número do contrato não foi encontrado nas vendas registradas.');
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntContrato C where C.cdContrato = v_cd) then
        perform fnAvisa('Já Existe um contrato com o número ' || v_cd);
        p_Retorno := -1;
        return;
    end if;
    if p_idPessoa is null or p_idFilial is null or p_idLogradouroReside is null or p_idLogradouroCobra is null
       or p_dtAdesao is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntContrato (cdContrato, dtAdesao, ddVencimento, dtCarencia, flCobraEmCasa, dsComplementoReside,
        nnEnderecoReside, dsComplementoCobra, nnEnderecoCobra, idPessoa, idStatus, idTipo, idFilial, idLogradouroCobra,
        idLogradouroReside, idFuncionario, idFuncionarioCobrador, dtAssinaturaContrato, dsObservacao, idMotivoCompra,
        idUltimaPublicidade, flGeraBoleto, flGeraDebito, flImprimeCarne, idConvenioEmpresa, flNaoExibeNoRelatorioG36,
        flGeraRecorrencia, nnAssinaturaEletronica, idCarencia, idConcorrente, flCarenciaZeroDependente,
        flCoberturaImediataDependente, flQuitacaoAnual, dsPontoRefReside, dsPontoRefCobra, flBoletoPorEmail,
        flCarenciaReduzidaDependente, nnQtdDiasCarenciaReduzidaDependente, idStatusAdimplenciaComercial,
        nmLoginAlteracao, dtAlteracao)
    values (v_cd, p_dtAdesao, p_ddVencimento, p_dtCarencia, coalesce(p_flCobraEmCasa, false), p_dsComplementoReside,
        p_nnEnderecoReside, p_dsComplementoCobra, p_nnEnderecoCobra, p_idPessoa, p_idStatus, p_idTipo, p_idFilial,
        p_idLogradouroCobra, p_idLogradouroReside, fnChave(p_idFuncionario), fnChave(p_idFuncionarioCobrador),
        p_dtAssinaturaContrato, p_dsObservacao, fnChave(p_idMotivoCompra), fnChave(p_idUltimaPublicidade),
        coalesce(p_flGeraBoleto, false), coalesce(p_flGeraDebito, false), coalesce(p_flImprimeCarne, false),
        fnChave(p_idConvenioEmpresa), coalesce(p_flNaoExibeNoRelatorioG36, false), coalesce(p_flGeraRecorrencia, false),
        coalesce(p_nnAssinaturaEletronica, 0), fnChave(p_idCarencia), fnChave(p_idConcorrente),
        coalesce(p_flCarenciaZeroDependente, false), coalesce(p_flCoberturaImediataDependente, false),
        coalesce(p_flQuitacaoAnual, false), p_dsPontoRefReside, p_dsPontoRefCobra, coalesce(p_flBoletoPorEmail, false),
        coalesce(p_flCarenciaReduzidaDependente, false), p_nnQtdDiasCarenciaReduzidaDependente,
        (select min(idStatusAdimplencia) from comStatusAdimplencia), fnLoginSessao(), localtimestamp)
    returning idContrato into p_idContrato;
    p_Retorno := p_idContrato;
end $$;

create or replace function SPUcntContrato(
    p_idContrato integer, p_cdContrato varchar, p_dtAdesao timestamp, p_ddVencimento integer, p_dtCarencia timestamp,
    p_flCobraEmCasa boolean, p_dsComplementoReside varchar, p_nnEnderecoReside varchar, p_dsComplementoCobra varchar,
    p_nnEnderecoCobra varchar, p_idPessoa integer, p_idStatus integer, p_idTipo integer, p_idFilial integer,
    p_idLogradouroCobra integer, p_idLogradouroReside integer, p_idFuncionario integer, p_idFuncionarioCobrador integer,
    p_dtAssinaturaContrato timestamp, p_dsObservacao varchar, p_idMotivoCompra integer,
    p_idUltimaPublicidade integer, p_flGeraBoleto boolean, p_flGeraDebito boolean, p_flImprimeCarne boolean,
    p_idConvenioEmpresa integer, p_flNaoExibeNoRelatorioG36 boolean, p_flGeraRecorrencia boolean,
    p_nnAssinaturaEletronica integer, p_idCarencia integer, p_idConcorrente integer,
    p_flCarenciaZeroDependente boolean, p_flCoberturaImediataDependente boolean, p_flQuitacaoAnual boolean,
    p_dsPontoRefReside varchar, p_dsPontoRefCobra varchar, p_flBoletoPorEmail boolean,
    p_flCarenciaReduzidaDependente boolean, p_nnQtdDiasCarenciaReduzidaDependente integer,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_cd integer;
begin
    if not fnChecaPermissao(array[102031002], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_cdContrato), '') !~ '^[0-9]{1,9}$' then
        perform fnAvisa('Número de contrato inválido.');
        p_Retorno := -1;
        return;
    end if;
    v_cd := trim(p_cdContrato)::integer;
    if exists (select 1 from cntContrato C where C.cdContrato = v_cd and C.idContrato <> p_idContrato) then
        perform fnAvisa('Já Existe um contrato com o número ' || v_cd);
        p_Retorno := -1;
        return;
    end if;
    update cntContrato
       set cdContrato = v_cd, dtAdesao = p_dtAdesao, ddVencimento = p_ddVencimento, dtCarencia = p_dtCarencia,
           flCobraEmCasa = coalesce(p_flCobraEmCasa, false), dsComplementoReside = p_dsComplementoReside,
           nnEnderecoReside = p_nnEnderecoReside, dsComplementoCobra = p_dsComplementoCobra,
           nnEnderecoCobra = p_nnEnderecoCobra, idPessoa = coalesce(p_idPessoa, idPessoa), idStatus = p_idStatus,
           idTipo = p_idTipo, idFilial = coalesce(p_idFilial, idFilial),
           idLogradouroCobra = coalesce(p_idLogradouroCobra, idLogradouroCobra),
           idLogradouroReside = coalesce(p_idLogradouroReside, idLogradouroReside),
           idFuncionario = fnChave(p_idFuncionario), idFuncionarioCobrador = fnChave(p_idFuncionarioCobrador),
           dtAssinaturaContrato = p_dtAssinaturaContrato, dsObservacao = p_dsObservacao,
           idMotivoCompra = fnChave(p_idMotivoCompra), idUltimaPublicidade = fnChave(p_idUltimaPublicidade),
           flGeraBoleto = coalesce(p_flGeraBoleto, false), flGeraDebito = coalesce(p_flGeraDebito, false),
           flImprimeCarne = coalesce(p_flImprimeCarne, false), idConvenioEmpresa = fnChave(p_idConvenioEmpresa),
           flNaoExibeNoRelatorioG36 = coalesce(p_flNaoExibeNoRelatorioG36, false),
           flGeraRecorrencia = coalesce(p_flGeraRecorrencia, false),
           nnAssinaturaEletronica = coalesce(p_nnAssinaturaEletronica, 0), idCarencia = fnChave(p_idCarencia),
           idConcorrente = fnChave(p_idConcorrente),
           flCarenciaZeroDependente = coalesce(p_flCarenciaZeroDependente, false),
           flCoberturaImediataDependente = coalesce(p_flCoberturaImediataDependente, false),
           flQuitacaoAnual = coalesce(p_flQuitacaoAnual, false), dsPontoRefReside = p_dsPontoRefReside,
           dsPontoRefCobra = p_dsPontoRefCobra, flBoletoPorEmail = coalesce(p_flBoletoPorEmail, false),
           flCarenciaReduzidaDependente = coalesce(p_flCarenciaReduzidaDependente, false),
           nnQtdDiasCarenciaReduzidaDependente = p_nnQtdDiasCarenciaReduzidaDependente,
           nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idContrato = p_idContrato;
    p_Retorno := case when found then p_idContrato else -1 end;
end $$;

-- A contract with invoices, services, dependants or events keeps them: only a bare contract is deleted.
create or replace function SPDcntContrato(p_idContrato integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102031005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntFatura F where F.idContrato = p_idContrato)
       or exists (select 1 from cntDependente D where D.idContrato = p_idContrato) then
        perform fnAvisa('O contrato tem faturas ou dependentes e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntEventoContrato where idContrato = p_idContrato;
    delete from cntContrato where idContrato = p_idContrato;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- History rows are dated by the server and recorded for the session user.
create or replace function SPIcntHistoricoContrato2(
    p_idTipoHistorico integer, p_dsHistorico varchar, p_dtHistorico timestamp, p_idUsuario integer,
    p_cdContrato integer, p_idFilial integer, inout p_idHistoricoContrato integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_idTipoHistorico is null or p_cdContrato is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    values (p_idTipoHistorico, left(p_dsHistorico, 500), localtimestamp, v_id, p_cdContrato, p_idFilial)
    returning idHistoricoContrato into p_idHistoricoContrato;
    p_Retorno := p_idHistoricoContrato;
end $$;

-- Payment kind and home collection of a contract.
create or replace function SPUcntContratoFormaPagamento(
    p_idContrato integer, p_nmLoginConectado varchar, p_flCobraEmCasa boolean, p_flGeraBoleto boolean,
    p_flGeraDebito boolean, p_flGeraRecorrencia boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102031002, 109000173, 109000174, 109000175], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update cntContrato
       set flCobraEmCasa = coalesce(p_flCobraEmCasa, false), flGeraBoleto = coalesce(p_flGeraBoleto, false),
           flGeraDebito = coalesce(p_flGeraDebito, false), flGeraRecorrencia = coalesce(p_flGeraRecorrencia, false),
           nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
     where idContrato = p_idContrato;
    p_Retorno := case when found then p_idContrato else -1 end;
end $$;

-- ---------------------------------------------------------------- competitors
create or replace function SPItbgConcorrente(p_nmConcorrente varchar, out p_idConcorrente integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000189], 'Sem permissão para incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmConcorrente), '') = '' then p_Retorno := -1; return; end if;
    insert into tbgConcorrente (nmConcorrente) values (upper(trim(p_nmConcorrente)))
    returning idConcorrente into p_idConcorrente;
    p_Retorno := p_idConcorrente;
end $$;

create or replace function SPUtbgConcorrente(p_idConcorrente integer, p_nmConcorrente varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000189], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmConcorrente), '') = '' then p_Retorno := -1; return; end if;
    update tbgConcorrente set nmConcorrente = upper(trim(p_nmConcorrente)) where idConcorrente = p_idConcorrente;
    p_Retorno := case when found then p_idConcorrente else -1 end;
end $$;

create or replace function SPDtbgConcorrente(p_idConcorrente integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000189], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntContrato where idConcorrente = p_idConcorrente) then
        perform fnAvisa('O concorrente está em uso por contratos.');
        p_Retorno := -1;
        return;
    end if;
    delete from tbgConcorrente where idConcorrente = p_idConcorrente;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- the linked cemetery contract
create or replace function SPIcmtContrato2(
    p_idContratoPlano integer, p_idTipoContrato integer, p_idFilial integer, p_idStatus integer, p_idPessoa integer,
    p_idLogradouro integer, p_nnEndereco varchar, p_dsComplementoEndereco varchar, p_flCobrarEmDomicilio boolean,
    p_dtAquisicaoJazigo timestamp, p_nmPessoa varchar, p_flPessoaFisica boolean, p_idUsuario integer,
    p_cdTelefones varchar, p_cdCPF varchar, p_cdRG varchar, p_flMasculino boolean, p_dtNascimento timestamp,
    p_nmProfissao varchar, p_nmReligiao varchar, p_nmFantasia varchar, p_nmRazaoSocial varchar, p_cdCNPJ varchar,
    inout p_cdContrato integer default 0, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or not fnChecaPermissao(array[102031002, 102031001], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntContrato where idContrato = p_idContratoPlano) then
        p_Retorno := -1;
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('CmtContrato.cdContrato'));
    select coalesce(max(cdContrato), 0) + 1 into p_cdContrato from CmtContrato;
    insert into CmtContrato (cdContrato, idContratoPlano, idTipoContrato, idFilial, idStatus, idPessoa, idLogradouro,
        nnEndereco, dsComplementoEndereco, flCobrarEmDomicilio, dtAquisicaoJazigo, nmPessoa, flPessoaFisica, idUsuario,
        cdTelefones, cdCPF, cdRG, flMasculino, dtNascimento, nmProfissao, nmReligiao, nmFantasia, nmRazaoSocial, cdCNPJ)
    values (p_cdContrato, p_idContratoPlano, p_idTipoContrato, p_idFilial, p_idStatus, p_idPessoa, p_idLogradouro,
        p_nnEndereco, p_dsComplementoEndereco, coalesce(p_flCobrarEmDomicilio, false), localtimestamp, p_nmPessoa,
        p_flPessoaFisica, v_id, p_cdTelefones, nullif(trim(p_cdCPF), ''), p_cdRG, p_flMasculino, p_dtNascimento,
        p_nmProfissao, p_nmReligiao, p_nmFantasia, p_nmRazaoSocial, p_cdCNPJ);
    p_Retorno := p_cdContrato;
end $$;

create or replace function SPUcmtContrato_AlteraStatus(p_idContratoPlano integer, p_idStatus integer, p_idUsuario integer,
                                                       out p_Retorno integer)
language plpgsql as $$
begin
    if fnUsuarioObrigatorio() is null
       or not fnChecaPermissao(array[102031002], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update CmtContrato set idStatus = p_idStatus where idContratoPlano = p_idContratoPlano;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- fixed rows
insert into cntEvento (idTipoEvento, dsEvento) overriding system value
select v.id, v.ds from (values (4, 'Inclusão de Contrato'), (10, 'Alteração de Contrato'), (13, 'Cancelamento de Contrato'),
                               (17, 'Desativação de Contrato'), (18, 'Inclusão de Anexo'), (19, 'Exclusão de Anexo'),
                               (20, 'Cancelamento Pendente')) v (id, ds)
 where not exists (select 1 from cntEvento E where E.idTipoEvento = v.id);
select setval(pg_get_serial_sequence('cntevento', 'idtipoevento'), greatest((select max(idTipoEvento) from cntEvento), 1));

insert into cntTipoHistoricoContrato (idTipoHistoricoContrato, nmTipoHistoricoContrato)
select v.id, v.nm from (values (6, 'NOVO CONTRATO'), (7, 'IMPRESSÃO DE CONTRATO')) v (id, nm)
 where not exists (select 1 from cntTipoHistoricoContrato T where T.idTipoHistoricoContrato = v.id);
