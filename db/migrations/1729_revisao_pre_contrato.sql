-- The back office's review of a pre-contract sale and its conversion into a contract: the names the
-- review shows on the sale's view, the link of a sale to an existing contract with its new sale type,
-- and the one procedure that finds, creates or completes the sale's holder and records him on the sale.

alter table funOS add column if not exists idTipoOS integer;

-- ---------------------------------------------------------------- the sale's view, with the review's names
-- The columns it had stay first and in their order; the review's are added after them.
create or replace view vwcomVenda as
select V.idVenda,
       V.cdContrato,
       V.dtVenda,
       V.dtRegistro,
       V.nmCliente,
       coalesce(P.nmPessoa, V.nmCliente)::varchar(150) as nmPessoa,
       F.nmFilial,
       V.idFilial,
       V.idSolicitacao,
       V.idTipoVenda,
       V.cdTelefones,
       V.dsFoneSMS,
       (case when length(coalesce(V.dsFoneSMS, '')) = 11
             then '(' || substr(V.dsFoneSMS, 1, 2) || ') ' || substr(V.dsFoneSMS, 3, 5) || '-' || substr(V.dsFoneSMS, 8, 4)
             when length(coalesce(V.dsFoneSMS, '')) = 10
             then '(' || substr(V.dsFoneSMS, 1, 2) || ') ' || substr(V.dsFoneSMS, 3, 4) || '-' || substr(V.dsFoneSMS, 7, 4)
             else coalesce(V.dsFoneSMS, '') end)::varchar(20) as cdFoneSMSMascara,
       V.cdCPF,
       V.cdRG,
       V.dtNascimento,
       V.dsEndereco,
       V.nnNumero,
       V.nmBairro,
       V.dsPontoRef,
       V.nmCidade,
       V.flExcluida,
       V.dtProgramada,
       V.dsOBS,
       V.idFuncionario,
       V.idServico,
       V.idProtocolo,
       V.idEstadoCivil,
       V.idReligiao,
       V.dsComplemento,
       V.nmDistrito,
       V.nmCidadeDistrito,
       V.cdCEP,
       V.dsApelido,
       V.idProfissao,
       V.dsEmail,
       V.flRecebeEmailSMS,
       V.nnDiaPgto,
       V.flDomicilio,
       V.flGeraBoleto,
       V.flGeraRecorrencia,
       V.flGeraDebito,
       V.idMotivoCompra,
       V.idMotivoCompra2,
       V.idUltimaPublicidade,
       V.idUltimaPublicidade2,
       V.idPessoa,
       V.idLogradouro,
       V.dsEnderecoCobra,
       V.dsPontoRefCobra,
       V.dsComplementoCobra,
       V.nmBairroCobra,
       V.nmCidadeCobra,
       V.nmDistritoCobra,
       V.nmCidadeDistritoCobra,
       V.nnNumeroCobra,
       V.cdCEPCobra,
       V.idConvenioEmpresa,
       V.idConvenioEmpresa as idConvenio,
       V.cdAgenciaBancoDebito,
       V.cdContaBancoDebito,
       V.cdCPFBancoDebito,
       V.idBancoDebito,
       V.dsJustificativaAtraso,
       V.nnAssinaturaEletronica,
       V.flMasculino,
       V.flPessoaFisica,
       V.idGenero,
       V.idPromocao,
       V.idPromocaoIndicouGanhou,
       coalesce((select VI.idContratoIndicado from comVendaIndicacao VI where VI.idVenda = V.idVenda
                  order by VI.idVendaIndicacao limit 1), 0) as idContratoIndicacao,
       V.idUsuarioCadastro,
       V.flAbriuMaoDoSeguro,
       V.cdVendaApp,
       V.dtAlteracao,
       FU.nmFuncionario as Funcionario,
       F.idFilialAdministrativa,
       CA.idCargo,
       S.dtAtendida,
       S.flAtendendo,
       -- what the back office's review of the sale shows
       trim(coalesce(US.nmPessoa, ''))::varchar(150) as Solicitante,
       CG.nmCargo as Cargo,
       PR.nmPromocao,
       EC.dsEstadoCivil,
       RL.nmReligiao,
       PF2.nmProfissao,
       (case when V.flDomicilio then 'SIM' else 'NÃO' end)::varchar(3) as dsDomicilio,
       (case when V.flGeraBoleto then 'SIM' else 'NÃO' end)::varchar(3) as dsGeraBoleto,
       UP.dsUltimaPublicidade,
       UP2.dsUltimaPublicidade as dsUltimaPublicidade2,
       FA.nmFilial as nmFilialAdministrativa,
       TV.nmTipoVenda,
       (case coalesce(V.nnAssinaturaEletronica, 0) when 1 then 'POR E-MAIL' when 2 then 'POR SMS'
             when 3 then 'WHATSAPP' else 'NÃO' end)::varchar(20) as dsAssinaturaEletronica,
       BD.nmBanco,
       nullif(fnRetornaNumeros(V.cdCPF), '')::varchar(14) as cdCPF2,
       GE.dsGenero,
       CE.nmConvenio
  from comVenda V
  left join vwPessoa P on P.idPessoa = V.idPessoa
  left join tbgFilial F on F.idFilial = V.idFilial
  left join dbFolha.folFuncionario FU on FU.idFuncionario = V.idFuncionario
  left join lateral (select A.idCargo from dbFolha.vwCarreiraAtiva A where A.idFuncionario = V.idFuncionario
                      order by A.idCarreira desc limit 1) CA on true
  left join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
  left join tbgPessoa US on US.idPessoa = V.idUsuarioCadastro
  left join dbFolha.folCargo CG on CG.idCargo = CA.idCargo
  left join comPromocaoVendaCarenciaValorAdesao PR on PR.idPromocao = V.idPromocao
  left join TbgEstadoCivil EC on EC.idEstadoCivil = V.idEstadoCivil
  left join TbgReligiao RL on RL.idReligiao = V.idReligiao
  left join TbgProfissao PF2 on PF2.idProfissao = V.idProfissao
  left join TbgUltimaPublicidade UP on UP.idUltimaPublicidade = V.idUltimaPublicidade
  left join TbgUltimaPublicidade UP2 on UP2.idUltimaPublicidade = V.idUltimaPublicidade2
  left join tbgFilial FA on FA.idFilial = F.idFilialAdministrativa
  left join comTipoVenda TV on TV.idTipoVenda = V.idTipoVenda
  left join tbgBanco BD on BD.idBanco = V.idBancoDebito
  left join TbgGenero GE on GE.idGenero = V.idGenero
  left join lateral (select trim(PC.nmPessoa)::varchar(150) as nmConvenio
                       from cntConvenioEmpresa CV join tbgPessoa PC on PC.idPessoa = CV.idPessoa
                      where CV.idConvenioEmpresa = V.idConvenioEmpresa) CE on true;

