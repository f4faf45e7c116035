-- The request model's derived status and procedures, and the procedures that write a sale.

-- ---------------------------------------------------------------- derived status of a request
-- 0 not attended, 1 attended, 2 re-analysis, 3 rejected, 4 printed by the branch.
create or replace function fnStatusSolicitacaoCPD(p_idSolicitacao integer) returns integer
language sql stable as $$
    select case
             when S.dtAtendida is null then
                  case when S.dtRetorno is not null then 2
                       when R.qtRejeicoes > 0 then 3
                       else 0 end
             when S.idOperacao = 1 then
                  case when exists (select 1
                                      from cntContrato C
                                      join cntHistoricoContrato H on H.cdContrato = C.cdContrato
                                     where C.idContrato = S.idContrato and H.idTipoHistorico in (8, 9)
                                       and H.dtHistorico >= S.dtSolicitacao::date)
                       then 4 else 1 end
             when R.qtRejeicoes > 0 and S.dtRetorno is not null then 3
             else 1
           end
      from cpdSolicitacao S
      cross join lateral (select count(*) as qtRejeicoes from cpdRejeicao RJ
                           where RJ.idSolicitacao = S.idSolicitacao and RJ.dtRetificada is null) R
     where S.idSolicitacao = p_idSolicitacao
$$;

create or replace view vwcpdSolicitacao as
select S.idSolicitacao, S.idContrato, S.idFilial, S.idUsuarioSolicita, S.idOperacao, S.qtOperacao, S.dtSolicitacao,
       S.dtAtendida, S.idUsuarioAtende, S.dtRetorno, S.dsRetorno, S.nmSolicitante, S.cdDocumentoSolicitante,
       S.flAtendendo, S.tempoAtendimento, S.idFilialAdm,
       (select count(*) from cpdRejeicao R where R.idSolicitacao = S.idSolicitacao and R.dtRetificada is null)::integer as qtRejeicoes,
       null::integer as idCpdAditivo,
       fnStatusSolicitacaoCPD(S.idSolicitacao) as idStatusSolicitacao
  from cpdSolicitacao S;

-- QtdPendente: 1 while the request waits for the branch's correction (rejected, every rejection allows
-- return, not attended and not sent back yet).
create or replace view vwcpdSolicitacaoUsuario as
select S.idSolicitacao, S.idContrato, S.idFilial, S.idUsuarioSolicita, S.idOperacao, S.qtOperacao, S.dtSolicitacao,
       S.dtAtendida, S.idUsuarioAtende, S.dtRetorno, S.dsRetorno, S.nmSolicitante, S.cdDocumentoSolicitante,
       S.flAtendendo, S.tempoAtendimento, S.idFilialAdm,
       R.qtRejeicoes,
       (case when S.dtAtendida is null and S.dtRetorno is null and R.qtRejeicoes > 0 and R.qtSemRetorno = 0
             then 1 else 0 end) as QtdPendente,
       R.qtSemRetorno as qtRejeicaoSemRetorno,
       fnStatusSolicitacaoCPD(S.idSolicitacao) as idStatusSolicitacao
  from cpdSolicitacao S
  cross join lateral (select count(*) filter (where RJ.dtRetificada is null)::integer as qtRejeicoes,
                             count(*) filter (where not RJ.flRetorno)::integer as qtSemRetorno
                        from cpdRejeicao RJ where RJ.idSolicitacao = S.idSolicitacao) R;

-- ---------------------------------------------------------------- request procedures
create or replace function SPIcpdSolicitacao(
    inout p_idSolicitacao integer, p_idContrato integer, p_idFilial integer, p_idUsuarioSolicita integer,
    p_idOperacao integer, p_qtOperacao integer, p_dtSolicitacao timestamp, p_dtAtendida timestamp,
    p_idUsuarioAtende integer, p_dtRetorno timestamp, p_dsRetorno varchar, p_nmSolicitante varchar,
    p_cdDocumentoSolicitante varchar, inout p_Retorno integer default null)
