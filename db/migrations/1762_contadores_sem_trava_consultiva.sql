-- Counters serialised by a row lock on a table of their own instead of advisory locks: any client could
-- take an advisory lock on the same key and hold every insert behind it, while this table's rows are
-- locked by the owner's routines only (the users' group cannot update it, so it cannot lock its rows).
-- The numbers stay as they were: the next one is still read from the numbered table under the lock.
create table if not exists segTravaContador (
    nmContador varchar(63) not null,
    nnChave integer not null default 0,
    primary key (nmContador, nnChave)
);
insert into segTravaContador (nmContador, nnChave) values
    ('proProtocolo.nnProtocolo', 0), ('CmtContrato.cdContrato', 0)
on conflict do nothing;

-- Holds the counter p_nome (one per p_chave: a branch, a user) until the caller's transaction ends.
create or replace function fnTravaContador(p_nome varchar, p_chave integer default 0) returns void
language plpgsql as $$
begin
    insert into segTravaContador (nmContador, nnChave) values (p_nome, coalesce(p_chave, 0)) on conflict do nothing;
    perform 1 from segTravaContador where nmContador = p_nome and nnChave = coalesce(p_chave, 0) for update;
end $$;

insert into segRotinaInterna (nmRotina) values ('fntravacontador') on conflict do nothing;

create or replace function spiproprotocolo2(p_nnprotocolo integer, p_dtprotocolo timestamp without time zone, p_dstitulo character varying, p_dsemail character varying, p_dstelefone character varying, p_dssolicitacao text, p_idsolicitante integer, p_idfilial integer, p_idstatussolicitacao integer, p_idstatusproducao integer, p_dtprevisao timestamp without time zone, p_dtconclusao timestamp without time zone, p_nmresponsavel character varying, p_idassunto integer, p_flrejeicaolida boolean, out p_idprotocolo integer, out p_retorno integer)
returns record
language plpgsql
as $$
declare
    v_id integer := fnUsuarioObrigatorio();
    v_numero integer;
