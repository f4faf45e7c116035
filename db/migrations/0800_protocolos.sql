-- Internal protocols of the IT team: tables (shared with the sprint screens), the requester's
-- procedures and the record of a concluded protocol already seen by its requester.





-- When the requester saw the protocol concluded without approval (production status 11);
-- cleared whenever the production status changes.
alter table proProtocolo add column if not exists dtConclusaoVista timestamp;
create index if not exists ix_proProtocolo_solicitante on proProtocolo (idSolicitante, dtProtocolo);


create index if not exists ix_proHistorico_protocolo on proHistorico (idProtocolo);

create index if not exists ix_ProArquivoProtocolo_protocolo on ProArquivoProtocolo (idProtocolo);

insert into proStatusSolicitacao (idStatusSolicitacao, nmStatusSolicitacao) values
    (1, 'Aberto'), (2, 'Em Andamento'), (3, 'Rejeitado'), (4, 'Aprovado')
on conflict do nothing;

insert into proStatusProducao (idStatusProducao, nmStatusProducao, idStatusSolicitacao, cdOrdem) values
    (1, 'Não Produzido', 1, 1), (5, 'Entregue', 4, 9), (6, 'Concluído', 2, 7), (11, 'Concluído sem aprovação', 2, 8)
on conflict do nothing;

-- The number shown to users: the next one, taken under a lock so two inserts never share it.
create or replace function SPIproProtocolo2(
    p_nnProtocolo integer, p_dtProtocolo timestamp, p_dsTitulo varchar, p_dsEMail varchar, p_dsTelefone varchar,
    p_dsSolicitacao text, p_idSolicitante integer, p_idFilial integer, p_idStatusSolicitacao integer,
    p_idStatusProducao integer, p_dtPrevisao timestamp, p_dtConclusao timestamp, p_nmResponsavel varchar,
    p_idAssunto integer, p_flRejeicaoLida boolean, out p_idProtocolo integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_numero integer;
begin
    if p_idSolicitante is null or p_idAssunto is null or coalesce(trim(p_dsTitulo), '') = ''
       or coalesce(trim(p_dsSolicitacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('proProtocolo.nnProtocolo'));
    v_numero := coalesce(p_nnProtocolo, (select coalesce(max(nnProtocolo), 0) + 1 from proProtocolo));
    insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsTelefone, dsSolicitacao, idSolicitante,
                              idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao, nmResponsavel,
                              idAssunto, flRejeicaoLida)
    values (v_numero, coalesce(p_dtProtocolo, localtimestamp), left(p_dsTitulo, 50), left(p_dsEMail, 50),
            left(p_dsTelefone, 30), p_dsSolicitacao, p_idSolicitante, p_idFilial, coalesce(p_idStatusSolicitacao, 1),
            coalesce(p_idStatusProducao, 1), p_dtPrevisao, p_dtConclusao, p_nmResponsavel, p_idAssunto,
            coalesce(p_flRejeicaoLida, false))
    returning idProtocolo into p_idProtocolo;
    p_Retorno := p_idProtocolo;
end $$;

create or replace function SPIproArquivoProtocolo(p_idProtocolo integer, p_nmArquivo varchar, p_dsTamanho varchar,
                                                  out p_idArquivoProtocolo integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo)
       or coalesce(trim(p_nmArquivo), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into ProArquivoProtocolo (idProtocolo, nmArquivo, dsTamanho)
    values (p_idProtocolo, p_nmArquivo, p_dsTamanho)
    returning idArquivoProtocolo into p_idArquivoProtocolo;
    p_Retorno := p_idArquivoProtocolo;
end $$;

create or replace function SPDproArquivoProtocolo(p_idArquivoProtocolo integer, out p_Retorno integer)
language plpgsql as $$
begin
    delete from ProArquivoProtocolo where idArquivoProtocolo = p_idArquivoProtocolo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- Both statuses; a change of the production status forgets that the requester saw the old one.
create or replace function SPUproProtocolo_AlteraStatus(p_idProtocolo integer, p_idStatusSolicitacao integer,
                                                         p_idStatusProducao integer, out p_Retorno integer)
language plpgsql as $$
begin
    update proProtocolo
       set idStatusSolicitacao = p_idStatusSolicitacao,
           dtConclusaoVista = case when idStatusProducao is distinct from p_idStatusProducao then null
                                   else dtConclusaoVista end,
           idStatusProducao = p_idStatusProducao
     where idProtocolo = p_idProtocolo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPUproProtocolo_RejeicaoLida(p_idProtocolo integer, p_flRejeicaoLida boolean,
                                                         out p_Retorno integer)
language plpgsql as $$
begin
    update proProtocolo set flRejeicaoLida = coalesce(p_flRejeicaoLida, false) where idProtocolo = p_idProtocolo;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- Records that the requester has seen his protocol concluded without approval (status 11).
create or replace function SPUproProtocolo_ConclusaoVista(p_idProtocolo integer, p_idUsuario integer,
                                                           out p_Retorno integer)
language plpgsql as $$
begin
    update proProtocolo set dtConclusaoVista = localtimestamp
     where idProtocolo = p_idProtocolo and idSolicitante = p_idUsuario
       and idStatusProducao = 11 and dtConclusaoVista is null;
    p_Retorno := 0;
end $$;

create or replace function SPIproHistorico2(p_dtHistorico timestamp, p_dsHistorico varchar, p_idUsuario integer,
                                            p_idProtocolo integer, p_idEquipamento integer,
                                            out p_idHistorico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not exists (select 1 from proProtocolo where idProtocolo = p_idProtocolo) then
        raise exception 'Protocolo % não encontrado.', p_idProtocolo;
    end if;
    insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
    values (coalesce(p_dtHistorico, localtimestamp), left(p_dsHistorico, 250), p_idUsuario, p_idProtocolo,
            p_idEquipamento)
    returning idHistorico into p_idHistorico;
    p_Retorno := p_idHistorico;
end $$;
