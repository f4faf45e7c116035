-- Turning a registered sale into a contract: the contract's previous composition is removed (on a
-- renewal or change), then the sale's services, dependants, adhesions, insured persons, coverage
-- beneficiaries, per-client services and first invoices are brought into the contract. Runs inside
-- the contract save's transaction: any refusal or error leaves nothing of it.

-- A service of the contract (also used by other screens that add one).
create or replace function SPIcntServicoContrato2(
    p_idServico integer, p_idContrato integer, p_dtAdesao timestamp, p_dtCarencia timestamp, p_cdRefInicio varchar,
    p_cdRefFim varchar, p_idFuncionario integer, p_flMigracao boolean, p_idServicoAnterior integer,
    p_flZeraCarenciaComissao boolean, p_idUsuario integer, out p_idServicoContrato integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031001, 102031002], 'Sem permissão para incluir serviço no contrato!') then
        return;
    end if;
    insert into cntServicoContrato (idContrato, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim, idFuncionario,
                                    flMigracao, idServicoAnterior, flZeraCarenciaComissao)
    values (p_idContrato, p_idServico, p_dtAdesao::date, p_dtCarencia::date, nullif(trim(p_cdRefInicio), ''),
            nullif(trim(p_cdRefFim), ''), fnChave(p_idFuncionario), coalesce(p_flMigracao, false),
            fnChave(p_idServicoAnterior), coalesce(p_flZeraCarenciaComissao, false))
    returning idServicoContrato into p_idServicoContrato;
    p_Retorno := 1;
end $$;

create or replace function fnDataBR(p_data timestamp) returns varchar
language sql immutable as $$
    select to_char(p_data, 'DD/MM/YYYY')
$$;

-- The per-client rows of a sale: the holder's single-plan services with telemedicine access (no
-- contract service) and each per-client service of the sale, with the person's data as the partner
-- registration sends them (birth date as MM/dd/yyyy, 01/01/1900 when missing).
create or replace function fnServicosClienteVenda(p_idVenda integer, p_idPessoa integer)
returns table (idServico integer, dsServico varchar, flCobrancaIndividual boolean, flAcessoTeleMedicina boolean,
               idPessoa integer, nmPessoa varchar, cdCPF varchar, dtNascimento varchar, cdFoneSMS varchar,
               dsEmail varchar, dsSexo varchar, idServicoContrato integer)
language sql stable as $$
    select S.idServico, S.dsServico, S.flCobrancaIndividual, S.flAcessoTeleMedicina, p_idPessoa, V.nmCliente, V.cdCPF,
           coalesce(to_char(V.dtNascimento, 'MM/DD/YYYY'), '01/01/1900'), V.dsFoneSMS, V.dsEmail,
           case when V.flMasculino then 'M' else 'F' end, null::integer
      from comServicoVenda SV join cntServico S on S.idServico = SV.idServico join comVenda V on V.idVenda = SV.idVenda
     where SV.idVenda = p_idVenda and S.flUnico and S.flAcessoTeleMedicina
    union all
    select S.idServico, S.dsServico, S.flCobrancaIndividual, S.flAcessoTeleMedicina,
           case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.idPessoa else p_idPessoa end,
           case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.nmDependente else V.nmCliente end,
           case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.cdCPF else V.cdCPF end,
           coalesce(to_char(case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.dtNascimento
                                 else V.dtNascimento end, 'MM/DD/YYYY'), '01/01/1900'),
           case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.cdFoneSMS else V.dsFoneSMS end,
           case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.dsEmail else V.dsEmail end,
           case when (case when DV.idDependenteVenda is not null and not DV.flExcluido then DV.flMasculino
                           else V.flMasculino end) then 'M' else 'F' end,
           (select SV.idServicoContrato from comServicoVenda SV
             where SV.idVenda = CS.idVenda and SV.idServico = CS.idServico order by SV.idServicoVenda limit 1)
      from comServicoCliente CS join cntServico S on S.idServico = CS.idServico join comVenda V on V.idVenda = CS.idVenda
      left join comDependenteVenda DV on DV.idDependenteVenda = CS.idDependenteVenda
     where CS.idVenda = p_idVenda
$$;

