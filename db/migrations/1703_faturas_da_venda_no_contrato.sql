-- The import of a sale into its contract passes the sale's monthly invoices through the two procedures
-- that drop an unpaid loose one or tie it to the contract; the rest of the import is unchanged.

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
    for r in select F.idFatura, (F.dtPago is null and F.idContrato is null) as flSolta
               from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
              where FV.idVenda = p_idVenda and F.idTipoFatura = 2 and not F.flExcluida
              order by F.idFatura loop
        if r.flSolta then
            v_id := SPUcntFatura_efetivacaoPreContrato_flExcluida(r.idFatura, true, fnLoginSessao());
        else
            v_id := SPUcntFatura_efetivacaoPreContrato_Contrato(r.idFatura, p_idContrato, fnLoginSessao());
        end if;
        if v_id = -1 then
            raise exception 'Não foi possível passar a fatura % da venda ao contrato.', r.idFatura;
        end if;
    end loop;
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