language plpgsql as $$
declare
    v_user integer := fnUsuarioSessao();
    v_atendida boolean;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not exists (select 1 from cpdOperacao O where O.idOperacao = p_idOperacao and O.flSolicitacao) then
        perform fnAvisa('Operação inválida para uma solicitação de contrato!');
        return;
    end if;
    if not exists (select 1 from cntContrato C where C.idContrato = p_idContrato) then
        perform fnAvisa('Contrato inexistente!');
        return;
    end if;
    v_atendida := p_idOperacao in (1, 4);
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                dtAtendida, idUsuarioAtende, dsRetorno, nmSolicitante, cdDocumentoSolicitante)
    values (p_idContrato, p_idFilial, v_user, p_idOperacao, 1, localtimestamp,
            case when v_atendida then localtimestamp end, case when v_atendida then v_user end,
            left(p_dsRetorno, 50), left(p_nmSolicitante, 50), left(p_cdDocumentoSolicitante, 20))
    returning idSolicitacao into p_idSolicitacao;
    p_Retorno := p_idSolicitacao;
end $$;

-- Files the sale request of a pre-contract and records it in the sale, under the sale's lock: once only,
-- and only for a sale type that names its operation.
create or replace function SPIcpdSolicitacaoPreContrato3(
    out p_idSolicitacao integer, p_idContrato integer, p_idVenda integer, p_idFilial integer,
    p_idUsuarioSolicita integer, p_idOperacao integer, p_qtOperacao integer, p_dtSolicitacao timestamp,
    p_dtAtendida timestamp, p_idUsuarioAtende integer, p_dtRetorno timestamp, p_dsRetorno varchar,
    p_nmSolicitante varchar, p_cdDocumentoSolicitante varchar, p_idFilialAdm integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
    v_op integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para concluir o pré-contrato!') then
        return;
    end if;
    select * into v_venda from comVenda V where V.idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda inexistente!');
        return;
    end if;
    if v_venda.idSolicitacao is not null then
        perform fnAvisa('Este pré-contrato já foi concluído e a solicitação já foi enviada ao CPD!');
        return;
    end if;
    if v_venda.flExcluida then
        perform fnAvisa('Este pré-contrato está excluído!');
        return;
    end if;
    select T.idOperacaoCPD into v_op from comTipoVenda T where T.idTipoVenda = v_venda.idTipoVenda;
    if v_op is null or v_op not in (5, 6, 7, 8, 9, 11) then
        perform fnAvisa('O tipo de venda não possui operação do CPD definida!');
        return;
    end if;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                idFilialAdm)
    values (null, coalesce(p_idFilial, v_venda.idFilial), fnUsuarioSessao(), v_op, 1, localtimestamp, p_idFilialAdm)
    returning idSolicitacao into p_idSolicitacao;
    update comVenda set idSolicitacao = p_idSolicitacao where idVenda = p_idVenda;
    p_Retorno := p_idSolicitacao;
end $$;

-- A rejected request corrected by the branch: sent back for re-analysis, its open rejections rectified.
create or replace function SPUcpdSolicitacaoReabreSolicitacao(p_idSolicitacao integer, p_idContrato integer,
                                                              p_idOperacao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_s cpdSolicitacao%rowtype;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017, 106060018], 'Sem permissão para reabrir a solicitação!') then
        return;
    end if;
    select * into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if v_s.dtAtendida is not null then
        perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD!');
        return;
    end if;
    if not exists (select 1 from cpdRejeicao R where R.idSolicitacao = p_idSolicitacao and R.dtRetificada is null) then
        perform fnAvisa('Esta solicitação não possui rejeição em aberto!');
        return;
    end if;
    if exists (select 1 from cpdRejeicao R where R.idSolicitacao = p_idSolicitacao and not R.flRetorno) then
        perform fnAvisa('Esta solicitação foi rejeitada sem permissão de retorno!');
        return;
    end if;
    update cpdRejeicao set dtRetificada = localtimestamp, idUsuarioRetifica = fnUsuarioSessao()
     where idSolicitacao = p_idSolicitacao and dtRetificada is null;
    update cpdSolicitacao set dtRetorno = localtimestamp where idSolicitacao = p_idSolicitacao;
    p_Retorno := 0;
end $$;

-- An open request nobody attends, with its detail rows; 1 is success.
create or replace function SPDcpdSolicitacaoCompleta(p_idSolicitacao integer, p_nmLoginConectado varchar,
                                                     out p_Retorno integer)
