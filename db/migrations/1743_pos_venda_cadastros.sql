-- Registries of the after-sales team and the messages between users: the after-sales scripts with their
-- branches, topic messages and topic titles; the after-sales statuses; the telemarketing operators' goals with
-- their regionals; the e-mail contacts of the after-service attendance; the notices users write for other
-- users, with their recipients and attached files. Every write checks the operation codes of its screen.

-- ---------------------------------------------------------------- script topics and the data dictionary
-- The fifteen topics every after-sales script gets; topics 8 to 13 carry the texts the call reads.
insert into tbgTopico (idTopico, nmTopico) overriding system value values
    (1, 'Nome'), (2, 'Endereço'), (3, 'Serviços'), (4, 'Valores'), (5, 'Dependentes'), (6, 'Beneficiários'),
    (7, 'Retirada do Kit'), (8, 'Boas Vindas'), (9, 'Carência e Multa Contratual'), (10, 'Forma de Pagamento'),
    (11, 'Aplicativo'), (12, 'Agência'), (13, 'Avaliação do Vendedor'), (14, 'Motivo da Adesão'),
    (15, 'Encerramento')
on conflict (idTopico) do nothing;
select setval(pg_get_serial_sequence('tbgtopico', 'idtopico'), greatest(15, (select max(idTopico) from tbgTopico)));

-- The titles of a script's topics as the call lists them, in its page order, with the question whose answer
-- colours each one.
create table if not exists comPosVendaTopicoModelo (
    nnOrdem integer primary key,
    nmTopico varchar(50) not null,
    idPerguntaPosVenda integer references comPerguntaPosVenda (idPerguntaPosVenda)
);
insert into comPosVendaTopicoModelo (nnOrdem, nmTopico, idPerguntaPosVenda) values
    (1, 'Boas Vindas', null), (2, 'Nome', 1), (3, 'Endereço', 2), (4, 'Serviços', 6), (5, 'Valores', 4),
    (6, 'Dependentes', 3), (7, 'Beneficiários', 5), (8, 'Carência e Multa Contratual', null),
    (9, 'Pagamento e Aplicativo', null), (10, 'Retirada do Kit', null), (11, 'Avaliação do Vendedor', 7),
    (12, 'Motivo da Adesão', 8), (13, 'Indicações', null), (14, 'Encerramento', null), (15, 'Status', null)
on conflict (nnOrdem) do nothing;

-- The variables a script message may hold, as the call replaces them.
insert into comDicionarioDadosVenda (dsVariavel, dsDescricao) values
    ('$Cliente$', 'Nome do cliente'),
    ('$dtCarencia$', 'Data de fim da carência do contrato'),
    ('$ddCarencia$', 'Dias de carência'),
    ('$DiaPgto$', 'Dia de pagamento da venda'),
    ('$Pag$', 'Forma de pagamento da venda'),
    ('$Venda$', 'Data da venda'),
    ('$EnderecoAgencia$', 'Endereço da agência (filial) da venda'),
    ('$Funcionario$', 'Nome do vendedor')
on conflict (dsVariavel) do nothing;

-- ---------------------------------------------------------------- scripts
-- A new after-sales script with its fifteen topics and their titles.
create or replace function SPItbgScript_posVenda(p_nmScript varchar, p_flDesativado boolean, p_idTipoScript integer,
                                                 out p_idScript integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000248], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(p_idTipoScript, 2) <> 2 then
        perform fnAvisa('Somente scripts de pós-venda são cadastrados nesta janela.');
        return;
    end if;
    insert into tbgScript (nmScript, flDesativado, idTipoScript)
    values (left(coalesce(p_nmScript, ''), 50), coalesce(p_flDesativado, false), 2)
    returning idScript into p_idScript;
    insert into tbgTopicoScript (idScript, idTopico)
    select p_idScript, T.idTopico from tbgTopico T where T.idTopico between 1 and 15 order by T.idTopico;
    insert into comPosVendaTopicoScript (idScript, nmTopico, idPerguntaPosVenda, nnOrdem)
    select p_idScript, M.nmTopico, M.idPerguntaPosVenda, M.nnOrdem from comPosVendaTopicoModelo M order by M.nnOrdem;
    p_Retorno := p_idScript;
