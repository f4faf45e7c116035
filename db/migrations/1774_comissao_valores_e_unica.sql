-- Commissions: one row per commission, whatever the number of connections writing it, and values that a
-- sale of the service can give.

-- The same commission: the same contract, sale type, service, seller and adhesion day, written by the same
-- request or the same sale (or by neither). The writer's insert yields to the row already there.
-- A database that already holds such repeated rows stops here with the rows named, for someone to decide
-- which of each pair stays: commissions are money and are not dropped by an update.
do $$
declare
    v_repetidas text;
begin
    select string_agg(format('contrato %s, serviço %s, vendedor %s, adesão %s (%s linhas)', idContrato, idServico,
                             idFuncionario, to_char(dtAdesao::date, 'DD/MM/YYYY'), n), '; ')
      into v_repetidas
      from (select idContrato, idServico, idFuncionario, dtAdesao::date as dtAdesao, count(*) as n
              from comComissao
             group by idContrato, idTipoVenda, idServico, idFuncionario, dtAdesao::date,
                      coalesce(idSolicitacao, 0), coalesce(idVendaPreContrato, 0)
            having count(*) > 1 limit 20) r;
    if v_repetidas is not null then
        raise exception 'Há comissões repetidas; resolva-as antes de atualizar o banco: %', v_repetidas;
    end if;
end $$;

create unique index if not exists ux_comComissao_mesma
    on comComissao (idContrato, idTipoVenda, idServico, idFuncionario, (dtAdesao::date),
                    coalesce(idSolicitacao, 0), coalesce(idVendaPreContrato, 0)) nulls not distinct;

