-- The back office's queue: its codes for the administrators' group, and requests of every kind and
-- status to attend (sales with a paid and an unpaid adhesion, a catch-up sale short of one paid fee, a
-- boleto and a card request, a contractual change and a migration with its unpaid invoice, an add-on
-- inclusion, an attachment, a rejected request and one returned for review, one being attended).
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (103071000, 'Desfazer Atendimento de Solicitação')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 103071000)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cpdTipoRejeicao (nmTipoRejeicao)
select 'DOCUMENTAÇÃO INCOMPLETA' where not exists (select 1 from cpdTipoRejeicao);
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (14, 'ADESÃO')
    on conflict do nothing;

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_c integer[];
    v_s integer;
    v_v integer;
    v_f integer;
    v_tipo integer;
    v_catch integer;
    v_rej integer := (select min(idTipoRejeicao) from cpdTipoRejeicao);
    v_servico integer := (select min(idServico) from cntServico);
begin
    select array_agg(idContrato order by idContrato) into v_c
      from (select idContrato from cntContrato order by idContrato desc limit 3) x;
    if v_usuario is null or coalesce(cardinality(v_c), 0) < 3
       or exists (select 1 from comVenda where nmCliente like 'FILA DEMO %') then
        return;
    end if;
    v_tipo := (select min(idTipoVenda) from comTipoVenda);
    insert into comTipoVenda (nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar)
    select 'ATUALIZAÇÃO (FILA DEMO)', min(idTipo), true, 2 from cntTipoContrato returning idTipoVenda into v_catch;
    if v_tipo is null then
        v_tipo := v_catch;
    end if;

    -- Sale with its adhesion paid.
    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idFilial, v_usuario, 5, 1, localtimestamp - interval '3 hour' from cntContrato C where C.idContrato = v_c[1]
    returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, flExcluida)
    select null, v_tipo, C.idFilial, 'FILA DEMO ADESÃO PAGA', v_usuario, localtimestamp, localtimestamp - interval '1 day', v_s, false
      from cntContrato C where C.idContrato = v_c[1] returning idVenda into v_v;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida)
    values (v_c[1], 'ADESAO', current_date, 30, 14, current_date, 30, false) returning idFatura into v_f;
    insert into comFaturaVenda (idFatura, idVenda) values (v_f, v_v);

    -- Sale without its adhesion invoice.
    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idFilial, v_usuario, 7, 1, localtimestamp - interval '2 hour' from cntContrato C where C.idContrato = v_c[2]
    returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, flExcluida)
    select null, v_tipo, C.idFilial, 'FILA DEMO SEM ADESÃO', v_usuario, localtimestamp, localtimestamp - interval '1 day', v_s, false
      from cntContrato C where C.idContrato = v_c[2];

    -- Catch-up sale of contract 1: adhesion paid, one of the two overdue fees paid since the sale.
    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idFilial, v_usuario, 9, 1, localtimestamp - interval '1 hour' from cntContrato C where C.idContrato = v_c[1]
    returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, flExcluida)
    select C.cdContrato, v_catch, C.idFilial, 'FILA DEMO ATUALIZAÇÃO', v_usuario, localtimestamp, current_date - 2, v_s, false
      from cntContrato C where C.idContrato = v_c[1] returning idVenda into v_v;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida)
    values (v_c[1], 'ADESAO', current_date, 30, 14, current_date, 30, false) returning idFatura into v_f;
    insert into comFaturaVenda (idFatura, idVenda) values (v_f, v_v);
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida)
    values (v_c[1], 'ATRASO1', current_date - 60, 50, 2, current_date, 50, false),
           (v_c[1], 'ATRASO2', current_date - 30, 50, 2, null, null, false);

    -- A boleto request, unattended.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[2], C.idFilial, v_usuario, 1, 1, localtimestamp - interval '50 minute' from cntContrato C where C.idContrato = v_c[2]
    returning idSolicitacao into v_s;
    insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne, idContrato, nmLoginConectado)
    values (v_s, to_char(current_date, 'MM/YYYY'), to_char(current_date + interval '2 months', 'MM/YYYY'), false, v_c[2], 'fila');

    -- A card request.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[3], C.idFilial, v_usuario, 2, 1, localtimestamp - interval '40 minute' from cntContrato C where C.idContrato = v_c[3]
    returning idSolicitacao into v_s;
    insert into cpdCartao (idSolicitacao, qtCartao) values (v_s, 1);

    -- A contractual change, and a migration whose invoice is not paid.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[3], C.idFilial, v_usuario, 3, 1, localtimestamp - interval '30 minute' from cntContrato C where C.idContrato = v_c[3]
    returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, nmTitularDe, flAlteraVencimento, ddVencimentoDe, ddVencimentoPara)
    values (v_s, false, (select P.nmPessoa from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = v_c[3]),
            true, 10, 20);
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flExcluida)
    values (v_c[2], 'MIGRA', current_date + 5, 80, 2, false) returning idFatura into v_f;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[2], C.idFilial, v_usuario, 3, 1, localtimestamp - interval '25 minute' from cntContrato C where C.idContrato = v_c[2]
    returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, flAlteraPlano, idFaturaMigracao, nmTitularDe)
    values (v_s, true, true, v_f, (select P.nmPessoa from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = v_c[2]));

    -- An add-on inclusion with its adhesion invoice paid.
    if v_servico is not null then
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida)
        values (v_c[3], 'ADITIVO', current_date, 25, 14, current_date, 25, false) returning idFatura into v_f;
        insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
        select v_c[3], C.idFilial, v_usuario, 10, 1, localtimestamp - interval '20 minute' from cntContrato C where C.idContrato = v_c[3]
        returning idSolicitacao into v_s;
        insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao, idFatura)
        values (v_c[3], v_s, v_servico, current_date, current_date + 90, true, v_f);
    end if;

    -- An attachment request, being attended right now.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, flAtendendo)
    select v_c[1], C.idFilial, v_usuario, 12, 1, localtimestamp - interval '15 minute', true from cntContrato C where C.idContrato = v_c[1];

    -- Rejected and waiting for the branch; rejected, corrected and returned for review.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[2], C.idFilial, v_usuario, 2, 1, localtimestamp - interval '1 day' from cntContrato C where C.idContrato = v_c[2]
    returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno) values (v_s, v_rej, 'Foto ilegível.', true);
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtRetorno)
    select v_c[3], C.idFilial, v_usuario, 2, 1, localtimestamp - interval '2 day', localtimestamp - interval '1 hour'
      from cntContrato C where C.idContrato = v_c[3] returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno, dtRetificada)
    values (v_s, v_rej, 'Nome divergente.', true, localtimestamp - interval '1 hour');

    -- Attended: a sale of yesterday.
    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    select C.idFilial, v_usuario, 5, 1, localtimestamp - interval '1 day', localtimestamp - interval '20 hour', v_usuario
      from cntContrato C where C.idContrato = v_c[3] returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, flExcluida)
    select C.cdContrato, v_tipo, C.idFilial, 'FILA DEMO ATENDIDA', v_usuario, localtimestamp, localtimestamp - interval '2 day', v_s, false
      from cntContrato C where C.idContrato = v_c[3];
end $$;

-- The queue demo's invoices are no plan fees (the launches leave their contracts alone) and carry their
-- one service line like every contract invoice.
update cntFatura set flPlano = false
 where cdReferencia in ('ADESAO', 'ATRASO1', 'ATRASO2', 'MIGRA', 'ADITIVO') and idContrato is not null;
insert into cntServicoFatura (idFatura, idServico, vlServico)
select F.idFatura, (select min(idServico) from cntServico), F.vlFatura + coalesce(F.vlDesconto, 0)
  from cntFatura F
 where F.cdReferencia in ('ADESAO', 'ATRASO1', 'ATRASO2', 'MIGRA', 'ADITIVO') and F.idContrato is not null
   and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
