-- Back-office requests on the branch side: filing, detailing, reopening and deleting a request is for users
-- of the request's branch (its contract's branch, or the user's own for a card collected there), checked
-- on a plain read before the request is locked. The back office's queue works every branch's requests by
-- its own codes and is not bound here.

-- The request's branch is one of the caller's (with the notice when it is not). A missing request passes:
-- the caller answers its own "not found".
create or replace function fnChecaEscopoSolicitacao(p_idSolicitacao integer) returns boolean
language plpgsql as $$
declare
    v_filial integer;
begin
    select S.idFilial into v_filial from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if not found then
        return true;
    end if;
    return fnChecaFilialEscopo(v_filial, 'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.');
end $$;

-- A request that takes details of the given operation: of the caller's branches, still neither attended
-- nor being attended.
create or replace function fnSolicitacaoParaDetalhe(p_idSolicitacao integer, p_idOperacao integer) returns boolean
language plpgsql as $$
declare
    v_s cpdSolicitacao%rowtype;
begin
    if not fnChecaEscopoSolicitacao(p_idSolicitacao) then
        return false;
    end if;
    select * into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found or v_s.idOperacao <> p_idOperacao then
        perform fnAvisa('Solicitação inexistente para este tipo de detalhe!');
        return false;
    end if;
    if v_s.flAtendendo or (v_s.dtAtendida is not null and v_s.idOperacao not in (1, 4)) then
        perform fnAvisa('Esta Solicitação já foi Atendida ou está em atendimento pelo CPD!');
        return false;
    end if;
    return true;
end $$;

create or replace function spicpdsolicitacao(INOUT p_idsolicitacao integer, p_idcontrato integer, p_idfilial integer, p_idusuariosolicita integer, p_idoperacao integer, p_qtoperacao integer, p_dtsolicitacao timestamp without time zone, p_dtatendida timestamp without time zone, p_idusuarioatende integer, p_dtretorno timestamp without time zone, p_dsretorno character varying, p_nmsolicitante character varying, p_cddocumentosolicitante character varying, INOUT p_retorno integer DEFAULT NULL::integer)

language plpgsql as $function$
declare
    v_user integer := fnUsuarioSessao();
    v_atendida boolean;
    v_filial integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not exists (select 1 from cpdOperacao O where O.idOperacao = p_idOperacao and O.flSolicitacao) then
        perform fnAvisa('Operação inválida para uma solicitação de contrato!');
        return;
    end if;
    select C.idFilial into v_filial from cntContrato C where C.idContrato = p_idContrato for share;
    if not found then
        perform fnAvisa('Contrato inexistente!');
        return;
    end if;
    if not fnChecaFilialEscopo(coalesce(p_idFilial, v_filial),
                               'Operação recusada: a solicitação é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if coalesce((select Q.QtdVencidas from vwQtdFaturaAbertaContrato Q where Q.idContrato = p_idContrato), 0) > 4
       and not fnTemPermissao(109000215) then
        perform fnAvisa(' Clientes Inadimplente acima de 4 mensalidades em aberto! Sem Permissão para Fazer Novas Solicitações.');
        return;
    end if;
    if p_idOperacao = 4 and not fnTemPermissao(109000265) and not fnHistoricoImpressaoContrato(p_idContrato, false) then
        perform fnAvisa('Contrato sem histórico de Impressão de contrato, gentileza verificar o pré-Contrato do Mesmo.');
        return;
    end if;
    if p_idOperacao = 1 and not fnTemPermissao(109000265) and not fnHistoricoImpressaoContrato(p_idContrato, true) then
        perform fnAvisa('Contrato sem histórico de Impressão de Carnê/Boleto, gentileza verificar o pré-Contrato do Mesmo.');
        return;
    end if;
    v_atendida := p_idOperacao in (1, 4);
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                dtAtendida, idUsuarioAtende, dsRetorno, nmSolicitante, cdDocumentoSolicitante)
    values (p_idContrato, coalesce(p_idFilial, v_filial), v_user, p_idOperacao, 1, localtimestamp,
            case when v_atendida then localtimestamp end, case when v_atendida then v_user end,
            null, null, null)
    returning idSolicitacao into p_idSolicitacao;
    p_Retorno := p_idSolicitacao;
