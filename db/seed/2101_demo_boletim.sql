-- Management bulletins: their code for the administrators' group, the sale types the after-sales bulletin
-- counts, requests of the current month in both branches (sales with open and corrected rejections, an
-- audited sale), service orders with after-service calls, grades and complaints, and the optical chain's
-- region, store, unit, sales, calls and feedback.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 109000148, 'Boletim ADM', (select min(idSistema) from segSistema)
 where not exists (select 1 from segOperacao o where o.cdOperacao = 109000148);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 109000148 and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntParametro (nmParametro, dsParametro, vlData)
select 'dtInicioAuditoriaPosVenda', 'Primeira data de venda da auditoria do boletim pós-venda', timestamp '2019-10-01'
 where not exists (select 1 from cntParametro where nmParametro = 'dtInicioAuditoriaPosVenda');

update comTipoVenda set flBoletimAdmPosVenda = true where not flBoletimAdmPosVenda;

do $$
declare
    v_ini timestamp := date_trunc('month', localtimestamp);
    v_sol integer;
    v_venda integer;
    v_os integer;
    v_pos integer;
    v_tipo integer := (select min(idTipoVenda) from comTipoVenda);
    v_rej integer := (select min(idTipoRejeicao) from cpdTipoRejeicao);
    v_status integer := (select min(idPosVendaStatus) from comPosVendaStatus);
    v_contrato integer := (select min(cdContrato) from cntContrato);
    v_pessoa integer := (select min(idPessoa) from tbgPessoaFisica);
    v_pergunta integer;
    v_assunto integer;
    v_loja integer;
    v_unidade integer;
    v_cliente integer;
    v_usuario integer;
    v_negativo integer;
    i integer;
begin
    if exists (select 1 from dbComercial.tbgRegiao) or not exists (select 1 from cpdOperacao where idOperacao = 1)
       or v_tipo is null then
        return;
    end if;
    -- Sale requests of both branches: sold 0 to 20 days before the request, some attended, two rejected.
    for i in 0 .. 7 loop
        insert into cpdSolicitacao (idOperacao, idFilial, dtSolicitacao, dtAtendida)
        values (1, 1 + i % 2, v_ini + make_interval(days => i * 3, hours => 9),
                case when i % 3 <> 2 then v_ini + make_interval(days => i * 3 + 1, hours => 10) end)
        returning idSolicitacao into v_sol;
        insert into comVenda (idSolicitacao, idTipoVenda, dtVenda, idFilial, flExcluida, cdContrato)
        values (v_sol, v_tipo, v_ini + make_interval(days => i * 3) - make_interval(days => i * 3 % 21), 1 + i % 2, false,
                case when i % 3 <> 2 then v_contrato end)
        returning idVenda into v_venda;
        if i in (2, 5) and v_rej is not null then
            insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dtRejeitada, dtRetificada)
            values (v_sol, v_rej, v_ini + make_interval(days => i * 3, hours => 12), null),
                   (v_sol, v_rej, v_ini + make_interval(days => i * 3, hours => 11), v_ini + make_interval(days => i * 3, hours => 12));
        end if;
        if i in (0, 3) and v_status is not null then
            insert into comPosVenda (idVenda, idPosVendaStatus) values (v_venda, v_status);
        end if;
    end loop;

    -- Service orders of both branches with their after-service calls, grades and complaints.
    if v_pessoa is not null then
        insert into funPerguntaPosOS (dsPergunta, flNota) values ('Nota do atendimento (0 a 10)', true) returning idPerguntaPosOS into v_pergunta;
        insert into funPerguntaPosOS (dsPergunta, flNota) values ('Nota da cerimônia (0 a 10)', false);
        insert into funTipoAssunto (nmTipoAssunto) values ('Atraso no cortejo') returning idTipoAssunto into v_assunto;
        insert into funTipoAssunto (nmTipoAssunto) values ('Atendimento da equipe'), ('Elogio');
        for i in 0 .. 5 loop
            insert into funOS (cdOS, dtOS, idFilialCadastro, idFilialDestino, idFalecido, idSolicitante, flOSDeMembro, flOsForaAtuacao)
            values (90000 + i, v_ini + make_interval(days => i * 4), 1 + i % 2, 1 + i % 2, v_pessoa, v_pessoa, false, false)
            returning idOS into v_os;
            insert into funPOSOS (idOS, idPosOSStatus, dtFinalizado)
            values (v_os, 1, v_ini + make_interval(days => i * 4 + 2)) returning idPosOS into v_pos;
            insert into funRespostaPosOS (idPosOS, idPerguntaPosOS, vlNota) values (v_pos, v_pergunta, (array[10, 9, 7, 3, 10, 6])[i + 1]);
            if i % 2 = 0 then
                insert into funInformacaoExtra (idOS, idTipoInclusao, idTipoAssunto, nmCliente, dtRegistro)
                values (v_os, 2, v_assunto + i % 3, 'Cliente da OS ' || (90000 + i), v_ini + make_interval(days => i * 4 + 1));
            end if;
        end loop;
    end if;

    -- The optical chain.
    insert into dbComercial.tbgRegiao (nmRegiao) values ('REGIÃO CENTRO');
    insert into dbComercial.tbgLoja (nmLoja, idRegiao) values ('ÓTICA PRAÇA', (select max(idRegiao) from dbComercial.tbgRegiao))
        returning idLoja into v_loja;
    insert into dbComercial.tbgUnidade (nmUnidade, idLoja) values ('UNIDADE SHOPPING', v_loja) returning idUnidade into v_unidade;
    insert into dbComercial.tbgPessoa (nmPessoa) values ('Cliente da Ótica') returning idPessoa into v_cliente;
    insert into dbComercial.tbgUsuario (nmLogin) values ('atendente') returning idUsuario into v_usuario;
    insert into dbComercial.comTipoFeedback (dsTipoFeedback, flNegativo) values ('Reclamação de prazo', true) returning idTipoFeedback into v_negativo;
    insert into dbComercial.comTipoFeedback (dsTipoFeedback, flNegativo) values ('Elogio', false);
    for i in 0 .. 3 loop
        insert into dbComercial.tbgVenda (cdVenda, dtVenda, idLoja, idUnidade, idPessoa)
        values ('OT-' || (100 + i), v_ini + make_interval(days => i * 5), v_loja, v_unidade, v_cliente) returning idVenda into v_venda;
        insert into dbComercial.comFeedback (idTipoFeedback, idVenda, idUsuario, dtRegistro)
        values (case when i = 1 then v_negativo else v_negativo + 1 end, v_venda, v_usuario, v_ini + make_interval(days => i * 5 + 1))
        returning idFeedback into v_pos;
        insert into dbComercial.comPosVenda (idVenda, idStatusPosVenda, nnNPS, idFeedBack, dtFim)
        values (v_venda, 2, (array[10, 4, 8, 9])[i + 1], v_pos, v_ini + make_interval(days => i * 5 + 2));
    end loop;
end $$;
