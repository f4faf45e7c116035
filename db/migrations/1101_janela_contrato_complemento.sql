-- The contract window: the deceased holder kept as a dependant when a sale renews his contract, the
-- removal of the holder's enrichment contacts and addresses.

-- The name-prefix searches are written in the searches themselves (a server function's plan would not
-- see the typed prefix, so no index could answer it).
drop function if exists fnPessoasNomeInicio(text);

-- The contract's deceased holder (the holder before the sale's change) becomes one of its dependants,
-- numbered after the others; nothing is written twice when he already is one.
create or replace function SPUIncluiDependenteTitularFalecido(
    p_idContrato integer, p_idTitular integer, p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102031002], 'Sem permissão para alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from tbgPessoaFisica F where F.idPessoa = p_idTitular and F.dtFalecimento is not null) then
        perform fnAvisa('O titular do contrato não tem data de falecimento.');
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntContrato C where C.idContrato = p_idContrato) then
        p_Retorno := -1;
        return;
    end if;
    insert into cntDependente (idContrato, idPessoa, sqDependente, dtInclusao)
    select p_idContrato, p_idTitular,
           coalesce((select max(D.sqDependente) from cntDependente D where D.idContrato = p_idContrato), 0) + 1,
           localtimestamp
     where not exists (select 1 from cntDependente D where D.idContrato = p_idContrato and D.idPessoa = p_idTitular);
    p_Retorno := 1;
end $$;

create or replace function SPDtbgPessoaContatos(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000213], 'Sem Permissão Para Remover um Contato dessa Lista!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgPessoaContatos where idRegistro = p_idRegistro;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPDtbgPessoaEndereco(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000214], 'Sem Permissão Para Remover um Contato dessa Lista!') then
        p_Retorno := -1;
        return;
    end if;
    delete from tbgPessoaEndereco where idRegistro = p_idRegistro;
    p_Retorno := case when found then 0 else -1 end;
end $$;
