-- The contractual-change record: one row per request of operation 3 with, field by field, what the contract
-- holds now ("De") beside what is asked ("Para") and one flag per sub-change; values are the texts the user
-- sees, keys only for the debit bank, the migration invoice and the insured persons. Written by the request
-- form through the two procedures below, which take every column.
alter table cpdAlteracaoContratual
    add column if not exists nmTitularDe varchar(150),
    add column if not exists dtNascimentoDe date,
    add column if not exists dsEstadoCivilDe varchar(50),
    add column if not exists nmReligiaoDe varchar(100),
    add column if not exists nmProfissaoDe varchar(100),
    add column if not exists dsTelefoneDe varchar(200),
    add column if not exists cdRGDe varchar(20),
    add column if not exists cdCPFDe varchar(20),
    add column if not exists dtFalecimentoTitular date,
    add column if not exists flCorrigeTitular boolean not null default false,
    add column if not exists flSubstituiTitular boolean not null default false,
    add column if not exists flTitularViraDependente boolean not null default false,
    add column if not exists flTitularSaiDoContrato boolean not null default false,
    add column if not exists nmTitularPara varchar(150),
    add column if not exists dtNascimentoPara date,
    add column if not exists dsEstadoCivilPara varchar(50),
    add column if not exists nmReligiaoPara varchar(100),
    add column if not exists nmProfissaoPara varchar(100),
    add column if not exists dsTelefonePara varchar(200),
    add column if not exists cdRGPara varchar(20),
    add column if not exists cdCPFPara varchar(15),
    add column if not exists flAlteraPlano boolean not null default false,
    add column if not exists dsPlanoDe varchar(100),
    add column if not exists dsPlanoPara varchar(100),
    add column if not exists flAlteraEndereco boolean not null default false,
    add column if not exists dsEnderecoDe varchar(150),
    add column if not exists nnEnderecoDe varchar(10),
    add column if not exists nmBairroDe varchar(100),
    add column if not exists nmCidadeDe varchar(110),
    add column if not exists dsEnderecoPara varchar(150),
    add column if not exists nnEnderecoPara varchar(10),
    add column if not exists nmBairroPara varchar(100),
    add column if not exists nmCidadePara varchar(110),
    add column if not exists flAlteraFilial boolean not null default false,
    add column if not exists filialDe varchar(100),
    add column if not exists filialPara varchar(100),
    add column if not exists ddVencimentoDe smallint,
    add column if not exists ddVencimentoPara smallint,
    add column if not exists flAlteraVencimento boolean not null default false,
    add column if not exists flAlteraFuncionario boolean not null default false,
    add column if not exists flAlteraFuncionarioTaxa boolean not null default false,
    add column if not exists nmFuncionarioDe varchar(150),
    add column if not exists nmFuncionarioPara varchar(150),
    add column if not exists dsApelido varchar(50),
    add column if not exists dsEmailPara varchar(150),
    add column if not exists dtAdesaoDe date,
    add column if not exists dtCarenciaDe date,
    add column if not exists dtAdesaoPara date,
    add column if not exists dtCarenciaPara date,
    add column if not exists dsComplementoPara varchar(250),
    add column if not exists flAlteracaoDependente boolean not null default false,
    add column if not exists cdCEP varchar(10),
    add column if not exists flAlteraEnderecoCobranca boolean not null default false,
    add column if not exists dsEnderecoCobrancaDe varchar(150),
    add column if not exists dsEnderecoCobrancaPara varchar(150),
    add column if not exists nnEnderecoCobrancaDe varchar(10),
    add column if not exists nnEnderecoCobrancaPara varchar(10),
    add column if not exists nmBairroCobrancaDe varchar(100),
    add column if not exists nmBairroCobrancaPara varchar(100),
    add column if not exists nmCidadeCobrancaDe varchar(110),
    add column if not exists nmCidadeCobrancaPara varchar(110),
    add column if not exists dsComplementoCobrancaPara varchar(250),
    add column if not exists cdCEPCobranca varchar(10),
    add column if not exists nmFuncionarioPlanoDe varchar(150),
    add column if not exists nmFuncionarioPlanoPara varchar(150),
    add column if not exists flIncluirEnderecoCobranca boolean not null default false,
    add column if not exists flExcluirEnderecoCobranca boolean not null default false,
    add column if not exists flGeraDebito boolean not null default false,
    add column if not exists cdAgenciaBancoDebito varchar(10),
    add column if not exists cdContaBancoDebito varchar(15),
    add column if not exists cdCPFBancoDebito varchar(11),
    add column if not exists cdContaOperacao varchar(3),
    add column if not exists idBancoDebito integer,
    add column if not exists flMigracao boolean not null default false,
    add column if not exists idFaturaMigracao integer,
    add column if not exists flTitularExterno boolean not null default false,
    add column if not exists nmParentescoDe varchar(50),
    add column if not exists nmParentescoPara varchar(50),
    add column if not exists cdFoneSMSDe varchar(12),
    add column if not exists cdFoneSMSPara varchar(12),
    add column if not exists flAlteracaoSegurado boolean not null default false,
    add column if not exists idPessoaSegurado integer,
    add column if not exists nmPessoaSegurado varchar(150),
    add column if not exists cdCPFSegurado varchar(15),
    add column if not exists cdRGSegurado varchar(50),
    add column if not exists dtNascimentoSegurado date,
    add column if not exists cdTelefonesSegurado varchar(200),
    add column if not exists cdFoneSMSSegurado varchar(11),
    add column if not exists idPessoaAsseguradoAnterior integer,
    add column if not exists flCancelamentoSVA boolean not null default false,
    add column if not exists dsJustificativaSVA varchar(250),
    add column if not exists flRenunciaSeguro boolean not null default false,
    add column if not exists urlAnexoTermoRenuncia varchar(150),
    add column if not exists dsPontoRefReside varchar(80),
    add column if not exists dsPontoRefCobra varchar(80),
    add column if not exists dsEmailDe varchar(150);
