-- Manual after-sales monitoring, SMS phone updates and the pharmacy questionnaire: their codes for the
-- administrators' group, supervisors of the demo sellers, sales waiting after an unsuccessful contact with a
-- stored document, a phone update and two interviews.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (109000038, 'Acompanhamento Pós-Venda Manual'), (109000033, 'Atualização Telefone'),
               (109000290, 'Questionário FARMATAVORO')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000038, 109000033, 109000290)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Each seller's superior in his latest career is his supervisor.
insert into comFuncionarioSupervisor (idFuncionario, idFuncionarioSupervisor)
select distinct on (K.idFuncionario) K.idFuncionario, K.idFuncionarioSuperior
  from dbFolha.folCarreira K
 where K.idFuncionarioSuperior is not null and K.idFuncionarioSuperior <> K.idFuncionario
 order by K.idFuncionario, K.dtInicio desc, K.idCarreira desc
on conflict (idFuncionario) do nothing;

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_i integer := 0;
    r record;
begin
    if v_usuario is null then
        return;
    end if;
    -- Up to three records awaiting audit (or in status 3) wait after an unsuccessful contact with a stored
    -- document; another user registered their sales, so the demo administrator may confirm them.
    for r in select P.idPosVenda, P.idVenda, P.idPosVendaStatus
               from comPosVenda P join comVenda V on V.idVenda = P.idVenda
              where not V.flExcluida and P.idPosVendaStatus in (3, 9, 10) and P.dsUrlArquivo is null
              order by (P.idPosVendaStatus = 3) desc, P.idVenda
              limit 3
    loop
        v_i := v_i + 1;
        update comPosVenda
           set idPosVendaStatus = case when r.idPosVendaStatus = 3 then 3 else 2 + v_i end,
               dsUrlArquivo = case when v_i = 2 then 'https://arquivos.grupo.exemplo/pre-contrato/ficha-demo-' || r.idVenda || '.pdf'
                                   else 'ficha-demo-' || r.idVenda || '.pdf' end
         where idPosVenda = r.idPosVenda;
        if r.idPosVendaStatus <> 3 then
            insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo)
            values (r.idPosVenda, v_usuario, r.idPosVendaStatus, 2 + v_i);
        end if;
        update comVenda set idUsuarioCadastro = null where idVenda = r.idVenda and idUsuarioCadastro = v_usuario;
    end loop;

    -- A holder's SMS phone updated yesterday, with its contract event.
    for r in select PC.idContrato, PC.idPessoa, PC.nmPessoa, formatarCelular(PC.cdFoneSMS) as Fone
               from vwPessoaContrato PC
              where PC.Sequencia = 0 and PC.dtFalecimento is null
                and not exists (select 1 from cntAtualizacaoContatoSms A where A.idContrato = PC.idContrato)
              order by PC.idContrato
              limit 1
    loop
        insert into cntAtualizacaoContatoSms (idContrato, idPessoa, idUsuario, cdFone, nmLogin, dtRegistro)
        values (r.idContrato, r.idPessoa, v_usuario, '11987650000',
                (select left(nmLogin, 30) from segUsuario where idPessoa = v_usuario), localtimestamp - interval '1 day');
        update tbgPessoa set cdFoneSMS = '11987650000' where idPessoa = r.idPessoa;
        insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa)
        values (localtimestamp - interval '1 day',
                'Alteração de Telefone do Cliente: ' || trim(r.nmPessoa) || ' De ' || coalesce(r.Fone, '') || ' para (11) 9 8765-0000',
                false, 10, r.idContrato, v_usuario);
    end loop;

    -- Two pharmacy interviews.
    if not exists (select 1 from tbgQuestionarioFarmaTavoro) then
        insert into tbgQuestionarioFarmaTavoro (contrato, valor, continuo, qtdContinuo, formaPagamento, farmacia, perfumaria,
                                               diaMedicamento, diaPagamento, entrega, idUsuario)
        values (coalesce((select min(cdContrato) from cntContrato), 0), 2, 1, 1, 2, 0, 1, 5, 10, 1, v_usuario),
               (0, 4, 0, 0, 0, -1, 0, 1, 1, 0, v_usuario);
    end if;
end $$;
