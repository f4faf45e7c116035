-- The residence and billing addresses of a contract, saved together. The residence is written first;
-- a billing street that does not exist refuses the call (-1) and the caller's transaction takes the
-- residence back, so a contract never keeps one address changed and the other not.
create or replace function SPUcntContratoEndereco2(
    p_idContrato integer, p_idLogradouroCobra integer, p_idLogradouroReside integer, p_dsComplementoCobra varchar,
    p_dsComplementoReside varchar, p_nnEnderecoCobra varchar, p_nnEnderecoReside varchar, p_nmLoginConectado varchar,
    p_dsPontoRefCobra varchar, p_dsPontoRefReside varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000041], 'Sem permissão para atualizar o endereço do contrato!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from tbgLogradouro where idLogradouro = p_idLogradouroReside) then
        perform fnAvisa('Logradouro de residência não encontrado.');
        p_Retorno := -1;
        return;
    end if;
    update cntContrato
       set idLogradouroReside = p_idLogradouroReside, nnEnderecoReside = nullif(trim(p_nnEnderecoReside), ''),
           dsComplementoReside = nullif(trim(p_dsComplementoReside), ''),
           dsPontoRefReside = nullif(trim(p_dsPontoRefReside), '')
     where idContrato = p_idContrato;
    if not found then
        perform fnAvisa('Contrato não encontrado.');
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from tbgLogradouro where idLogradouro = p_idLogradouroCobra) then
        perform fnAvisa('Logradouro de cobrança não encontrado.');
        p_Retorno := -1;
        return;
    end if;
    update cntContrato
       set idLogradouroCobra = p_idLogradouroCobra, nnEnderecoCobra = nullif(trim(p_nnEnderecoCobra), ''),
           dsComplementoCobra = nullif(trim(p_dsComplementoCobra), ''),
           dsPontoRefCobra = nullif(trim(p_dsPontoRefCobra), '')
     where idContrato = p_idContrato;
    p_Retorno := 0;
end $$;