-- ---------------------------------------------------------------- a sale tied to an existing contract
-- The attendant ties the sale to a contract of its holder and changes its sale type; the back office's
-- queue right (104240000) is required. Refused: an unknown or deleted sale, an unknown contract, a type
-- not offered to pre-contracts (deactivated, 114 and 120).
create or replace function SPUcdContratoVenda2(p_idVenda integer, p_idContrato integer, p_idTipoVenda integer,
                                               out p_Retorno integer)
language plpgsql as $$
declare
    v_cdContrato integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações das filiais!') then
        return;
    end if;
    if not exists (select 1 from comVenda V where V.idVenda = p_idVenda and not V.flExcluida) then
        perform fnAvisa('Venda inexistente ou excluída!');
        return;
    end if;
    select C.cdContrato into v_cdContrato from cntContrato C where C.idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato inexistente!');
        return;
    end if;
    if not exists (select 1 from comTipoVenda T
                    where T.idTipoVenda = p_idTipoVenda and T.flPreContrato and not T.flDesativado
                      and T.idTipoVenda not in (114, 120)) then
        perform fnAvisa('Informe o novo Tipo de Venda');
        return;
    end if;
    update comVenda set cdContrato = v_cdContrato, idTipoVenda = p_idTipoVenda, dtAlteracao = localtimestamp,
           idUsuarioAlteracao = fnUsuarioSessao()
     where idVenda = p_idVenda;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- the sale's holder
