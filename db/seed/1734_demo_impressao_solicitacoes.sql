-- Requests the back office attends by printing or looking: a booklet and a boleto request (stored attended,
-- opened again by a double click), a card request with two dependants chosen and one more named by a
-- contractual change, a contract copy and an attachment request with two files; the card type of the
-- contract's company and the codes the administrators need for them.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (105030001, 'Imprimir carnê com intervalo já impresso')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 105030001)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_contrato integer;
    v_filial integer;
    v_empresa integer;
    v_deps integer[];
    v_nomes varchar[];
    v_s integer;
    v_alt integer;
    v_cartao integer;
begin
    if v_usuario is null or exists (select 1 from cpdCarne where nmLoginConectado = 'demo-impressao') then
        return;
    end if;
    -- The contract with the most living dependants (at least two).
    select D.idContrato into v_contrato
      from cntDependente D left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
     where PF.dtFalecimento is null
     group by D.idContrato having count(*) >= 2
     order by count(*) desc, D.idContrato limit 1;
    if v_contrato is null then
        return;
    end if;
    select C.idFilial, F.idEmpresa into v_filial, v_empresa
      from cntContrato C left join tbgFilial F on F.idFilial = C.idFilial where C.idContrato = v_contrato;
    select array_agg(D.idPessoa order by D.sqDependente), array_agg(trim(P.nmPessoa) order by D.sqDependente)
      into v_deps, v_nomes
      from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa
      left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
     where D.idContrato = v_contrato and PF.dtFalecimento is null;

    -- The card texts of the contract's company.
    if v_empresa is not null and not exists (select 1 from cntTipoCartao where idEmpresa = v_empresa) then
        insert into cntTipoCartao (nmTipoCartao, idEmpresa, dsSlogan, dsMsg1, dsMsg2, dsMsg3, dsMsg4, dsMsg5)
        values ('CARTÃO DO ASSOCIADO', v_empresa, 'CARTÃO DO ASSOCIADO', 'Apresente este cartão no atendimento.',
                'Em caso de falecimento ligue para a central 24 horas.', 'Mantenha seus dados atualizados.',
                'USO PESSOAL E INTRANSFERÍVEL', 'Válido somente com documento de identidade.');
    end if;

    -- A booklet of the next three months and a boleto of the same months (both stored attended).
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    values (v_contrato, v_filial, v_usuario, 1, 1, localtimestamp - interval '3 day', localtimestamp - interval '3 day', v_usuario)
    returning idSolicitacao into v_s;
    insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne, idContrato, nmLoginConectado)
    values (v_s, to_char(current_date, 'MM/YYYY'), to_char(current_date + interval '2 months', 'MM/YYYY'), true, v_contrato,
            'demo-impressao');
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    values (v_contrato, v_filial, v_usuario, 1, 1, localtimestamp - interval '2 day', localtimestamp - interval '2 day', v_usuario)
    returning idSolicitacao into v_s;
    insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne, idContrato, nmLoginConectado)
    values (v_s, to_char(current_date, 'MM/YYYY'), to_char(current_date + interval '2 months', 'MM/YYYY'), false, v_contrato,
            'demo-impressao');

    -- A contractual change that names the first dependant again and asks to print him on the card.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    values (v_contrato, v_filial, v_usuario, 3, 1, localtimestamp - interval '4 day', localtimestamp - interval '3 day', v_usuario)
    returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flAlteracaoDependente) values (v_s, true)
    returning idAlteracaoContratual into v_alt;
    insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe, nmDependentePara, flImprimeNoCartao)
    values (v_alt, true, v_nomes[1], v_nomes[1], true);

    -- An open card request with the first two dependants.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    values (v_contrato, v_filial, v_usuario, 2, 1, localtimestamp - interval '1 day')
    returning idSolicitacao into v_s;
    insert into cpdCartao (idSolicitacao, qtCartao, dtValidade, idAlteracao)
    values (v_s, 1, (current_date + interval '1 year')::date, v_alt)
    returning idCartaoSolicitacao into v_cartao;
    insert into cpdDependenteCartao (idPessoa, idCartao)
    select P.id, v_cartao from unnest(v_deps[1:2]) P(id);

    -- A contract copy (stored attended).
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    values (v_contrato, v_filial, v_usuario, 4, 1, localtimestamp - interval '1 day', localtimestamp - interval '1 day', v_usuario);

    -- An open attachment request with two files of the request entry's storage folder.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    values (v_contrato, v_filial, v_usuario, 12, 1, localtimestamp - interval '5 hour')
    returning idSolicitacao into v_s;
    insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho, idTipoArquivo)
    values (v_s, 'rg titular.jpg', to_char(localtimestamp - interval '5 hour', 'YYMMDDHH24MISS') || '000-rg titular.jpg', '95 KB',
            (select min(idTipoArquivo) from cntTipoArquivo where nmTipoArquivo = 'RG')),
           (v_s, 'ficha assinada.pdf', to_char(localtimestamp - interval '5 hour', 'YYMMDDHH24MISS') || '001-ficha assinada.pdf',
            '310 KB', null);
end $$;