end $$;

create or replace function SPUtbgScript(p_idScript integer, p_nmScript varchar, p_flDesativado boolean,
                                        p_idTipoScript integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000248], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    update tbgScript set nmScript = left(coalesce(p_nmScript, ''), 50), flDesativado = coalesce(p_flDesativado, false)
     where idScript = p_idScript and idTipoScript = 2;
    if not found then
        perform fnAvisa('Script inexistente!');
        return;
    end if;
    p_Retorno := p_idScript;
end $$;

-- Removes a script with its branches, topics, titles and the texts only it used.
create or replace function SPDtbgScript(p_idScript integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_perguntas integer[];
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000247], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    perform 1 from tbgScript where idScript = p_idScript and idTipoScript = 2 for update;
    if not found then
        perform fnAvisa('Script inexistente!');
        return;
    end if;
    select array_agg(Q.idPergunta) into v_perguntas
      from tbgQuestionario Q join tbgTopicoScript TS on TS.idTopicoScript = Q.idTopicoScript
     where TS.idScript = p_idScript;
    delete from tbgScriptFilial where idScript = p_idScript;
    delete from tbgScript where idScript = p_idScript;
    delete from tbgPerguntas P
     where P.idPergunta = any(coalesce(v_perguntas, '{}'))
       and not exists (select 1 from tbgQuestionario Q where Q.idPergunta = P.idPergunta);
    p_Retorno := 0;
exception when foreign_key_violation then
    perform fnAvisa('Este script está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

create or replace function SPItbgScriptFilial(p_idFilial integer, p_idScript integer,
                                              out p_idScriptFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000249], 'Sem permissão para adicionar filiais ao script!') then
        return;
    end if;
    if not exists (select 1 from tbgScript where idScript = p_idScript and idTipoScript = 2)
       or not exists (select 1 from tbgFilial where idFilial = p_idFilial) then
        perform fnAvisa('Script ou filial inexistente!');
        return;
    end if;
    insert into tbgScriptFilial (idScript, idFilial) values (p_idScript, p_idFilial)
    on conflict do nothing
    returning idScriptFilial into p_idScriptFilial;
    if p_idScriptFilial is null then
        perform fnAvisa('A filial já está ligada a este script.');
        return;
    end if;
    p_Retorno := p_idScriptFilial;
end $$;

create or replace function SPDtbgScriptFilial(p_idScriptFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000250], 'Sem permissão para remover filiais do script!') then
        return;
    end if;
    delete from tbgScriptFilial where idScriptFilial = p_idScriptFilial;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- A message text: not blank and at most 1000 characters (a longer text is refused, never cut).
create or replace function fnTextoPerguntaValido(p_nmPergunta varchar) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmPergunta), '') = '' then
        perform fnAvisa('Informe a Mensagem a Ser Utilizada.');
        return false;
    end if;
    if length(p_nmPergunta) > 1000 then
        perform fnAvisa(format('A mensagem tem %s caracteres; o máximo é 1000.', length(p_nmPergunta)));
        return false;
    end if;
    return true;
end $$;

create or replace function SPItbgPerguntas(p_nmPergunta varchar, p_flAberta boolean,
                                           out p_idPergunta integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000251], 'Sem permissão para incluir mensagens no script!') then
        return;
    end if;
    if not fnTextoPerguntaValido(p_nmPergunta) then
        return;
    end if;
    insert into tbgPerguntas (nmPergunta, flAberta) values (p_nmPergunta, coalesce(p_flAberta, true))
    returning idPergunta into p_idPergunta;
    p_Retorno := p_idPergunta;
end $$;