-- Finds the holder of a sale being turned into a contract, creates him when there is none, completes
-- the fields his record has empty from the sale, and records him on the sale, all in the caller's
-- transaction. Found by: the person already recorded on the sale; else the CPF among natural persons
-- (a natural-person sale) or the CNPJ among legal persons (a legal-person sale). A sale without a
-- document and without a recorded person creates one person, which is then recorded, so attending
-- it again finds the same person. A new natural person's sex is the sale's gender.
create or replace function SPUcomVendaTitular(p_idVenda integer, out p_idPessoa integer, out p_Retorno integer)
language plpgsql as $$
declare
    V comVenda%rowtype;
    v_doc varchar;
    v_pf boolean;
    v_nome varchar;
    v_masc boolean;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações das filiais!') then
        return;
    end if;
    select * into V from comVenda where idVenda = p_idVenda and not flExcluida for update;
    if not found then
        perform fnAvisa('Venda inexistente ou excluída!');
        return;
    end if;
    v_pf := coalesce(V.flPessoaFisica, true);
    v_doc := nullif(fnRetornaNumeros(coalesce(V.cdCPF, '')), '');
    v_nome := nullif(trim(coalesce(V.nmCliente, '')), '');
    if v_nome is null then
        perform fnAvisa('A venda não tem o nome do cliente!');
        return;
    end if;
    if V.idGenero is not null then
        v_masc := V.idGenero = 1;
    else
        v_masc := coalesce(V.flMasculino, false);
    end if;

    if V.idPessoa is not null and exists (select 1 from tbgPessoa P where P.idPessoa = V.idPessoa) then
        p_idPessoa := V.idPessoa;
    elsif v_doc is not null and v_pf then
        select min(PF.idPessoa) into p_idPessoa from tbgPessoaFisica PF where PF.cdCPF = v_doc;
    elsif v_doc is not null then
        select min(PJ.idPessoa) into p_idPessoa from tbgPessoaJuridica PJ where PJ.cdCNPJ = v_doc;
    end if;

    if p_idPessoa is null then
        if v_pf then
            insert into tbgPessoa (nmPessoa, flPessoaFisica, cdTelefones, dsEmail, cdFoneSMS)
            values (v_nome, true, nullif(trim(V.cdTelefones), ''), nullif(trim(V.dsEmail), ''),
                    nullif(fnRetornaNumeros(coalesce(V.dsFoneSMS, '')), ''))
            returning idPessoa into p_idPessoa;
            insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, flMasculino, idEstadoCivil, idProfissao,
                                         idReligiao, dsApelido, idGenero)
            values (p_idPessoa, v_doc, nullif(trim(V.cdRG), ''), V.dtNascimento::date, v_masc, V.idEstadoCivil,
                    V.idProfissao, V.idReligiao, nullif(trim(V.dsApelido), ''),
                    (select G.idGenero from TbgGenero G where G.idGenero = V.idGenero));
        else
            insert into tbgPessoa (nmPessoa, flPessoaFisica, cdTelefones, dsEmail)
            values (v_nome, false, nullif(trim(V.cdTelefones), ''), nullif(trim(V.dsEmail), ''))
            returning idPessoa into p_idPessoa;
            insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ)
            values (p_idPessoa, coalesce(nullif(trim(V.dsApelido), ''), v_nome), v_doc);
        end if;
    else
        -- An existing person keeps every field he has filled; only the empty ones take the sale's.
        update tbgPessoa P
           set cdTelefones = coalesce(nullif(trim(P.cdTelefones), ''), nullif(trim(V.cdTelefones), '')),
               dsEmail = coalesce(nullif(trim(P.dsEmail), ''), nullif(trim(V.dsEmail), '')),
               cdFoneSMS = coalesce(nullif(trim(P.cdFoneSMS), ''), nullif(fnRetornaNumeros(coalesce(V.dsFoneSMS, '')), '')),
               nmLoginAlteracao = fnLoginSessao(), dtAlteracao = localtimestamp
         where P.idPessoa = p_idPessoa;
        if exists (select 1 from tbgPessoaFisica PF where PF.idPessoa = p_idPessoa) then
            update tbgPessoaFisica PF
               set cdRG = coalesce(nullif(trim(PF.cdRG), ''), nullif(trim(V.cdRG), '')),
                   dsApelido = coalesce(nullif(trim(PF.dsApelido), ''), nullif(trim(V.dsApelido), '')),
                   dtNascimento = coalesce(PF.dtNascimento, V.dtNascimento::date),
                   cdCPF = coalesce(nullif(trim(PF.cdCPF), ''), case when v_pf then v_doc end),
                   idEstadoCivil = coalesce(PF.idEstadoCivil, V.idEstadoCivil),
                   idProfissao = coalesce(PF.idProfissao, V.idProfissao),
                   idReligiao = coalesce(PF.idReligiao, V.idReligiao)
             where PF.idPessoa = p_idPessoa;
        elsif exists (select 1 from tbgPessoaJuridica PJ where PJ.idPessoa = p_idPessoa) then
            update tbgPessoaJuridica PJ
               set nmRazaoSocial = coalesce(nullif(trim(PJ.nmRazaoSocial), ''), nullif(trim(V.dsApelido), ''), v_nome),
                   cdCNPJ = coalesce(nullif(trim(PJ.cdCNPJ), ''), case when not v_pf then v_doc end)
             where PJ.idPessoa = p_idPessoa;
        end if;
    end if;
    update comVenda set idPessoa = p_idPessoa where idVenda = p_idVenda;
    p_Retorno := 1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spucdcontratovenda2'), ('spucomvendatitular')
on conflict do nothing;
