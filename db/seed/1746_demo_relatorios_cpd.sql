-- A month of requests for the back office's follow-up and production reports: sales in every status (one
-- printed, one rejected, audited, concluded without audit), add-ons including a service, plan migrations,
-- and attendances with their stopwatch times; the administrators' codes of both reports and the first
-- user's sight of every branch.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (109000027, 'Acompanhamento Solicitações'), (109000024, 'Produção CPD - Analítico')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000027, 109000024)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_vendedor integer;
    v_plano integer;
    v_extra integer;
    v_tipo integer := (select min(idTipoVenda) from comTipoVenda);
    v_inicio date := date_trunc('month', current_date)::date;
    v_s integer;
    v_venda integer;
    v_contrato record;
    i integer := 0;
begin
    if v_usuario is null or v_tipo is null
       or exists (select 1 from comVenda where nmCliente like 'DEMO ACOMPANHAMENTO%') then
        return;
    end if;
    insert into segVisibilidadeFilial (idUsuario, idFilial)
    select v_usuario, F.idFilial from tbgFilial F
     where not exists (select 1 from segVisibilidadeFilial X where X.idUsuario = v_usuario and X.idFilial = F.idFilial);
    select min(idServico) into v_plano from cntServico where flUnico;
    select min(idServico) into v_extra from cntServico where not flUnico;
    if v_plano is null or v_extra is null then
        return;
    end if;
    select min(idFuncionario) into v_vendedor from dbFolha.folFuncionario;
    if v_vendedor is null then
        insert into dbFolha.folFuncionario (nmFuncionario) values ('VENDEDOR DEMO') returning idFuncionario into v_vendedor;
    end if;

    for v_contrato in select C.idContrato, C.cdContrato, C.idFilial, C.idPessoa from cntContrato C
                       where C.idFilial is not null order by C.idContrato limit 12 loop
        i := i + 1;
        -- A sale of the month on the contract's number, in one of six statuses.
        insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida,
                                    idUsuarioAtende, tempoAtendimento)
        values (v_contrato.idFilial, v_usuario, 5, 1, v_inicio + (i % 25) + time '09:00',
                case when i % 6 in (1, 2, 3, 4) then v_inicio + (i % 25) + time '15:00' end,
                case when i % 6 in (1, 2, 3, 4) then v_usuario end,
                case when i % 6 in (1, 2, 3, 4) then '00:0' || (i % 9) || ':' || lpad((i * 7 % 60)::text, 2, '0') end)
        returning idSolicitacao into v_s;
        insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, idSolicitacao,
                              idFuncionario)
        values (v_contrato.cdContrato, v_tipo, v_contrato.idFilial, 'DEMO ACOMPANHAMENTO ' || i, v_usuario,
                v_inicio + (i % 25), localtimestamp, v_s, v_vendedor)
        returning idVenda into v_venda;
        insert into comServicoVenda (idVenda, idServico, idFuncionario) values (v_venda, v_plano, v_vendedor);
        if i % 6 in (1, 2, 3, 4) then
            insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus)
            values (v_venda, v_usuario, (array[1, 6, 8, 9])[i % 6]);
        end if;
        if i % 6 = 2 then
            insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato)
            values (8, 'IMPRESSÃO DE CARNÊ', v_inicio + (i % 25) + 1, v_usuario, v_contrato.cdContrato);
        elsif i % 6 = 5 then
            insert into cpdRejeicao (idSolicitacao, dtRejeitada) values (v_s, v_inicio + (i % 25) + time '12:00');
        end if;
        -- An add-on including a service and a plan migration of the same contract, attended the next day.
        if i % 2 = 0 then
            insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida,
                                        idUsuarioAtende, tempoAtendimento)
            values (v_contrato.idContrato, v_contrato.idFilial, v_usuario, case when i % 4 = 0 then 10 else 3 end, 1,
                    v_inicio + (i % 25) + time '10:00', v_inicio + (i % 25) + 1 + time '11:00', v_usuario,
                    '00:1' || (i % 6) || ':0' || (i % 10))
            returning idSolicitacao into v_s;
            if i % 4 = 0 then
                insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)
                values (v_contrato.idContrato, v_s, v_extra, v_vendedor, v_inicio + (i % 25), true);
            else
                insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, dsPlanoPara)
                values (v_s, true, (select dsServico from cntServico where idServico = v_plano));
            end if;
        end if;
    end loop;
end $$;