create or replace function SPUtbgPerguntas(p_idPergunta integer, p_nmPergunta varchar, p_flAberta boolean,
                                           out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000251], 'Sem permissão para alterar mensagens do script!') then
        return;
    end if;
    if not fnTextoPerguntaValido(p_nmPergunta) then
        return;
    end if;
    update tbgPerguntas set nmPergunta = p_nmPergunta, flAberta = coalesce(p_flAberta, true)
     where idPergunta = p_idPergunta;
    if not found then
        perform fnAvisa('Mensagem inexistente!');
        return;
    end if;
    p_Retorno := p_idPergunta;
end $$;

-- Places a message in a topic; a topic holds one message, which is edited, never doubled.
create or replace function SPItbgQuestionario(p_idPergunta integer, p_idTopicoScript integer, p_nnSequencia integer,
                                              out p_idQuestionario integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000251], 'Sem permissão para incluir mensagens no script!') then
        return;
    end if;
    perform 1 from tbgTopicoScript where idTopicoScript = p_idTopicoScript for update;
    if not found or not exists (select 1 from tbgPerguntas where idPergunta = p_idPergunta) then
        perform fnAvisa('Tópico ou mensagem inexistente!');
        return;
    end if;
    if exists (select 1 from tbgQuestionario where idTopicoScript = p_idTopicoScript) then
        perform fnAvisa('O Tópico já possui Mensagem; edite a mensagem existente.');
        return;
    end if;
    insert into tbgQuestionario (idPergunta, idTopicoScript, nnSequencia)
    values (p_idPergunta, p_idTopicoScript, coalesce(p_nnSequencia, 1))
    returning idQuestionario into p_idQuestionario;
    p_Retorno := p_idQuestionario;
end $$;

-- Removes a message from its topic, and its text when no other topic uses it.
create or replace function SPDtbgQuestionario_PosVenda(p_idQuestionario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_pergunta integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000252], 'Sem permissão para remover mensagens do script!') then
        return;
    end if;
    delete from tbgQuestionario where idQuestionario = p_idQuestionario returning idPergunta into v_pergunta;
    if not found then
        perform fnAvisa('Mensagem inexistente!');
        return;
    end if;
    delete from tbgPerguntas P
     where P.idPergunta = v_pergunta and not exists (select 1 from tbgQuestionario Q where Q.idPergunta = v_pergunta);
    p_Retorno := 0;
end $$;

create or replace function SPUcomPosVendaTopicoScript_Titulo(p_idRegistro integer, p_nmTopico varchar,
                                                             out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000246, 109000248], 'Sem permissão para alterar os tópicos do script!') then
        return;
    end if;
    if coalesce(trim(p_nmTopico), '') = '' or length(trim(p_nmTopico)) > 50 then
        perform fnAvisa('Informe o Titulo (até 50 caracteres).');
        return;
    end if;
    update comPosVendaTopicoScript set nmTopico = trim(p_nmTopico) where idRegistro = p_idRegistro;
    p_Retorno := case when found then p_idRegistro else -1 end;
end $$;

-- ---------------------------------------------------------------- after-sales statuses
-- New statuses take the next free key.
do $$
begin
    if not exists (select 1 from information_schema.columns
                    where table_schema = current_schema() and table_name = 'composvendastatus'
                      and column_name = 'idposvendastatus' and is_identity = 'YES') then
        alter table comPosVendaStatus alter column idPosVendaStatus add generated by default as identity;
    end if;
end $$;
select setval(pg_get_serial_sequence('composvendastatus', 'idposvendastatus'),
              greatest(10, (select max(idPosVendaStatus) from comPosVendaStatus)));

create or replace function SPIcomPosVendaStatus2(p_nmStatus varchar, p_flPresencialConfirmar boolean,
                                                 p_flPermiteAuditaApp boolean, p_flContabilizaComoAuditado boolean,
                                                 p_flNaoPermiteAuditagemSolicitacaoUsuario boolean,
                                                 out p_idPosVendaStatus integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000274], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmStatus), '') = '' then
        perform fnAvisa('Informe o Nome do Status');
        return;
    end if;
    insert into comPosVendaStatus (nmStatus, flPresencialConfirmar, flPermiteAuditaApp, flContabilizaComoAuditado,
                                   flNaoPermiteAuditagemSolicitacaoUsuario)
    values (left(p_nmStatus, 50), coalesce(p_flPresencialConfirmar, false), coalesce(p_flPermiteAuditaApp, false),
            coalesce(p_flContabilizaComoAuditado, false), coalesce(p_flNaoPermiteAuditagemSolicitacaoUsuario, false))
    returning idPosVendaStatus into p_idPosVendaStatus;
    p_Retorno := p_idPosVendaStatus;