language plpgsql as $$
declare
    v_s cpdSolicitacao%rowtype;
    v_tabela text;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051031], 'Sem permissão para excluir a solicitação!') then
        return;
    end if;
    select * into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if v_s.dtAtendida is not null or v_s.flAtendendo then
        perform fnAvisa('Esta Solicitação já foi Atendida ou está em atendimento pelo CPD!');
        return;
    end if;
    -- Detail tables of the kinds (those present in this database), each keyed by idSolicitacao.
    if to_regclass('cpddependentecartao') is not null and to_regclass('cpdcartao') is not null then
        delete from cpdDependenteCartao DC using cpdCartao C
         where DC.idCartao = C.idCartao and C.idSolicitacao = p_idSolicitacao;
    end if;
    foreach v_tabela in array array['cpdcarne', 'cpdcartao', 'cpdanexoarquivo', 'cpdalteradependente',
                                    'cpdalteracaocontratual', 'cpdaditivo'] loop
        if exists (select 1 from information_schema.columns c
                    where c.table_schema = 'public' and c.table_name = v_tabela and c.column_name = 'idsolicitacao') then
            execute format('delete from %I where idSolicitacao = $1', v_tabela) using p_idSolicitacao;
        end if;
    end loop;
    delete from cpdRejeicao where idSolicitacao = p_idSolicitacao;
    update comVenda set idSolicitacao = null where idSolicitacao = p_idSolicitacao;
    delete from cpdSolicitacao where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $$;

-- A sent sale request moved to the sale's branch and its type's operation.
create or replace function SPUcpdSolicitacaoPermissaoCPD(p_idSolicitacao integer, p_idFilial integer,
                                                         p_idOperacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000142], 'Sem permissão para alterar a solicitação ao CPD!') then
        return;
    end if;
    if p_idOperacao is null or p_idOperacao not in (5, 6, 7, 8, 9, 11) then
        perform fnAvisa('O tipo de venda não possui operação do CPD definida!');
        return;
    end if;
    update cpdSolicitacao set idFilial = p_idFilial, idOperacao = p_idOperacao
     where idSolicitacao = p_idSolicitacao and dtAtendida is null;
    if not found then
        perform fnAvisa('Solicitação inexistente ou já atendida!');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- sale checks shared by insert and update
create or replace function fnChecaDadosVenda(p_idTipoVenda integer, p_idFilial integer, p_cdCPF varchar,
                                             p_nnDiaPgto integer, p_nnAssinaturaEletronica integer,
                                             p_dtVenda timestamp) returns boolean
language plpgsql as $$
begin
    if not exists (select 1 from comTipoVenda T where T.idTipoVenda = p_idTipoVenda) then
        perform fnAvisa('ATENÇÃO! O Tipo de Venda é obrigatório!');
        return false;
    end if;
    if not exists (select 1 from tbgFilial F where F.idFilial = p_idFilial) then
        perform fnAvisa('ATENÇÃO! A filial é obrigatória!');
        return false;
    end if;
    if p_dtVenda is null then
        perform fnAvisa('ATENÇÃO! A data da venda é inválida!');
        return false;
    end if;
    if coalesce(p_cdCPF, '') !~ '^([0-9]{11}|[0-9]{14})?$' then
        perform fnAvisa('ATENÇÃO! O número do CPF é inválido!');
        return false;
    end if;
    if p_nnDiaPgto is not null and p_nnDiaPgto not between 1 and 31 then
        perform fnAvisa('Dia de pagamento inválido!');
        return false;
    end if;
    if coalesce(p_nnAssinaturaEletronica, 0) not between 0 and 3 then
        perform fnAvisa('Canal de assinatura eletrônica inválido!');
        return false;
    end if;
    return true;
end $$;