-- The highest value a commission of the service can carry on the contract: the service's highest price
-- (adhesion or monthly, old, current or new), the sale's own price of the service or the request's
-- migration invoice, times the people it may be charged for (the holder and the dependants of the
-- contract, of the sale or of the add-on's individual billing).
create or replace function fnTetoValorComissao(p_idContrato integer, p_idServico integer, p_idVenda integer,
                                               p_idSolicitacao integer) returns numeric
language sql stable as $$
    select greatest(
               coalesce((select greatest(S.vlAdesao, S.vlAdesaoNovo, S.vlAdesaoAntigo, S.vlServico, S.vlServicoNovo,
                                         S.vlServicoAntigo, S.vlDependenteAdicional, S.vlDependenteAdicionalNovo,
                                         S.vlDependenteAdicionalAntigo)
                           from cntServico S where S.idServico = p_idServico), 0),
               coalesce((select max(greatest(coalesce(SV.vlAdesaoVenda, 0), coalesce(SV.vlServico, 0)))
                           from comServicoVenda SV where SV.idVenda = p_idVenda and SV.idServico = p_idServico), 0),
               coalesce((select max(F.vlFatura) from cpdAlteracaoContratual A join cntFatura F on F.idFatura = A.idFaturaMigracao
                          where A.idSolicitacao = p_idSolicitacao), 0))
         * (1 + greatest(
               (select count(*) from cntDependente D where D.idContrato = p_idContrato),
               (select count(*) from comDependenteVenda D where D.idVenda = p_idVenda),
               (select count(*) from comServicoCliente SC where SC.idVenda = p_idVenda),
               (select count(*) from cpdAditivoDependenteCobrancaIndividual A where A.idSolicitacao = p_idSolicitacao)))
$$;

-- One commission row. Every caller passes its own set by name: the attendance (with the request),
-- the after-sales audit (with the sale) and the manual monitoring (supervisor, optical order). The values
-- are finite, not negative and within what a sale of the service gives; the writer is the session's user;
-- a branch's own audit writes only for its branches (the back office and the after-sales centre work on
-- every branch). The same commission again (another request of the same call, or another connection) is
-- not written: it answers 0 with the notice.
create or replace function SPIcomComissao(
    p_idContrato integer,
    p_idTipoVenda integer,
    p_idFilial integer,
    p_dtAdesao timestamp,
    p_vlAdesao numeric,
    p_vlServico numeric,
    p_idServico integer,
    p_idFuncionario integer,
    p_idCargoNivel integer default null,
    p_idUsuario integer default null,
    p_idVendaPreContrato integer default null,
    p_idFuncionarioSuperior integer default null,
    p_idFuncionarioSupervisor integer default null,
    p_nnPontuacao double precision default 0,
    p_QtdFaturaVencida integer default 0,
    p_idCarreira integer default null,
    p_flVendaBalcao boolean default false,
    p_flVendedorRotativo boolean default false,
    p_idCargoNivelSupervisor integer default null,
    p_idVendaJazigo integer default null,
    p_idOSOtica integer default null,
    p_idFuncionarioSucre integer default null,
    p_idFuncionarioGecom integer default null,
    p_flVendaADM boolean default false,
    p_idFuncionarioGerente integer default null,
    p_flPremiaTaxaVendaAditivo boolean default null,
    p_idSolicitacao integer default null,
    out p_idComissao integer,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
    v_filial integer;
    v_teto numeric;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000, 104240010, 109000038, 106060018], 'Sem permissão para gravar comissões!') then
        return;
    end if;
    if fnChave(p_idContrato) is null or fnChave(p_idTipoVenda) is null or fnChave(p_idServico) is null
       or fnChave(p_idFuncionario) is null then
        perform fnAvisa('Comissão sem contrato, tipo de venda, serviço ou vendedor.');
        return;
    end if;
    select coalesce(fnChave(p_idFilial), C.idFilial) into v_filial from cntContrato C where C.idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato da comissão não encontrado.');
        return;
    end if;
    if not (fnTemPermissao(104240000) or fnTemPermissao(104240010) or fnTemPermissao(109000038))
       and not fnChecaFilialEscopo(v_filial, 'Operação recusada: a comissão é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlAdesao, 'Valor de adesão da comissão'),
                       fnValidaValorMonetario(p_vlServico, 'Valor do serviço da comissão'),
                       fnValidaData(p_dtAdesao, 'Data de adesão da comissão'));
    if v_erro is null and (p_nnPontuacao is not null
                           and (p_nnPontuacao = 'NaN'::float8 or p_nnPontuacao < 0 or p_nnPontuacao >= 1e6)) then
        v_erro := 'Pontuação da comissão inválida.';
    end if;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    v_teto := fnTetoValorComissao(p_idContrato, p_idServico, fnChave(p_idVendaPreContrato), fnChave(p_idSolicitacao));
    if coalesce(p_vlAdesao, 0) > v_teto or coalesce(p_vlServico, 0) > v_teto then
        perform fnAvisa('Valor da comissão acima do que a venda do serviço permite (' || to_char(v_teto, 'FM999999999990D00') || ').');
        return;
    end if;
    insert into comComissao (idVendaPreContrato, idContrato, idTipoVenda, idFilial, dtAdesao, vlAdesao, vlServico,
                             idServico, idFuncionario, idCargoNivel, idUsuario, idFuncionarioSuperior, nnPontuacao,
                             QtdFaturaVencida, idCarreira, flVendaBalcao, flVendedorRotativo, idCargoNivelSupervisor,
                             idVendaJazigo, idOSOtica, idFuncionarioSucre, idFuncionarioGecom, flVendaADM,
                             idFuncionarioGerente, flPremiaTaxaVendaAditivo, idSolicitacao)
    values (fnChave(p_idVendaPreContrato), p_idContrato, p_idTipoVenda, fnChave(p_idFilial), p_dtAdesao,
            coalesce(p_vlAdesao, 0), coalesce(p_vlServico, 0), p_idServico, p_idFuncionario, fnChave(p_idCargoNivel),
            fnUsuarioSessao(),
            fnChave(coalesce(p_idFuncionarioSuperior, p_idFuncionarioSupervisor)), coalesce(p_nnPontuacao, 0),
            greatest(coalesce(p_QtdFaturaVencida, 0), 0), fnChave(p_idCarreira), coalesce(p_flVendaBalcao, false),
            coalesce(p_flVendedorRotativo, false), fnChave(p_idCargoNivelSupervisor), fnChave(p_idVendaJazigo),
            fnChave(p_idOSOtica), fnChave(p_idFuncionarioSucre), fnChave(p_idFuncionarioGecom),
            coalesce(p_flVendaADM, false), fnChave(p_idFuncionarioGerente), p_flPremiaTaxaVendaAditivo,
            fnChave(p_idSolicitacao))
    on conflict do nothing
    returning idComissao into p_idComissao;
    if p_idComissao is null then
        perform fnAvisa('Esta comissão já está registrada.');
        p_Retorno := 0;
        return;
    end if;
    p_Retorno := 1;
end $$;

insert into segRotinaInterna (nmRotina) values ('fntetovalorcomissao') on conflict do nothing;
