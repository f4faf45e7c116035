-- A sale becoming a contract: the registered street of the address typed in the sale, and the sale's
-- adhesion invoices shown with the contract that bears the sale's number.

-- The street of the sale's residence address: the registered street of the sale's postal code, or the
-- one of the same name in the sale's city; a postal code and name both matching come first, then the
-- neighbourhood. Null when none fits.
create or replace function fnLogradouroDaVenda(p_idVenda integer) returns integer
language plpgsql stable as $$
declare
    v_cep varchar;
    v_rua text;
    v_bairro text;
    v_cidade text;
    v_id integer;
begin
    select nullif(fnRetornaNumeros(V.cdCEP), ''), fnSemAcento(trim(V.dsEndereco)), fnSemAcento(trim(V.nmBairro)),
           fnSemAcento(trim(V.nmCidade))
      into v_cep, v_rua, v_bairro, v_cidade
      from comVenda V where V.idVenda = p_idVenda;
    if not found then
        return null;
    end if;
    if length(v_cep) <> 8 then
        v_cep := null;
    end if;
    -- The candidates come from the street indexes: the postal code as stored with or without its dash,
    -- or the name.
    select X.idLogradouro into v_id
      from (select L.idLogradouro from tbgLogradouro L
             where v_cep is not null and L.cdCEP in (v_cep, substr(v_cep, 1, 5) || '-' || substr(v_cep, 6))
            union
            select L.idLogradouro from tbgLogradouro L
             where v_rua <> '' and fnSemAcento(L.nmLogradouro::text) = v_rua) X
      join vwEndereco E on E.idLogradouro = X.idLogradouro
     where (v_cep is not null and fnRetornaNumeros(E.cdCEP) = v_cep)
        or (fnSemAcento(trim(E.nmLogradouro)) = v_rua and fnSemAcento(trim(E.nmCidade)) = v_cidade)
     order by (v_cep is not null and fnRetornaNumeros(E.cdCEP) = v_cep and fnSemAcento(trim(E.nmLogradouro)) = v_rua) desc,
              (fnSemAcento(trim(E.nmLogradouro)) = v_rua) desc,
              coalesce(fnSemAcento(trim(E.nmBairro)) = v_bairro, false) desc,
              (v_cep is not null and fnRetornaNumeros(E.cdCEP) = v_cep) desc,
              E.idLogradouro
     limit 1;
    return v_id;
end $$;

-- Adhesion invoices by contract number: the contract's own, and those of its sales (linked to the sale,
-- without a contract) under the sale's number.
create or replace view vwFaturaAdesao as
    select F.idFatura, C.cdContrato, F.idTipoFatura, F.dtPago, F.vlPago
      from cntFatura F join cntContrato C on C.idContrato = F.idContrato
     where F.idTipoFatura = 14 and not coalesce(F.flExcluida, false)
    union all
    select F.idFatura, V.cdContrato, F.idTipoFatura, F.dtPago, F.vlPago
      from cntFatura F
      join comFaturaVenda FV on FV.idFatura = F.idFatura
      join comVenda V on V.idVenda = FV.idVenda
     where F.idTipoFatura = 14 and not coalesce(F.flExcluida, false) and F.idContrato is null
       and not V.flExcluida and V.cdContrato is not null;

-- A file of an attachment request becomes an attachment of the contract; a refusal says what to fix.
create or replace function SPIcntArquivoAnexoContrato2(p_nmArquivo varchar, p_idTipoArquivo integer, p_dsTamanho varchar,
                                                       p_idContrato integer, p_dtAnexado timestamp, p_idUsuarioAnexou integer,
                                                       p_dtAuditado timestamp, p_idUsuarioAuditou integer, p_flAprovado boolean,
                                                       out p_idArquivoAnexoContrato integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[192000001], 'Sem permissão para anexar arquivos ao contrato!') then
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' then
        perform fnAvisa('Arquivo sem nome: informe o arquivo a anexar ao contrato.');
        return;
    end if;
    if p_idTipoArquivo is null or not exists (select 1 from cntTipoArquivo T where T.idTipoArquivo = p_idTipoArquivo) then
        perform fnAvisa('O arquivo "' || trim(p_nmArquivo) || '" não tem tipo de anexo. Rejeite a solicitação para que a filial'
                        || ' informe o tipo do arquivo.');
        return;
    end if;
    if p_idContrato is null or not exists (select 1 from cntContrato C where C.idContrato = p_idContrato) then
        perform fnAvisa('Contrato não encontrado para anexar o arquivo "' || trim(p_nmArquivo) || '".');
        return;
    end if;
    insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado, idUsuarioAnexou)
    values (trim(p_nmArquivo), p_idTipoArquivo, p_dsTamanho, p_idContrato, localtimestamp, fnUsuarioSessao())
    returning idArquivoAnexoContrato into p_idArquivoAnexoContrato;
    p_Retorno := p_idArquivoAnexoContrato;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnlogradourodavenda') on conflict do nothing;