-- ---------------------------------------------------------------- insert
create or replace function SPIcomVenda2(
    out p_idVenda integer, inout p_cdContrato integer, p_dtRegistro timestamp, p_dtProgramada timestamp,
    p_dtVenda timestamp, p_dsOBS varchar, p_idTipoVenda integer, p_idFuncionario integer, p_idServico integer,
    p_idFilial integer, p_nmCliente varchar, p_idProtocolo integer, p_dtNascimento date, p_idEstadoCivil integer,
    p_cdRG varchar, p_cdCPF varchar, p_cdTelefones varchar, p_idReligiao integer, p_dsEndereco varchar,
    p_nnNumero varchar, p_dsPontoRef varchar, p_nmBairro varchar, p_nmCidade varchar, p_nmDistrito varchar,
    p_nmCidadeDistrito varchar, p_dsApelido varchar, p_idProfissao integer, p_dsEmail varchar, p_dsFoneSMS varchar,
    p_flRecebeEmailSMS boolean, p_nnDiaPgto integer, p_flDomicilio boolean, p_idMotivoCompra integer,
    p_idUltimaPublicidade integer, p_idPessoa integer, p_idLogradouro integer, p_idUsuario integer,
    p_idFilialUsuario integer, p_flGeraBoleto boolean, p_flGeraRecorrencia boolean, p_dsEnderecoCobra varchar,
    p_nnNumeroCobra varchar, p_dsPontoRefCobra varchar, p_nmBairroCobra varchar, p_nmCidadeCobra varchar,
    p_nmDistritoCobra varchar, p_nmCidadeDistritoCobra varchar, p_idMotivoCompra2 integer,
    p_idUltimaPublicidade2 integer, p_idConvenioEmpresa integer, p_flGeraDebito boolean,
    p_cdAgenciaBancoDebito varchar, p_cdContaBancoDebito varchar, p_cdCPFBancoDebito varchar,
    p_idBancoDebito integer, p_cdCEP varchar, p_cdCEPCobra varchar, p_dsJustificativaAtraso varchar,
    p_idContratoIndicacao integer, p_nnAssinaturaEletronica integer, p_flMasculino boolean,
    p_flPessoaFisica boolean, p_idGenero integer, p_idPromocao integer, p_idPromocaoIndicouGanhou integer,
    p_dsComplemento varchar, p_dsComplementoCobra varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_exige boolean;
    v_cd integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000008], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if not fnChecaDadosVenda(p_idTipoVenda, p_idFilial, p_cdCPF, p_nnDiaPgto, p_nnAssinaturaEletronica, p_dtVenda) then
        return;
    end if;
    select T.flExigeContrato into v_exige from comTipoVenda T where T.idTipoVenda = p_idTipoVenda;
    if v_exige then
        if coalesce(p_cdContrato, 0) < 1 then
            perform fnAvisa('ATENÇÃO! O número do contrato é obrigatório para tipo de Venda Escolhido!');
            return;
        end if;
        v_cd := p_cdContrato;
    else
        -- A number no contract and no sale has.
        loop
            v_cd := nextval('seqcdContratoVenda');
            exit when not exists (select 1 from cntContrato C where C.cdContrato = v_cd)
                  and not exists (select 1 from comVenda V where V.cdContrato = v_cd);
        end loop;
    end if;
    if coalesce(p_idContratoIndicacao, 0) > 0 then
        if coalesce(p_idPromocaoIndicouGanhou, 0) < 1
           or not exists (select 1 from comPromocaoIndicouGanhou G where G.idPromocaoGanhou = p_idPromocaoIndicouGanhou) then
            perform fnAvisa('Não há promoção de indicação vigente para o contrato indicado!');
            return;
        end if;
        if exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
                    where SC.idContrato = p_idContratoIndicacao and S.idVevevServico = 6) then
            perform fnAvisa('Contrato Funcionário Não Pode Ser Indicado!');
            return;
        end if;
    end if;
    insert into comVenda (cdContrato, dtRegistro, dtProgramada, dtVenda, dsOBS, idTipoVenda, idFuncionario, idServico,
                          idFilial, nmCliente, idProtocolo, dtNascimento, idEstadoCivil, cdRG, cdCPF, cdTelefones,
                          idReligiao, dsEndereco, nnNumero, dsPontoRef, nmBairro, nmCidade, nmDistrito,
                          nmCidadeDistrito, dsApelido, idProfissao, dsEmail, dsFoneSMS, flRecebeEmailSMS, nnDiaPgto,
                          flDomicilio, idMotivoCompra, idUltimaPublicidade, idPessoa, idLogradouro, idUsuarioCadastro,
                          flGeraBoleto, flGeraRecorrencia, dsEnderecoCobra, nnNumeroCobra, dsPontoRefCobra,
                          nmBairroCobra, nmCidadeCobra, nmDistritoCobra, nmCidadeDistritoCobra, idMotivoCompra2,
                          idUltimaPublicidade2, idConvenioEmpresa, flGeraDebito, cdAgenciaBancoDebito,
                          cdContaBancoDebito, cdCPFBancoDebito, idBancoDebito, cdCEP, cdCEPCobra,
                          dsJustificativaAtraso, nnAssinaturaEletronica, flMasculino, flPessoaFisica, idGenero,
                          idPromocao, idPromocaoIndicouGanhou, dsComplemento, dsComplementoCobra)
    values (v_cd, localtimestamp, null, p_dtVenda, nullif(p_dsOBS, ''), p_idTipoVenda, p_idFuncionario, null,
            p_idFilial, p_nmCliente, null, p_dtNascimento, p_idEstadoCivil, nullif(p_cdRG, ''), nullif(p_cdCPF, ''),
            nullif(p_cdTelefones, ''), p_idReligiao, p_dsEndereco, p_nnNumero, p_dsPontoRef, p_nmBairro, p_nmCidade,
            p_nmDistrito, p_nmCidadeDistrito, p_dsApelido, p_idProfissao, p_dsEmail, nullif(p_dsFoneSMS, ''),
            coalesce(p_flRecebeEmailSMS, false), p_nnDiaPgto, coalesce(p_flDomicilio, false), null,
            nullif(p_idUltimaPublicidade, 0), null, null, fnUsuarioSessao(), coalesce(p_flGeraBoleto, false),
            coalesce(p_flGeraRecorrencia, false), p_dsEnderecoCobra, p_nnNumeroCobra, p_dsPontoRefCobra,
            p_nmBairroCobra, p_nmCidadeCobra, p_nmDistritoCobra, p_nmCidadeDistritoCobra, null,
            nullif(p_idUltimaPublicidade2, 0), nullif(p_idConvenioEmpresa, 0), coalesce(p_flGeraDebito, false),
            null, null, null, null, p_cdCEP, p_cdCEPCobra, nullif(p_dsJustificativaAtraso, ''),
            coalesce(p_nnAssinaturaEletronica, 0), p_flMasculino, coalesce(p_flPessoaFisica, true),
            nullif(p_idGenero, -1), nullif(p_idPromocao, 0), coalesce(p_idPromocaoIndicouGanhou, 0),
            p_dsComplemento, p_dsComplementoCobra)
    returning idVenda into p_idVenda;
    if coalesce(p_idContratoIndicacao, 0) > 0 then
        insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto)
        values (p_idVenda, p_idPromocaoIndicouGanhou, p_idContratoIndicacao, null);
    end if;
    p_cdContrato := v_cd;
    p_Retorno := p_idVenda;
