-- The after-sales work list: the contract-age bucket of every audited sale kept by its age, and the
-- server-side rights of the list's writes (the status change and the notification each with its own code).

-- ---------------------------------------------------------------- contract-age buckets
-- The bucket of an audited sale (status 1) follows its age in days: the follow-up bucket with the
-- largest QtdDiasAtivo the age has reached, or the audit bucket (the lowest key) while it has reached
-- none. One statement for every record; only records whose bucket changes are written. Records in
-- any other status keep their bucket. Returns the number of records moved.
create or replace function fnAtualizaTempoContratoPosVenda() returns integer
language plpgsql as $$
declare
    v_auditoria integer := (select min(idStatusTempoContrato) from posStatusTempoContrato);
    v_movidos integer;
begin
    update comPosVenda PV
       set idStatusTempoContrato = N.idNovo
      from (select P.idPosVenda,
                   coalesce((select T.idStatusTempoContrato
                               from posStatusTempoContrato T
                              where T.idStatusTempoContrato > v_auditoria
                                and T.QtdDiasAtivo <= current_date - V.dtVenda::date
                              order by T.QtdDiasAtivo desc, T.idStatusTempoContrato desc
                              limit 1), v_auditoria) as idNovo
              from comPosVenda P
              join comVenda V on V.idVenda = P.idVenda
             where P.idPosVendaStatus = 1 and V.dtVenda is not null) N
     where PV.idPosVenda = N.idPosVenda
       and PV.idStatusTempoContrato is distinct from N.idNovo;
    get diagnostics v_movidos = row_count;
    return v_movidos;
end $$;

-- What the work list runs before it reads its rows.
create or replace function SPUcomPosVendaTempoContrato(out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240010], 'Sem permissão para atualizar a lista de pós-venda!') then
        return;
    end if;
    perform fnAtualizaTempoContratoPosVenda();
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- rights of the list's writes
-- The status dialog's code: "Alterar Status" of the work list.
create or replace function SPUcomPosVendaStatus(p_idVenda integer, p_idStatus integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000035], 'Sem permissão para alterar o status do pós-venda!') then
        return;
    end if;
    if not exists (select 1 from comPosVendaStatus where idPosVendaStatus = p_idStatus) then
        perform fnAvisa('Status de pós-venda inválido.');
        return;
    end if;
    update comPosVenda set idPosVendaStatus = p_idStatus where idVenda = p_idVenda;
    if not found then
        perform fnAvisa('Pós-venda não encontrado.');
        return;
    end if;
    p_Retorno := 1;
end $$;

-- A notification is written by whoever holds "Inserir Notificação"; its author is the session's user.
create or replace function SPIcomPosVendaNotificacao(p_idVenda integer, p_idUsuarioRegistro integer, p_dsMensagem varchar,
    out p_idPosVendaNotificacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000157], 'Sem permissão para inserir notificações!') then
        return;
    end if;
    if coalesce(trim(p_dsMensagem), '') = '' then
        perform fnAvisa('Informe a mensagem.');
        return;
    end if;
    if not exists (select 1 from comPosVenda where idVenda = p_idVenda) then
        perform fnAvisa('Pós-venda não encontrado.');
        return;
    end if;
    insert into comPosVendaNotificacao (idVenda, idUsuarioRegistro, dsMensagem)
    values (p_idVenda, fnUsuarioSessao(), left(trim(p_dsMensagem), 500))
    returning idPosVendaNotificacao into p_idPosVendaNotificacao;
    p_Retorno := 1;
end $$;

insert into segRotinaPrograma (nmRotina) values ('spucomposvendatempocontrato') on conflict do nothing;
insert into segRotinaInterna (nmRotina) values ('fnatualizatempocontratoposvenda') on conflict do nothing;
