-- Request viewers: a contractual change ready to attend (a holder correction with a new birth date and
-- mobile, a new due day, a changed billing address, an insured person renouncing the insurance with the
-- signed term, and three dependant changes: an exclusion, an inclusion with a coverage and a name
-- correction), a plan migration whose migration invoice is still open (the queue refuses to attend it),
-- and an add-on inclusion with its paid adhesion invoice, a covered dependant and an attached file.
do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_c integer;
    v_holder integer;
    v_nome varchar;
    v_nasc date;
    v_servico integer;
    v_s integer;
    v_a integer;
    v_f integer;
begin
    select C.idContrato, C.idPessoa, P.nmPessoa, PF.dtNascimento into v_c, v_holder, v_nome, v_nasc
      from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa
      left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
     order by C.idContrato limit 1;
    if v_usuario is null or v_c is null
       or exists (select 1 from cpdAlteracaoContratual where urlAnexoTermoRenuncia = 'demo-visores-termo-renuncia.pdf') then
        return;
    end if;

    -- The contractual change.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 3, 1, localtimestamp - interval '30 minute' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flCorrigeTitular, nmTitularDe, nmTitularPara, dtNascimentoDe,
        dtNascimentoPara, cdFoneSMSDe, cdFoneSMSPara, flAlteraVencimento, ddVencimentoDe, ddVencimentoPara,
        flAlteraEnderecoCobranca, dsEnderecoCobrancaDe, dsEnderecoCobrancaPara, nnEnderecoCobrancaDe, nnEnderecoCobrancaPara,
        nmBairroCobrancaDe, nmBairroCobrancaPara, nmCidadeCobrancaDe, nmCidadeCobrancaPara, cdCEPCobranca,
        flAlteracaoSegurado, flRenunciaSeguro, urlAnexoTermoRenuncia, nmPessoaSegurado, cdCPFSegurado,
        flAlteracaoDependente)
    values (v_s, true, v_nome, v_nome || ' ', v_nasc, coalesce(v_nasc, date '1970-01-01') + 1, '11988887777', '11977776666',
        true, 10, 20,
        true, 'RUA DAS FLORES', 'AVENIDA CENTRAL', '10', '250', 'CENTRO', 'JARDIM AMERICA', 'CAMPINAS - SP', 'CAMPINAS - SP',
        '13010-100',
        true, true, 'demo-visores-termo-renuncia.pdf', 'PEDRO SEGURADO DEMONSTRAÇÃO', '38655123641',
        true)
    returning idAlteracaoContratual into v_a;
    insert into cpdAlteraDependente (idAlteracaoContratual, flExcluiDependente, nmDependenteDe, dsParentescoDe, dtFalecimento)
    values (v_a, true, 'DEPENDENTE EXCLUÍDO DEMONSTRAÇÃO', 'FILHO', null);
    insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependentePara, dsParentescoPara,
        dtNascimentoPara, nmCoberturaPara, vlPorcentagemPara, idResponsavelBeneficiarioPara)
    values (v_a, true, 'BENEFICIÁRIA NOVA DEMONSTRAÇÃO', 'ESPOSA', date '1985-04-12', 'SEGURO DE VIDA', 100, -1);
    insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe, nmDependentePara)
    values (v_a, true, 'JOSE DA SILVA', 'JOSÉ DA SILVA');

    -- A plan migration with its migration invoice still open.
    if exists (select 1 from cntTipoFatura where idTipoFatura = 17) then
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano)
        values (v_c, '001', current_date + 5, 49.90, 17, false) returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico)
        select v_f, min(SC.idServico), 49.90 from cntServicoContrato SC where SC.idContrato = v_c having min(SC.idServico) is not null;
    end if;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 3, 1, localtimestamp - interval '20 minute' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flAlteraPlano, flMigracao, idFaturaMigracao, dsPlanoDe, dsPlanoPara)
    values (v_s, true, true, v_f, 'PLANO ATUAL', 'PLANO NOVO');

    -- The add-on inclusion with its paid adhesion invoice.
    select min(idServico) into v_servico from cntServico where flTaxaDoFunerario and flAtivo;
    if v_servico is null then
        return;
    end if;
    v_f := null;
    if exists (select 1 from cntTipoFatura where idTipoFatura = 14) then
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idTipoFatura, flPlano)
        values (v_c, '001', current_date, 20.00, 20.00, localtimestamp, 14, false) returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_servico, 20.00);
    end if;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c, C.idFilial, v_usuario, 10, 1, localtimestamp - interval '10 minute' from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into cpdAditivo (idContrato, idFatura, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao)
    values (v_c, v_f, v_s, v_servico, current_date, current_date + 90, true);
    insert into cpdAditivoDependente (idSolicitacao, nmDependente, dtNascimento, dsParentesco, nmCobertura, vlPorcentagem,
        dtAdesao, idPessoaResponsavel)
    values (v_s, 'BENEFICIÁRIO DO ADITIVO DEMONSTRAÇÃO', date '1990-08-01', 'FILHO', 'SEGURO DE VIDA', 100, current_date, v_holder);
    insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)
    values (v_s, 'ficha-aditivo-visor.pdf', 'demo-visores-ficha-aditivo.pdf', '120 KB');
end $$;
