-- Add-on requests and the user's list: three add-on services (one charged per person at 30,00, an
-- insurance, a telemedicine access), an inclusion with its paid adhesion invoice, an alteration and an
-- exclusion, sale requests of the demo user in every status, the after-sales statuses, and the list's
-- codes for the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (106060018, 'Solicitações do Usuário'), (105010001, 'Ver Todas as Regionais'),
               (107051017, 'Solicitações ao CPD')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106060018, 105010001, 107051017)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into comPosVendaStatus (idPosVendaStatus, nmStatus)
values (1, 'AUDITADO'), (2, 'EM AUDITORIA TELEMARKETING'), (7, 'AUDITADO PELA FILIAL'), (8, 'DISPENSADO DE AUDITORIA')
on conflict do nothing;

insert into cntServico (dsServico, vlServico, vlAdesao, fltaxaDoFunerario, flAtivo, flCobrancaIndividual, flSeguro, flAcessoTeleMedicina)
select v.ds, v.vl, v.ad, true, true, v.ind, v.seg, v.tele
  from (values ('TAXA ASSISTENCIA INDIVIDUAL', 12.00, 30.00, true, false, false),
               ('TAXA SEGURO DE VIDA', 8.50, 20.00, true, true, false),
               ('TAXA TELEMEDICINA', 9.90, 15.00, true, false, true)) v(ds, vl, ad, ind, seg, tele)
 where not exists (select 1 from cntServico S where S.dsServico = v.ds);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_c integer := (select max(idContrato) from cntContrato);
    v_ind integer := (select min(idServico) from cntServico where dsServico = 'TAXA ASSISTENCIA INDIVIDUAL');
    v_seg integer := (select min(idServico) from cntServico where dsServico = 'TAXA SEGURO DE VIDA');
    v_tele integer := (select min(idServico) from cntServico where dsServico = 'TAXA TELEMEDICINA');
    v_tipo integer := (select min(idTipoVenda) from comTipoVenda);
    v_rej integer := (select min(idTipoRejeicao) from cpdTipoRejeicao);
    v_holder integer;
    v_s integer;
    v_f integer;
    v_v integer;
    i integer;
begin
    if v_usuario is null or v_c is null or v_ind is null
       or exists (select 1 from cpdArquivoAditivo where dsCaminho like 'demo-aditivo/%') then
        return;
    end if;
    select C.idPessoa into v_holder from cntContrato C where C.idContrato = v_c;
    -- Inclusion of the per-person service for the holder, with its paid adhesion invoice.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 10, 1, localtimestamp - interval '1 hour' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    if exists (select 1 from cntTipoFatura where idTipoFatura = 14) then
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idTipoFatura, flPlano)
        values (v_c, '001', current_date, 30.00, 30.00, localtimestamp, 14, false) returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_ind, 30.00);
    end if;
    insert into cpdAditivo (idContrato, idFatura, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao)
    values (v_c, v_f, v_s, v_ind, current_date, current_date + 90, true);
    if v_holder is not null then
        insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico) values (v_holder, v_s, v_ind);
    end if;
    insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)
    values (v_s, 'ficha-aditivo.pdf', 'demo-aditivo/ficha-aditivo.pdf', '150 KB');
    -- Alteration: the insurance replaced by the telemedicine access.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 10, 1, localtimestamp - interval '2 day' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, idServicoNovo, dtAdesaoNova, dtCarenciaNova, flAlteracao)
    values (v_c, v_s, v_seg, current_date - 400, current_date - 310, v_tele, current_date, current_date + 90, true);
    -- Exclusion of the telemedicine access, with its signed cancellation term.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 10, 1, localtimestamp - interval '3 day' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into cpdAditivo (idContrato, idSolicitacao, idServico, flExclusao) values (v_c, v_s, v_tele, true);
    insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)
    values (v_s, 'termo-cancelamento.pdf', 'demo-aditivo/termo-cancelamento.pdf', '90 KB');

    -- Sale requests of the demo user: not attended, attended and audited, attended awaiting audit,
    -- rejected with return, in re-analysis.
    if v_tipo is null then
        return;
    end if;
    for i in 1..5 loop
        insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, dtRetorno)
        select C.idFilial, v_usuario, 5, 1, localtimestamp - (i || ' hour')::interval,
               case when i in (2, 3) then localtimestamp - interval '10 minute' end,
               case when i = 5 then localtimestamp - interval '5 minute' end
          from cntContrato C where C.idContrato = v_c
        returning idSolicitacao into v_s;
        insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao,
                              idPosVendaStatus)
        select C.cdContrato, v_tipo, C.idFilial, 'CLIENTE DEMONSTRAÇÃO ' || i, v_usuario, localtimestamp, current_date, v_s,
               case when i = 2 then 1 end
          from cntContrato C where C.idContrato = v_c
        returning idVenda into v_v;
        if i in (4, 5) and v_rej is not null then
            insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno, dtRetificada)
            values (v_s, v_rej, 'Ficha sem assinatura do titular.', localtimestamp - interval '30 minute', v_usuario, true,
                    case when i = 5 then localtimestamp - interval '5 minute' end);
        end if;
    end loop;
end $$;