end $$;

create or replace function SPUcomPosVendaStatusTabela2(p_idPosVendaStatus integer, p_nmStatus varchar,
                                                       p_flPresencialConfirmar boolean, p_flPermiteAuditaApp boolean,
                                                       p_flContabilizaComoAuditado boolean,
                                                       p_flNaoPermiteAuditagemSolicitacaoUsuario boolean,
                                                       out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000275], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmStatus), '') = '' then
        perform fnAvisa('Informe o Nome do Status');
        return;
    end if;
    update comPosVendaStatus
       set nmStatus = left(p_nmStatus, 50), flPresencialConfirmar = coalesce(p_flPresencialConfirmar, false),
           flPermiteAuditaApp = coalesce(p_flPermiteAuditaApp, false),
           flContabilizaComoAuditado = coalesce(p_flContabilizaComoAuditado, false),
           flNaoPermiteAuditagemSolicitacaoUsuario = coalesce(p_flNaoPermiteAuditagemSolicitacaoUsuario, false)
     where idPosVendaStatus = p_idPosVendaStatus;
    p_Retorno := case when found then p_idPosVendaStatus else -1 end;
end $$;

-- Statuses 1 to 10 have fixed meanings in the after-sales work and stay.
create or replace function SPDcomPosVendaStatus(p_idPosVendaStatus integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000276], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if p_idPosVendaStatus between 1 and 10 then
        perform fnAvisa('Este status tem uso fixo no pós-venda e não pode ser excluído.');
        return;
    end if;
    delete from comPosVendaStatus where idPosVendaStatus = p_idPosVendaStatus;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('Este status está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

-- ---------------------------------------------------------------- telemarketing goals
-- The checks of a goal: a positive goal, a valid period, and no other goal of the operator whose period
-- shares a day with it. Concurrent writes for the same operator wait for one another.
create or replace function fnMetaUsuarioValida(p_idRegistro integer, p_idUsuario integer, p_QtdMeta integer,
                                               p_dtInicio timestamp, p_dtFim timestamp) returns boolean
language plpgsql as $$
begin
    if p_idUsuario is null or not exists (select 1 from segUsuario where idPessoa = p_idUsuario) then
        perform fnAvisa('Escolha Um Usuário pra Definir a Meta!');
        return false;
    end if;
    if coalesce(p_QtdMeta, 0) <= 0 then
        perform fnAvisa('A meta Não pode Ser ZERO!');
        return false;
    end if;
    if p_dtInicio is null then
        perform fnAvisa('A data inicial digitada é inválida.');
        return false;
    end if;
    if p_dtFim is null then
        perform fnAvisa('A data final digitada é inválida.');
        return false;
    end if;
    if p_dtFim::date < p_dtInicio::date then
        perform fnAvisa('A data final Não Pode Ser menor que a Data Inicial.');
        return false;
    end if;
    perform pg_advisory_xact_lock(hashtext('tmktMetaUsuario'), p_idUsuario);
    if exists (select 1 from tmktMetaUsuario M
                where M.idUsuarioTelemarketing = p_idUsuario and M.idRegistro is distinct from p_idRegistro
                  and M.dtInicio::date <= p_dtFim::date and M.dtFim::date >= p_dtInicio::date) then
        perform fnAvisa('Intervalo de Data Já Cadastrada Pro Usuário Informado!');
        return false;
    end if;
    return true;
end $$;

create or replace function SPItmktMetaUsuario(p_idUsuarioTelemarketing integer, p_QtdMeta integer,
                                              p_dtInicio timestamp, p_dtFim timestamp,
                                              out p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000036], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if not fnMetaUsuarioValida(null, p_idUsuarioTelemarketing, p_QtdMeta, p_dtInicio, p_dtFim) then
        return;
    end if;
    insert into tmktMetaUsuario (idUsuarioTelemarketing, QtdMeta, dtInicio, dtFim)
    values (p_idUsuarioTelemarketing, p_QtdMeta, p_dtInicio::date, p_dtFim::date)
    returning idRegistro into p_idRegistro;
    p_Retorno := p_idRegistro;
end $$;

-- The operator of a goal never changes (an operator sent along is ignored).
create or replace function SPUtmktMetaUsuario(p_idRegistro integer, p_QtdMeta integer, p_dtInicio timestamp,
                                              p_dtFim timestamp, out p_Retorno integer,
                                              p_idUsuarioTelemarketing integer default null)
language plpgsql as $$
declare
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000036], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    select idUsuarioTelemarketing into v_usuario from tmktMetaUsuario where idRegistro = p_idRegistro;
    if not found then
        perform fnAvisa('Meta inexistente!');
        return;
    end if;
    if not fnMetaUsuarioValida(p_idRegistro, v_usuario, p_QtdMeta, p_dtInicio, p_dtFim) then
        return;
    end if;
    update tmktMetaUsuario set QtdMeta = p_QtdMeta, dtInicio = p_dtInicio::date, dtFim = p_dtFim::date
     where idRegistro = p_idRegistro;
    p_Retorno := p_idRegistro;
