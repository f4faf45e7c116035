-- The back office's production, rejection and request reports: their menu codes for the administrators'
-- group, a commercial manager and a sales supervisor over the demo sellers (in their careers and in the
-- hierarchy recorded for the demo sales and add-ons), and a month of back-office work: contractual changes and
-- add-ons filed and attended every day by the demo users at varying hours, rejections every third day (half
-- of them corrected), documents archived, and corrected rejections of the attended demo sales.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (107051003, 'Produção CPD'), (107051020, 'Rejeições CPD'), (109000026, 'Solicitações CPD')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (107051003, 107051020, 109000026)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- ---------------------------------------------------------------- sales hierarchy
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values
    (3, 'Supervisor de Vendas'), (5, 'Gerente Comercial')
on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values
    (72, 'SUPERVISOR COMERCIAL', 3), (73, 'GERENTE COMERCIAL', 5)
on conflict do nothing;
insert into dbFolha.folCargoNivel (idCargo, nmCargoNivel)
select C.idCargo, C.nmCargo || ' I' from dbFolha.folCargo C
 where C.idCargo in (72, 73) and not exists (select 1 from dbFolha.folCargoNivel N where N.idCargo = C.idCargo);
insert into dbFolha.folFuncionario (nmFuncionario, cpf)
select v.nm, v.cpf
  from (values ('Rosana Teixeira Lima', '84736251964'), ('Paulo César Nogueira', '62519384719')) v(nm, cpf)
 where not exists (select 1 from dbFolha.folFuncionario f where f.nmFuncionario = v.nm);
insert into dbFolha.folCarreira (idFuncionario, idCargo, idCargoNivel, idFilial, dtInicio)
select F.idFuncionario, v.cargo, (select min(N.idCargoNivel) from dbFolha.folCargoNivel N where N.idCargo = v.cargo),
       (select min(idFilial) from tbgFilial), date '2021-06-01'
  from (values ('Rosana Teixeira Lima', 73), ('Paulo César Nogueira', 72)) v(nm, cargo)
  join dbFolha.folFuncionario F on F.nmFuncionario = v.nm
 where not exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = F.idFuncionario);

-- ---------------------------------------------------------------- a month of back-office work
do $$
declare
    v_usuarios integer[];
    v_contratos integer[];
    v_tipos integer[];
    v_avulso integer := (select min(idServico) from cntServico where not flUnico and flAtivo);
    v_dia date;
    v_n integer := 0;
    v_u integer;
    v_c integer;
    v_s integer;
    v_quando timestamp;