end $$;

-- ---------------------------------------------------------------- update
-- What the branch may still change: a user with 109000142 anything; others not an attended sale, not one
-- in attendance, and not one whose contract exists unless the request came back rejected for correction.
create or replace function fnVendaPodeSerAlterada(p_idVenda integer) returns boolean
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
    v_s cpdSolicitacao%rowtype;
begin
    select * into v_venda from comVenda V where V.idVenda = p_idVenda;
    if fnTemPermissao(109000142) then
        return true;
    end if;
    if v_venda.idSolicitacao is not null then
        select * into v_s from cpdSolicitacao S where S.idSolicitacao = v_venda.idSolicitacao;
        if v_s.dtAtendida is not null then
            perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD');
            return false;
        end if;
        if v_s.flAtendendo then
            perform fnAvisa('ATENÇÃO! O contratro ' || v_venda.cdContrato || ' se Encontra em Atendimento!' || chr(13) || 'Impossível alterar!');
            return false;
        end if;
    end if;
    if exists (select 1 from cntContrato C where C.cdContrato = v_venda.cdContrato)
       and not exists (select 1 from cpdRejeicao R where R.idSolicitacao = v_venda.idSolicitacao
                          and R.dtRetificada is null and R.flRetorno) then
        perform fnAvisa('ATENÇÃO! O contratro ' || v_venda.cdContrato || ' já foi cadastrado!' || chr(13) || 'Impossível alterar!');
        return false;
    end if;
    return true;
