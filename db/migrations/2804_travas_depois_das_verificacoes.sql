-- A writer checks the operation code, then the branch (and whatever it checks without the row), and only
-- then locks the row it changes: a user who may not change it never holds its lock in an open transaction,
-- where the legitimate edit would wait on it until its lock timeout. What was read before the lock is
-- confirmed under it.

-- ---------------------------------------------------------------- documents
create or replace function SPDtbgDocumento(p_idDocumento integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_lista boolean;
    v_agora boolean;
begin
    p_Retorno := -1;
    select flQuorvane into v_lista from tbgDocumento where idDocumento = p_idDocumento;
    if not found then
        if fnChecaPermissao(array[109000283, 109000237], 'Sem permissão para Excluir nesta janela!') then
            perform fnAvisa('Documento não encontrado!');
        end if;
        return;
    end if;
    if not fnChecaPermissao(case when v_lista then array[109000237] else array[109000283] end,
                            'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    select flQuorvane into v_agora from tbgDocumento where idDocumento = p_idDocumento for update;
    if not found then
        perform fnAvisa('Documento não encontrado!');
        return;
    end if;
    if v_agora is distinct from v_lista then
        perform fnAvisa('O documento foi alterado por outro usuário. Tente de novo.');
        return;
    end if;
    if exists (select 1 from cntServicoDocumento where idDocumento = p_idDocumento) then
        perform fnAvisa('Este documento está ligado a serviços e não pode ser excluído!');
        return;
    end if;
    delete from tbgDocumento where idDocumento = p_idDocumento;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- electronic signature
create or replace function SPUcntContratoAssinatura_Keys(p_idContratoAssinatura integer, p_keyDocumento1 varchar,
    p_keyDocumento2 varchar, p_dsLinkContratoAssinado text, p_dsLinkCliente varchar, p_dsLinkVendedor varchar,
    p_dsLinkGerente varchar, p_dsLinkContrato varchar, p_keyCliente varchar, p_keyVendedor varchar,
    p_keyGerente varchar, inout p_Retorno integer)
language plpgsql as $$
declare
    v_linha record;
    v_agora record;
    v_alvo record;
begin
    p_Retorno := -1;
    select A.cdContrato, A.flPreContrato, A.idVenda, A.idUsuario into v_linha
      from cntContratoAssinatura A where A.idContratoAssinatura = p_idContratoAssinatura;
    if not found then
        perform fnAvisa('Envio de assinatura não encontrado.');
        return;
    end if;
    select * into v_alvo from fnAssinaturaAlvo(v_linha.cdContrato, v_linha.flPreContrato, v_linha.idVenda, null);
    if not v_alvo.p_ok then
        return;
    end if;
    if v_linha.idUsuario is distinct from fnUsuarioSessao() then
        perform fnAvisa('Somente quem enviou o contrato para assinatura pode gravar suas chaves.');
        return;
    end if;
    select A.cdContrato, A.flPreContrato, A.idVenda, A.idUsuario, A.dsStatus into v_agora
      from cntContratoAssinatura A where A.idContratoAssinatura = p_idContratoAssinatura for update;
    if not found or v_agora.cdContrato is distinct from v_linha.cdContrato
       or v_agora.flPreContrato is distinct from v_linha.flPreContrato or v_agora.idVenda is distinct from v_linha.idVenda
       or v_agora.idUsuario is distinct from v_linha.idUsuario then
        perform fnAvisa('O envio de assinatura foi alterado por outro usuário. Tente de novo.');
        return;
    end if;
    if coalesce(v_agora.dsStatus, 'ABERTO') <> 'ABERTO' then
        perform fnAvisa('Este envio de assinatura não está mais aberto.');
        return;
    end if;
    update cntContratoAssinatura
       set keyDocumento1 = coalesce(p_keyDocumento1, keyDocumento1),
           keyDocumento2 = coalesce(p_keyDocumento2, keyDocumento2),
           dsLinkContratoAssinado = coalesce(p_dsLinkContratoAssinado, dsLinkContratoAssinado),
           dsLinkCliente = coalesce(p_dsLinkCliente, dsLinkCliente),
           dsLinkVendedor = coalesce(p_dsLinkVendedor, dsLinkVendedor),
           dsLinkGerente = coalesce(p_dsLinkGerente, dsLinkGerente),
           dsLinkContrato = coalesce(p_dsLinkContrato, dsLinkContrato),
           keyCliente = coalesce(p_keyCliente, keyCliente),
           keyVendedor = coalesce(p_keyVendedor, keyVendedor),
           keyGerente = coalesce(p_keyGerente, keyGerente)
     where idContratoAssinatura = p_idContratoAssinatura;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- partner feedback
-- The partner of a feedback, read without a lock; null (with the notice) when the feedback does not exist.
create or replace function fnConveniadoDoFeedback(p_idConveniadofeedback integer) returns integer
language plpgsql as $$
declare
    v_id integer;
begin
    select idConveniado into v_id from conConveniadoFeedBack where idConveniadofeedback = p_idConveniadofeedback;
    if not found then
        perform fnAvisa('Feedback não encontrado.');
    end if;
    return v_id;
end $$;

-- Locks a feedback whose partner the caller has checked: false (with the notice) when it is gone or its
-- partner is no longer that one.
create or replace function fnTravaFeedbackConveniado(p_idConveniadofeedback integer, p_idConveniado integer)
returns boolean
language plpgsql as $$
declare
    v_id integer;
begin
    select idConveniado into v_id from conConveniadoFeedBack where idConveniadofeedback = p_idConveniadofeedback for update;
    if not found or v_id is distinct from p_idConveniado then
        perform fnAvisa('O feedback foi alterado ou excluído por outro usuário. Tente de novo.');
        return false;
    end if;
    return true;
end $$;
insert into segRotinaInterna (nmRotina) values ('fntravafeedbackconveniado') on conflict do nothing;

create or replace function SPUconConveniadoFeedBack(p_idConveniadofeedback integer, p_idContrato integer, p_idPessoa integer,
                                                    p_idConveniado integer, p_idCidade integer, p_dtNotificacao date,
                                                    p_idUsuarioRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_atual integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    v_atual := fnConveniadoDoFeedback(p_idConveniadofeedback);
    if v_atual is null or not fnChecaFeedbackConveniado(v_atual) or not fnChecaFeedbackConveniado(p_idConveniado)
       or not fnFeedbackValido(p_idContrato, p_idPessoa, p_idConveniado, p_idCidade, p_dtNotificacao)
       or not fnTravaFeedbackConveniado(p_idConveniadofeedback, v_atual) then
        return;
    end if;
    update conConveniadoFeedBack
       set idContrato = p_idContrato, idPessoa = p_idPessoa, idConveniado = p_idConveniado, idCidade = p_idCidade,
           dtNotificacao = p_dtNotificacao, idUsuarioRegistro = fnUsuarioSessao()
     where idConveniadofeedback = p_idConveniadofeedback;
    p_Retorno := 0;
end $$;

-- Deleting a feedback takes its subjects and recipients with it.
create or replace function SPDconConveniadoFeedBack(p_idConveniadofeedback integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_atual integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    v_atual := fnConveniadoDoFeedback(p_idConveniadofeedback);
    if v_atual is null or not fnChecaFeedbackConveniado(v_atual)
       or not fnTravaFeedbackConveniado(p_idConveniadofeedback, v_atual) then
        return;
    end if;
    delete from conConveniadoFeedBack where idConveniadofeedback = p_idConveniadofeedback;
    p_Retorno := 0;
end $$;

create or replace function SPIconConveniadoFeedbackAssunto(p_idAssunto integer, p_idConveniadofeedback integer,
                                                           p_dsDescricao varchar, out p_idRegistroAssuntoFeedback integer,
                                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_conv integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    v_conv := fnConveniadoDoFeedback(p_idConveniadofeedback);
    if v_conv is null or not fnChecaFeedbackConveniado(v_conv) then
        return;
    end if;
    if p_idAssunto is null or not exists (select 1 from conAssuntoFeedback where idAssuntoFeedback = p_idAssunto) then
        perform fnAvisa('Escolha o Assunto a Ser Adicionado!');
        return;
    end if;
    if length(coalesce(p_dsDescricao, '')) > 250 then
        perform fnAvisa('A observação tem no máximo 250 caracteres.');
        return;
    end if;
    if not fnTravaFeedbackConveniado(p_idConveniadofeedback, v_conv) then
        return;
    end if;
    insert into conConveniadoFeedbackAssunto (idConveniadofeedback, idAssunto, dsDescricao)
    values (p_idConveniadofeedback, p_idAssunto, nullif(p_dsDescricao, ''))
    returning idRegistroAssuntoFeedback into p_idRegistroAssuntoFeedback;
    p_Retorno := p_idRegistroAssuntoFeedback;
end $$;

create or replace function SPDconConveniadoFeedbackAssunto(p_idRegistroAssuntoFeedback integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fb integer;
    v_conv integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    select idConveniadofeedback into v_fb from conConveniadoFeedbackAssunto
     where idRegistroAssuntoFeedback = p_idRegistroAssuntoFeedback;
    if not found then
        perform fnAvisa('Assunto não encontrado.');
        return;
    end if;
    v_conv := fnConveniadoDoFeedback(v_fb);
    if v_conv is null or not fnChecaFeedbackConveniado(v_conv) or not fnTravaFeedbackConveniado(v_fb, v_conv) then
        return;
    end if;
    delete from conConveniadoFeedbackAssunto where idRegistroAssuntoFeedback = p_idRegistroAssuntoFeedback;
    p_Retorno := 0;
end $$;

create or replace function SPIconConveniadoFeedbackDestinatarios(p_idConveniadofeedback integer, p_idUsuario integer,
                                                                 out p_idDestinatarioFeedback integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_conv integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    v_conv := fnConveniadoDoFeedback(p_idConveniadofeedback);
    if v_conv is null or not fnChecaFeedbackConveniado(v_conv) then
        return;
    end if;
    if p_idUsuario is null or not exists (select 1 from segUsuario where idPessoa = p_idUsuario) then
        perform fnAvisa('Escolha o Usuário a Ser Notificado!');
        return;
    end if;
    if not fnTravaFeedbackConveniado(p_idConveniadofeedback, v_conv) then
        return;
    end if;
    insert into conConveniadoFeedbackDestinatarios (idConveniadofeedback, idUsuario)
    values (p_idConveniadofeedback, p_idUsuario)
    returning idDestinatarioFeedback into p_idDestinatarioFeedback;
    p_Retorno := p_idDestinatarioFeedback;
end $$;

create or replace function SPDconConveniadoFeedbackDestinatarios(p_idDestinatarioFeedback integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fb integer;
    v_conv integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000151], 'Sem permissão para registrar feedback de conveniados!') then
        return;
    end if;
    select idConveniadofeedback into v_fb from conConveniadoFeedbackDestinatarios
     where idDestinatarioFeedback = p_idDestinatarioFeedback;
    if not found then
        perform fnAvisa('Destinatário não encontrado.');
        return;
    end if;
    v_conv := fnConveniadoDoFeedback(v_fb);
    if v_conv is null or not fnChecaFeedbackConveniado(v_conv) or not fnTravaFeedbackConveniado(v_fb, v_conv) then
        return;
    end if;
    delete from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = p_idDestinatarioFeedback;
    p_Retorno := 0;
end $$;

-- Only the recipient marks its own row, once, with a treatment text of at least 20 characters (trimmed);
-- anybody else is refused before the row is locked.
create or replace function SPUconConveniadoFeedbackDestinatarios(p_idDestinatarioFeedback integer, p_dsLeitura varchar,
                                                                 out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
    v_lida timestamp;
begin
    p_Retorno := -1;
    select idUsuario into v_usuario from conConveniadoFeedbackDestinatarios
     where idDestinatarioFeedback = p_idDestinatarioFeedback;
    if not found then
        perform fnAvisa('Notificação não encontrada.');
        return;
    end if;
    if v_usuario is distinct from fnUsuarioSessao() then
        perform fnAvisa('Só o destinatário pode marcar esta notificação como lida.');
        return;
    end if;
    if length(btrim(coalesce(p_dsLeitura, ''))) < 20 then
        perform fnAvisa('O texto Deve Conter No mínimo 20 Caracteres');
        return;
    end if;
    if length(p_dsLeitura) > 250 then
        perform fnAvisa('O texto tem no máximo 250 caracteres.');
        return;
    end if;
    select dtLida into v_lida from conConveniadoFeedbackDestinatarios
     where idDestinatarioFeedback = p_idDestinatarioFeedback and idUsuario = v_usuario for update;
    if not found then
        perform fnAvisa('Notificação não encontrada.');
        return;
    end if;
    if v_lida is not null then
        perform fnAvisa('Esta notificação já foi marcada como lida.');
        return;
    end if;
    update conConveniadoFeedbackDestinatarios set dsLeitura = p_dsLeitura, dtLida = localtimestamp
     where idDestinatarioFeedback = p_idDestinatarioFeedback;
    p_Retorno := 0;
end $$;
comment on function SPUconConveniadoFeedbackDestinatarios(integer, varchar) is
    'Sem código de operação: o destinatário marca como lida a própria notificação de feedback.';