begin
    select array_agg(idPessoa order by idPessoa) into v_usuarios
      from (select idPessoa from segUsuario where dtInativo is null order by idPessoa limit 3) u;
    -- Contracts with a main plan (contract 1 is left to the contract demo's own checks).
    select array_agg(idContrato order by idContrato) into v_contratos
      from (select C.idContrato from cntContrato C
             where C.idContrato <> 1
               and exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
                            where SC.idContrato = C.idContrato and S.flUnico)
             order by C.idContrato limit 4) c;
    select array_agg(idTipoRejeicao order by idTipoRejeicao) into v_tipos from cpdTipoRejeicao;
    if coalesce(cardinality(v_usuarios), 0) = 0 or coalesce(cardinality(v_contratos), 0) = 0
       or coalesce(cardinality(v_tipos), 0) = 0
       or exists (select 1 from cpdRejeicao where dsRejeicao like 'Demonstração dos relatórios:%') then
        return;
    end if;
    for v_dia in select generate_series(current_date - 29, current_date, interval '1 day')::date loop
        v_n := v_n + 1;
        v_u := v_usuarios[1 + v_n % cardinality(v_usuarios)];
        v_c := v_contratos[1 + v_n % cardinality(v_contratos)];
        -- A contractual change filed in the morning and attended at an hour that moves through the day.
        v_quando := v_dia + time '08:00' + (v_n % 10) * interval '1 hour' + (v_n * 7 % 60) * interval '1 minute';
        insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                    dtAtendida, idUsuarioAtende, tempoAtendimento)
        select C.idContrato, C.idFilial, v_usuarios[1], 3, 1, v_dia + time '07:30', v_quando, v_u,
               to_char(interval '1 minute' * (3 + v_n % 9) + interval '1 second' * (v_n * 13 % 60), 'HH24:MI:SS')
          from cntContrato C where C.idContrato = v_c
        returning idSolicitacao into v_s;
        -- Every third day it was rejected first; every other rejection has been corrected.
        if v_n % 3 = 0 then
            insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada, idUsuarioRejeita,
                                     idUsuarioRetifica, flRetorno)
            values (v_s, v_tipos[1 + v_n % cardinality(v_tipos)],
                    'Demonstração dos relatórios: documentação do titular incompleta.', v_dia + time '07:45',
                    case when v_n % 2 = 0 then v_dia + time '07:55' end, v_usuarios[1 + (v_n + 1) % cardinality(v_usuarios)],
                    case when v_n % 2 = 0 then v_usuarios[1] end, true);
        end if;
        -- Every other day an add-on, attended in the afternoon.
        if v_n % 2 = 1 and v_avulso is not null then
            insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao,
                                        dtAtendida, idUsuarioAtende, tempoAtendimento)
            select C.idContrato, C.idFilial, v_usuarios[1], 10, 1, v_dia + time '09:00', v_dia + time '14:20', v_u, '00:04:40'
              from cntContrato C where C.idContrato = v_c
            returning idSolicitacao into v_s;
            insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)
            select v_c, v_s, v_avulso, SC.idFuncionario, v_dia, true
              from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico and S.flUnico
             where SC.idContrato = v_c order by SC.idServicoContrato limit 1;
            if v_n % 5 = 0 then
                insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno)
                values (v_s, v_tipos[1], 'Demonstração dos relatórios: assinatura do aditivo ausente.', v_dia + time '10:10',
                        v_usuarios[1], true);
            end if;
        end if;
        -- The papers of the day's requests go to the archive.
        insert into arqDocumentoArquivo (dtArquivado, idUsuarioArquivou)
        select v_dia + time '16:00' + k * interval '10 minute', v_usuarios[1 + (v_n + k) % cardinality(v_usuarios)]
          from generate_series(1, 1 + v_n % 3) k;
    end loop;
    -- The attended demo sales were rejected once before, and corrected.
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada, idUsuarioRejeita,
                             idUsuarioRetifica, flRetorno)
    select S.idSolicitacao, v_tipos[1 + S.idSolicitacao % cardinality(v_tipos)],
           'Demonstração dos relatórios: ficha da venda sem assinatura.',
           current_date - (S.idSolicitacao % 20) - 2 + time '11:00', current_date - (S.idSolicitacao % 20) - 1 + time '11:00',
           v_usuarios[1], v_usuarios[1], true
      from cpdSolicitacao S
      join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida
     where S.dtAtendida is not null;
end $$;

-- The month's add-ons and the demo sales answer to them too.
do $$
declare
    v_gecom integer := (select idFuncionario from dbFolha.folFuncionario where nmFuncionario = 'Rosana Teixeira Lima');
    v_sucre integer := (select idFuncionario from dbFolha.folFuncionario where nmFuncionario = 'Paulo César Nogueira');
begin
    if v_gecom is null or v_sucre is null then
        return;
    end if;
    -- The sellers' current careers answer to them.
    update dbFolha.folCarreira C set idFuncionarioGecom = v_gecom
     where C.idFuncionarioGecom is null and C.idFuncionario not in (v_gecom, v_sucre)
       and (C.dtFim is null or C.dtFim >= current_date);
    update dbFolha.folCarreira C set idFuncionarioSucre = v_sucre
     where C.idFuncionarioSucre is null and C.idFuncionario not in (v_gecom, v_sucre)
       and (C.dtFim is null or C.dtFim >= current_date);
    -- The hierarchy recorded for each demo sale and add-on that has none: the manager, the supervisor and the
    -- seller himself with his current post.
    insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idTipoCargo, idCargo)
    select V.idVenda, h.idFuncionario, h.idTipoCargo, h.idCargo
      from comVenda V
     cross join lateral (select v_gecom as idFuncionario, 5 as idTipoCargo, 73 as idCargo
                         union all select v_sucre, 3, 72
                         union all (select A.idFuncionario, A.idTipoCargo, A.idCargo
                                      from dbFolha.vwCarreiraAtiva A where A.idFuncionario = V.idFuncionario
                                     order by A.idCarreira desc limit 1)) h
     where V.idFuncionario is not null and not V.flExcluida
       and not exists (select 1 from folHistoricoHierarquiaFuncionario X where X.idVenda = V.idVenda);
    insert into folHistoricoHierarquiaFuncionario (idCPDAditivo, idFuncionario, idTipoCargo, idCargo)
    select A.idCpdAditivo, h.idFuncionario, h.idTipoCargo, h.idCargo
      from cpdAditivo A
     cross join lateral (select v_gecom as idFuncionario, 5 as idTipoCargo, 73 as idCargo
                         union all select v_sucre, 3, 72) h
     where A.flInclusao
       and not exists (select 1 from folHistoricoHierarquiaFuncionario X where X.idCPDAditivo = A.idCpdAditivo);
end $$;