end $$;

create or replace function SPDtmktMetaUsuario(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000036], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    delete from tmktMetaUsuario where idRegistro = p_idRegistro;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPItmktUsuarioRegional(p_idRegistro integer, p_idRegional integer,
                                                  out p_idRegistroRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051038], 'Sem permissão para gravar as regionais da meta!') then
        return;
    end if;
    if not exists (select 1 from tmktMetaUsuario where idRegistro = p_idRegistro)
       or not exists (select 1 from tbgRegional where idRegional = p_idRegional) then
        perform fnAvisa('Meta ou regional inexistente!');
        return;
    end if;
    select idRegistroRegional into p_idRegistroRegional
      from tmktUsuarioRegional where idRegistro = p_idRegistro and idRegional = p_idRegional;
    if p_idRegistroRegional is null then
        insert into tmktUsuarioRegional (idRegistro, idRegional) values (p_idRegistro, p_idRegional)
        returning idRegistroRegional into p_idRegistroRegional;
    end if;
    p_Retorno := p_idRegistroRegional;
end $$;

create or replace function SPDtmktUsuarioRegional(p_idRegistroRegional integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051038], 'Sem permissão para gravar as regionais da meta!') then
        return;
    end if;
    delete from tmktUsuarioRegional where idRegistroRegional = p_idRegistroRegional;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- e-mail contacts of the after-service attendance
create table if not exists tbgEmailScript (
    idEmailScript integer generated by default as identity primary key,
    dsEmail varchar(150) not null,
    idRegional integer references tbgRegional (idRegional)
);

create or replace function SPItbgEmailScript(p_dsEmail varchar, p_idRegional integer,
                                             out p_idEmailScript integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[114000041], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_dsEmail), '') = '' then
        perform fnAvisa('Digite o e-mail a ser cadastrado.');
        return;
    end if;
    insert into tbgEmailScript (dsEmail, idRegional) values (left(p_dsEmail, 150), fnChave(p_idRegional))
    returning idEmailScript into p_idEmailScript;
    p_Retorno := p_idEmailScript;
end $$;

create or replace function SPUtbgEmailScript(p_idEmailScript integer, p_dsEmail varchar, p_idRegional integer,
                                             out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[114000041], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_dsEmail), '') = '' then
        perform fnAvisa('Digite o e-mail a ser cadastrado.');
        return;
    end if;
    update tbgEmailScript set dsEmail = left(p_dsEmail, 150), idRegional = fnChave(p_idRegional)
     where idEmailScript = p_idEmailScript;
    p_Retorno := case when found then p_idEmailScript else -1 end;