alter table cpdAlteracaoContratual alter column nmTitularDe type varchar(150);
do $$
begin
    if not exists (select 1 from pg_constraint where conname = 'fk_cpdalteracaocontratual_idbancodebito') then
        alter table cpdAlteracaoContratual add constraint fk_cpdAlteracaoContratual_idBancoDebito
            foreign key (idBancoDebito) references tbgBanco (idBanco);
    end if;
    if not exists (select 1 from pg_constraint where conname = 'fk_cpdalteracaocontratual_idpessoasegurado') then
        alter table cpdAlteracaoContratual add constraint fk_cpdAlteracaoContratual_idPessoaSegurado
            foreign key (idPessoaSegurado) references tbgPessoa (idPessoa);
    end if;
    if not exists (select 1 from pg_constraint where conname = 'fk_cpdalteracaocontratual_idpessoaasseguradoanterior') then
        alter table cpdAlteracaoContratual add constraint fk_cpdAlteracaoContratual_idPessoaAsseguradoAnterior
            foreign key (idPessoaAsseguradoAnterior) references tbgPessoa (idPessoa);
    end if;
end $$;
create index if not exists ix_cpdAlteracaoContratual_faturaMigracao on cpdAlteracaoContratual (idFaturaMigracao);

-- A new change record of the request (operation 3, not attended); its key.
drop function if exists SPIcpdAlteracaoContratual;
create or replace function SPIcpdAlteracaoContratual(
    p_nmTitularDe varchar,
    p_dtNascimentoDe date,
    p_dsEstadoCivilDe varchar,
    p_nmReligiaoDe varchar,
    p_nmProfissaoDe varchar,
    p_dsTelefoneDe varchar,
    p_cdRGDe varchar,
    p_cdCPFDe varchar,
    p_dtFalecimentoTitular date,
    p_flCorrigeTitular boolean,
    p_flSubstituiTitular boolean,
    p_flTitularViraDependente boolean,
    p_flTitularSaiDoContrato boolean,
    p_nmTitularPara varchar,
    p_dtNascimentoPara date,
    p_dsEstadoCivilPara varchar,
    p_nmReligiaoPara varchar,
    p_nmProfissaoPara varchar,
    p_dsTelefonePara varchar,
    p_cdRGPara varchar,
    p_cdCPFPara varchar,
    p_flAlteraPlano boolean,
    p_dsPlanoDe varchar,
    p_dsPlanoPara varchar,
    p_flAlteraEndereco boolean,
    p_dsEnderecoDe varchar,
    p_nnEnderecoDe varchar,
    p_nmBairroDe varchar,
    p_nmCidadeDe varchar,
    p_dsEnderecoPara varchar,
    p_nnEnderecoPara varchar,
    p_nmBairroPara varchar,
    p_nmCidadePara varchar,
    p_flAlteraFilial boolean,
    p_filialDe varchar,
    p_filialPara varchar,
    p_idSolicitacao integer,
    p_ddVencimentoDe smallint,
    p_ddVencimentoPara smallint,
    p_flAlteraVencimento boolean,
    p_flAlteraFuncionario boolean,
    p_flAlteraFuncionarioTaxa boolean,
    p_nmFuncionarioDe varchar,
    p_nmFuncionarioPara varchar,
    p_dsApelido varchar,
    p_dsEmailPara varchar,
    p_dtAdesaoDe date,
    p_dtCarenciaDe date,
    p_dtAdesaoPara date,
    p_dtCarenciaPara date,
    p_dsComplementoPara varchar,
    p_flAlteracaoDependente boolean,
    p_cdCEP varchar,
    p_flAlteraEnderecoCobranca boolean,
    p_dsEnderecoCobrancaDe varchar,
    p_dsEnderecoCobrancaPara varchar,
    p_nnEnderecoCobrancaDe varchar,
    p_nnEnderecoCobrancaPara varchar,
    p_nmBairroCobrancaDe varchar,
    p_nmBairroCobrancaPara varchar,
    p_nmCidadeCobrancaDe varchar,
    p_nmCidadeCobrancaPara varchar,
    p_dsComplementoCobrancaPara varchar,
    p_cdCEPCobranca varchar,
    p_nmFuncionarioPlanoDe varchar,
    p_nmFuncionarioPlanoPara varchar,
    p_flIncluirEnderecoCobranca boolean,
    p_flExcluirEnderecoCobranca boolean,
    p_flGeraDebito boolean,
    p_cdAgenciaBancoDebito varchar,
    p_cdContaBancoDebito varchar,
    p_cdCPFBancoDebito varchar,
    p_cdContaOperacao varchar,
    p_idBancoDebito integer,
    p_flMigracao boolean,
    p_idFaturaMigracao integer,
    p_flTitularExterno boolean,
    p_nmParentescoDe varchar,
    p_nmParentescoPara varchar,
    p_cdFoneSMSDe varchar,
    p_cdFoneSMSPara varchar,
    p_flAlteracaoSegurado boolean,
    p_idPessoaSegurado integer,
    p_nmPessoaSegurado varchar,
    p_cdCPFSegurado varchar,
    p_cdRGSegurado varchar,
    p_dtNascimentoSegurado date,
    p_cdTelefonesSegurado varchar,
    p_cdFoneSMSSegurado varchar,
    p_idPessoaAsseguradoAnterior integer,
    p_flCancelamentoSVA boolean,
    p_dsJustificativaSVA varchar,
    p_flRenunciaSeguro boolean,
    p_urlAnexoTermoRenuncia varchar,
    p_dsPontoRefReside varchar,
    p_dsPontoRefCobra varchar,
    p_dsEmailDe varchar,
    out p_idAlteracaoContratual integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idContrato integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not fnSolicitacaoParaDetalhe(p_idSolicitacao, 3) then
        return;
    end if;
    select S.idContrato into v_idContrato from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if p_ddVencimentoPara is not null and p_ddVencimentoPara not between 1 and 31 then
        perform fnAvisa('Dia do vencimento inválido!');
        return;
    end if;
    if p_idBancoDebito is not null and p_idBancoDebito <> 0
       and not exists (select 1 from tbgBanco B where B.idBanco = p_idBancoDebito) then
        perform fnAvisa('Banco do Débito Automático inexistente!');
        return;
    end if;
    if p_idFaturaMigracao is not null
       and not exists (select 1 from cntFatura F where F.idFatura = p_idFaturaMigracao and F.idContrato = v_idContrato
                          and F.idTipoFatura = 17 and not F.flExcluida) then
        perform fnAvisa('Fatura de migração inválida para este contrato!');
        return;
    end if;
    if exists (select 1 from cpdAlteracaoContratual A where A.idSolicitacao = p_idSolicitacao) then
        perform fnAvisa('Esta solicitação já tem a sua alteração contratual!');
        return;
    end if;
    if p_idFaturaMigracao is not null
       and exists (select 1 from cpdAlteracaoContratual A where A.idFaturaMigracao = p_idFaturaMigracao) then
        perform fnAvisa('Fatura de migração já pertence a outra solicitação!');
        return;
    end if;
    insert into cpdAlteracaoContratual (nmTitularDe, dtNascimentoDe, dsEstadoCivilDe, nmReligiaoDe, nmProfissaoDe, dsTelefoneDe, cdRGDe, cdCPFDe, dtFalecimentoTitular, flCorrigeTitular, flSubstituiTitular, flTitularViraDependente, flTitularSaiDoContrato, nmTitularPara, dtNascimentoPara, dsEstadoCivilPara, nmReligiaoPara, nmProfissaoPara, dsTelefonePara, cdRGPara, cdCPFPara, flAlteraPlano, dsPlanoDe, dsPlanoPara, flAlteraEndereco, dsEnderecoDe, nnEnderecoDe, nmBairroDe, nmCidadeDe, dsEnderecoPara, nnEnderecoPara, nmBairroPara, nmCidadePara, flAlteraFilial, filialDe, filialPara, idSolicitacao, ddVencimentoDe, ddVencimentoPara, flAlteraVencimento, flAlteraFuncionario, flAlteraFuncionarioTaxa, nmFuncionarioDe, nmFuncionarioPara, dsApelido, dsEmailPara, dtAdesaoDe, dtCarenciaDe, dtAdesaoPara, dtCarenciaPara, dsComplementoPara, flAlteracaoDependente, cdCEP, flAlteraEnderecoCobranca, dsEnderecoCobrancaDe, dsEnderecoCobrancaPara, nnEnderecoCobrancaDe, nnEnderecoCobrancaPara, nmBairroCobrancaDe, nmBairroCobrancaPara, nmCidadeCobrancaDe, nmCidadeCobrancaPara, dsComplementoCobrancaPara, cdCEPCobranca, nmFuncionarioPlanoDe, nmFuncionarioPlanoPara, flIncluirEnderecoCobranca, flExcluirEnderecoCobranca, flGeraDebito, cdAgenciaBancoDebito, cdContaBancoDebito, cdCPFBancoDebito, cdContaOperacao, idBancoDebito, flMigracao, idFaturaMigracao, flTitularExterno, nmParentescoDe, nmParentescoPara, cdFoneSMSDe, cdFoneSMSPara, flAlteracaoSegurado, idPessoaSegurado, nmPessoaSegurado, cdCPFSegurado, cdRGSegurado, dtNascimentoSegurado, cdTelefonesSegurado, cdFoneSMSSegurado, idPessoaAsseguradoAnterior, flCancelamentoSVA, dsJustificativaSVA, flRenunciaSeguro, urlAnexoTermoRenuncia, dsPontoRefReside, dsPontoRefCobra, dsEmailDe)
    values (left(nullif(trim(p_nmTitularDe), ''), 150),
            p_dtNascimentoDe,
            left(nullif(trim(p_dsEstadoCivilDe), ''), 50),
            left(nullif(trim(p_nmReligiaoDe), ''), 100),
            left(nullif(trim(p_nmProfissaoDe), ''), 100),
            left(nullif(trim(p_dsTelefoneDe), ''), 200),
            left(nullif(trim(p_cdRGDe), ''), 20),
            left(nullif(trim(p_cdCPFDe), ''), 20),
            p_dtFalecimentoTitular,
            coalesce(p_flCorrigeTitular, false),
            coalesce(p_flSubstituiTitular, false),
            coalesce(p_flTitularViraDependente, false),
            coalesce(p_flTitularSaiDoContrato, false),
            left(nullif(trim(p_nmTitularPara), ''), 150),
            p_dtNascimentoPara,
            left(nullif(trim(p_dsEstadoCivilPara), ''), 50),
            left(nullif(trim(p_nmReligiaoPara), ''), 100),
            left(nullif(trim(p_nmProfissaoPara), ''), 100),
            left(nullif(trim(p_dsTelefonePara), ''), 200),
            left(nullif(trim(p_cdRGPara), ''), 20),
            left(nullif(trim(p_cdCPFPara), ''), 15),
            coalesce(p_flAlteraPlano, false),
            left(nullif(trim(p_dsPlanoDe), ''), 100),
            left(nullif(trim(p_dsPlanoPara), ''), 100),
            coalesce(p_flAlteraEndereco, false),
            left(nullif(trim(p_dsEnderecoDe), ''), 150),
            left(nullif(trim(p_nnEnderecoDe), ''), 10),
            left(nullif(trim(p_nmBairroDe), ''), 100),
            left(nullif(trim(p_nmCidadeDe), ''), 110),
            left(nullif(trim(p_dsEnderecoPara), ''), 150),
            left(nullif(trim(p_nnEnderecoPara), ''), 10),
            left(nullif(trim(p_nmBairroPara), ''), 100),
            left(nullif(trim(p_nmCidadePara), ''), 110),
            coalesce(p_flAlteraFilial, false),
            left(nullif(trim(p_filialDe), ''), 100),
            left(nullif(trim(p_filialPara), ''), 100),
            p_idSolicitacao,
            p_ddVencimentoDe,
            p_ddVencimentoPara,
            coalesce(p_flAlteraVencimento, false),
            coalesce(p_flAlteraFuncionario, false),
            coalesce(p_flAlteraFuncionarioTaxa, false),
            left(nullif(trim(p_nmFuncionarioDe), ''), 150),
            left(nullif(trim(p_nmFuncionarioPara), ''), 150),
            left(nullif(trim(p_dsApelido), ''), 50),
            left(nullif(trim(p_dsEmailPara), ''), 150),
            p_dtAdesaoDe,
            p_dtCarenciaDe,
            p_dtAdesaoPara,
            p_dtCarenciaPara,
            left(nullif(trim(p_dsComplementoPara), ''), 250),
            coalesce(p_flAlteracaoDependente, false),
            left(nullif(trim(p_cdCEP), ''), 10),
            coalesce(p_flAlteraEnderecoCobranca, false),
            left(nullif(trim(p_dsEnderecoCobrancaDe), ''), 150),
            left(nullif(trim(p_dsEnderecoCobrancaPara), ''), 150),
            left(nullif(trim(p_nnEnderecoCobrancaDe), ''), 10),
            left(nullif(trim(p_nnEnderecoCobrancaPara), ''), 10),
            left(nullif(trim(p_nmBairroCobrancaDe), ''), 100),
            left(nullif(trim(p_nmBairroCobrancaPara), ''), 100),
            left(nullif(trim(p_nmCidadeCobrancaDe), ''), 110),
            left(nullif(trim(p_nmCidadeCobrancaPara), ''), 110),
            left(nullif(trim(p_dsComplementoCobrancaPara), ''), 250),
            left(nullif(trim(p_cdCEPCobranca), ''), 10),
            left(nullif(trim(p_nmFuncionarioPlanoDe), ''), 150),
            left(nullif(trim(p_nmFuncionarioPlanoPara), ''), 150),
            coalesce(p_flIncluirEnderecoCobranca, false),
            coalesce(p_flExcluirEnderecoCobranca, false),
            coalesce(p_flGeraDebito, false),
            left(nullif(trim(p_cdAgenciaBancoDebito), ''), 10),
            left(nullif(trim(p_cdContaBancoDebito), ''), 15),
            left(nullif(trim(p_cdCPFBancoDebito), ''), 11),
            left(nullif(trim(p_cdContaOperacao), ''), 3),
            nullif(p_idBancoDebito, 0),
            coalesce(p_flMigracao, false),
            p_idFaturaMigracao,
            coalesce(p_flTitularExterno, false),
            left(nullif(trim(p_nmParentescoDe), ''), 50),
            left(nullif(trim(p_nmParentescoPara), ''), 50),
            left(nullif(trim(p_cdFoneSMSDe), ''), 12),
            left(nullif(trim(p_cdFoneSMSPara), ''), 12),
            coalesce(p_flAlteracaoSegurado, false),
            p_idPessoaSegurado,
            left(nullif(trim(p_nmPessoaSegurado), ''), 150),
            left(nullif(trim(p_cdCPFSegurado), ''), 15),
            left(nullif(trim(p_cdRGSegurado), ''), 50),
            p_dtNascimentoSegurado,
            left(nullif(trim(p_cdTelefonesSegurado), ''), 200),
            left(nullif(trim(p_cdFoneSMSSegurado), ''), 11),
            p_idPessoaAsseguradoAnterior,
            coalesce(p_flCancelamentoSVA, false),
            left(nullif(trim(p_dsJustificativaSVA), ''), 250),
            coalesce(p_flRenunciaSeguro, false),
            left(nullif(trim(p_urlAnexoTermoRenuncia), ''), 150),
            left(nullif(trim(p_dsPontoRefReside), ''), 80),
            left(nullif(trim(p_dsPontoRefCobra), ''), 80),
            left(nullif(trim(p_dsEmailDe), ''), 150))
    returning idAlteracaoContratual into p_idAlteracaoContratual;
    p_Retorno := p_idAlteracaoContratual;
end $$;

-- The change record of a request under correction rewritten in full. A plan change withdrawn (or one that
-- no longer migrates) takes its unpaid migration invoice away in the same transaction; a paid one refuses.
drop function if exists SPUcpdAlteracaoContratual;
create or replace function SPUcpdAlteracaoContratual(
    p_idAlteracaoContratual integer,
    p_nmTitularDe varchar,
    p_dtNascimentoDe date,
    p_dsEstadoCivilDe varchar,
    p_nmReligiaoDe varchar,
    p_nmProfissaoDe varchar,
    p_dsTelefoneDe varchar,
    p_cdRGDe varchar,
    p_cdCPFDe varchar,
    p_dtFalecimentoTitular date,
    p_flCorrigeTitular boolean,
    p_flSubstituiTitular boolean,
    p_flTitularViraDependente boolean,
    p_flTitularSaiDoContrato boolean,
    p_nmTitularPara varchar,
    p_dtNascimentoPara date,
    p_dsEstadoCivilPara varchar,
    p_nmReligiaoPara varchar,
    p_nmProfissaoPara varchar,
    p_dsTelefonePara varchar,
    p_cdRGPara varchar,
    p_cdCPFPara varchar,
    p_flAlteraPlano boolean,
    p_dsPlanoDe varchar,
    p_dsPlanoPara varchar,
    p_flAlteraEndereco boolean,
    p_dsEnderecoDe varchar,
    p_nnEnderecoDe varchar,
    p_nmBairroDe varchar,
    p_nmCidadeDe varchar,
    p_dsEnderecoPara varchar,
    p_nnEnderecoPara varchar,
    p_nmBairroPara varchar,
    p_nmCidadePara varchar,
    p_flAlteraFilial boolean,
    p_filialDe varchar,
    p_filialPara varchar,
    p_idSolicitacao integer,
    p_ddVencimentoDe smallint,
    p_ddVencimentoPara smallint,
    p_flAlteraVencimento boolean,
    p_flAlteraFuncionario boolean,
    p_flAlteraFuncionarioTaxa boolean,
    p_nmFuncionarioDe varchar,
    p_nmFuncionarioPara varchar,
    p_dsApelido varchar,
    p_dsEmailPara varchar,
    p_dtAdesaoDe date,
    p_dtCarenciaDe date,
    p_dtAdesaoPara date,
    p_dtCarenciaPara date,
    p_dsComplementoPara varchar,
    p_flAlteracaoDependente boolean,
    p_cdCEP varchar,
    p_flAlteraEnderecoCobranca boolean,
    p_dsEnderecoCobrancaDe varchar,
    p_dsEnderecoCobrancaPara varchar,
    p_nnEnderecoCobrancaDe varchar,
    p_nnEnderecoCobrancaPara varchar,
    p_nmBairroCobrancaDe varchar,
    p_nmBairroCobrancaPara varchar,
    p_nmCidadeCobrancaDe varchar,
    p_nmCidadeCobrancaPara varchar,
    p_dsComplementoCobrancaPara varchar,
    p_cdCEPCobranca varchar,
    p_nmFuncionarioPlanoDe varchar,
    p_nmFuncionarioPlanoPara varchar,
    p_flIncluirEnderecoCobranca boolean,
    p_flExcluirEnderecoCobranca boolean,
    p_flGeraDebito boolean,
    p_cdAgenciaBancoDebito varchar,
    p_cdContaBancoDebito varchar,
    p_cdCPFBancoDebito varchar,
    p_cdContaOperacao varchar,
    p_idBancoDebito integer,
    p_flMigracao boolean,
    p_idFaturaMigracao integer,
    p_flTitularExterno boolean,
    p_nmParentescoDe varchar,
    p_nmParentescoPara varchar,
    p_cdFoneSMSDe varchar,
    p_cdFoneSMSPara varchar,
    p_flAlteracaoSegurado boolean,
    p_idPessoaSegurado integer,
    p_nmPessoaSegurado varchar,
    p_cdCPFSegurado varchar,
    p_cdRGSegurado varchar,
    p_dtNascimentoSegurado date,
    p_cdTelefonesSegurado varchar,
    p_cdFoneSMSSegurado varchar,
    p_idPessoaAsseguradoAnterior integer,
    p_flCancelamentoSVA boolean,
    p_dsJustificativaSVA varchar,
    p_flRenunciaSeguro boolean,
    p_urlAnexoTermoRenuncia varchar,
    p_dsPontoRefReside varchar,
    p_dsPontoRefCobra varchar,
    p_dsEmailDe varchar,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_idContrato integer;
    v_faturaAnterior integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not fnSolicitacaoParaDetalhe(p_idSolicitacao, 3) then
        return;
    end if;
    select S.idContrato into v_idContrato from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if p_ddVencimentoPara is not null and p_ddVencimentoPara not between 1 and 31 then
        perform fnAvisa('Dia do vencimento inválido!');
        return;
    end if;
    if p_idBancoDebito is not null and p_idBancoDebito <> 0
       and not exists (select 1 from tbgBanco B where B.idBanco = p_idBancoDebito) then
        perform fnAvisa('Banco do Débito Automático inexistente!');
        return;
    end if;
    if p_idFaturaMigracao is not null
       and not exists (select 1 from cntFatura F where F.idFatura = p_idFaturaMigracao and F.idContrato = v_idContrato
                          and F.idTipoFatura = 17 and not F.flExcluida) then
        perform fnAvisa('Fatura de migração inválida para este contrato!');
        return;
    end if;
    select A.idFaturaMigracao into v_faturaAnterior from cpdAlteracaoContratual A
     where A.idAlteracaoContratual = p_idAlteracaoContratual and A.idSolicitacao = p_idSolicitacao for update;
    if not found then
        perform fnAvisa('Alteração contratual inexistente para esta solicitação!');
        return;
    end if;
    if p_idFaturaMigracao is not null and p_idFaturaMigracao is distinct from v_faturaAnterior
       and exists (select 1 from cpdAlteracaoContratual A where A.idFaturaMigracao = p_idFaturaMigracao) then
        perform fnAvisa('Fatura de migração já pertence a outra solicitação!');
        return;
    end if;
    if v_faturaAnterior is not null and v_faturaAnterior is distinct from p_idFaturaMigracao then
        if exists (select 1 from cntFatura F where F.idFatura = v_faturaAnterior and not F.flExcluida
                      and (F.dtPago is not null or F.vlPago is not null)) then
            perform fnAvisa('A Fatura de Migração desta solicitação já foi paga! Não é possível retirar a alteração de plano.');
            return;
        end if;
        update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
         where idFatura = v_faturaAnterior and not flExcluida;
    end if;
    update cpdAlteracaoContratual
       set nmTitularDe = left(nullif(trim(p_nmTitularDe), ''), 150),
           dtNascimentoDe = p_dtNascimentoDe,
           dsEstadoCivilDe = left(nullif(trim(p_dsEstadoCivilDe), ''), 50),
           nmReligiaoDe = left(nullif(trim(p_nmReligiaoDe), ''), 100),
           nmProfissaoDe = left(nullif(trim(p_nmProfissaoDe), ''), 100),
           dsTelefoneDe = left(nullif(trim(p_dsTelefoneDe), ''), 200),
           cdRGDe = left(nullif(trim(p_cdRGDe), ''), 20),
           cdCPFDe = left(nullif(trim(p_cdCPFDe), ''), 20),
           dtFalecimentoTitular = p_dtFalecimentoTitular,
           flCorrigeTitular = coalesce(p_flCorrigeTitular, false),
           flSubstituiTitular = coalesce(p_flSubstituiTitular, false),
           flTitularViraDependente = coalesce(p_flTitularViraDependente, false),
           flTitularSaiDoContrato = coalesce(p_flTitularSaiDoContrato, false),
           nmTitularPara = left(nullif(trim(p_nmTitularPara), ''), 150),
           dtNascimentoPara = p_dtNascimentoPara,
           dsEstadoCivilPara = left(nullif(trim(p_dsEstadoCivilPara), ''), 50),
           nmReligiaoPara = left(nullif(trim(p_nmReligiaoPara), ''), 100),
           nmProfissaoPara = left(nullif(trim(p_nmProfissaoPara), ''), 100),
           dsTelefonePara = left(nullif(trim(p_dsTelefonePara), ''), 200),
           cdRGPara = left(nullif(trim(p_cdRGPara), ''), 20),
           cdCPFPara = left(nullif(trim(p_cdCPFPara), ''), 15),
           flAlteraPlano = coalesce(p_flAlteraPlano, false),
           dsPlanoDe = left(nullif(trim(p_dsPlanoDe), ''), 100),
           dsPlanoPara = left(nullif(trim(p_dsPlanoPara), ''), 100),
           flAlteraEndereco = coalesce(p_flAlteraEndereco, false),
           dsEnderecoDe = left(nullif(trim(p_dsEnderecoDe), ''), 150),
           nnEnderecoDe = left(nullif(trim(p_nnEnderecoDe), ''), 10),
           nmBairroDe = left(nullif(trim(p_nmBairroDe), ''), 100),
           nmCidadeDe = left(nullif(trim(p_nmCidadeDe), ''), 110),
           dsEnderecoPara = left(nullif(trim(p_dsEnderecoPara), ''), 150),
           nnEnderecoPara = left(nullif(trim(p_nnEnderecoPara), ''), 10),
           nmBairroPara = left(nullif(trim(p_nmBairroPara), ''), 100),
           nmCidadePara = left(nullif(trim(p_nmCidadePara), ''), 110),
           flAlteraFilial = coalesce(p_flAlteraFilial, false),
           filialDe = left(nullif(trim(p_filialDe), ''), 100),
           filialPara = left(nullif(trim(p_filialPara), ''), 100),
           ddVencimentoDe = p_ddVencimentoDe,
           ddVencimentoPara = p_ddVencimentoPara,
           flAlteraVencimento = coalesce(p_flAlteraVencimento, false),
           flAlteraFuncionario = coalesce(p_flAlteraFuncionario, false),
           flAlteraFuncionarioTaxa = coalesce(p_flAlteraFuncionarioTaxa, false),
           nmFuncionarioDe = left(nullif(trim(p_nmFuncionarioDe), ''), 150),
           nmFuncionarioPara = left(nullif(trim(p_nmFuncionarioPara), ''), 150),
           dsApelido = left(nullif(trim(p_dsApelido), ''), 50),
           dsEmailPara = left(nullif(trim(p_dsEmailPara), ''), 150),
           dtAdesaoDe = p_dtAdesaoDe,
           dtCarenciaDe = p_dtCarenciaDe,
           dtAdesaoPara = p_dtAdesaoPara,
           dtCarenciaPara = p_dtCarenciaPara,
           dsComplementoPara = left(nullif(trim(p_dsComplementoPara), ''), 250),
           flAlteracaoDependente = coalesce(p_flAlteracaoDependente, false),
           cdCEP = left(nullif(trim(p_cdCEP), ''), 10),
           flAlteraEnderecoCobranca = coalesce(p_flAlteraEnderecoCobranca, false),
           dsEnderecoCobrancaDe = left(nullif(trim(p_dsEnderecoCobrancaDe), ''), 150),
           dsEnderecoCobrancaPara = left(nullif(trim(p_dsEnderecoCobrancaPara), ''), 150),
           nnEnderecoCobrancaDe = left(nullif(trim(p_nnEnderecoCobrancaDe), ''), 10),
           nnEnderecoCobrancaPara = left(nullif(trim(p_nnEnderecoCobrancaPara), ''), 10),
           nmBairroCobrancaDe = left(nullif(trim(p_nmBairroCobrancaDe), ''), 100),
           nmBairroCobrancaPara = left(nullif(trim(p_nmBairroCobrancaPara), ''), 100),
           nmCidadeCobrancaDe = left(nullif(trim(p_nmCidadeCobrancaDe), ''), 110),
           nmCidadeCobrancaPara = left(nullif(trim(p_nmCidadeCobrancaPara), ''), 110),
           dsComplementoCobrancaPara = left(nullif(trim(p_dsComplementoCobrancaPara), ''), 250),
           cdCEPCobranca = left(nullif(trim(p_cdCEPCobranca), ''), 10),
           nmFuncionarioPlanoDe = left(nullif(trim(p_nmFuncionarioPlanoDe), ''), 150),
           nmFuncionarioPlanoPara = left(nullif(trim(p_nmFuncionarioPlanoPara), ''), 150),
           flIncluirEnderecoCobranca = coalesce(p_flIncluirEnderecoCobranca, false),
           flExcluirEnderecoCobranca = coalesce(p_flExcluirEnderecoCobranca, false),
           flGeraDebito = coalesce(p_flGeraDebito, false),
           cdAgenciaBancoDebito = left(nullif(trim(p_cdAgenciaBancoDebito), ''), 10),
           cdContaBancoDebito = left(nullif(trim(p_cdContaBancoDebito), ''), 15),
           cdCPFBancoDebito = left(nullif(trim(p_cdCPFBancoDebito), ''), 11),
           cdContaOperacao = left(nullif(trim(p_cdContaOperacao), ''), 3),
           idBancoDebito = nullif(p_idBancoDebito, 0),
           flMigracao = coalesce(p_flMigracao, false),
           idFaturaMigracao = p_idFaturaMigracao,
           flTitularExterno = coalesce(p_flTitularExterno, false),
           nmParentescoDe = left(nullif(trim(p_nmParentescoDe), ''), 50),
           nmParentescoPara = left(nullif(trim(p_nmParentescoPara), ''), 50),
           cdFoneSMSDe = left(nullif(trim(p_cdFoneSMSDe), ''), 12),
           cdFoneSMSPara = left(nullif(trim(p_cdFoneSMSPara), ''), 12),
           flAlteracaoSegurado = coalesce(p_flAlteracaoSegurado, false),
           idPessoaSegurado = p_idPessoaSegurado,
           nmPessoaSegurado = left(nullif(trim(p_nmPessoaSegurado), ''), 150),
           cdCPFSegurado = left(nullif(trim(p_cdCPFSegurado), ''), 15),
           cdRGSegurado = left(nullif(trim(p_cdRGSegurado), ''), 50),
           dtNascimentoSegurado = p_dtNascimentoSegurado,
           cdTelefonesSegurado = left(nullif(trim(p_cdTelefonesSegurado), ''), 200),
           cdFoneSMSSegurado = left(nullif(trim(p_cdFoneSMSSegurado), ''), 11),
           idPessoaAsseguradoAnterior = p_idPessoaAsseguradoAnterior,
           flCancelamentoSVA = coalesce(p_flCancelamentoSVA, false),
           dsJustificativaSVA = left(nullif(trim(p_dsJustificativaSVA), ''), 250),
           flRenunciaSeguro = coalesce(p_flRenunciaSeguro, false),
           urlAnexoTermoRenuncia = left(nullif(trim(p_urlAnexoTermoRenuncia), ''), 150),
           dsPontoRefReside = left(nullif(trim(p_dsPontoRefReside), ''), 80),
           dsPontoRefCobra = left(nullif(trim(p_dsPontoRefCobra), ''), 80),
           dsEmailDe = left(nullif(trim(p_dsEmailDe), ''), 150)
     where idAlteracaoContratual = p_idAlteracaoContratual;
    p_Retorno := 1;
end $$;

-- The adhesion invoice of a contract ("001", type 14; 17 for a migration fee) with its lines, in one
-- call. Born settled (value 0 of an agreement contract), it is settled by the session's user at the
-- branch given, at the moment given. The back-office request form writes the migration invoice of a
-- paid plan change through it, so the request code may launch it as well.
create or replace function SPIcntFatura_Adesao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento date,
                                               p_vlFatura numeric, p_flQuitada boolean, p_dtPago timestamp,
                                               p_idFilialBaixa integer, p_idServicos integer[],
                                               p_vlServicos numeric[], out p_idFatura integer,
                                               out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[193000005, 102031010, 102031023, 107051017], 'Usuário sem permissão para lançar faturas!') then
        return;
    end if;
    if p_idTipoFatura not in (14, 17) or p_vlFatura is null or p_vlFatura < 0
       or coalesce(cardinality(p_idServicos), 0) <> coalesce(cardinality(p_vlServicos), 0)
       or exists (select 1 from unnest(p_vlServicos) v where v is null or v < 0)
       or (select coalesce(sum(v), 0) from unnest(p_vlServicos) v) <> p_vlFatura then
        perform fnAvisa('Fatura de adesão com valor inválido.');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValoresMonetarios(p_vlServicos, 'Valor do serviço'),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'),
                       fnValidaData(case when p_flQuitada then p_dtPago end, 'Data de pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, '001', p_dtVencimento, case when p_flQuitada then p_dtPago end, p_vlFatura, 0,
            case when p_flQuitada then 0 end, false, case when p_flQuitada then fnUsuarioSessao() end,
            case when p_flQuitada then nullif(p_idFilialBaixa, 0) end, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select p_idFatura, s.id, s.vl, null
      from unnest(p_idServicos, p_vlServicos) s(id, vl);
    p_Retorno := p_idFatura;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spicpdalteracaocontratual'), ('spucpdalteracaocontratual')
on conflict do nothing;

-- Banks that take automatic debits (offered in the request form's payment change).
alter table tbgBanco add column if not exists flGeraDebito boolean not null default false;