begin
    if v_id is null or p_idAssunto is null or coalesce(trim(p_dsTitulo), '') = ''
       or coalesce(trim(p_dsSolicitacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    perform fnTravaContador('proProtocolo.nnProtocolo');
    v_numero := coalesce(p_nnProtocolo, (select coalesce(max(nnProtocolo), 0) + 1 from proProtocolo));
    insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsTelefone, dsSolicitacao, idSolicitante,
                              idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao, nmResponsavel,
                              idAssunto, flRejeicaoLida)
    values (v_numero, coalesce(p_dtProtocolo, localtimestamp), left(p_dsTitulo, 50), left(p_dsEMail, 50),
            left(p_dsTelefone, 30), p_dsSolicitacao, v_id, p_idFilial, coalesce(p_idStatusSolicitacao, 1),
            coalesce(p_idStatusProducao, 1), p_dtPrevisao, p_dtConclusao, p_nmResponsavel, p_idAssunto,
            coalesce(p_flRejeicaoLida, false))
    returning idProtocolo into p_idProtocolo;
    p_Retorno := p_idProtocolo;
end $$;

create or replace function spicmtcontrato2(p_idcontratoplano integer, p_idtipocontrato integer, p_idfilial integer, p_idstatus integer, p_idpessoa integer, p_idlogradouro integer, p_nnendereco character varying, p_dscomplementoendereco character varying, p_flcobraremdomicilio boolean, p_dtaquisicaojazigo timestamp without time zone, p_nmpessoa character varying, p_flpessoafisica boolean, p_idusuario integer, p_cdtelefones character varying, p_cdcpf character varying, p_cdrg character varying, p_flmasculino boolean, p_dtnascimento timestamp without time zone, p_nmprofissao character varying, p_nmreligiao character varying, p_nmfantasia character varying, p_nmrazaosocial character varying, p_cdcnpj character varying, inout p_cdcontrato integer default 0, out p_retorno integer)
returns record
language plpgsql
as $$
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
    perform fnTravaContador('CmtContrato.cdContrato');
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

create or replace function spicpdsolicitacaocartao(p_idcontrato integer, p_idfilial integer, p_flgratuito boolean, p_vlcartao numeric, p_dtvalidade date, out p_cdreferencia character varying, out p_idfatura integer, out p_idsolicitacao integer, out p_retorno integer)
returns record
language plpgsql
as $$
declare
    v_filialUsuario integer;
    c record;
begin
    p_Retorno := -1;
    if coalesce(p_flGratuito, false) then
        if not fnChecaPermissao(array[102031012], 'Sem permissão para solicitar cartão gratuito!') then
            return;
        end if;
    elsif not fnChecaPermissao(array[102031000], 'Sem permissão para solicitar cartão comercial!') then
        return;
    elsif not exists (select 1 from tbgFilialCrtComercial F
                       where F.idFilial = p_idFilial
                         and current_date <= cast(coalesce(F.dtLimitePermissao, localtimestamp) as date)) then
        perform fnAvisa('Filial do Cliente não permite CARTÃO comercial!');
        return;
    end if;
    if p_idFilial is null or p_vlCartao is null or p_vlCartao < 0 or p_dtValidade is null then
        perform fnAvisa('Solicitação de cartão sem filial, valor ou validade.');
        return;
    end if;
    select idFilial into v_filialUsuario from segUsuario where idPessoa = fnUsuarioSessao();
    if coalesce(p_flGratuito, false) and not fnTemPermissao(102031022) then
        perform fnTravaContador('cpdCartao.gratuitos', coalesce(v_filialUsuario, 0));
        c := fnCartoesGratuitos(v_filialUsuario, p_idFilial);
        if c.qtdCartoesGratuitos >= c.qtdCartoesPermitidos then
            perform fnAvisa('ATENÇÃO: Esta Filial já excedeu a quantidade de cartões gratuitos.');
            return;
        end if;
    end if;
    select t.p_cdReferencia, t.p_idFatura into p_cdReferencia, p_idFatura
      from fnInsereTaxaCartao(p_idContrato, 3, current_date, p_vlCartao, p_idFilial) t;
    if p_idFatura is null then
        return;
    end if;
    insert into cpdSolicitacao (dtSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao)
    values (localtimestamp, p_idContrato, p_idFilial, fnUsuarioSessao(), 2, 1)
    returning idSolicitacao into p_idSolicitacao;
    insert into cpdCartao (idSolicitacao, idFatura, qtCartao, dtValidade, idAlteracao)
    values (p_idSolicitacao, p_idFatura, 1, p_dtValidade, null);
    p_Retorno := p_idSolicitacao;
end $$;

create or replace function fnmetausuariovalida(p_idregistro integer, p_idusuario integer, p_qtdmeta integer, p_dtinicio timestamp without time zone, p_dtfim timestamp without time zone)
returns boolean
language plpgsql
as $$
begin
    if p_idUsuario is null or not exists (select 1 from segUsuario where idPessoa = p_idUsuario) then
        perform fnAvisa('Escolha Um Usuário pra Definir a Meta!');
        return false;
    end if;
    if coalesce(p_QtdMeta, 0) <= 0 then
        perform fnAvisa('A meta Não pode Ser ZERO!');
        return false;
    end if;
    if p_dtInicio is null then
        perform fnAvisa('A data inicial digitada é inválida.');
        return false;
    end if;
    if p_dtFim is null then
        perform fnAvisa('A data final digitada é inválida.');
        return false;
    end if;
    if p_dtFim::date < p_dtInicio::date then
        perform fnAvisa('A data final Não Pode Ser menor que a Data Inicial.');
        return false;
    end if;
    perform fnTravaContador('tmktMetaUsuario', p_idUsuario);
    if exists (select 1 from tmktMetaUsuario M
                where M.idUsuarioTelemarketing = p_idUsuario and M.idRegistro is distinct from p_idRegistro
                  and M.dtInicio::date <= p_dtFim::date and M.dtFim::date >= p_dtInicio::date) then
        perform fnAvisa('Intervalo de Data Já Cadastrada Pro Usuário Informado!');
        return false;
    end if;
    return true;
end $$;