end $$;

create or replace function SPDtbgEmailScript(p_idEmailScript integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[114000041], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    delete from tbgEmailScript where idEmailScript = p_idEmailScript;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- messages between users
-- The author of a notice: the user who inserted it.
alter table tbgMensagem add column if not exists idUsuarioCadastro integer references segUsuario (idPessoa);

-- A notice's fields: a title and a text that are not blank, a known type and both circulation dates.
create or replace function fnMensagemValida(p_dsTitulo varchar, p_dsMensagem text, p_nnTipoMensagem integer,
                                            p_dtInicioCirculacao timestamp, p_dtFimCirculacao timestamp) returns boolean
language plpgsql as $$
begin
    if p_dtInicioCirculacao is null then
        perform fnAvisa('A data de Início de Circulação da mensagem digitada é inválida.');
        return false;
    end if;
    if p_dtFimCirculacao is null then
        perform fnAvisa('A data de Fim de Circulação da mensagem digitada é inválida.');
        return false;
    end if;
    if coalesce(trim(p_dsTitulo), '') = '' then
        perform fnAvisa('O Título da mensagem é obrigatório.');
        return false;
    end if;
    if coalesce(trim(p_dsMensagem), '') = '' then
        perform fnAvisa('O Texto da mensagem é obrigatório.');
        return false;
    end if;
    if coalesce(p_nnTipoMensagem, 0) not between 1 and 3 then
        perform fnAvisa('Escolha o tipo da mensagem.');
        return false;
    end if;
    return true;
end $$;

-- The author is the session user and the registration time the server's, whatever the screen sends.
create or replace function SPItbgMensagem(p_dsTitulo varchar, p_dsMensagem text, p_nnTipoMensagem integer,
                                          p_dtInicioCirculacao timestamp, p_dtFimCirculacao timestamp,
                                          p_flAtiva boolean, p_dtCadastro timestamp default null,
                                          p_idUsuarioCadastro integer default null,
                                          out p_idMensagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if not fnMensagemValida(p_dsTitulo, p_dsMensagem, p_nnTipoMensagem, p_dtInicioCirculacao, p_dtFimCirculacao) then
        return;
    end if;
    insert into tbgMensagem (dsTitulo, dsMensagem, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva,
                             dtCadastro, idUsuarioCadastro)
    values (left(trim(p_dsTitulo), 100), p_dsMensagem, p_nnTipoMensagem, p_dtInicioCirculacao::date,
            p_dtFimCirculacao::date, coalesce(p_flAtiva, false), localtimestamp, fnUsuarioSessao())
    returning idMensagem into p_idMensagem;
    p_Retorno := p_idMensagem;
end $$;

-- Only the author alters a notice; its registration time and author never change.
create or replace function SPUtbgMensagem(p_idMensagem integer, p_dsTitulo varchar, p_dsMensagem text,
                                          p_nnTipoMensagem integer, p_dtInicioCirculacao timestamp,
                                          p_dtFimCirculacao timestamp, p_flAtiva boolean,
                                          p_dtCadastro timestamp default null, p_idUsuarioCadastro integer default null,
                                          out p_Retorno integer)
language plpgsql as $$
declare
    v_autor integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    select idUsuarioCadastro into v_autor from tbgMensagem where idMensagem = p_idMensagem for update;
    if not found then
        perform fnAvisa('Mensagem inexistente!');
        return;
    end if;
    if v_autor is distinct from fnUsuarioSessao() then
        perform fnAvisa('Mensagem cadastrada por outro usuário. Não é possível alterá-la.');
        return;
    end if;
    if not fnMensagemValida(p_dsTitulo, p_dsMensagem, p_nnTipoMensagem, p_dtInicioCirculacao, p_dtFimCirculacao) then
        return;
    end if;
    update tbgMensagem
       set dsTitulo = left(trim(p_dsTitulo), 100), dsMensagem = p_dsMensagem, nnTipoMensagem = p_nnTipoMensagem,
           dtInicioCirculacao = p_dtInicioCirculacao::date, dtFimCirculacao = p_dtFimCirculacao::date,
           flAtiva = coalesce(p_flAtiva, false)
     where idMensagem = p_idMensagem;
    p_Retorno := p_idMensagem;
end $$;

-- A notice with attached files keeps them until each is removed from the web server and its row.
create or replace function SPDtbgMensagem(p_idMensagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    if exists (select 1 from tbgArquivoMensagem where idMensagem = p_idMensagem) then
        perform fnAvisa('Exclua os arquivos anexados antes de excluir a mensagem.');
        return;
    end if;
    delete from tbgMensagem where idMensagem = p_idMensagem;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- A recipient: exactly one of a user, a group or a branch.
create or replace function SPItbgDestinatarioMensagem2(p_idMensagem integer, p_idUsuario integer, p_idVevev integer,
                                                       p_idFilial integer, out p_idDestinatario integer,
                                                       out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para incluir destinatários!') then
        return;
    end if;
    if num_nonnulls(p_idUsuario, p_idVevev, p_idFilial) <> 1 then
        perform fnAvisa('Informe um usuário, um grupo ou uma filial como destinatário.');
        return;
    end if;
    if not exists (select 1 from tbgMensagem where idMensagem = p_idMensagem) then
        perform fnAvisa('Mensagem inexistente!');
        return;
    end if;
    insert into tbgDestinatarioMensagem (idMensagem, idUsuario, idVevev, idFilial)
    values (p_idMensagem, p_idUsuario, p_idVevev, p_idFilial)
    returning idDestinatarioMensagem into p_idDestinatario;
    p_Retorno := p_idDestinatario;
end $$;

create or replace function SPDtbgDestinatarioMensagem(p_idDestinatario integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para excluir destinatários!') then
        return;
    end if;
    delete from tbgDestinatarioMensagem where idDestinatarioMensagem = p_idDestinatario;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPItbgArquivoMensagem(p_nmArquivo varchar, p_idMensagem integer,
                                                 out p_idArquivoMensagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para anexar arquivos!') then
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' or not exists (select 1 from tbgMensagem where idMensagem = p_idMensagem) then
        perform fnAvisa('Mensagem ou arquivo inexistente!');
        return;
    end if;
    insert into tbgArquivoMensagem (nmArquivo, idMensagem) values (p_nmArquivo, p_idMensagem)
    returning idArquivoMensagem into p_idArquivoMensagem;
    p_Retorno := p_idArquivoMensagem;
end $$;

create or replace function SPDtbgArquivoMensagem(p_idArquivoMensagem integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031300], 'Sem permissão para excluir arquivos!') then
        return;
    end if;
    delete from tbgArquivoMensagem where idArquivoMensagem = p_idArquivoMensagem;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- routines
create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spitbgscript_posvenda'), ('sputbgscript'), ('spdtbgscript'), ('spitbgscriptfilial'), ('spdtbgscriptfilial'),
    ('spitbgperguntas'), ('sputbgperguntas'), ('spitbgquestionario'), ('spdtbgquestionario_posvenda'),
    ('spucomposvendatopicoscript_titulo'), ('spicomposvendastatus2'), ('spucomposvendastatustabela2'),
    ('spdcomposvendastatus'), ('spitmktmetausuario'), ('sputmktmetausuario'), ('spdtmktmetausuario'),
    ('spitmktusuarioregional'), ('spdtmktusuarioregional'), ('spitbgemailscript'), ('sputbgemailscript'),
    ('spdtbgemailscript'), ('spitbgmensagem'), ('sputbgmensagem'), ('spdtbgmensagem'),
    ('spitbgdestinatariomensagem2'), ('spdtbgdestinatariomensagem'), ('spitbgarquivomensagem'),
    ('spdtbgarquivomensagem')
on conflict do nothing;
insert into segRotinaInterna (nmRotina) values
    ('fntextoperguntavalido'), ('fnmetausuariovalida'), ('fnmensagemvalida')
on conflict do nothing;
