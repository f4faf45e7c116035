-- The scripted after-sales call and its finish: who may write a call (the work list's operators, and the
-- branch's users auditing with the client present), the refusal of an audit by the user who registered
-- the sale, the commissions a concluded audit earns, and whether a sale already has them.

-- ---------------------------------------------------------------- who writes the after-sales work
-- The back office's queue (which creates the record), the after-sales work list and the branch's
-- presential audit.
create or replace function fnPermissaoPosVenda() returns boolean
language plpgsql as $$
begin
    return fnChecaPermissao(array[104240000, 104240010, 106060018], 'Sem permissão para registrar o pós-venda!');
end $$;

-- A call's result on the sale's record; the conclusion date is kept only with status 1, and status 1 is
-- refused when the user concluding is the one who registered the sale.
create or replace function SPUcomPosVenda2(p_idVenda integer, p_idUsuario integer, p_dtIniciado timestamp,
    p_dtFinalizado timestamp, p_flAtendimento boolean, p_idPosVendaStatus integer, p_dtPrevisaoEntregaKit timestamp,
    p_dsObsAuditoria text, p_dsObsRejeicao text, out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnPermissaoPosVenda() then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    if not exists (select 1 from comPosVendaStatus where idPosVendaStatus = p_idPosVendaStatus) then
        perform fnAvisa('Status de pós-venda inválido.');
        return;
    end if;
    if p_idPosVendaStatus = 1
       and exists (select 1 from comVenda where idVenda = p_idVenda and idUsuarioCadastro = v_usuario) then
        perform fnAvisa(E'AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize.');
        return;
    end if;
    update comPosVenda
       set idUsuario = v_usuario, dtIniciado = p_dtIniciado,
           dtFinalizado = case when p_idPosVendaStatus = 1 then coalesce(p_dtFinalizado, localtimestamp) end,
           flAtendimento = coalesce(p_flAtendimento, false), idPosVendaStatus = p_idPosVendaStatus,
           dtPrevisaoEntregaKit = p_dtPrevisaoEntregaKit, dsObsAuditoria = p_dsObsAuditoria,
           dsObsRejeicao = p_dsObsRejeicao
     where idVenda = p_idVenda;
    if not found then
        perform fnAvisa('Pós-venda não encontrado.');
        return;
    end if;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- commissions of a concluded audit
-- The commission rows a sale already has: rows of the sale's contract with the sale's adhesion day, type,
-- branch and one of its services, or rows written for the sale itself.
create or replace function fnQtdComissaoVenda(p_idVenda integer) returns integer
language sql stable as $$
    select count(*)::integer
      from comVenda V
      join comComissao CO on CO.idVendaPreContrato = V.idVenda
                          or (CO.idContrato in (select C.idContrato from cntContrato C where C.cdContrato = V.cdContrato)
                              and CO.dtAdesao::date = V.dtVenda::date and CO.idTipoVenda = V.idTipoVenda
                              and CO.idFilial = V.idFilial
                              and CO.idServico in (select SV.idServico from comServicoVenda SV where SV.idVenda = V.idVenda))
     where V.idVenda = p_idVenda
$$;

-- One row per service of the sale linked to its contract that counts for commission (the contract's
-- service does not waive the commission's waiting period) and whose seller has a career, valued as sold.
create or replace function fnComissoesPosVenda(p_idVenda integer)
returns table (idContrato integer, idTipoVenda integer, idFilial integer, dtAdesao timestamp, vlAdesao numeric,
               vlServico numeric, idServico integer, idFuncionario integer, idCargoNivel integer,
               idFuncionarioSuperior integer, nnPontuacao double precision, QtdFaturaVencida integer,
               idCarreira integer, flVendaBalcao boolean, flVendedorRotativo boolean, idCargoNivelSupervisor integer,
               idFuncionarioSucre integer, idFuncionarioGecom integer, flVendaADM boolean,
               idFuncionarioGerente integer, flPremiaTaxaVendaAditivo integer)
language sql stable as $$
    with base as (
        select V.idVenda, V.idTipoVenda, V.idFilial, V.dtVenda, V.idFuncionario, C.idContrato, S.idServico,
               coalesce(CE.flZeraAdesao, false) as flZeraAdesao, FV.idFormaPagamento,
               S.flPorDependente, S.flCobrancaIndividual, S.flTaxaDoFunerario, S.idServicoRelacionado,
               coalesce(SV.vlAdesaoVenda, case when extract(year from V.dtVenda) = extract(year from current_date)
                                               then S.vlAdesao else S.vlAdesaoAntigo end) as baseAdesao,
               coalesce(SV.vlServico, case when extract(year from V.dtVenda) = extract(year from current_date)
                                           then S.vlServico else S.vlServicoAntigo end) as baseServico,
               coalesce(TV.flPremiaVendaAditivo, false) as flPremiaVendaAditivo
          from comVenda V
          left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = V.idConvenioEmpresa
          join cntContrato C on C.cdContrato = V.cdContrato
          join comServicoVenda SV on SV.idVenda = V.idVenda
          join cntServico S on S.idServico = SV.idServico
          join comTipoVenda TV on TV.idTipoVenda = V.idTipoVenda
          join cntServicoContrato SC on SC.idServico = S.idServico and SC.idContrato = C.idContrato
                                    and not coalesce(SC.flZeraCarenciaComissao, false)
          join lateral (select FV.idFormaPagamento from comFaturaVenda FV
                          join cntFatura FA on FA.idFatura = FV.idFatura and not FA.flExcluida and FA.idTipoFatura = 14
                         where FV.idVenda = V.idVenda order by FA.idFatura limit 1) FV on true
         where V.idVenda = p_idVenda
    )
    select B.idContrato, B.idTipoVenda, B.idFilial, B.dtVenda::timestamp,
           case when B.flZeraAdesao or B.idFormaPagamento = 2 then 0
                when B.flPorDependente then fnRetornaValorVendaPorServico(B.idVenda, B.baseAdesao, 1, 1)
                when B.flCobrancaIndividual then fnRetornaValorVendaPorServico(B.idVenda, B.baseAdesao, 2, 1)
                else B.baseAdesao end,
           case when B.flZeraAdesao or B.idFormaPagamento = 2 then 0
                when B.flPorDependente then fnRetornaValorVendaPorServico(B.idVenda, B.baseServico, 1, 1)
                when B.flCobrancaIndividual then fnRetornaValorVendaPorServico(B.idVenda, B.baseServico, 2, 1)
                else B.baseServico end,
           B.idServico, B.idFuncionario, F.idCargoNivel, F.idFuncionarioSuperior,
           case when B.idFormaPagamento = 2 then 0
                else coalesce((select PS.nnPontuacao from comPontoServico PS
                                where PS.idServico = B.idServico and PS.dtInicio <= current_date and PS.dtFim >= current_date
                                order by PS.dtInicio desc limit 1), 0) end,
           coalesce(fnQtdFaturaVencidaAdesao(B.idContrato, B.dtVenda::timestamp), 0),
           F.idCarreira, coalesce(F.flVendaBalcao, false), coalesce(F.flVendedorRotativo, false), FS.idCargoNivel,
           F.idFuncionarioSucre, F.idFuncionarioGecom, coalesce(F.flVendaAdministrativa, false), F.idFuncionarioGerente,
           case when coalesce(B.flTaxaDoFunerario, false) and B.flPremiaVendaAditivo
                     and (select count(*) from cntHistoricoServicoContrato H
                           where H.idContrato = B.idContrato and H.idServicoRelacionado = B.idServicoRelacionado
                             and H.dtAdesao < B.dtVenda::date and H.dtAdesao >= (B.dtVenda::date - interval '1 year')) <= 0
                then 1 else 0 end
      from base B
      join dbFolha.vwUltimaCarreiraFuncionario F on F.idFuncionario = B.idFuncionario
      left join dbFolha.vwUltimaCarreiraFuncionario FS on FS.idFuncionario = F.idFuncionarioSuperior
$$;

-- The commission writer, also open to the branch's presential audit (the rest of it unchanged).
do $$
declare
    v_src text;
begin
    select pg_get_functiondef(p.oid) into v_src
      from pg_proc p where p.proname = 'spicomcomissao' and pg_function_is_visible(p.oid) limit 1;
    if v_src is not null and position('106060018' in v_src) = 0 then
        v_src := replace(v_src, 'array[104240000, 104240010, 109000038]', 'array[104240000, 104240010, 109000038, 106060018]');
        execute v_src;
    end if;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnqtdcomissaovenda'), ('fncomissoesposvenda')
on conflict do nothing;
