-- After-sales registries and messages between users: the screens' and buttons' codes for the administrators'
-- group, a telemarketing group with the first user, a script with two branches and two topic messages, a
-- status, a goal with two regionals, two e-mail contacts and two notices with recipients.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (109000246, 'Scripts Pós-Venda'), (109000247, 'Excluir Script Pós-Venda'),
               (109000248, 'Incluir / Alterar Script Pós-Venda'), (109000249, 'Adicionar Filiais ao Script'),
               (109000250, 'Remover Filiais do Script'), (109000251, 'Adicionar / Editar Mensagens do Script'),
               (109000252, 'Remover Mensagens do Script'), (109000273, 'Status Pós-Venda'),
               (109000274, 'Incluir Status Pós-Venda'), (109000275, 'Alterar Status Pós-Venda'),
               (109000276, 'Excluir Status Pós-Venda'), (109000036, 'Metas Operador(a) de TeleMarketing'),
               (107051038, 'Gravar Regionais da Meta'), (114000041, 'Contatos de E-mail do Atendimento Pós Serviço'),
               (102031300, 'Mensagens aos Usuários')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000246, 109000247, 109000248, 109000249, 109000250, 109000251, 109000252, 109000273,
                        109000274, 109000275, 109000276, 109000036, 107051038, 114000041, 102031300)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The telemarketing operators' group, with the first user in it.
insert into segVevev (idVevev, nmVevev, dsVevev, flExclusao) overriding system value
values (171, 'TELEMARKETING', 'Operadores(as) de telemarketing', 0)
on conflict (idVevev) do nothing;
select setval(pg_get_serial_sequence('segvevev', 'idvevev'), greatest((select max(idVevev) from segVevev), 1));
insert into segUsuarioVevev (idPessoa, idVevev)
select min(idPessoa), 171 from segUsuario having min(idPessoa) is not null
on conflict do nothing;

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_script integer;
    v_topico integer;
    v_pergunta integer;
    v_meta integer;
    v_msg integer;
begin
    -- A script with its fifteen topics, two branches and the welcome and rating messages.
    if not exists (select 1 from tbgScript where nmScript = 'SCRIPT PÓS-VENDA DEMONSTRAÇÃO') then
        insert into tbgScript (nmScript, flDesativado, idTipoScript) values ('SCRIPT PÓS-VENDA DEMONSTRAÇÃO', false, 2)
        returning idScript into v_script;
        insert into tbgTopicoScript (idScript, idTopico) select v_script, idTopico from tbgTopico where idTopico between 1 and 15 order by idTopico;
        insert into comPosVendaTopicoScript (idScript, nmTopico, idPerguntaPosVenda, nnOrdem)
        select v_script, nmTopico, idPerguntaPosVenda, nnOrdem from comPosVendaTopicoModelo order by nnOrdem;
        insert into tbgScriptFilial (idScript, idFilial)
        select v_script, F.idFilial from tbgFilial F where not F.flDesativada order by F.idFilial limit 2;
        select idTopicoScript into v_topico from tbgTopicoScript where idScript = v_script and idTopico = 8;
        insert into tbgPerguntas (nmPergunta, flAberta)
        values ('Bom dia, Sr(a) $Cliente$! Falo do pós-venda e gostaria de conferir alguns dados do seu contrato.', true)
        returning idPergunta into v_pergunta;
        insert into tbgQuestionario (idPergunta, idTopicoScript, nnSequencia) values (v_pergunta, v_topico, 1);
        select idTopicoScript into v_topico from tbgTopicoScript where idScript = v_script and idTopico = 13;
        insert into tbgPerguntas (nmPergunta, flAberta)
        values ('Sr(a) $Cliente$, que nota de 0 a 10 o(a) senhor(a) dá ao atendimento de $Funcionario$?', true)
        returning idPergunta into v_pergunta;
        insert into tbgQuestionario (idPergunta, idTopicoScript, nnSequencia) values (v_pergunta, v_topico, 13);
    end if;

    -- A status of the registry's own.
    if not exists (select 1 from comPosVendaStatus where nmStatus = 'RETORNAR LIGAÇÃO') then
        insert into comPosVendaStatus (nmStatus, flPresencialConfirmar, flPermiteAuditaApp)
        values ('RETORNAR LIGAÇÃO', false, true);
    end if;

    -- This month's goal of the first user, over two regionals.
    if v_usuario is not null and not exists (select 1 from tmktMetaUsuario where idUsuarioTelemarketing = v_usuario) then
        insert into tmktMetaUsuario (idUsuarioTelemarketing, QtdMeta, dtInicio, dtFim)
        values (v_usuario, 120, date_trunc('month', current_date),
                date_trunc('month', current_date) + interval '1 month' - interval '1 day')
        returning idRegistro into v_meta;
        insert into tmktUsuarioRegional (idRegistro, idRegional)
        select v_meta, R.idRegional from tbgRegional R where not R.flDesativada order by R.idRegional limit 2;
    end if;

    -- E-mail contacts: one of a regional, one of none.
    if not exists (select 1 from tbgEmailScript) then
        insert into tbgEmailScript (dsEmail, idRegional)
        select 'posservico.regional@tavoro.com.br', min(idRegional) from tbgRegional where not flDesativada;
        insert into tbgEmailScript (dsEmail, idRegional) values ('posservico@tavoro.com.br', null);
    end if;

    -- Two notices of the first user: one circulating last month to the administrators and a branch, one inactive.
    if v_usuario is not null and not exists (select 1 from tbgMensagem where dsTitulo like 'Demonstração:%') then
        insert into tbgMensagem (dsTitulo, dsMensagem, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva,
                                 dtCadastro, idUsuarioCadastro)
        values ('Demonstração: novo script de pós-venda',
                'O script de pós-venda foi atualizado. Confira as mensagens dos tópicos antes das ligações.', 2,
                current_date - 40, current_date - 31, true, localtimestamp - interval '40 day', v_usuario)
        returning idMensagem into v_msg;
        insert into tbgDestinatarioMensagem (idMensagem, idVevev) select v_msg, 1 where exists (select 1 from segVevev where idVevev = 1);
        insert into tbgDestinatarioMensagem (idMensagem, idFilial) select v_msg, min(idFilial) from tbgFilial having min(idFilial) is not null;
        insert into tbgMensagemLida (idUsuario, idMensagem, dtLeitura) values (v_usuario, v_msg, localtimestamp - interval '39 day')
        on conflict do nothing;
        insert into tbgMensagem (dsTitulo, dsMensagem, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva,
                                 dtCadastro, idUsuarioCadastro)
        values ('Demonstração: manutenção do sistema', 'O sistema ficará indisponível no sábado das 8h às 12h.', 1,
                current_date - 10, current_date - 9, false, localtimestamp - interval '10 day', v_usuario)
        returning idMensagem into v_msg;
        insert into tbgDestinatarioMensagem (idMensagem, idUsuario) values (v_msg, v_usuario);
    end if;
end $$;