end $function$;

create or replace function spucpdsolicitacaoreabresolicitacao(p_idsolicitacao integer, p_idcontrato integer, p_idoperacao integer, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_s cpdSolicitacao%rowtype;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017, 106060018], 'Sem permissão para reabrir a solicitação!') then
        return;
    end if;
    if not fnChecaEscopoSolicitacao(p_idSolicitacao) then
        return;
    end if;
    select * into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found or v_s.idContrato is distinct from p_idContrato or v_s.idOperacao is distinct from p_idOperacao then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if v_s.dtAtendida is not null then
        perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD!');
        return;
    end if;
    if v_s.flAtendendo then
        perform fnAvisa('Solicitação em Atendimento! Não é Possível Alterar.');
        return;
    end if;
    if v_s.dtRetorno is not null then
        perform fnAvisa('Solicitação Sem Permissão Para Alterar!');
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
    p_Retorno := 1;
end $function$;

create or replace function spdcpdsolicitacaocompleta(p_idsolicitacao integer, p_nmloginconectado character varying, OUT p_retorno integer)

language plpgsql as $function$
declare
    v_s cpdSolicitacao%rowtype;
    v_tabela text;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051031], 'Sem permissão para excluir a solicitação!') then
        return;
    end if;
    if not fnChecaEscopoSolicitacao(p_idSolicitacao) then
        return;
    end if;
    select * into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    if v_s.idOperacao = 2 then
        perform fnAvisa('Não é permitido excluir solicitação de Cartão. Solicite à auditoria.');
        return;
    end if;
    if v_s.flAtendendo then
        perform fnAvisa('Solicitação em Atendimento! Não é Possível Excluir.');
        return;
    end if;
    if v_s.dtAtendida is not null then
        perform fnAvisa('Não é Possível Excluir uma Solicitação já Atendida.');
        return;
    end if;
    if (v_s.idOperacao = 10 and exists (select 1 from cpdAditivo A join cntFatura F on F.idFatura = A.idFatura
                                          where A.idSolicitacao = p_idSolicitacao and not F.flExcluida
                                            and F.dtPago is not null))
       or (v_s.idOperacao = 3 and exists (select 1 from cpdAlteracaoContratual A join cntFatura F on F.idFatura = A.idFaturaMigracao
                                          where A.idSolicitacao = p_idSolicitacao and not F.flExcluida
                                            and F.dtPago is not null)) then
        perform fnAvisa('Existe Fatura Paga! Entre em contato com a Auditoria para Estornar.');
        return;
    end if;
    delete from cpdDependenteCartao DC using cpdCartao C
     where DC.idCartao = C.idCartaoSolicitacao and C.idSolicitacao = p_idSolicitacao;
    -- Kind tables of other areas, when this database has them.
    foreach v_tabela in array array['cpdalteradependente', 'cpdaditivodependente',
                                    'cpdaditivodependentecobrancaindividual', 'cpdarquivoaditivo'] loop
        if exists (select 1 from information_schema.columns c
                    where c.table_schema = 'public' and c.table_name = v_tabela and c.column_name = 'idsolicitacao') then
            execute format('delete from %I where idSolicitacao = $1', v_tabela) using p_idSolicitacao;
        end if;
    end loop;
    delete from cpdCarne where idSolicitacao = p_idSolicitacao;
    delete from cpdCartao where idSolicitacao = p_idSolicitacao;
    delete from cpdAnexoArquivo where idSolicitacao = p_idSolicitacao;
    delete from cpdAlteracaoContratual where idSolicitacao = p_idSolicitacao;
    delete from cpdAditivo where idSolicitacao = p_idSolicitacao;
    delete from cpdRejeicao where idSolicitacao = p_idSolicitacao;
    update comVenda set idSolicitacao = null where idSolicitacao = p_idSolicitacao;
    delete from cpdSolicitacao where idSolicitacao = p_idSolicitacao;
    p_Retorno := 1;
end $function$;

insert into segRotinaInterna (nmRotina) values ('fnchecaescoposolicitacao') on conflict do nothing;
