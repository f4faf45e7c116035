-- The sale's adhesion and the limit of its change read the same figures: the services of the sale as
-- vwComServicosAdesaoVenda shows them (the sale's own adhesion and monthly values, the catalogue's where
-- the sale has none).

-- The least adhesion a sale may be changed to: the monthly values of its services.
create or replace function fnLimiteAdesaoVenda(p_idVenda integer) returns numeric
language sql stable as $$
    select coalesce(sum(A.vlServico), 0) from vwComServicosAdesaoVenda A where A.idVenda = p_idVenda
$$;

-- Changes the adhesion value of an unpaid invoice of a sale and spreads it over the sale's services
-- (the shares computed by the program, adding up to the value), counting one change of the user; all
-- or nothing. The quota and the limit are checked here.
create or replace function SP_AlteraAdesaoVenda(p_idVenda integer, p_idFatura integer, p_vlFatura numeric,
                                                p_idServicoVendas integer[], p_vlAdesoes numeric[],
                                                out p_Retorno integer)
language plpgsql as $$
declare
    v_limite numeric;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000211], 'Sem permissão para alterar a adesão da venda.') then
        return;
    end if;
    if fnAlteracoesAdesaoRestantes() <= 0 then
        perform fnAvisa('Você alcançou o limite de alterações permitidas para este mês!');
        return;
    end if;
    v_limite := fnLimiteAdesaoVenda(p_idVenda);
    if p_vlFatura is null or p_vlFatura < v_limite then
        perform fnAvisa('O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano escolhido!');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da adesão'),
                       fnValidaValoresMonetarios(p_vlAdesoes, 'Valor da adesão do serviço'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if (select coalesce(sum(v), 0) from unnest(p_vlAdesoes) v) <> p_vlFatura
       or exists (select 1 from unnest(p_vlAdesoes) v where v is null or v < 0)
       or (select count(*) from comServicoVenda where idVenda = p_idVenda) <> coalesce(cardinality(p_idServicoVendas), 0)
       or exists (select 1 from unnest(p_idServicoVendas) i
                   where not exists (select 1 from comServicoVenda SV where SV.idServicoVenda = i and SV.idVenda = p_idVenda)) then
        perform fnAvisa('A divisão da adesão pelos serviços da venda não confere.');
        return;
    end if;
    update cntFatura F set vlFatura = p_vlFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where F.idFatura = p_idFatura and F.dtPago is null and not F.flExcluida
       and exists (select 1 from comFaturaVenda FV where FV.idFatura = F.idFatura and FV.idVenda = p_idVenda);
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    update comFaturaVenda set flUsarValorFatura = true where idFatura = p_idFatura and idVenda = p_idVenda;
    update comServicoVenda SV set vlAdesaoVenda = u.vl
      from unnest(p_idServicoVendas, p_vlAdesoes) u(id, vl) where SV.idServicoVenda = u.id;
    insert into comFuncionarioAlteracaoAdesao (idUsuario, qtAlteracoesAdesao, dtUltimaAlteracao)
    values (fnUsuarioSessao(), 1, localtimestamp)
    on conflict (idUsuario) do update
       set qtAlteracoesAdesao = case when date_trunc('month', comFuncionarioAlteracaoAdesao.dtUltimaAlteracao)
                                          = date_trunc('month', localtimestamp)
                                     then comFuncionarioAlteracaoAdesao.qtAlteracoesAdesao + 1 else 1 end,
           dtUltimaAlteracao = localtimestamp;
    p_Retorno := 0;
end $$;

-- The adhesion lines of a sale, one per service, from the same figures.
create or replace function fnServicosAdesaoVenda(p_idVenda integer)
returns table (idServico integer, dsServico varchar, vlAdesao numeric, flCobrancaIndividual boolean,
               flPorDependente boolean, flUnico boolean, qtDependentes integer, qtMembros integer,
               qtDependentesVenda integer, vlLinha numeric)
language sql stable as $$
    select S.idServico, S.dsServico, X.vlAdesao, S.flCobrancaIndividual, S.flPorDependente, S.flUnico,
           coalesce(S.qtDependentes, 0), M.qt, D.qt,
           case when S.flCobrancaIndividual then M.qt * X.vlAdesao
                when S.flPorDependente then D.qt * X.vlAdesao
                else X.vlAdesao end
      from (select A.idServico, max(coalesce(A.vlAdesao, 0)) as vlAdesao
              from vwComServicosAdesaoVenda A where A.idVenda = p_idVenda group by A.idServico) X
      join cntServico S on S.idServico = X.idServico
      cross join lateral (select count(*)::int as qt from comServicoCliente SC
                           where SC.idVenda = p_idVenda and SC.idServico = X.idServico) M
      cross join lateral (select count(*)::int as qt from comDependenteVenda DV
                           where DV.idVenda = p_idVenda and not DV.flExcluido) D
     order by S.idServico
$$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('fnlimiteadesaovenda') on conflict do nothing;
