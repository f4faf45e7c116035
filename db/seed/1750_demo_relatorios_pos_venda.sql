-- After-sales and telemarketing reports: their codes for the administrators' group, and a month of rows
-- for each report: sales of the last thirty days in the branches the first user sees, attended by the back
-- office, with their after-sales calls (the six checks, some answered "Não", some without the sixth answer),
-- the seller's rating, the first monthly fee after the sale (paid on time, late or open) and SMS phone
-- updates spread over the month.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (107051030, 'Atendimento Pós Venda - Analítico'), (109000019, 'Atendimento Pós Venda - Sintético'),
               (109000020, 'Notas Atendimento'), (107051033, 'Lista de Clientes'),
               (109000025, 'Produtividade TeleMarketing'), (109000034, 'Atualização Telefones')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (107051030, 109000019, 109000020, 107051033, 109000025, 109000034)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_vendedor integer := (select min(idFuncionario) from dbFolha.folFuncionario);
    v_servico integer := (select min(idServico) from cntServico where flUnico);
    v_status integer[] := array[1, 1, 2, 6, 1, 3, 2, 1, 1, 6, 1, 2, 5, 1, 1, 2, 1, 6, 1, 1];
    v_respostas text[] := array['SSSSSS', 'SSSSSN', 'SNSSS', 'SSSSSS', 'NSSSSS', 'SSSSSS', 'SSNSSS', 'SSSSS',
                                'SSSSSS', 'SSSSNN', 'SSSSSS', 'SSSSSS', 'SSSSSS', 'SSSSSS', 'SNSSSS', 'SSSSS',
                                'SSSSSS', 'SSSSSS', 'NNSSSS', 'SSSSSS'];
    v_notas double precision[] := array[9, 10, 8, null, 7, 9, 10, 6, null, 8, 9, 10, 5, 9, 8, 10, 7, 9, null, 10];
    v_i integer := 0;
    v_dia timestamp;
    v_venda integer;
    v_pv integer;
    v_sol integer;
    v_venc date;
    r record;
begin
    if v_usuario is null or v_vendedor is null
       or exists (select 1 from comPosVenda where dsObsAuditoria like 'Auditoria de demonstração%') then
        return;
    end if;
    for r in select C.idContrato, C.cdContrato, C.idFilial
               from cntContrato C
               join segVisibilidadeFilial VF on VF.idFilial = C.idFilial and VF.idUsuario = v_usuario
              order by C.idContrato
              limit 20
    loop
        v_i := v_i + 1;
        v_dia := date_trunc('day', localtimestamp) - make_interval(days => greatest(0, 29 - (v_i - 1) * 3)) + interval '10 hours';
        insert into cpdSolicitacao (dtSolicitacao, dtAtendida, idFilial, qtOperacao, idContrato, idOperacao,
                                    idUsuarioSolicita, idUsuarioAtende, tempoAtendimento, flAtendendo)
        values (v_dia, v_dia + interval '2 hours', r.idFilial, 1, r.idContrato, 5, v_usuario, v_usuario, '00:05:00', false)
        returning idSolicitacao into v_sol;
        insert into comVenda (cdContrato, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, idSolicitacao,
                              flExcluida, idFuncionario)
        select r.cdContrato, r.idFilial, P.nmPessoa, v_usuario, v_dia, v_dia, v_sol, false, v_vendedor
          from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa
         where C.idContrato = r.idContrato
        returning idVenda into v_venda;
        if v_servico is not null then
            insert into comServicoVenda (idVenda, idServico, idFuncionario, dtAdesao)
            values (v_venda, v_servico, v_vendedor, v_dia::date);
        end if;
        insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, dtFinalizado, idStatusTempoContrato,
                                 dsObsAuditoria)
        values (v_venda, v_usuario, v_status[v_i], v_dia + interval '1 day', v_dia + interval '1 day 20 minutes', 1,
                'Auditoria de demonstração ' || v_i)
        returning idPosVenda into v_pv;
        insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, dsObservacao)
        select v_pv, n, substr(v_respostas[v_i], n, 1) = 'S',
               case when substr(v_respostas[v_i], n, 1) = 'N' then 'Cliente apontou divergência.' end
          from generate_series(1, length(v_respostas[v_i])) n;
        insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, vlNota, dsObservacao)
        values (v_pv, 7, true, v_notas[v_i], case when v_notas[v_i] is null then 'Sem Nota' end);
        -- The first monthly fee due in the month after the sale, early in that month: paid on its day or four
        -- days late once it is due; every third sale keeps the contract's own fees (open or none).
        v_venc := (date_trunc('month', v_dia) + interval '1 month')::date + v_i % 5;
        if v_i % 3 <> 2 and v_venc <= current_date then
            -- Kept out of the global launch (no plan fee), with its service line.
            with f as (
                insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida,
                                       flPlano)
                values (r.idContrato, to_char(v_venc, 'MM/YYYY'), v_venc, 59.90, 2,
                        case when v_i % 3 = 0 then v_venc + 4 else v_venc end, 59.90, false, false)
                returning idFatura)
            insert into cntServicoFatura (idFatura, idServico, vlServico)
            select f.idFatura, (select min(idServico) from cntServico), 59.90 from f;
        end if;
        -- Two SMS phone updates of the contract's holder in the month.
        insert into cntAtualizacaoContatoSms (idContrato, idPessoa, idUsuario, cdFone, nmLogin, dtRegistro)
        select C.idContrato, C.idPessoa, v_usuario, '8599990' || lpad((v_i * 7)::text, 4, '0'), U.nmLogin,
               v_dia + make_interval(hours => h, mins => v_i)
          from cntContrato C, segUsuario U, generate_series(1, 2) h
         where C.idContrato = r.idContrato and U.idPessoa = v_usuario;
    end loop;
end $$;

-- The synthetic report never counts a sale before this date.
insert into cntParametro (nmParametro, dsParametro, vlData)
select 'DtInicioRelatorioPosVendaSintetico',
       'Primeira data de venda contada no relatório sintético de atendimentos pós venda', '2019-10-01'
 where not exists (select 1 from cntParametro where nmParametro = 'DtInicioRelatorioPosVendaSintetico');
