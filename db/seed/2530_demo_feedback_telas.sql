-- Demo data of the partner feedback windows: the groups whose users can be notified (the administrator
-- in the first), an unread feedback with three subjects for the administrator (its list opens at start)
-- and a feedback already read, both notified today on contract 10002.
insert into segVevev (idVevev, nmVevev, dsVevev, flExclusao) overriding system value
values (99, 'QUALIDADE CONVÊNIOS', 'Recebem o feedback dos conveniados', 0),
       (198, 'GERÊNCIA CONVÊNIOS', 'Recebem o feedback dos conveniados', 0)
on conflict (idVevev) do nothing;
select setval(pg_get_serial_sequence('segvevev', 'idvevev'), greatest((select max(idVevev) from segVevev), 1));
insert into segUsuarioVevev (idPessoa, idVevev)
select 1, 99 where exists (select 1 from segUsuario where idPessoa = 1)
on conflict do nothing;

do $$
declare
    v_contrato integer;
    v_pessoa integer;
    v_fb integer;
    v_cidade integer;
begin
    -- A living person of the contract gave it (the registration window offers only those).
    select idContrato into v_contrato from cntContrato where cdContrato = 10002;
    select idPessoa into v_pessoa from vwPessoasdoContrato
     where idContrato = v_contrato and dtFalecimento is null order by flTitular desc, idPessoa limit 1;
    if v_contrato is null or v_pessoa is null or not exists (select 1 from segUsuario where idPessoa = 1)
       or exists (select 1 from conConveniadoFeedBack where idContrato = v_contrato) then
        return;
    end if;

    -- Unread: the clinic, three subjects.
    select E.idCidade into v_cidade from conEnderecoConveniado EC join vwEndereco E on E.idLogradouro = EC.idLogradouro
     where EC.idConveniado = 1 and E.idCidade is not null order by EC.idEnderecoConveniado limit 1;
    if v_cidade is not null then
        insert into conConveniadoFeedBack (idContrato, idPessoa, idConveniado, idCidade, dtNotificacao, idUsuarioRegistro)
        values (v_contrato, v_pessoa, 1, v_cidade, current_date, 1)
        returning idConveniadofeedback into v_fb;
        insert into conConveniadoFeedbackAssunto (idConveniadofeedback, idAssunto, dsDescricao)
        values (v_fb, 1, 'Recepção atenciosa'), (v_fb, 2, null), (v_fb, 3, 'Esperou 40 minutos pela consulta');
        insert into conConveniadoFeedbackDestinatarios (idConveniadofeedback, idUsuario) values (v_fb, 1);
    end if;

    -- Read: the laboratory, one negative subject.
    v_cidade := null;
    select E.idCidade into v_cidade from conEnderecoConveniado EC join vwEndereco E on E.idLogradouro = EC.idLogradouro
     where EC.idConveniado = 4 and E.idCidade is not null order by EC.idEnderecoConveniado limit 1;
    if v_cidade is not null then
        insert into conConveniadoFeedBack (idContrato, idPessoa, idConveniado, idCidade, dtNotificacao, idUsuarioRegistro)
        values (v_contrato, v_pessoa, 4, v_cidade, current_date, 1)
        returning idConveniadofeedback into v_fb;
        insert into conConveniadoFeedbackAssunto (idConveniadofeedback, idAssunto, dsDescricao)
        values (v_fb, 4, 'Cobrança de exame coberto pelo plano');
        insert into conConveniadoFeedbackDestinatarios (idConveniadofeedback, idUsuario, dtLida, dsLeitura)
        values (v_fb, 1, localtimestamp, 'Laboratório orientado e valor devolvido ao cliente.');
    end if;
end $$;