end $$;

create or replace function SPUcomVenda(
    p_idVenda integer, p_dtProgramada timestamp, p_dtVenda timestamp, p_dsOBS varchar, p_idTipoVenda integer,
    p_idFuncionario integer, p_idServico integer, p_idFilial integer, p_nmCliente varchar, p_idProtocolo integer,
    p_dtNascimento date, p_idEstadoCivil integer, p_cdRG varchar, p_cdCPF varchar, p_cdTelefones varchar,
    p_idReligiao integer, p_dsEndereco varchar, p_nnNumero varchar, p_dsPontoRef varchar, p_nmBairro varchar,
    p_nmCidade varchar, p_nmDistrito varchar, p_nmCidadeDistrito varchar, p_dsApelido varchar, p_idProfissao integer,
    p_dsEmail varchar, p_dsFoneSMS varchar, p_flRecebeEmailSMS boolean, p_nnDiaPgto integer, p_flDomicilio boolean,
    p_idMotivoCompra integer, p_idUltimaPublicidade integer, p_idPessoa integer, p_idLogradouro integer,
    p_flGeraBoleto boolean, p_flGeraRecorrencia boolean, p_dsEnderecoCobra varchar, p_nnNumeroCobra varchar,
    p_dsPontoRefCobra varchar, p_nmBairroCobra varchar, p_nmCidadeCobra varchar, p_nmDistritoCobra varchar,
    p_nmCidadeDistritoCobra varchar, p_dtRegistro timestamp, p_idUsuario integer, p_idMotivoCompra2 integer,
    p_idUltimaPublicidade2 integer, p_idConvenioEmpresa integer, p_flGeraDebito boolean,
    p_cdAgenciaBancoDebito varchar, p_cdContaBancoDebito varchar, p_cdCPFBancoDebito varchar,
    p_idBancoDebito integer, p_cdCEP varchar, p_cdCEPCobra varchar, p_dsJustificativaAtraso varchar,
    p_nnAssinaturaEletronica integer, p_flMasculino boolean, p_flPessoaFisica boolean, p_idGenero integer,
    p_idPromocao integer, p_dsComplemento varchar, p_dsComplementoCobra varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000009], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    select * into v_venda from comVenda V where V.idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda inexistente!');
        return;
    end if;
    if v_venda.flExcluida then
        perform fnAvisa('Este pré-contrato está excluído!');
        return;
    end if;
    if not fnVendaPodeSerAlterada(p_idVenda) then
        return;
    end if;
    if not fnChecaDadosVenda(p_idTipoVenda, p_idFilial, p_cdCPF, p_nnDiaPgto, p_nnAssinaturaEletronica, p_dtVenda) then
        return;
    end if;
    -- The contract number, the referral and the registration time stay as inserted.
    update comVenda
       set dtVenda = p_dtVenda, dsOBS = nullif(p_dsOBS, ''), idTipoVenda = p_idTipoVenda,
           idFuncionario = p_idFuncionario, idFilial = p_idFilial, nmCliente = p_nmCliente,
           dtNascimento = p_dtNascimento, idEstadoCivil = p_idEstadoCivil, cdRG = nullif(p_cdRG, ''),
           cdCPF = nullif(p_cdCPF, ''), cdTelefones = nullif(p_cdTelefones, ''), idReligiao = p_idReligiao,
           dsEndereco = p_dsEndereco, nnNumero = p_nnNumero, dsPontoRef = p_dsPontoRef, nmBairro = p_nmBairro,
           nmCidade = p_nmCidade, nmDistrito = p_nmDistrito, nmCidadeDistrito = p_nmCidadeDistrito,
           dsApelido = p_dsApelido, idProfissao = p_idProfissao, dsEmail = p_dsEmail,
           dsFoneSMS = nullif(p_dsFoneSMS, ''), flRecebeEmailSMS = coalesce(p_flRecebeEmailSMS, false),
           nnDiaPgto = p_nnDiaPgto, flDomicilio = coalesce(p_flDomicilio, false),
           idUltimaPublicidade = nullif(p_idUltimaPublicidade, 0),
           flGeraBoleto = coalesce(p_flGeraBoleto, false), flGeraRecorrencia = coalesce(p_flGeraRecorrencia, false),
           dsEnderecoCobra = p_dsEnderecoCobra, nnNumeroCobra = p_nnNumeroCobra, dsPontoRefCobra = p_dsPontoRefCobra,
           nmBairroCobra = p_nmBairroCobra, nmCidadeCobra = p_nmCidadeCobra, nmDistritoCobra = p_nmDistritoCobra,
           nmCidadeDistritoCobra = p_nmCidadeDistritoCobra,
           idUltimaPublicidade2 = nullif(p_idUltimaPublicidade2, 0),
           idConvenioEmpresa = nullif(p_idConvenioEmpresa, 0), flGeraDebito = coalesce(p_flGeraDebito, false),
           cdCEP = p_cdCEP, cdCEPCobra = p_cdCEPCobra, dsJustificativaAtraso = nullif(p_dsJustificativaAtraso, ''),
           nnAssinaturaEletronica = coalesce(p_nnAssinaturaEletronica, 0), flMasculino = p_flMasculino,
           flPessoaFisica = coalesce(p_flPessoaFisica, true), idGenero = nullif(p_idGenero, -1),
           idPromocao = nullif(p_idPromocao, 0), dsComplemento = p_dsComplemento,
           dsComplementoCobra = p_dsComplementoCobra,
           dtAlteracao = localtimestamp, idUsuarioAlteracao = fnUsuarioSessao()
     where idVenda = p_idVenda;
    p_Retorno := p_idVenda;
