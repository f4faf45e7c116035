-- Manual after-sales confirmation, the boleto links' issuing branch, the SMS phone update and the pharmacy
-- questionnaire.

-- ---------------------------------------------------------------- sellers' supervisors
-- The supervisor whose commission goes with a seller's sale (one per seller).
create table if not exists comFuncionarioSupervisor (
    idFuncionario integer primary key references dbFolha.folFuncionario (idFuncionario) on delete cascade,
    idFuncionarioSupervisor integer not null references dbFolha.folFuncionario (idFuncionario)
);
create index if not exists ix_comFuncionarioSupervisor_sup on comFuncionarioSupervisor (idFuncionarioSupervisor);

-- ---------------------------------------------------------------- manual after-sales confirmation
-- Confirms the after-sales of a sale from its stored document, in the caller's transaction: the record is
-- locked, must still wait in status 3, 4 or 5, and is not audited by the user who registered the sale; it
-- becomes audited with a history row and, when the sale has no commission yet (read again under the lock),
-- the seller's commissions are written, one per commissionable service of the sale. Answers the number of
-- commission rows written. Two confirmations of one sale: the second waits for the first and is refused.
create or replace function SPUcomPosVendaManual(p_idVenda integer, out p_QtdComissao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
    v_pv record;
    v_agora timestamp := localtimestamp;
    v_obs constant varchar := 'Pós-Venda Realizada Manualmente';
    r record;
    v_ret integer;
begin
    p_Retorno := -1;
    p_QtdComissao := 0;
    if not fnChecaPermissao(array[109000038], 'Sem permissão para confirmar o pós-venda!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    select P.idPosVenda, P.idPosVendaStatus, V.idUsuarioCadastro, V.cdContrato, V.dtVenda, V.idTipoVenda, V.idFilial,
           V.flExcluida
      into v_pv
      from comPosVenda P join comVenda V on V.idVenda = P.idVenda
     where P.idVenda = p_idVenda
       for update of P;
    if not found or v_pv.flExcluida then
        perform fnAvisa('Pós-venda não encontrado.');
        return;
    end if;
    if v_pv.idPosVendaStatus is null or v_pv.idPosVendaStatus not in (3, 4, 5) then
        perform fnAvisa('Este contrato não aguarda mais o pós-venda. Atualize a lista.');
        return;
    end if;
    if v_pv.idUsuarioCadastro = v_usuario then
        perform fnAvisa('AUDITORIA NÃO PERMITIDA!' || chr(10) || 'Solicitar que outro funcionário realize.');
        return;
    end if;

    update comPosVenda
       set idUsuario = v_usuario, dtIniciado = v_agora, dtFinalizado = v_agora, flAtendimento = false,
           idPosVendaStatus = 1, dtPrevisaoEntregaKit = null, dsObsAuditoria = v_obs, dsObsRejeicao = null
     where idPosVenda = v_pv.idPosVenda;
    insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo, dsObservacao)
    values (v_pv.idPosVenda, v_usuario, v_pv.idPosVendaStatus, 1, v_obs);

    if exists (select 1 from comComissao C join cntContrato K on K.idContrato = C.idContrato
                where K.cdContrato = v_pv.cdContrato and C.dtAdesao = v_pv.dtVenda
                  and C.idTipoVenda = v_pv.idTipoVenda and C.idFilial = v_pv.idFilial) then
        p_Retorno := 1;
        return;
    end if;
    for r in
        select C.idContrato, V.idTipoVenda, V.idFilial, V.dtVenda, SV.idServico, S.vlAdesao, S.vlServico, V.idFuncionario,
               F.idCargoNivel, FS.idFuncionarioSupervisor, coalesce(PS.nnPontuacao, 0) as nnPontuacao,
               coalesce(fnQtdFaturaVencidaAdesao(C.idContrato, V.dtVenda), 0) as QtdFaturaVencida,
               F.idCarreira, F.flVendaBalcao, F.flVendedorRotativo, FSC.idCargoNivel as idCargoNivelSupervisor
          from comVenda V
          join cntContrato C on C.cdContrato = V.cdContrato
          join comServicoVenda SV on SV.idVenda = V.idVenda
          join cntServico S on S.idServico = SV.idServico
          join cntServicoContrato SC on SC.idServico = S.idServico and SC.idContrato = C.idContrato
                                    and not SC.flZeraCarenciaComissao
          join dbFolha.vwUltimaCarreiraFuncionario F on F.idFuncionario = V.idFuncionario
          left join lateral (select X.nnPontuacao from comPontoServico X
                              where X.idServico = S.idServico and X.dtInicio <= current_date and X.dtFim >= current_date
                              order by X.dtInicio desc, X.idPontoServico desc limit 1) PS on true
          left join comFuncionarioSupervisor FS on FS.idFuncionario = V.idFuncionario
          left join dbFolha.vwUltimaCarreiraFuncionario FSC on FSC.idFuncionario = FS.idFuncionarioSupervisor
         where V.idVenda = p_idVenda
         order by SV.idServicoVenda
    loop
        select X.p_Retorno into v_ret
          from SPIcomComissao(p_idContrato => r.idContrato, p_idTipoVenda => coalesce(r.idTipoVenda, 0),
                              p_idFilial => coalesce(r.idFilial, 0), p_dtAdesao => r.dtVenda::timestamp,
                              p_vlAdesao => r.vlAdesao, p_vlServico => r.vlServico, p_idServico => r.idServico,
                              p_idFuncionario => coalesce(r.idFuncionario, 0), p_idCargoNivel => coalesce(r.idCargoNivel, 0),
                              p_idUsuario => v_usuario, p_idFuncionarioSupervisor => r.idFuncionarioSupervisor,
                              p_nnPontuacao => r.nnPontuacao, p_QtdFaturaVencida => r.QtdFaturaVencida,
                              p_idCarreira => coalesce(r.idCarreira, 0), p_flVendaBalcao => r.flVendaBalcao,
                              p_flVendedorRotativo => r.flVendedorRotativo,
                              p_idCargoNivelSupervisor => r.idCargoNivelSupervisor,
                              p_idOSOtica => null, p_idVendaJazigo => null) X;
        if v_ret = -1 then
            raise exception 'Não foi possível gravar a comissão do serviço %.', r.idServico;
        end if;
        p_QtdComissao := p_QtdComissao + 1;
    end loop;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- boleto links
-- The branch that issued a boleto, from the boleto table of its bank (null when unknown).
create or replace function fnFilialEmiteBoleto(p_idBanco integer, p_idBoleto integer) returns integer
language plpgsql stable as $$
declare
    v_tabela text;
    v_id integer;
begin
    if p_idBoleto is null then
        return null;
    end if;
    v_tabela := case p_idBanco when 2 then 'braboleto' when 3 then 'itauboleto' when 4 then 'bbboleto'
                    when 5 then 'sanboleto' when 6 then 'braboletocemiterio' when 7 then 'sanboletocemiterio'
                    when 9 then 'graboleto' when 13 then 'safraboleto' when 14 then 'sofisaboleto' when 15 then 'c6boleto'
                    when 17 then 'itauboletoquietara' when 18 then 'sanboletoquietara' when 19 then 'caixaboletovelmora'
                    else 'finboleto' end;
    if to_regclass(v_tabela) is null
       or not exists (select 1 from information_schema.columns c
                       where c.table_name = v_tabela and c.column_name = 'idfilialemite') then
        return null;
    end if;
    execute format('select idFilialEmite from %I where idBoleto = $1', v_tabela) into v_id using p_idBoleto;
    return v_id;
end $$;

-- The after-sales work list records a delivered boleto link in the contract's history (type 9): its code
-- joins the codes of the screens that write history. The row is dated by the server.
create or replace function SPIcntHistoricoContrato2(
    p_idTipoHistorico integer, p_dsHistorico varchar, p_dtHistorico timestamp, p_idUsuario integer,
    p_cdContrato integer, p_idFilial integer, inout p_idHistoricoContrato integer default null,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if not fnChecaPermissao(array[102031000, 102031001, 105020000, 192500001, 106060018, 109000008, 109000009,
                                  107051007, 109000258, 104240010], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or p_idTipoHistorico is null or p_cdContrato is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    values (p_idTipoHistorico, left(p_dsHistorico, 500), localtimestamp, v_id, p_cdContrato, p_idFilial)
    returning idHistoricoContrato into p_idHistoricoContrato;
    p_Retorno := p_idHistoricoContrato;
end $$;

-- ---------------------------------------------------------------- SMS phone update
-- Records the new SMS phone of a living person of the contract and carries it into the person's record.
-- Only an eleven-digit mobile number (third digit 9) is accepted; the author is the session's user.
create or replace function SPIcntAtualizacaoContatoSms(p_idContrato integer, p_idUsuario integer, p_idPessoa integer,
    p_cdFone varchar, p_nmLogin varchar, out p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fone varchar := regexp_replace(coalesce(p_cdFone, ''), '\D', '', 'g');
    v_usuario integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000033], 'Sem permissão para atualizar o telefone do cliente!') then
        return;
    end if;
    v_usuario := fnUsuarioSessao();
    if v_fone !~ '^[0-9]{2}9[0-9]{8}$' then
        perform fnAvisa('Telefone Incorreto!');
        return;
    end if;
    if not exists (select 1 from vwPessoaContrato PC
                    where PC.idContrato = p_idContrato and PC.idPessoa = p_idPessoa and PC.dtFalecimento is null) then
        perform fnAvisa('A pessoa não pertence ao contrato.');
        return;
    end if;
    insert into cntAtualizacaoContatoSms (idContrato, idPessoa, idUsuario, cdFone, nmLogin)
    values (p_idContrato, p_idPessoa, v_usuario, v_fone,
            left((select U.nmLogin from segUsuario U where U.idPessoa = v_usuario), 30))
    returning idRegistro into p_idRegistro;
    update tbgPessoa set cdFoneSMS = v_fone where idPessoa = p_idPessoa;
    p_Retorno := 1;
end $$;

-- The phone update writes its contract event: its code joins the codes of the screens that write events.
create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean, p_idTipoEvento integer,
                                                 p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,
                                                 out p_idEventoContrato integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if fnChave(p_idContrato) is not null
       and not fnChecaPermissao(array[102031000, 102031001, 102031002, 102031006, 102031007, 102031008, 102031009,
                                      102031014, 102031016, 102031017, 109000018, 109000031, 109000187, 109000209,
                                      109000210, 109000232, 109000233, 109000234, 109000235, 109000254, 109000266,
                                      109000267, 109000271, 109000272, 193200001, 192000001, 192000002, 105020000,
                                      192500001, 103010000, 109000033],
                                'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if v_id is null or p_idContrato is null or coalesce(trim(p_dsSuma), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
    values (coalesce(p_dtEvento, localtimestamp), p_dsSuma, coalesce(p_flAvisar, false), p_idTipoEvento, fnChave(p_idContrato),
            v_id, p_idMotivoCancelamento)
    returning idEventoContrato into p_idEventoContrato;
    p_Retorno := p_idEventoContrato;
end $$;

-- ---------------------------------------------------------------- pharmacy questionnaire
-- One interview a row; the answers are the positions of the choices on the screen.
create table if not exists tbgQuestionarioFarmaTavoro (
    idQuestionarioFarmaTavoro integer generated by default as identity primary key,
    contrato integer not null default 0,
    valor integer not null default 0,
    continuo integer not null default 0,
    qtdContinuo integer not null default 0,
    formaPagamento integer not null default 0,
    farmacia integer not null default -1,
    perfumaria integer not null default 0,
    diaMedicamento integer not null default 0,
    diaPagamento integer not null default 0,
    entrega integer not null default 0,
    idUsuario integer references segUsuario (idPessoa),
    dtRegistro timestamp not null default localtimestamp
);

create or replace function SPItbgQuestionarioFarmaTavoro(p_contrato integer, p_valor integer, p_continuo integer,
    p_qtdContinuo integer, p_formaPagamento integer, p_farmacia integer, p_perfumaria integer, p_diaMedicamento integer,
    p_diaPagamento integer, p_entrega integer, p_idUsuario integer, out p_idQuestionarioFarmaTavoro integer,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000290], 'Sem permissão para registrar o questionário!') then
        return;
    end if;
    insert into tbgQuestionarioFarmaTavoro (contrato, valor, continuo, qtdContinuo, formaPagamento, farmacia, perfumaria,
                                           diaMedicamento, diaPagamento, entrega, idUsuario)
    values (coalesce(p_contrato, 0), coalesce(p_valor, 0), coalesce(p_continuo, 0), coalesce(p_qtdContinuo, 0),
            coalesce(p_formaPagamento, 0), coalesce(p_farmacia, -1), coalesce(p_perfumaria, 0),
            coalesce(p_diaMedicamento, 0), coalesce(p_diaPagamento, 0), coalesce(p_entrega, 0), fnUsuarioSessao())
    returning idQuestionarioFarmaTavoro into p_idQuestionarioFarmaTavoro;
    p_Retorno := 1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spucomposvendamanual'), ('fnfilialemiteboleto'), ('spicntatualizacaocontatosms'), ('spitbgquestionariofarmatavoro')
on conflict do nothing;
