-- The invoice types registry: insert, update and delete, each under its operation code; a refusal
-- answers -1 with its reason. Names are unique regardless of case and blanks; a type that invoices use
-- is never deleted.
create or replace function SPIcntTipoFatura(p_nmTipoFatura varchar, p_dsTipoFatura varchar,
                                            out p_idTipoFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102040001], 'Sem permissão para Incluir nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoFatura), '') = '' then
        perform fnAvisa('Informe o tipo de fatura!');
        return;
    end if;
    if length(trim(p_nmTipoFatura)) > 50 or length(trim(coalesce(p_dsTipoFatura, ''))) > 200 then
        perform fnAvisa('O tipo pode ter no máximo 50 caracteres e a descrição 200.');
        return;
    end if;
    if exists (select 1 from cntTipoFatura where upper(trim(nmTipoFatura)) = upper(trim(p_nmTipoFatura))) then
        perform fnAvisa(format('Já existe um tipo de fatura com o nome %s.', trim(p_nmTipoFatura)));
        return;
    end if;
    insert into cntTipoFatura (nmTipoFatura, dsTipoFatura)
    values (trim(p_nmTipoFatura), nullif(trim(p_dsTipoFatura), ''))
    returning idTipoFatura into p_idTipoFatura;
    p_Retorno := p_idTipoFatura;
end $$;

create or replace function SPUcntTipoFatura(p_idTipoFatura integer, p_nmTipoFatura varchar, p_dsTipoFatura varchar,
                                            out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102040002], 'Sem permissão para Alterar nesta janela!') then
        return;
    end if;
    if coalesce(trim(p_nmTipoFatura), '') = '' then
        perform fnAvisa('Informe o tipo de fatura!');
        return;
    end if;
    if length(trim(p_nmTipoFatura)) > 50 or length(trim(coalesce(p_dsTipoFatura, ''))) > 200 then
        perform fnAvisa('O tipo pode ter no máximo 50 caracteres e a descrição 200.');
        return;
    end if;
    if exists (select 1 from cntTipoFatura where upper(trim(nmTipoFatura)) = upper(trim(p_nmTipoFatura))
                                             and idTipoFatura <> p_idTipoFatura) then
        perform fnAvisa(format('Já existe um tipo de fatura com o nome %s.', trim(p_nmTipoFatura)));
        return;
    end if;
    update cntTipoFatura set nmTipoFatura = trim(p_nmTipoFatura), dsTipoFatura = nullif(trim(p_dsTipoFatura), '')
     where idTipoFatura = p_idTipoFatura;
    p_Retorno := case when found then p_idTipoFatura else -1 end;
end $$;

create or replace function SPDcntTipoFatura(p_idTipoFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102040005], 'Sem permissão para Excluir nesta janela!') then
        return;
    end if;
    delete from cntTipoFatura where idTipoFatura = p_idTipoFatura;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('Este tipo de fatura está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spicnttipofatura'), ('spucnttipofatura'), ('spdcnttipofatura')
on conflict do nothing;