-- The contract's services of a value-added service without an active subscription yet.
create or replace function fnSVAPendentesContrato(p_idContrato integer)
returns table (idServico integer, idSVA integer, campaign varchar)
language sql stable as $$
    select distinct SC.idServico, X.idSVA, X.campaign
      from cntServicoContrato SC
      join fisSVAServico FS on FS.idServico = SC.idServico
      join fisSVA X on X.idSVA = FS.idSVA
     where SC.idContrato = p_idContrato
       and not exists (select 1 from fisSVAAssinatura A where A.subscription_id = p_idContrato
                          and A.idServico = SC.idServico and A.dtCancelamento is null)
$$;

-- The import. p_flInclusao: the contract was just inserted ("I"); otherwise it is renewed or changed
-- ("A") and its previous services (temporary fees excepted), living dependants, living beneficiaries and
-- insured marks are removed first. p_idPessoa is the holder the window saved.
create or replace function SPEfetivaVendaContrato(p_idContrato integer, p_idVenda integer, p_flInclusao boolean,
                                                  p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_venda comVenda%rowtype;
    v_idTipoContrato integer;
    v_sq integer;
    v_id integer;
    v_temSeguro boolean;
    r record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(case when p_flInclusao then array[102031001] else array[102031002] end,
                            case when p_flInclusao then 'Sem permissão para incluir nesta janela!'
                                 else 'Sem permissão para alterar nesta janela!' end) then
        return;
    end if;
    select * into v_venda from comVenda where idVenda = p_idVenda for update;
    if not found or not exists (select 1 from cntContrato where idContrato = p_idContrato) then
        perform fnAvisa('Venda ou contrato não encontrado.');
        return;
    end if;
    if exists (select 1 from comServicoVenda SV join cntServicoContrato SC on SC.idServicoContrato = SV.idServicoContrato
                where SV.idVenda = p_idVenda and SC.idContrato = p_idContrato) then
        perform fnAvisa('A venda já foi importada para este contrato.');
        return;
    end if;
    select T.idTipoContrato into v_idTipoContrato from comTipoVenda T where T.idTipoVenda = v_venda.idTipoVenda;

    if not p_flInclusao then
        -- insured marks of the contract's persons, taken before the living dependants leave the contract
        for r in select distinct G.idPessoa, P.nmPessoa from vwPessoaAsseguradaG36 G
                   join tbgPessoa P on P.idPessoa = G.idPessoa where G.idContrato = p_idContrato order by P.nmPessoa loop
            update tbgPessoaFisica set flAsseguradoG36 = false where idPessoa = r.idPessoa;
            perform fnEventoMembro(p_idContrato, 'Remoção do Assegurado G36(Automático): ' || trim(r.nmPessoa));
        end loop;
        -- previous services, temporary fees kept
        for r in select SC.idServicoContrato, S.dsServico, SC.dtAdesao, SC.cdRefInicio
                   from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
                  where SC.idContrato = p_idContrato and not S.flTaxaTemporaria order by SC.idServicoContrato loop
            perform fnEventoMembro(p_idContrato, 'Exclusão do Serviço: ' || trim(r.dsServico) || ' Com Adesão em: '
                                   || coalesce(fnDataBR(r.dtAdesao), trim(r.cdRefInicio), ''));
            delete from cntAdesoesServicoCliente where idServicoContrato = r.idServicoContrato;
            delete from cntServicoContrato where idServicoContrato = r.idServicoContrato;
        end loop;
        -- living dependants
        for r in select D.idPessoa, P.nmPessoa, PA.dsParentesco, PF.dtNascimento
                   from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa
                   left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
                   left join TbgParentesco PA on PA.idParentesco = D.idParentesco
                  where D.idContrato = p_idContrato and PF.dtFalecimento is null order by D.sqDependente loop
            perform fnEventoMembro(p_idContrato, 'Exclusão do Dependente(Automático): ' || trim(r.nmPessoa) || ' | Parentesco'
                                   || coalesce(trim(r.dsParentesco), '') || ' | Nascimento' || coalesce(fnDataBR(r.dtNascimento), ''));
            delete from cntDependente where idContrato = p_idContrato and idPessoa = r.idPessoa;
            delete from cntServicoCliente where idContrato = p_idContrato and idPessoa = r.idPessoa;
        end loop;
        -- living beneficiaries
        for r in select DC.idDependenteCobertura, P.nmPessoa, PF.dtNascimento
                   from cntDependenteCobertura DC join tbgPessoa P on P.idPessoa = DC.idPessoa
                   left join tbgPessoaFisica PF on PF.idPessoa = DC.idPessoa
                  where DC.idContrato = p_idContrato and PF.dtFalecimento is null order by DC.idDependenteCobertura loop
            perform fnEventoMembro(p_idContrato, 'Exclusão do Dependente do Seguro(Automático): ' || trim(r.nmPessoa)
                                   || ' | Nascimento: ' || coalesce(fnDataBR(r.dtNascimento), ''));
            delete from cntDependenteCobertura where idDependenteCobertura = r.idDependenteCobertura;
        end loop;
        delete from cntContratoSegurado where idContrato = p_idContrato;
    end if;

    -- C1: the pre-contract of the sale's number becomes active
    update cntContrato set idStatus = 1 where cdContrato = v_venda.cdContrato and idStatus = 9;
    -- C2: the sale's monthly invoices: unpaid ones no contract holds are dropped, the rest move here
    update cntFatura F
       set flExcluida = (F.dtPago is null and F.idContrato is null),
           idContrato = case when F.dtPago is null and F.idContrato is null then F.idContrato else p_idContrato end,
           nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
      from comFaturaVenda FV
     where FV.idFatura = F.idFatura and FV.idVenda = p_idVenda and F.idTipoFatura = 2 and not F.flExcluida;
    -- C3
    update comVenda set idPessoa = p_idPessoa where idVenda = p_idVenda;
    -- C4: services
    for r in select SV.idServicoVenda, SV.idServico, SV.dtAdesao, SV.dtCarencia, SV.cdRefInicio, SV.cdRefFim,
                    SV.idFuncionario, S.dsServico
               from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
              where SV.idVenda = p_idVenda order by SV.idServicoVenda loop
        insert into cntServicoContrato (idContrato, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim, idFuncionario)
        values (p_idContrato, r.idServico, r.dtAdesao, r.dtCarencia, nullif(trim(r.cdRefInicio), ''),
                nullif(trim(r.cdRefFim), ''), fnChave(r.idFuncionario))
        returning idServicoContrato into v_id;
        update comServicoVenda set idServicoContrato = v_id where idServicoVenda = r.idServicoVenda;
        perform fnEventoMembro(p_idContrato, 'Inclusão do Serviço: ' || trim(r.dsServico) || ' Com Adesão em: '
                               || coalesce(fnDataBR(r.dtAdesao), trim(r.cdRefInicio), ''));
    end loop;
    -- C5: dependants numbered after the highest number already in the contract
    select coalesce(max(sqDependente), 0) into v_sq from cntDependente where idContrato = p_idContrato;
    for r in select * from comDependenteVenda where idVenda = p_idVenda and not flExcluido
              order by idDependenteVenda, flAdicional loop
        v_sq := v_sq + 1;
        v_id := fnNovaPessoaMembro(r.nmDependente, r.cdTelefones, r.dsEmail, r.cdFoneSMS, r.dtNascimento, null,
                                   nullif(trim(r.cdCPF), ''), r.cdRG, null, null, null, null, '', null, r.idGenero,
                                   r.flMasculino);
        if v_id is null then
            raise exception 'Não foi possível incluir o dependente %.', trim(r.nmDependente);
        end if;
        insert into cntDependente (idContrato, idPessoa, sqDependente, dtInclusao, idParentesco, flAdicional, flSegurado,
                                   flCarenciaSolvina)
        values (p_idContrato, v_id, v_sq, localtimestamp, r.idParentesco, r.flAdicional, false, false);
        update comDependenteVenda set idPessoa = v_id where idDependenteVenda = r.idDependenteVenda;
        perform fnEventoMembro(p_idContrato, 'Inclusão do Dependente(Automático): ' || trim(r.nmDependente));
    end loop;
    -- C6: adhesions, with the waiting-period rule of the person's age (none when no band holds it)
    insert into cntAdesoesServicoCliente (idUsuarioRegistro, idPessoa, idContrato, idServicoContrato, dtAdesao,
                                          dtCarencia, idCarencia)
    select fnUsuarioSessao(), X.idPessoa, p_idContrato, SV.idServicoContrato, A.dtAdesao, A.dtCarencia,
           (select CA.idCarencia from cntCarencia CA
             where CA.idTipoContrato = v_idTipoContrato and CA.idServico = SV.idServico
               and fnIdade(X.dtNascimento, current_date) between CA.nrIdadeDe and CA.nrIdadeAte
             order by CA.idCarencia limit 1)
      from comAdesoesServicoCliente A
      join comServicoVenda SV on SV.idServicoVenda = A.idServicoVenda
      left join comDependenteVenda DV on DV.idDependenteVenda = A.idDependenteVenda
      cross join lateral (select case when A.idDependenteVenda is null then p_idPessoa
                                      when not DV.flExcluido then DV.idPessoa end as idPessoa,
                                 case when A.idDependenteVenda is null then v_venda.dtNascimento
                                      else DV.dtNascimento end as dtNascimento) X
     where A.idVenda = p_idVenda and X.idPessoa is not null and SV.idServicoContrato is not null
     order by A.idRegistro;
    -- C7: insured persons
    insert into cntContratoSegurado (idContrato, idServico, idPessoa)
    select p_idContrato, VS.idServico, coalesce(case when not DV.flExcluido then DV.idPessoa end, p_idPessoa)
      from comVendaSegurado VS left join comDependenteVenda DV on DV.idDependenteVenda = VS.idDependenteVenda
     where VS.idVenda = p_idVenda;
    -- C8: coverage beneficiaries
    for r in select C.*, coalesce(case when not DV.flExcluido then DV.idPessoa end, p_idPessoa) as idResponsavel
               from comDependenteCobertura C left join comDependenteVenda DV on DV.idDependenteVenda = C.idDependenteVenda
              where C.idVenda = p_idVenda and not C.flExcluido order by C.idDependenteVendaCobertura loop
        v_id := fnNovaPessoaMembro(r.nmDependenteCobertura, r.cdTelefonesCobertura, null, null, r.dtNascimentoCobertura,
                                   null, nullif(trim(r.cdCPFCobertura), ''), r.cdRGCobertura, null, null, null, null,
                                   null, null, null, r.flMasculino);
        if v_id is null then
            raise exception 'Não foi possível incluir o beneficiário %.', trim(r.nmDependenteCobertura);
        end if;
        insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel,
                                            idServicoSeguro, dtInclusao, dtAdesao)
        values (p_idContrato, v_id, r.idCobertura, r.vlPorcentagem, r.idResponsavel, fnChave(r.idServicoSeguro),
                v_venda.dtVenda, v_venda.dtVenda);
        perform fnEventoMembro(p_idContrato, 'Inclusão do Dependente do Seguro(Automático): ' || trim(r.nmDependenteCobertura));
    end loop;
    -- C9: G36 insured persons, only when the sale holds an insurance service
    v_temSeguro := exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                            where SV.idVenda = p_idVenda and S.flSeguro);
    if v_temSeguro and (v_venda.flAsseguradoG36 or exists (select 1 from comDependenteVenda DV where DV.idVenda = p_idVenda
                                                            and DV.flAsseguradoG36 and not DV.flExcluido)) then
        update cntContrato set flNaoExibeNoRelatorioG36 = false where idContrato = p_idContrato;
        for r in select p_idPessoa as idPessoa, v_venda.nmCliente as nm, 0 as ordem where v_venda.flAsseguradoG36
                 union all
                 select DV.idPessoa, DV.nmDependente, DV.idDependenteVenda from comDependenteVenda DV
                  where DV.idVenda = p_idVenda and DV.flAsseguradoG36 and not DV.flExcluido
                 order by 3 loop
            update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = r.idPessoa;
            perform fnEventoMembro(p_idContrato, 'Inclusao do Assegurado G36(Automático): ' || trim(r.nm));
        end loop;
    end if;
    -- C10: per-client services (billed per client)
    for r in select * from fnServicosClienteVenda(p_idVenda, p_idPessoa) X where X.flCobrancaIndividual loop
        insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato)
        values (p_idContrato, r.idServico, r.idPessoa, r.idServicoContrato);
        perform fnEventoMembro(p_idContrato, 'INCLUSÃO DO SERVIÇO ''' || trim(r.dsServico) || ''' para o Cliente ' || trim(r.nmPessoa));
    end loop;
    p_Retorno := 0;
end $$;

-- A value-added-service subscription made at the partner for a contract.
create or replace function SPIfisSVAAssinatura(p_subscription_id integer, p_idServico integer, p_idSVA integer,
                                               p_dsRetorno varchar, out p_idAssinatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031001, 102031002], 'Sem permissão para incluir nesta janela!') then
        return;
    end if;
    insert into fisSVAAssinatura (subscription_id, idServico, idSVA, dsRetorno)
    values (p_subscription_id, p_idServico, fnChave(p_idSVA), left(p_dsRetorno, 250))
    returning idAssinatura into p_idAssinatura;
    p_Retorno := p_idAssinatura;
end $$;