end $$;

-- ---------------------------------------------------------------- deletion and activation
create or replace function SPUcomVenda_flExcluida(p_idVenda integer, p_flExcluida boolean, out p_Retorno integer)
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
begin
    p_Retorno := -1;
    if p_flExcluida then
        if not fnChecaPermissao(array[107051007], 'Sem permissão para Excluir nesta janela!') then
            return;
        end if;
    elsif not fnChecaPermissao(array[109000258], 'Sem permissão para ativar o pré-contrato!') then
        return;
    end if;
    select * into v_venda from comVenda V where V.idVenda = p_idVenda for update;
    if not found then
        perform fnAvisa('Venda inexistente!');
        return;
    end if;
    if p_flExcluida and exists (select 1 from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
                                 where FV.idVenda = p_idVenda and not F.flExcluida and F.dtPago is not null) then
        perform fnAvisa('Existe Faturas Paga nessa Venda.' || chr(13) || 'Estorne Antes de excluir a Venda');
        return;
    end if;
    if v_venda.flExcluida = p_flExcluida then
        perform fnAvisa(case when p_flExcluida then 'Esta venda já está excluída!' else 'Esta venda não está excluída!' end);
        return;
    end if;
    update comVenda set flExcluida = p_flExcluida where idVenda = p_idVenda;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- contract history
-- The pre-contract screen writes its sale's history too (insert, edition, deletion, activation and the
-- changes of its members), under the sale's number.
create or replace function SPIcntHistoricoContrato2(
    p_idTipoHistorico integer, p_dsHistorico varchar, p_dtHistorico timestamp, p_idUsuario integer,
    p_cdContrato integer, p_idFilial integer, inout p_idHistoricoContrato integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[102031000, 102031001, 105020000, 192500001, 106060018, 109000008, 109000009,
                                  107051007, 109000258], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or p_idTipoHistorico is null or p_cdContrato is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    values (p_idTipoHistorico, left(p_dsHistorico, 500), localtimestamp, v_id, p_cdContrato, p_idFilial)
    returning idHistoricoContrato into p_idHistoricoContrato;
    p_Retorno := p_idHistoricoContrato;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spicomvenda2'), ('spucomvenda'), ('spucomvenda_flexcluida'),
    ('spicpdsolicitacao'), ('spicpdsolicitacaoprecontrato3'), ('spucpdsolicitacaoreabresolicitacao'),
    ('spdcpdsolicitacaocompleta'), ('spucpdsolicitacaopermissaocpd'), ('fnstatussolicitacaocpd')
on conflict do nothing;
